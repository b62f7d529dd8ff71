// league clubs: the six clubs side by side, strongest first.
#include "base/console.h"
#include "league/club_table.h"
#include "league/commands.h"
#include "league/console_width.h"
#include "league/options.h"
#include "leaguepage/league_data.h"
#include "leaguerecords/league_settings.h"

namespace {

// The order given in this help is the order in which clubTable gives up its columns; the two have
// to be changed together.
const OptionSpec kOptions[] = {
    {.name = "--wide", .help = "every column, however wide; on a terminal the table\n"
                              "otherwise leaves out the squad averages, then the\n"
                              "top players, the seasons first, the rank trend and\n"
                              "the change, until it fits its width"},
};

// The "last five seasons" named here is kRecentRanks written out in words.
const CommandSyntax kSyntax = {
    "clubs", "", kOptions,
    "Shows the six clubs, strongest first: rank and strength (総合力) now, the change\n"
    "of strength over the last season, the ranks after the last five seasons (oldest\n"
    "first), the seasons the club was first (and their share of the seasons\n"
    "recorded), its first squad's average ability points of fielders and pitchers\n"
    "(their sum is the strength) and its fielder and pitcher with the most ability\n"
    "points, with their points. Ranks, strength and change are those of 'league\n"
    "view'. A club you run yourself (keeper-clubs, or every club with moves =\n"
    "manual) is marked '*' after its name.\n",
    "Reads    out.txt (roster), data.txt (player registry), history.txt (history)\n"
    "Exit status 0, 1 when the league cannot be read, 2 for a bad command line.\n"};

// The command line is settled here, before the returned step reads any league file. The step
// captures by copy, so it does not depend on parsed still existing when it runs.
Steps prepareClubs(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  const bool wide = parsed.has("--wide");
  return [=]() -> Outcome {
    const LeagueSnapshot s = loadLeague("league clubs", kWithHistory);
    const LeagueSettings settings = readLeagueSettings({"moves", "keeper-clubs"});
    std::vector<ClubRow> rows = clubRows(s);
    // Rows are sorted by strength by now, so the club number must come from the row and not from
    // its position.
    for (ClubRow& row : rows) row.keepers = !leagueRunsClub(settings, row.club);
    // Zero columns means no terminal: the table then keeps every column and gets no legend. With
    // --wide on a terminal the width is also 0, yet the legend stays.
    const int columns = tableColumns();
    // Through a pipe the table stays rows alone, for the scripts that read it.
    consoleWrite(clubTable(rows, wide ? 0 : columns, columns > 0));
    return {};
  };
}

}  // namespace

const Command kClubsCommand = {"clubs", "compare the clubs: rank, strength and trend", &kSyntax, prepareClubs};
