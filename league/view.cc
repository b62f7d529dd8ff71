// league view: the league as one HTML page to open in a browser.
#include <string>
#include <vector>

#include "commands.h"
#include "fatal.h"
#include "fileio.h"
#include "league_lists.h"
#include "league_page.h"
#include "options.h"
#include "output_file.h"
#include "projection.h"

namespace {

const OptionSpec kOptions[] = {
    {.name = "--output", .value = "FILE", .help = "write the page to FILE instead of league.html", .shortName = 'o'},
};

const CommandSyntax kSyntax = {
    "view", "", kOptions,
    "Writes the league in the current directory as one HTML page (default\n"
    "league.html) that any current browser opens from disk: the clubs side by side on\n"
    "every team measure, a page per club and per player with his history and\n"
    "projected career, prospects and retire candidates.\n"
    "Reads    out.txt (roster), data.txt (player registry), prospects.txt\n"
    "         (prospects), newdata.txt (the latest class), history.txt (seasons so\n"
    "         far)\n",
    "Writes   the page (replaced); no league file changes\n"
    "Exit status 0 when the page is written, 1 when an input is missing or malformed,\n"
    "2 for a bad command line.\n"};

Steps prepareView(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  const std::string output = parsed.value("--output") ? *parsed.value("--output") : "league.html";
  return [=]() -> Outcome {
    // Checked before any work: the page is the user's file, never one the league keeps.
    const OutputFile page = checkOutputFile(output);
    const LeagueSnapshot snapshot = loadLeague("league view", kWithHistory | kWithProspects);
    writeOutputFile(page, leaguePage(snapshot, leagueLists(snapshot), kProjectedFutures));
    return {};
  };
}

}  // namespace

const Command kViewCommand = {"view", "write the league as an HTML page with charts", &kSyntax, prepareView};
