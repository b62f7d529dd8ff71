// Times `league view` (every player's projection included) and `league export --history` on a
// league that has played many seasons, beside the size and the reading time of its history and
// the size of the page, against the page's goals for a league 200 seasons old.
// Usage: view_bench AGERUN LEAGUE [SEASONS]   (200 seasons by default)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "leaguerecords/history.h"
#include "playercore/roster.h"
#include "test_util/e2e_util.h"
#include "test_util/example_league.h"

namespace {

double secondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of three runs: the figure that a busy machine disturbs least.
double bestOfThree(const std::string& dir, const std::string& exe, const std::vector<std::string>& args) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    RunResult r;
    best = std::min(best, secondsOf([&] { r = runIn(dir, exe, args); }));
    if (r.status != 0) {
      std::fprintf(stderr, "league %s failed: %s\n", args[0].c_str(), r.err.c_str());
      std::exit(1);
    }
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s AGERUN LEAGUE [SEASONS]\n", argv[0]);
    return 2;
  }
  const int seasons = argc == 4 ? std::atoi(argv[3]) : 200;
  TempDir dir;
  const League league = exampleLeague();
  writeFile(dir.file("out.txt"), rosterText(league));
  writeFile(dir.file("data.txt"), exampleRegistry(league));
  for (int s = 0; s < seasons; ++s) {
    RunResult r = runIn(dir.path(), argv[1]);
    if (r.status != 0) {
      std::fprintf(stderr, "agerun failed in season %d: %s\n", s + 1, r.err.c_str());
      return 1;
    }
  }
  // After so many seasons every player would be old and project only a season or two; a league
  // that lives that long brings in young players, so the registry gets its ages of 18 to 35 back.
  writeFile(dir.file("data.txt"), exampleRegistry(league));
  const std::string historyText = readFile(dir.file("history.txt"));
  std::size_t records = 0;
  const double readTime = secondsOf([&] { records = readHistory(dir.file("history.txt")).size(); });

  const double view = bestOfThree(dir.path(), argv[2], {"view"});
  const double json = bestOfThree(dir.path(), argv[2], {"export", "--format", "json", "--history", "-o", "out.json"});
  const double csv = bestOfThree(dir.path(), argv[2], {"export", "--format", "csv", "--history", "-o", "out.csv"});

  std::printf("history: %d seasons, %zu records, %zu bytes (%.1f MB per 100 seasons)\n", seasons, records,
              historyText.size(), historyText.size() * 100.0 / seasons / 1e6);
  std::printf("read history whole:             %.3f s (goal for 100 seasons: 0.5 s)\n", readTime);
  std::printf("league view, 336 projections:   %.3f s (goal 1 s)\n", view);
  std::printf("page:                           %.2f MB (goal 5 MB)\n", readFile(dir.file("league.html")).size() / 1e6);
  std::printf("league export json --history:   %.3f s (goal 1 s)\n", json);
  std::printf("league export csv --history:    %.3f s (goal 1 s)\n", csv);
  return 0;
}
