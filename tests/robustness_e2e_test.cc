// Runs the built programs under faults: killed at many instants of a run and of the recovery
// after it, writes that fail (full disk, file size limit, injected I/O errors, read-only disk),
// another program holding the league directory. After each, the league must be exactly as it was
// before the run or exactly as a complete run leaves it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "playercore/registry.h"
#include "playercore/roster.h"
#include "test_util/e2e_util.h"
#include "test_util/example_league.h"
#include "test_util/file_size_limit.h"

namespace {

const std::string kAgerun = AGERUN_PATH;
const std::string kTeamscan = TEAMSCAN_PATH;
const std::string kLeaguegen = LEAGUEGEN_PATH;
const std::string kRookiegen = ROOKIEGEN_PATH;
const std::string kImportgen = IMPORTGEN_PATH;

std::string pool(const char* stem, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += stem + std::to_string(i) + "\n";
  return text;
}

/// A league directory holding out.txt and data.txt of the example league (its players standing
/// after `olderEntries` entries of players no longer rostered), a registry log of an earlier
/// season, and the template and name pools that the generators read.
struct LeagueDir {
  TempDir dir;
  League league = exampleLeague();
  std::string roster = rosterText(league);
  std::string older;
  std::string registry;
  explicit LeagueDir(int olderEntries = 0) {
    for (int i = 0; i < olderEntries; ++i) {
      older += registryLine("Retired" + std::to_string(i), 12 + i % 7, 36 + i % 20, 0.51 + (i % 150) * 0.01);
    }
    registry = older + exampleRegistry(league);
    put(dir.path());
  }
  /// Writes the league's files into `path`.
  void put(const std::string& path) const {
    writeFile(path + "/out.txt", roster);
    writeFile(path + "/data.txt", registry);
    writeFile(path + "/data2.txt", older);
    writeFile(path + "/teamdata.txt", roster);
    writeFile(path + "/SEdata.txt", pool("S", 5000));
    writeFile(path + "/NAdata.txt", pool("G", 846));
    writeFile(path + "/importgen.txt", pool("Foreign", 1751));
  }
};

using Snapshot = FileSnapshot;

Snapshot snapshot(const std::string& dir) { return snapshotLeagueFiles(dir); }

std::string differences(const Snapshot& a, const Snapshot& b) { return differingFiles(a, b); }

/// The names of a snapshot, for messages that show what differs.
std::string namesOf(const Snapshot& s) {
  std::string names;
  for (const auto& [name, content] : s) names += name + " ";
  return names;
}

/// The registry text with the age of every entry of a rostered player raised by one.
std::string agedRegistry(const std::string& registry, const std::set<std::string>& rostered) {
  std::string out;
  for (const std::string& line : splitLines(registry)) {
    std::istringstream in(line);
    std::string name, potential;
    int years = 0, age = 0;
    in >> name >> years >> age >> potential;
    out += rostered.count(name) ? name + " " + std::to_string(years) + " " + std::to_string(age + 1) + " " + potential
                                : line;
    out += "\n";
  }
  return out;
}

std::set<std::string> rosterNames(const std::string& rosterText) {
  std::set<std::string> names;
  std::istringstream in(rosterText);
  std::string line;
  League league;
  TempDir tmp;
  writeFile(tmp.file("out.txt"), rosterText);
  readRosterFile(tmp.file("out.txt"), league);
  for (const TeamBlock& b : league.blocks) {
    for (const FielderLine& f : b.fielders) names.insert(f.name.data());
    for (const PitcherLine& p : b.pitchers) names.insert(p.name.data());
  }
  return names;
}

/// Names of registry lines that `now` holds beyond `before`, which it must begin with.
std::vector<std::string> addedNames(const std::string& before, const std::string& now) {
  EXPECT_EQ(now.substr(0, before.size()), before);
  std::vector<std::string> names;
  for (const std::string& line : splitLines(now.substr(std::min(before.size(), now.size())))) {
    names.push_back(line.substr(0, line.find(' ')));
  }
  return names;
}

/// One program with the files its run may change and what a complete run must have left.
struct Program {
  const char* name;
  std::string exe;
  std::vector<std::string> writes;
  std::function<void(const Snapshot& before, const Snapshot& now)> expectComplete;
  std::vector<std::string> args = {};
  std::vector<std::string> writesInSomeLeagues = {};  // e.g. a backup of a file that may not exist
};

void expectSeasonComplete(const Snapshot& before, const Snapshot& now) {
  const std::set<std::string> names = rosterNames(before.at("out.txt"));
  EXPECT_EQ(now.at("data.txt"), agedRegistry(before.at("data.txt"), names)) << "every rostered player one year older";
  // The log gains the updated entries in processing order, which is the example registry's order.
  std::string logged;
  for (const std::string& line : splitLines(now.at("data.txt"))) {
    if (names.count(line.substr(0, line.find(' ')))) logged += line + "\n";
  }
  EXPECT_EQ(now.at("data2.txt"), before.at("data2.txt") + logged) << "one season longer";
  EXPECT_EQ(now.at("data.bak"), before.at("data.txt"));
  EXPECT_EQ(now.at("out.bak"), before.at("out.txt"));
  EXPECT_NE(now.at("out.txt"), before.at("out.txt"));
  EXPECT_EQ(rosterNames(now.at("out.txt")), names);
  EXPECT_EQ(splitLines(now.at("out2.txt")).size(), 396u);
  // The season is recorded whole: one history line per rostered player.
  const std::string history = before.count("history.txt") ? before.at("history.txt") : "";
  EXPECT_EQ(splitLines(now.at("history.txt")).size(), splitLines(history).size() + names.size());
}

void expectReportComplete(const Snapshot& before, const Snapshot& now) {
  EXPECT_EQ(now.at("data.txt"), before.at("data.txt"));
  EXPECT_EQ(splitLines(now.at("teamscan.txt")).size(), 48u);
}

// A generator's complete run: `count` new entries, each listed in `listing`, and nothing else new.
void expectGenerated(const Snapshot& before, const Snapshot& now, std::size_t count, const std::string& listing) {
  std::vector<std::string> added = addedNames(before.at("data.txt"), now.at("data.txt"));
  EXPECT_EQ(added.size(), count);
  for (const std::string& name : added) {
    EXPECT_NE(now.at(listing).find(name), std::string::npos) << name << " registered but not in " << listing;
  }
}

const std::vector<Program>& programs() {
  static const std::vector<Program> all = {
      {"agerun", kAgerun, {"out.txt", "data.txt", "data2.txt", "out2.txt", "data.bak", "out.bak", "history.txt"},
       expectSeasonComplete},
      {"teamscan", kTeamscan, {"teamscan.txt", "data.txt"}, expectReportComplete},
      // The directory holds a league already, which leaguegen replaces only when told to.
      {"leaguegen", kLeaguegen, {"out.txt", "data.txt", "out2.txt", "out.old", "history.txt"},
       [](const Snapshot& b, const Snapshot& n) {
         expectGenerated(b, n, 336, "out.txt");
         EXPECT_EQ(splitLines(n.at("out2.txt")).size(), 336u);
         EXPECT_EQ(n.at("out.old"), b.at("out.txt"));
       },
       {"--replace"}},
      {"rookiegen", kRookiegen, {"data.txt", "newdata.txt", "prospects.txt", "history.txt"},
       [](const Snapshot& b, const Snapshot& n) { expectGenerated(b, n, 42, "newdata.txt"); }},
      {"importgen", kImportgen, {"data.txt", "newdata.txt", "newdata2.txt", "prospects.txt", "history.txt"},
       [](const Snapshot& b, const Snapshot& n) {
         expectGenerated(b, n, 18, "newdata.txt");
         EXPECT_EQ(splitLines(n.at("newdata2.txt")).size(), 18u);
       }},
  };
  return all;
}

/// Checks that `now` is `before` exactly, or the complete run of `p` on it: nothing else changed
/// and nothing of the transaction left behind. Returns true for "after".
bool expectBeforeOrAfter(const Program& p, const Snapshot& before, const Snapshot& now, const std::string& what) {
  SCOPED_TRACE(what);
  if (now == before) return false;
  auto written = [&p](const std::string& name) {
    return std::count(p.writes.begin(), p.writes.end(), name) ||
           std::count(p.writesInSomeLeagues.begin(), p.writesInSomeLeagues.end(), name);
  };
  for (const auto& [name, content] : now) EXPECT_TRUE(before.count(name) || written(name)) << "new file " << name;
  for (const auto& [name, content] : before) {
    if (written(name)) continue;
    EXPECT_TRUE(now.count(name) && now.at(name) == content) << name << " changed";
  }
  for (const std::string& name : p.writes) {
    if (!now.count(name)) ADD_FAILURE() << name << " missing after a changed run; files: " << namesOf(now);
  }
  if (!testing::Test::HasFailure()) p.expectComplete(before, now);
  return true;
}

std::string findProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

const std::string& strace() {
  static const std::string path = findProgram("strace");
  return path;
}

// A program built with AddressSanitizer cannot check for leaks while it is traced: the leak
// checker stops with an error of its own under ptrace. Everything else it checks still holds.
const std::vector<std::string> kTracedEnvironment = {"LANG=C", "LC_ALL=C", "ASAN_OPTIONS=detect_leaks=0"};

#define REQUIRE_STRACE()                                                             \
  do {                                                                               \
    if (strace().empty()) GTEST_SKIP() << "strace is not installed (the test command installs it)"; \
  } while (false)

/// Runs `exe` in `dir` under strace, which applies `inject` (for example "rename:signal=KILL:when=3")
/// to the calls of `syscall`; `path` narrows them to calls on that file.
RunResult runInjected(const std::string& dir, const std::string& exe, const std::string& syscall,
                      const std::string& inject, const std::string& path = "",
                      const std::vector<std::string>& programArgs = {}) {
  std::vector<std::string> args = {"-f", "-o", "/dev/null", "-e", "trace=" + syscall, "-e", "inject=" + inject};
  if (!path.empty()) args.insert(args.begin(), {"-P", path});
  args.push_back(exe);
  args.insert(args.end(), programArgs.begin(), programArgs.end());
  return runIn(dir, strace(), args, kTracedEnvironment);
}

/// runInjected for a program with its arguments.
RunResult runInjected(const std::string& dir, const Program& p, const std::string& syscall, const std::string& inject) {
  return runInjected(dir, p.exe, syscall, inject, "", p.args);
}

/// `strace` arguments followed by the program's command line.
std::vector<std::string> straced(std::vector<std::string> straceArgs, const Program& p) {
  straceArgs.push_back(p.exe);
  straceArgs.insert(straceArgs.end(), p.args.begin(), p.args.end());
  return straceArgs;
}

/// Starts the report program, lets it finish the recovery of an interrupted run, and kills it as
/// it opens the roster, before it does any work of its own: the directory as the next program
/// finds it. Returns what it said.
std::string recoverOnly(const std::string& dir) {
  RunResult r = runInjected(dir, kTeamscan, "openat", "openat:signal=KILL:when=1", "out.txt");
  EXPECT_EQ(r.status, 128 + SIGKILL) << r.err;
  return r.err;
}

/// How often each call that can change the disk happens in a clean run of `p` on `d`'s league.
std::map<std::string, int> callCounts(const Program& p, int olderEntries) {
  LeagueDir d(olderEntries);
  // Beside the league's own temporary directory: tests running in parallel trace the same programs.
  const std::string trace = d.dir.path() + "." + p.name + ".trace";
  RunResult r = runIn(d.dir.path(), strace(),
                      straced({"-f", "-o", trace, "-e", "trace=openat,write,fsync,syncfs,rename,unlink,fallocate,ftruncate"}, p),
                      kTracedEnvironment);
  EXPECT_EQ(r.status, 0) << r.err;
  std::map<std::string, int> counts;
  std::istringstream in(readFile(trace));
  std::string line;
  std::regex call("^\\d+ +([a-z0-9_]+)\\(");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, call)) ++counts[m[1]];
  }
  std::remove(trace.c_str());
  return counts;
}

