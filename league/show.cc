// league show: the roster, one club or squad of it, or the players who might retire.
#include "commands.h"
#include "fatal.h"
#include "files.h"
#include "options.h"
#include "player_table.h"
#include "program_run.h"
#include "roster.h"
#include "roster_view.h"
#include "text.h"

namespace {

const char kUsage[] =
    "usage: league show [CLUB] [--squad 1|2] [--retire-candidates]\n"
    "Shows the roster as a table: club, squad, slot, role, name, age, ratings as the roster shows\n"
    "them, ability points, potential and peak age from the registry. A player missing from the\n"
    "registry is marked. CLUB is a number from 1 to 6 or the club's name; --squad 1 or 2 limits\n"
    "the table to the first or second squads.\n"
    "--retire-candidates  shows only the players past their peak whose ability points are below\n"
    "                     the average of their squad's players of their kind, oldest first.\n"
    "Exit status 0, 1 when the league cannot be read or CLUB names no club, 2 for a bad command line.\n";

int clubIndex(const League& league, const ClubArgument& club) {
  if (club.number >= 0) return club.number;
  for (int c = 0; c < kClubs; ++c)
    if (clubName(league, c) == club.name) return c;
  throw FatalError("no club is named '" + club.name + "' (clubs are numbered 1 to 6)");
}

int runShow(const std::vector<std::string>& args) {
  const ParsedArgs parsed = parseArgs(args, kUsage);
  expectOperands(parsed, 0, 1);
  int squad = 0;
  if (const std::string* value = parsed.value("--squad")) {
    if (*value != "1" && *value != "2") throw UsageError("--squad takes 1 or 2, not '" + argumentShown(*value) + "'");
    squad = *value == "1" ? 1 : 2;
  }
  const bool candidates = parsed.has("--retire-candidates");
  std::optional<ClubArgument> club;
  if (!parsed.operands.empty()) club = clubArgument(parsed.operands[0]);
  return runProgram("league show", [&] {
    static League league;
    readRoster(league);
    const RegistryIndex registry(readRegistry(kRegistryFile));
    const int only = club ? clubIndex(league, *club) : -1;
    std::vector<PlayerRow> rows = rosterRows(league, registry);
    if (candidates) rows = retireCandidates(rows);
    std::erase_if(rows, [&](const PlayerRow& r) { return (only >= 0 && r.club != only) || (squad && r.squad != squad); });
    consoleWrite(playerTable(rows, league, TableKind::Roster));
  });
}

}  // namespace

const Command kShowCommand = {"show", "show the roster, a club or a squad as a table", kUsage, runShow};
