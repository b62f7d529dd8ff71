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
#include "program_run.h"
#include "projection.h"

namespace {

const char kUsage[] =
    "usage: league view [--output FILE]\n"
    "Writes the league in the current directory as one HTML page (default league.html) that any\n"
    "current browser opens from disk: the clubs side by side on every team measure, a page per\n"
    "club and per player with his history and projected career, prospects and retire candidates.\n"
    "Reads    out.txt (roster), data.txt (player registry), history.txt (seasons so far)\n"
    "  -o, --output FILE   write the page to FILE instead of league.html\n"
    "Writes   the page (replaced); no league file changes\n"
    "Exit status 0 when the page is written, 1 when an input is missing or malformed, 2 for a\n"
    "bad command line.\n";

int runView(const std::vector<std::string>& args) {
  const ParsedArgs parsed = parseArgs(withLongOutput(args), kUsage);
  expectOperands(parsed, 0, 0);
  const std::string output = parsed.value("--output") ? *parsed.value("--output") : "league.html";
  return runProgram("league view", [&] {
    // Checked before any work: the page is the user's file, never one the league keeps.
    const OutputFile page = checkOutputFile(output);
    const LeagueSnapshot snapshot = loadLeagueSnapshot();
    writeOutputFile(page, leaguePage(snapshot, leagueLists(snapshot, "league view"), kProjectedFutures));
  });
}

}  // namespace

const Command kViewCommand = {"view", "write the league as an HTML page with charts", kUsage, runView};
