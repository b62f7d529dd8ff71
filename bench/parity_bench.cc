// How even the league stays over a long life: fresh leagues, each played for many seasons by
// `league season`, measured from their history after the first 20 seasons (when the founding
// rosters have gone): each club's share of seasons first, its longest run first and mean rank,
// how often first squads are at least as strong as second squads, how many of the league's best
// players stand on second squads, and the time a season takes. With a keeper's club, that club
// is measured apart. A program that reports; never a test.
// Usage: parity_bench LEAGUE LEAGUEGEN [SEASONS [LEAGUES [KEEPER_CLUB]]]  (1000 seasons, 3 leagues)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_util/e2e_util.h"
#include "test_util/parity_figures.h"

namespace {

void fail(const std::string& what) {
  std::fprintf(stderr, "parity_bench: %s\n", what.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: parity_bench LEAGUE LEAGUEGEN [SEASONS [LEAGUES [KEEPER_CLUB]]]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const std::string league = fs::absolute(argv[1]), leaguegen = fs::absolute(argv[2]);
  const int seasons = argc > 3 ? std::atoi(argv[3]) : 1000;
  const int leagues = argc > 4 ? std::atoi(argv[4]) : 3;
  const int keeper = argc > 5 ? std::atoi(argv[5]) : 0;
  constexpr int kFirstMeasured = 21;
  if (seasons < kFirstMeasured || leagues < 1 || keeper < 0 || keeper > 6) fail("seasons from 21, leagues from 1, a club 1-6");
  for (int n = 1; n <= leagues; ++n) {
    TempDir top;
    const std::string dir = top.path() + "/league";
    if (makeNewLeague(top.path(), league, leaguegen).status != 0) fail("cannot make a league");
    if (keeper && runIn(dir, league, {"config", "keeper-clubs", std::to_string(keeper)}).status != 0)
      fail("cannot set keeper-clubs");
    const auto start = std::chrono::steady_clock::now();
    const RunResult played = runIn(dir, league, {"season", std::to_string(seasons), "--quiet"});
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (played.status != 0) fail("league season failed: " + played.err);
    std::printf("league %d: %d seasons in %.1f s (%.1f ms a season)%s\n", n, seasons, wall, 1000 * wall / seasons,
                keeper ? (", club " + std::to_string(keeper) + " the keeper's").c_str() : "");
    const ParityFigures f = parityFigures(dir + "/history.txt", kFirstMeasured, keeper - 1);
    std::printf("%s\n", parityReport(f).c_str());
    std::fflush(stdout);
  }
  return 0;
}