/// The instants at which a run of `p` is killed: on entry to every call that renames, flushes,
/// deletes or reserves, and to an even spread of its opens and writes.
std::vector<std::pair<std::string, int>> killPoints(const Program& p, int olderEntries) {
  std::vector<std::pair<std::string, int>> points;
  for (const auto& [syscall, count] : callCounts(p, olderEntries)) {
    const bool every = syscall != "openat" && syscall != "write";
    const int step = every ? 1 : std::max(1, count / 12);
    for (int n = 1; n <= count; n += step) points.push_back({syscall, n});
  }
  return points;
}

// A file a run stages its new bytes in: beside the file it is for, in the league directory or
// the hidden folder.
bool isStagedFile(const std::string& name) { return name.rfind(".new.", 0) == 0 || name.rfind(".league/.new.", 0) == 0; }

std::vector<std::string> transactionLeftovers(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& [name, content] : snapshot(dir)) {
    if (name == ".league/run" || name.rfind(".league/commit", 0) == 0 || isStagedFile(name) ||
        (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)) {
      found.push_back(name);
    }
  }
  return found;
}

TEST(Crash, KilledAtEveryStepOfItsCommitEachProgramLeavesBeforeOrAfter) {
  REQUIRE_STRACE();
  for (const Program& p : programs()) {
    int before = 0, after = 0;
    for (const auto& [syscall, n] : killPoints(p, 0)) {
      const std::string what = std::string(p.name) + " killed at " + syscall + " #" + std::to_string(n);
      LeagueDir d;
      const Snapshot start = snapshot(d.dir.path());
      RunResult killed = runInjected(d.dir.path(), p, syscall, syscall + ":signal=KILL:when=" + std::to_string(n));
      EXPECT_EQ(killed.status, 128 + SIGKILL) << what << ": " << killed.err;
      const bool committed = snapshot(d.dir.path()).count(".league/commit") > 0;
      const std::string said = recoverOnly(d.dir.path());
      const Snapshot now = snapshot(d.dir.path());
      if (expectBeforeOrAfter(p, start, now, what)) {
        ++after;
        if (committed) {
          EXPECT_NE(said.find("the interrupted run of " + std::string(p.name) + " was completed"), std::string::npos)
              << what << ": " << said;
        }
      } else {
        ++before;
      }
      EXPECT_EQ(transactionLeftovers(d.dir.path()), std::vector<std::string>{}) << what;
    }
    // Both outcomes must have been met, or the kills missed the commit.
    EXPECT_GT(before, 0) << p.name;
    EXPECT_GT(after, 0) << p.name;
  }
}

