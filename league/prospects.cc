// league prospects: the players who were created or released and stand on no squad.
#include "commands.h"
#include "fatal.h"
#include "options.h"
#include "player_table.h"
#include "league_data.h"
#include "text.h"

namespace {

const CommandSyntax kSyntax = {
    "prospects", "", {},
    "Shows every player who was created by rookiegen or importgen, or released by 'league sign',\n"
    "and stands on no squad, newest first, in the table of 'league show'. Any of them can be\n"
    "signed with 'league sign PROSPECT --for PLAYER'.\n"
    "Exit status 0, 1 when the league cannot be read, 2 for a bad command line.\n"};

Steps prepareProspects(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  return []() -> Outcome {
    const LeagueSnapshot s = loadLeague("league prospects", kWithProspects);
    consoleWrite(playerTable(s.prospects, s.league, TableKind::Prospects));
    return {};
  };
}

}  // namespace

const Command kProspectsCommand = {"prospects", "list the players who stand on no squad", &kSyntax, prepareProspects};
