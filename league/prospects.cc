// league prospects: the players who were created or released and stand on no squad.
#include "commands.h"
#include "fatal.h"
#include "files.h"
#include "options.h"
#include "player_table.h"
#include "program_run.h"
#include "prospects.h"
#include "roster.h"
#include "roster_view.h"
#include "text.h"

namespace {

const char kUsage[] =
    "usage: league prospects\n"
    "Shows every player who was created by rookiegen or importgen, or released by 'league sign',\n"
    "and stands on no squad, newest first, in the table of 'league show'. Any of them can be\n"
    "signed with 'league sign PROSPECT --for PLAYER'.\n"
    "Exit status 0, 1 when the league cannot be read, 2 for a bad command line.\n";

int runProspects(const std::vector<std::string>& args) {
  expectOperands(parseArgs(args, kUsage), 0, 0);
  return runProgram("league prospects", [] {
    static League league;
    readRoster(league);
    const RegistryIndex registry(readRegistry(kRegistryFile));
    std::vector<Prospect> prospects = readProspects();
    for (Prospect& p : unlistedNewPlayers(prospects, "league prospects")) prospects.push_back(std::move(p));
    consoleWrite(playerTable(prospectRows(prospects, league, registry), league, TableKind::Prospects));
  });
}

}  // namespace

const Command kProspectsCommand = {"prospects", "list the players who stand on no squad", kUsage, runProspects};