TEST(Crash, SeasonKilledAtTimedInstantsThenRunAgainGivesExactlyOneSeason) {
  REQUIRE_STRACE();
  const Program& season = programs()[0];
  // A registry of 10000 entries, the league's players among them, as after years of play.
  const int older = kRegistryCapacity - kLeagueFielders - kLeaguePitchers;
  LeagueDir timing(older);
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(runIn(timing.dir.path(), kAgerun).status, 0);
  const auto duration = std::chrono::steady_clock::now() - started;

  constexpr int kInstants = 50;
  for (int i = 0; i < kInstants; ++i) {
    const std::string what = "agerun killed at instant " + std::to_string(i);
    LeagueDir d(older);
    const Snapshot start = snapshot(d.dir.path());
    pid_t pid = startQuietly(d.dir.path(), kAgerun);
    ASSERT_GE(pid, 0);
    // The delay only picks the instant; whatever instant the kill lands at, the check below holds.
    std::this_thread::sleep_for(duration * i / kInstants);
    ::kill(pid, SIGKILL);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);

    recoverOnly(d.dir.path());
    const Snapshot recovered = snapshot(d.dir.path());
    expectBeforeOrAfter(season, start, recovered, what);
    // What anyone does after a crash: run the season again. It gives exactly one more season.
    RunResult again = runIn(d.dir.path(), kAgerun);
    ASSERT_EQ(again.status, 0) << what << ": " << again.err;
    Snapshot base = recovered;
    EXPECT_TRUE(expectBeforeOrAfter(season, base, snapshot(d.dir.path()), what + ", run again"));
  }
}

