// league view: the league as one HTML page to open in a browser.
#include <string>
#include <vector>

#include "commands.h"
#include "fatal.h"
#include "fileio.h"
#include "league_lists.h"
#include "league_page.h"
#include "projection.h"

namespace {

const char kUsage[] =
    "usage: league view [-o FILE]\n"
    "Writes the league in the current directory as one HTML page (default league.html) that any\n"
    "current browser opens from disk: the clubs side by side on every team measure, a page per\n"
    "club and per player with his history and projected career, prospects and retire candidates.\n"
    "Reads    out.txt (roster), data.txt (player registry), history.txt (seasons so far)\n"
    "Writes   FILE (replaced); no league file changes\n"
    "Exit status 0 when the page is written, 1 when an input is missing or malformed, 2 for a\n"
    "bad command line.\n";

int runView(const std::vector<std::string>& args) {
  std::string output = "league.html";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "-o" || args[i] == "--output") && i + 1 < args.size()) {
      output = args[++i];
    } else {
      std::fprintf(stderr, "league view: unexpected argument '%s' (see league help view)\n", args[i].c_str());
      return 2;
    }
  }
  return runProgram("league", [&] {
    const LeagueSnapshot snapshot = loadLeagueSnapshot();
    replaceFile(output, leaguePage(snapshot, leagueLists(snapshot), kProjectedFutures));
  });
}

}  // namespace

extern const Command kViewCommand = {"view", "write the league as an HTML page with charts", kUsage, runView};
