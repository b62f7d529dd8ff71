// The cost of a season over a league's life: one `league season` timed (wall, CPU, peak memory
// of the child) at given seasons of one league, the peak memory of the commands that read the
// whole history at the last of them, and one agerun against the floor of one all-or-nothing
// commit of its files in that league, quiet and while another process writes a large file on the
// same file system. A program that reports; never a test.
// Usage: lifecycle_bench LEAGUE LEAGUEGEN AGERUN [SEASON...]   (seasons default to 10 100 1000)
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "playercore/registry.h"
#include "test_util/e2e_util.h"

namespace {

namespace fs = std::filesystem;

// Each figure is the median of this many runs from copies of the same league.
constexpr int kRepeats = 5;

/// One child's run: its exit status, wall time, CPU time and peak resident memory.
struct Measured {
  int status = -1;
  double wall = 0;
  double cpu = 0;
  long peakKb = 0;
  int flushes = -1;  // fsync and syncfs calls of its run, as it reports them; -1 when it did not
  double commitWall = -1;  // the seconds its commits took, as it reports them; -1 when it did not
};

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Where the measured program leaves the number of flushes its run asked for.
std::string flushCountFile() { return (fs::temp_directory_path() / ("lifecycle_bench." + std::to_string(::getpid()) + ".flushes")).string(); }

Measured runMeasured(const std::string& dir, const std::string& exe, const std::vector<std::string>& args) {
  Measured m;
  const std::string counted = flushCountFile();
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::setenv("LEAGUE_FLUSH_COUNT_FILE", counted.c_str(), 1);
    std::vector<char*> argv = {const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  int wstatus = 0;
  struct rusage usage{};
  ::wait4(pid, &wstatus, 0, &usage);
  m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  m.peakKb = usage.ru_maxrss;
  m.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  if (fs::exists(counted)) {
    std::istringstream reported(readFile(counted));
    reported >> m.flushes >> m.commitWall;
    fs::remove(counted);
  }
  return m;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The copy is written out before a run is timed: otherwise the run's first flush of a file
// would also write out the copy of it, and a season would seem to cost what its history weighs.
void copyLeague(const std::string& from, const std::string& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
  ::sync();
}

void fail(const std::string& what) {
  std::fprintf(stderr, "lifecycle_bench: %s\n", what.c_str());
  std::exit(1);
}

void writeDurably(const std::string& path, const std::string& content, int flags) {
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()) || ::fsync(fd) != 0)
    fail("cannot write " + path);
  ::close(fd);
}

/// What a run changed in a league directory: files it wrote anew, and tails it appended.
struct Changes {
  std::vector<std::pair<std::string, std::string>> replaced;  // name, new content
  std::vector<std::pair<std::string, std::string>> appended;  // name, tail
};

Changes changesBetween(const std::string& before, const std::string& after) {
  Changes c;
  for (const auto& entry : fs::directory_iterator(after)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    const std::string now = readFile(entry.path().string());
    const std::string old = fs::exists(before + "/" + name) ? readFile(before + "/" + name) : std::string();
    if (now == old && fs::exists(before + "/" + name)) continue;
    if (!old.empty() && now.size() > old.size() && now.compare(0, old.size(), old) == 0) {
      c.appended.emplace_back(name, now.substr(old.size()));
    } else {
      c.replaced.emplace_back(name, now);
    }
  }
  return c;
}

// The least an all-or-nothing commit of the same changes can do: each new file written under a
// temporary name and flushed, each tail appended and flushed, the renames, the directory flushed.
void commitChanges(const std::string& dir, const Changes& changes) {
  for (const auto& [name, content] : changes.replaced) writeDurably(dir + "/" + name + ".tmp", content, O_CREAT | O_TRUNC);
  for (const auto& [name, tail] : changes.appended) writeDurably(dir + "/" + name, tail, O_CREAT | O_APPEND);
  for (const auto& [name, content] : changes.replaced)
    if (::rename((dir + "/" + name + ".tmp").c_str(), (dir + "/" + name).c_str()) != 0) fail("cannot rename");
  const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (d < 0 || ::fsync(d) != 0) fail("cannot flush " + dir);
  ::close(d);
}

// The least any all-or-nothing agerun can do: read the registry and the roster once, back both
// up, write both anew, append the season's tails (as long as agerun's), committed as above.
void commitFloor(const std::string& dir, std::size_t registryTail, std::size_t historyTail) {
  const std::string registry = readFile(dir + "/data.txt");
  const std::string roster = readFile(dir + "/out.txt");
  commitChanges(dir, {{{"data.bak", registry}, {"out.bak", roster}, {"data.txt", registry}, {"out.txt", roster}},
                      {{"data2.txt", std::string(registryTail, 'x')}, {"history.txt", std::string(historyTail, 'x')}}});
}

std::size_t sizeOf(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

// Times agerun on copies of the league, then the floor of one commit of the files it changes,
// with the tails as long as agerun's, and prints both.
void compareWithFloor(const std::string& league, const std::string& agerun, const std::string& copy,
                      const std::string& what) {
  std::vector<double> agerunWall, commitWall, floorWall;
  int flushes = -1;
  for (int r = 0; r < kRepeats; ++r) {
    copyLeague(league, copy);
    const Measured m = runMeasured(copy, agerun, {});
    if (m.status != 0) fail("agerun failed");
    agerunWall.push_back(m.wall);
    commitWall.push_back(m.commitWall);
    flushes = m.flushes;
  }
  const Changes changes = changesBetween(league, copy);
  std::size_t registryTail = 0, historyTail = 0;
  for (const auto& [name, tail] : changes.appended) {
    if (name == "data2.txt") registryTail = tail.size();
    if (name == "history.txt") historyTail = tail.size();
  }
  std::vector<double> allWall;
  for (int r = 0; r < kRepeats; ++r) {
    copyLeague(league, copy);
    auto start = std::chrono::steady_clock::now();
    commitFloor(copy, registryTail, historyTail);
    floorWall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    copyLeague(league, copy);
    start = std::chrono::steady_clock::now();
    commitChanges(copy, changes);
    allWall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("%s: %.4f s, %d flushes\n", what.c_str(), median(agerunWall), flushes);
  std::printf("  floor of one commit of the registry, the roster, their backups and the tails (7 flushes): %.4f s; "
              "ratio %.2f\n",
              median(floorWall), median(agerunWall) / median(floorWall));
  std::printf("  floor of one commit of all it changes (%zu files written, %zu appended): %.4f s; ratio %.2f\n",
              changes.replaced.size(), changes.appended.size(), median(allWall), median(agerunWall) / median(allWall));
  // The whole run starts a process, reads, grows and writes; its commit alone is what the floor does.
  if (median(commitWall) >= 0) {
    std::printf("  agerun's commit alone (journal, record, staging, flushes, installing): %.4f s; ratio %.2f to the "
                "first floor, %.2f to the second\n",
                median(commitWall), median(commitWall) / median(floorWall), median(commitWall) / median(allWall));
  }
  std::fflush(stdout);
}

// Fills the registry up to its capacity with entries of players long gone, as a league's
// registry stood before departures left it: the size the floor was first measured at.
std::size_t fillRegistry(const std::string& league) {
  std::string registry = readFile(league + "/data.txt");
  std::size_t entries = splitLines(registry).size();
  for (std::size_t i = 0; entries < kRegistryCapacity; ++i, ++entries) {
    registry += registryLine("Gone" + std::to_string(i), 12 + i % 7, 36 + i % 20, 0.51 + (i % 150) * 0.01);
  }
  writeFile(league + "/data.txt", registry);
  return entries;
}

// A child that rewrites `path` in 1 MB pieces up to 1 GB, over and over, until it is stopped:
// about a gigabyte of dirty pages for the file system to write at any time. Returns once the
// child has written its first gigabyte, so that the measures start with the pages dirty.
pid_t startWriter(const std::string& path) {
  int ready[2];
  if (::pipe(ready) != 0) fail("cannot make a pipe");
  const pid_t pid = ::fork();
  if (pid != 0) {
    ::close(ready[1]);
    char byte = 0;
    if (::read(ready[0], &byte, 1) != 1) fail("the writer did not start");
    ::close(ready[0]);
    return pid;
  }
  ::close(ready[0]);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) ::_exit(1);
  const std::string block(1 << 20, 'x');
  for (bool first = true;; first = false) {
    for (off_t at = 0; at < (off_t{1} << 30); at += static_cast<off_t>(block.size())) {
      if (::pwrite(fd, block.data(), block.size(), at) < 0) ::_exit(1);
    }
    if (first && (::write(ready[1], "x", 1) != 1 || ::close(ready[1]) != 0)) ::_exit(1);
  }
}

void stopWriter(pid_t writer) {
  ::kill(writer, SIGTERM);
  int status = 0;
  ::waitpid(writer, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: lifecycle_bench LEAGUE LEAGUEGEN AGERUN [SEASON...]\n");
    return 2;
  }
  // The programs run in the league directory: their paths must not depend on where this started.
  const std::string league = fs::absolute(argv[1]), leaguegen = fs::absolute(argv[2]), agerun = fs::absolute(argv[3]);
  std::vector<int> checkpoints;
  for (int i = 4; i < argc; ++i) checkpoints.push_back(std::atoi(argv[i]));
  if (checkpoints.empty()) checkpoints = {10, 100, 1000};
  std::sort(checkpoints.begin(), checkpoints.end());

  TempDir top;
  const std::string dir = top.path() + "/league";
  if (makeNewLeague(top.path(), league, leaguegen).status != 0) fail("cannot make a league");

  std::printf("league season: one season at season N (median of %d runs from the same league)\n", kRepeats);
  std::printf("%8s %10s %10s %10s %12s %12s %8s\n", "season", "wall s", "cpu s", "peak MB", "registry", "history MB",
              "flushes");
  int played = 0;
  double first = 0, last = 0;
  for (int checkpoint : checkpoints) {
    // Up to the season before the one measured, in one command.
    if (checkpoint - 1 > played) {
      const Measured m = runMeasured(dir, league, {"season", std::to_string(checkpoint - 1 - played)});
      if (m.status != 0) fail("league season stopped before season " + std::to_string(checkpoint));
      played = checkpoint - 1;
    }
    std::vector<double> wall, cpu, peak;
    int flushes = -1;
    const std::string copy = top.path() + "/copy";
    for (int r = 0; r < kRepeats; ++r) {
      copyLeague(dir, copy);
      const Measured m = runMeasured(copy, league, {"season"});
      if (m.status != 0) fail("league season failed at season " + std::to_string(checkpoint));
      wall.push_back(m.wall);
      cpu.push_back(m.cpu);
      peak.push_back(static_cast<double>(m.peakKb) / 1024.0);
      flushes = m.flushes;
    }
    const std::size_t entries = splitLines(readFile(dir + "/data.txt")).size();
    std::printf("%8d %10.4f %10.4f %10.1f %12zu %12.1f %8d\n", checkpoint, median(wall), median(cpu), median(peak),
                entries, static_cast<double>(sizeOf(dir + "/history.txt")) / 1e6, flushes);
    std::fflush(stdout);
    if (first == 0) first = median(wall);
    last = median(wall);
  }
  std::printf("last / first season: %.2f\n\n", last / first);

  // The commands that read the whole history, each once on a copy of the league as it now stands.
  std::printf("peak memory of one command after %d seasons (goal 32 MB each)\n", played);
  const struct {
    const char* what;
    std::vector<std::string> args;
  } kCommands[] = {
      {"league view", {"view"}},
      {"league check", {"check"}},
      {"league export --history", {"export", "--format", "json", "--history", "-o", "out.json"}},
      {"league season", {"season"}},
      {"league undo", {"undo"}},
  };
  for (const auto& c : kCommands) {
    const std::string copy = top.path() + "/copy";
    copyLeague(dir, copy);
    const Measured m = runMeasured(copy, league, c.args);
    std::printf("%-26s %8.1f MB   exit %d\n", c.what, static_cast<double>(m.peakKb) / 1024.0, m.status);
  }
  std::printf("\n");

  // agerun against the floor, on the league as it now stands and with its registry filled up.
  compareWithFloor(dir, agerun, top.path() + "/copy", "agerun at season " + std::to_string(played));
  const std::string full = top.path() + "/full";
  copyLeague(dir, full);
  const std::size_t entries = fillRegistry(full);
  compareWithFloor(full, agerun, top.path() + "/copy",
                   "agerun at season " + std::to_string(played) + ", registry filled to " + std::to_string(entries));

  // The same while another program writes a large file on the same file system, as a keeper's
  // video or backup does: a run must wait for its own writes only.
  std::printf("\nwhile another process rewrites a file of 1 GB on the same file system:\n");
  const pid_t writer = startWriter(top.path() + "/big");
  compareWithFloor(dir, agerun, top.path() + "/copy", "agerun at season " + std::to_string(played));
  std::vector<double> seasonWall;
  int seasonFlushes = -1;
  for (int r = 0; r < kRepeats; ++r) {
    const std::string copy = top.path() + "/copy";
    copyLeague(dir, copy);
    const Measured m = runMeasured(copy, league, {"season"});
    if (m.status != 0) fail("league season failed under the writer");
    seasonWall.push_back(m.wall);
    seasonFlushes = m.flushes;
  }
  std::printf("league season at season %d: %.4f s, %d flushes\n", played + 1, median(seasonWall), seasonFlushes);
  stopWriter(writer);
  return 0;
}