TEST(Crash, KilledRecoveryIsRecoveredNextTime) {
  REQUIRE_STRACE();
  const Program& season = programs()[0];
  // Kill the season right after its commit point (on the first rename into place), then kill
  // the recovery at each of its steps.
  for (const char* syscall : {"rename", "unlink", "fsync", "syncfs", "write"}) {
    for (int n = 1; n <= 8; ++n) {
      const std::string what = std::string("recovery killed at ") + syscall + " #" + std::to_string(n);
      LeagueDir d;
      const Snapshot start = snapshot(d.dir.path());
      ASSERT_EQ(runInjected(d.dir.path(), kAgerun, "rename", "rename:signal=KILL:when=2").status, 128 + SIGKILL);
      ASSERT_NE(snapshot(d.dir.path()).count(".league/commit"), 0u) << what;
      runInjected(d.dir.path(), kTeamscan, syscall, std::string(syscall) + ":signal=KILL:when=" + std::to_string(n));
      recoverOnly(d.dir.path());
      // Kills past the recovery land in the report's own run, which only adds its report.
      Snapshot now = snapshot(d.dir.path());
      now.erase("teamscan.txt");
      EXPECT_TRUE(expectBeforeOrAfter(season, start, now, what));
      EXPECT_EQ(transactionLeftovers(d.dir.path()), std::vector<std::string>{}) << what;
    }
  }
}

