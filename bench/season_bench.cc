// Times one agerun and one teamscan on a league of 336 registered players inside a registry of
// 10000 entries, beside the time of reading and rewriting that registry file 336 times, and
// counts the bytes each run writes against the size of the league's files.
// Usage: season_bench AGERUN TEAMSCAN
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <fstream>
#include <string>

#include "journal/fileio.h"
#include "playercore/registry.h"
#include "playercore/roster.h"
#include "test_util/e2e_util.h"
#include "test_util/example_league.h"

namespace {

double secondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A program run with the bytes it handed to write calls (console included) and its time.
struct Measured {
  int status = -1;
  long long bytesWritten = 0;
  double seconds = 0;
};

// The kernel keeps a process's I/O counters until it is reaped, so they are read between its end
// and the final wait.
Measured runMeasured(const std::string& dir, const std::string& exe) {
  Measured m;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = startQuietly(dir, exe);
  if (pid < 0) return m;
  siginfo_t info{};
  ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "wchar:") m.bytesWritten = value;
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  m.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return m;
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
  const long long leagueBytes = static_cast<long long>(registry.size() + rosterText(league).size());
  Measured agerun = runMeasured(dir.path(), argv[1]);
  Measured teamscan = runMeasured(dir.path(), argv[2]);
  if (agerun.status != 0 || teamscan.status != 0) {
    std::fprintf(stderr, "a run failed: agerun %d, teamscan %d\n", agerun.status, teamscan.status);
    return 1;
  }
  std::printf("registry: %d entries, %zu bytes; data.txt + out.txt: %lld bytes\n", kRegistryCapacity,
              registry.size(), leagueBytes);
  std::printf("read and rewrite x336 (each flushed): %.3f s\n", rewrite);
  std::printf("agerun:                %.3f s (%.2f x), wrote %lld bytes (%.2f x data.txt + out.txt)\n",
              agerun.seconds, agerun.seconds / rewrite, agerun.bytesWritten,
              static_cast<double>(agerun.bytesWritten) / leagueBytes);
  std::printf("teamscan:              %.3f s (%.2f x), wrote %lld bytes (%.2f x data.txt + out.txt)\n",
              teamscan.seconds, teamscan.seconds / rewrite, teamscan.bytesWritten,
              static_cast<double>(teamscan.bytesWritten) / leagueBytes);
  return 0;
}
