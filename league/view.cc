// league view: the league as one HTML page to open in a browser.
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/fatal.h"
#include "growthcore/projection.h"
#include "journal/fileio.h"
#include "journal/output_file.h"
#include "league/commands.h"
#include "league/options.h"
#include "leaguepage/league_page.h"
#include "leaguerecords/league_settings.h"

namespace {


const OptionSpec kOptions[] = {
    {.name = "--output", .value = "FILE", .help = "write the page to FILE instead of league.html", .shortName = 'o'},
};

const CommandSyntax kSyntax = {
    "view", "", kOptions,
    "Writes the league in the current directory as one HTML page (by default\n"
    "league.html) that any current browser opens from disk, and prints its path: the\n"
    "clubs ranked on every team measure, how often each was first and how their ranks\n"
    "and strength moved over the seasons, a page per club, a page per player and\n"
    "prospect with his seasons, moves and projected career, the prospects (sortable)\n"
    "and the retire candidates.\n"
    "Reads    out.txt (roster), data.txt (player registry), history.txt (seasons),\n"
    "         prospects.txt and newdata.txt (prospects), league.conf (its name)\n",
    "Writes   the page (replaced); no league file changes\n"
    "Exit status 0 when the page is written, 1 when an input is missing or\n"
    "malformed, 2 for a bad command line.\n"};

Steps prepareView(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  const std::string output = parsed.value("--output") ? *parsed.value("--output") : "league.html";
  return [=]() -> Outcome {
    // Checked before any work: the page is the user's file, never one the league keeps.
    const OutputFile page = checkOutputFile(output);
    const LeagueSnapshot snapshot = loadLeague("league view", kWithHistory | kWithProspects);
    const LeagueSettings settings = readViewSettings();
    writeOutputFile(page, leaguePage(snapshot, settings, kViewFutures));
    // The path the keeper opens in his browser, whatever directory he typed the command in.
    std::printf("%s\n", std::filesystem::absolute(page.path).lexically_normal().c_str());
    return {};
  };
}

}  // namespace

const Command kViewCommand = {"view", "write the league as an HTML page with charts", &kSyntax, prepareView};