TEST(Crash, UncommittedRunIsRolledBackAndSaidSo) {
  REQUIRE_STRACE();
  LeagueDir d;
  const Snapshot start = snapshot(d.dir.path());
  // The commit record is written last, after every staged file and the room reserved for every
  // appended tail: killed as it reserves the first, the run never committed.
  ASSERT_EQ(runInjected(d.dir.path(), kRookiegen, "fallocate", "fallocate:signal=KILL:when=1").status, 128 + SIGKILL);
  const Snapshot killed = snapshot(d.dir.path());
  EXPECT_TRUE(std::any_of(killed.begin(), killed.end(), [](const auto& f) { return isStagedFile(f.first); }))
      << "the run was killed before it staged anything";
  EXPECT_NE(snapshot(d.dir.path()).count(".league/run"), 0u);
  RunResult next = runIn(d.dir.path(), kTeamscan);
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.err.find("teamscan: an interrupted run of rookiegen left run files but no commit record"), std::string::npos) << next.err;
  Snapshot now = snapshot(d.dir.path());
  now.erase("teamscan.txt");
  EXPECT_EQ(differences(now, start), "");
}

/// Parses a `strace -y` trace of one run and checks the order of its writes, flushes and renames:
/// a file is flushed after its last write before it is renamed anywhere, no league file is left
/// unflushed when the run ends, and the directory of the last rename is flushed after it. A syncfs
/// flushes every file and directory of the file system at once.
void expectFlushedBeforeRenamed(const std::string& trace, const std::string& dir, const std::string& what) {
  SCOPED_TRACE(what);
  std::map<std::string, bool> dirty;  // absolute path -> written since its last flush
  std::regex withFd("^\\d+ +(write|pwrite64|ftruncate|fsync|fdatasync|syncfs)\\(\\d+<([^>]*)>");
  std::regex rename("^\\d+ +rename\\(\"([^\"]*)\", \"([^\"]*)\"\\) = 0");
  std::smatch m;
  std::istringstream in(trace);
  std::string line;
  int renames = 0;
  bool dirFlushedAfterLastRename = true;
  std::string renamedIn;  // the directory of the last rename, which must be flushed after it
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, withFd)) {
      const std::string call = m[1], path = m[2];
      if (call == "syncfs") {
        for (auto& [file, unflushed] : dirty) unflushed = false;
        dirFlushedAfterLastRename = true;
      } else if (call == "fsync" || call == "fdatasync") {
        dirty[path] = false;
        if (path == renamedIn) dirFlushedAfterLastRename = true;
      } else if (path.rfind(dir + "/", 0) == 0) {
        dirty[path] = true;
      }
    } else if (std::regex_search(line, m, rename)) {
      const std::string from = dir + "/" + std::string(m[1]);
      EXPECT_FALSE(dirty[from]) << "renamed before it was flushed: " << line;
      const std::string to = dir + "/" + std::string(m[2]);
      dirty[to] = false;
      renamedIn = to.substr(0, to.rfind('/'));
      ++renames;
      dirFlushedAfterLastRename = false;
    }
  }
  EXPECT_GT(renames, 0);
  EXPECT_TRUE(dirFlushedAfterLastRename) << "the directory was not flushed after the last rename";
  // A file gone when the run ends (the marker, which only names the program for a message) holds
  // nothing a later start needs whole.
  for (const auto& [path, unflushed] : dirty)
    if (std::filesystem::exists(path)) EXPECT_FALSE(unflushed) << path << " written and never flushed";
}

