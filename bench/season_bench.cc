// Times one agerun and one teamscan on a league of 336 registered players inside a registry of
// 10000 entries, beside the time of reading and rewriting that registry file 336 times.
// Usage: season_bench AGERUN TEAMSCAN
#include <chrono>
#include <functional>
#include <cstdio>
#include <string>

#include "e2e_util.h"
#include "fileio.h"
#include "registry.h"
#include "roster.h"

namespace {

double secondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s AGERUN TEAMSCAN\n", argv[0]);
    return 2;
  }
  TempDir dir;
  League league = exampleLeague();
  std::string registry;
  // The league's players stand among older entries, as in a league that has run for years.
  for (int i = 0; i < kRegistryCapacity - kLeagueFielders - kLeaguePitchers; ++i) {
    registry += registryLine("Retired" + std::to_string(i), 12 + i % 7, 36 + i % 20, 0.51 + (i % 150) * 0.01);
  }
  registry += exampleRegistry(league);
  writeFile(dir.file("out.txt"), rosterText(league));
  writeFile(dir.file("data.txt"), registry);

  const std::string path = dir.file("data.txt");
  double rewrite = secondsOf([&] {
    for (int i = 0; i < kLeagueFielders + kLeaguePitchers; ++i) replaceFile(path, readRequiredFile(path));
  });
  RunResult agerun, teamscan;
  double ageTime = secondsOf([&] { agerun = runIn(dir.path(), argv[1]); });
  double scanTime = secondsOf([&] { teamscan = runIn(dir.path(), argv[2]); });
  if (agerun.status != 0 || teamscan.status != 0) {
    std::fprintf(stderr, "a run failed: agerun %d, teamscan %d\n%s%s", agerun.status, teamscan.status,
                 agerun.err.c_str(), teamscan.err.c_str());
    return 1;
  }
  std::printf("registry: %d entries, %zu bytes\n", kRegistryCapacity, registry.size());
  std::printf("read and rewrite x336: %.3f s\n", rewrite);
  std::printf("agerun:                %.3f s (%.2f x)\n", ageTime, ageTime / rewrite);
  std::printf("teamscan:              %.3f s (%.2f x)\n", scanTime, scanTime / rewrite);
  return 0;
}