TEST(Durability, EveryFileIsFlushedBeforeItIsRenamedAndTheDirectoryAfter) {
  REQUIRE_STRACE();
  for (const Program& p : programs()) {
    LeagueDir d;
    // agerun appends to an existing log in place; run it on a league with one season behind it.
    if (p.name == std::string("agerun")) {
      ASSERT_EQ(runIn(d.dir.path(), kAgerun).status, 0);
    }
    const std::string trace = d.dir.path() + "." + p.name + ".order";
    RunResult r = runIn(d.dir.path(), strace(),
                        straced({"-f", "-y", "-o", trace, "-e",
                                 "trace=openat,write,pwrite64,ftruncate,fsync,fdatasync,syncfs,rename"}, p),
                        kTracedEnvironment);
    ASSERT_EQ(r.status, 0) << p.name << ": " << r.err;
    expectFlushedBeforeRenamed(readFile(trace), std::filesystem::canonical(d.dir.path()).string(), p.name);
    std::remove(trace.c_str());
  }
}

TEST(WriteFailure, InjectedIoErrorsFailTheRunOrAreCompletedNextTime) {
  REQUIRE_STRACE();
  for (const Program& p : programs()) {
    const std::map<std::string, int> counts = callCounts(p, 0);
    for (const char* syscall : {"fsync", "syncfs", "rename", "write", "fallocate"}) {
      const int count = counts.count(syscall) ? counts.at(syscall) : 0;
      for (int n = 1; n <= count; n += std::string(syscall) == "write" ? std::max(1, count / 6) : 1) {
        const std::string what = std::string(p.name) + ": EIO at " + syscall + " #" + std::to_string(n);
        LeagueDir d;
        const Snapshot start = snapshot(d.dir.path());
        RunResult r = runInjected(d.dir.path(), p, syscall, std::string(syscall) + ":error=EIO:when=" + std::to_string(n));
        // In a build with AddressSanitizer the first writes are the sanitizer's own probes of
        // memory, which it checks and cannot do without; the program has not started then.
        if (r.err.find("SanitizerTool: CHECK failed") != std::string::npos) continue;
        ASSERT_EQ(r.status, 1) << what << ": " << r.err;
        // A failed console write is reported as such; every other failure names the error.
        if (r.err.find("standard output") == std::string::npos) {
          EXPECT_NE(r.err.find(std::strerror(EIO)), std::string::npos) << what << ": " << r.err;
        }
        if (r.err.find("the run is committed") == std::string::npos) {
          EXPECT_EQ(differences(snapshot(d.dir.path()), start), "") << what << ": " << r.err;
        } else {
          recoverOnly(d.dir.path());
          EXPECT_TRUE(expectBeforeOrAfter(p, start, snapshot(d.dir.path()), what));
        }
      }
    }
  }
}

TEST(WriteFailure, WriteCutOffPartWayChangesNothing) {
  // A limit below every file a run writes, and one that lets its smaller files through.
  for (const Program& p : programs()) {
    for (rlim_t limit : {rlim_t{100}, rlim_t{2000}}) {
      const std::string what = std::string(p.name) + " with files limited to " + std::to_string(limit) + " bytes";
      LeagueDir d;
      const Snapshot start = snapshot(d.dir.path());
      RunResult r;
      {
        FileSizeLimit fsize(limit);
        r = runIn(d.dir.path(), p.exe, p.args);
      }
      ASSERT_EQ(r.status, 1) << what << ": " << r.err;
      EXPECT_NE(r.err.find(std::strerror(EFBIG)), std::string::npos) << what << ": " << r.err;
      EXPECT_EQ(r.err.find("committed"), std::string::npos) << what << ": " << r.err;
      EXPECT_EQ(differences(snapshot(d.dir.path()), start), "") << what;
    }
  }
}

TEST(WriteFailure, UnwritableConsoleFailsTheRunAndChangesNothing) {
  std::vector<std::vector<std::string>> commands;
  for (const Program& p : programs()) commands.push_back(straced({}, p));
  commands.push_back({kAgerun, "--help"});
  commands.push_back({kAgerun, "--version"});
  for (const std::vector<std::string>& command : commands) {
    const std::string what = command.size() > 1 ? command[0] + " " + command[1] : command[0];
    LeagueDir d;
    const Snapshot start = snapshot(d.dir.path());
    std::vector<std::string> args = {"-c", "exec \"$0\" \"$@\" >/dev/full"};
    args.insert(args.end(), command.begin(), command.end());
    RunResult r = runIn(d.dir.path(), "/bin/sh", args);
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_NE(r.err.find("cannot write to standard output"), std::string::npos) << what << ": " << r.err;
    EXPECT_EQ(differences(snapshot(d.dir.path()), start), "") << what;
  }
}

/// A small tmpfs mounted over a directory for a scope; mounted() is false where mounting is not
/// allowed.
class SmallDisk {
 public:
  SmallDisk(const std::string& path, const char* options) : path_(path) {
    std::filesystem::create_directory(path_);
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  bool makeReadOnly() { return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

 private:
  std::string path_;
  bool mounted_ = false;
};

/// Fills the file system of `dir` with the file `filler` until no byte is free, then frees
/// `freeBytes` again.
void fillDiskLeaving(const std::string& dir, off_t freeBytes) {
  const std::string path = dir + "/filler";
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // Single bytes take the last partial page too.
  while (::write(fd, "x", 1) > 0) {
  }
  EXPECT_EQ(errno, ENOSPC);
  struct stat st {};
  ASSERT_EQ(::fstat(fd, &st), 0);
  ASSERT_EQ(::ftruncate(fd, std::max<off_t>(0, st.st_size - freeBytes)), 0);
  ::close(fd);
}

TEST(WriteFailure, FullDiskAtSeveralFillLevelsFailsWholeOrCompletes) {
  for (const Program& p : programs()) {
    int failed = 0;
    for (off_t freeBytes : {0, 4096, 16384, 65536, 131072, 262144}) {
      const std::string what = std::string(p.name) + " with " + std::to_string(freeBytes) + " bytes free";
      LeagueDir d;
      const std::string league = d.dir.file("league");
      SmallDisk disk(league, "size=1m");
      if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
      d.put(league);
      fillDiskLeaving(league, freeBytes);
      Snapshot start = snapshot(league);
      RunResult r = runIn(league, p.exe, p.args);
      Snapshot now = snapshot(league);
      if (r.status == 1) {
        ++failed;
        EXPECT_NE(r.err.find(std::strerror(ENOSPC)), std::string::npos) << what << ": " << r.err;
        EXPECT_EQ(differences(now, start), "") << what;
      } else {
        ASSERT_EQ(r.status, 0) << what << ": " << r.err;
        start.erase("filler");
        now.erase("filler");
        EXPECT_TRUE(expectBeforeOrAfter(p, start, now, what));
      }
    }
    EXPECT_GT(failed, 0) << p.name << ": no fill level made the run fail";
  }
}

TEST(WriteFailure, ReadOnlyLeagueChangesNothing) {
  for (const Program& p : programs()) {
    const std::string program = p.name;
    LeagueDir d;
    std::string league = d.dir.path();
    std::unique_ptr<SmallDisk> disk;
    const bool root = ::geteuid() == 0;
    if (root) {
      // Permission bits do not stop root; a read-only mount does.
      league = d.dir.file("league");
      disk = std::make_unique<SmallDisk>(league, "size=1m");
      if (!disk->mounted()) GTEST_SKIP() << "running as root and cannot mount a read-only tmpfs";
      d.put(league);
      writeFile(league + "/out2.txt", "previous growth log\n");
      ASSERT_TRUE(disk->makeReadOnly()) << std::strerror(errno);
    } else {
      writeFile(league + "/out2.txt", "previous growth log\n");
      // Read-only files in a writable directory: a rename could replace them, but must not.
      for (const auto& [name, content] : snapshot(league)) ASSERT_EQ(::chmod((league + "/" + name).c_str(), 0444), 0);
    }
    const Snapshot before = snapshot(league);
    RunResult r = runIn(league, p.exe, p.args);
    EXPECT_EQ(r.status, 1) << program;
    EXPECT_NE(r.err.find(std::strerror(root ? EROFS : EACCES)), std::string::npos) << program << ": " << r.err;
    EXPECT_EQ(differences(snapshot(league), before), "") << program;
  }
}

TEST(DirectoryLock, SecondProgramRefusesAndChangesNothing) {
  LeagueDir d;
  int fd = ::open(d.dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const Snapshot before = snapshot(d.dir.path());
  for (const Program& p : programs()) {
    const std::string program = p.name;
    RunResult r = runIn(d.dir.path(), p.exe, p.args);
    EXPECT_EQ(r.status, 1) << program;
    EXPECT_NE(r.err.find("another league program is running in this directory"), std::string::npos)
        << program << ": " << r.err;
    EXPECT_EQ(r.out, "") << program;
    EXPECT_EQ(differences(snapshot(d.dir.path()), before), "") << program;
  }
  ::close(fd);
  EXPECT_EQ(runIn(d.dir.path(), kAgerun).status, 0);
}

// Whether the kernel lists `pid` as holding an exclusive flock on the file with inode `inode`:
// a line of /proc/locks such as "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234 0 EOF", not a waiter's.
bool holdsWriteLock(pid_t pid, ino_t inode) {
  const std::string pidField = " " + std::to_string(pid) + " ";
  const std::string inodeField = ":" + std::to_string(inode) + " ";
  for (const std::string& line : splitLines(readFile("/proc/locks"))) {
    if (line.find("->") == std::string::npos && line.find(" FLOCK ") != std::string::npos &&
        line.find(" WRITE ") != std::string::npos && line.find(pidField) != std::string::npos &&
        line.find(inodeField) != std::string::npos)
      return true;
  }
  return false;
}

TEST(DirectoryLock, ReportRefusedWhileASeasonRuns) {
  const Program& season = programs()[0];
  // A large registry keeps the season run busy long enough to be caught holding the lock.
  const int older = kRegistryCapacity - kLeagueFielders - kLeaguePitchers;
  for (int attempt = 0;; ++attempt) {
    ASSERT_LT(attempt, 20) << "the season run never was caught holding the lock";
    LeagueDir d(older);
    const Snapshot start = snapshot(d.dir.path());
    pid_t pid = startQuietly(d.dir.path(), kAgerun);
    ASSERT_GE(pid, 0);
    // Wait for the state itself: the kernel lists the season run as holding the directory's
    // exclusive lock, or the run has ended. Asked of /proc/locks, not by taking the lock: a probe
    // of the test's own would meet the run's probe for readers, and each take the other for the
    // holder.
    struct stat dirStat {};
    ASSERT_EQ(::stat(d.dir.path().c_str(), &dirStat), 0);
    int wstatus = 0;
    bool ended = false;
    while (!holdsWriteLock(pid, dirStat.st_ino)) {
      if (::waitpid(pid, &wstatus, WNOHANG) == pid) {
        ended = true;
        break;
      }
    }
    if (ended) continue;
    // Hold it still, and look only once it has really stopped. It may have finished between the
    // look at the lock table and the signal: then it is caught in another attempt.
    ::kill(pid, SIGSTOP);
    ASSERT_EQ(::waitpid(pid, &wstatus, WUNTRACED), pid);
    if (!WIFSTOPPED(wstatus)) continue;
    const Snapshot held = snapshot(d.dir.path());
    RunResult report = runIn(d.dir.path(), kTeamscan);
    EXPECT_EQ(report.status, 1);
    EXPECT_NE(report.err.find("another league program is running"), std::string::npos) << report.err;
    EXPECT_EQ(differences(snapshot(d.dir.path()), held), "");
    ::kill(pid, SIGCONT);
    ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0);
    EXPECT_TRUE(expectBeforeOrAfter(season, start, snapshot(d.dir.path()), "season run that was held still"));
    break;
  }
}

}  // namespace
