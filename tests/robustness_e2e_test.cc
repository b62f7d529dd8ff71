// Runs the built programs under faults: killed at many points of a run, writes that fail, a disk
// that is full or read-only, another program holding the league directory. After each, the
// league's files must be whole and the previous state recoverable.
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
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "e2e_util.h"
#include "registry.h"
#include "roster.h"

namespace {

const std::string kAgerun = AGERUN_PATH;
const std::string kTeamscan = TEAMSCAN_PATH;
const std::string kLeaguegen = LEAGUEGEN_PATH;
const std::string kRookiegen = ROOKIEGEN_PATH;
const std::string kImportgen = IMPORTGEN_PATH;
const std::vector<std::string> kAllPrograms = {kAgerun, kTeamscan, kLeaguegen, kRookiegen, kImportgen};

std::string pool(const char* stem, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += stem + std::to_string(i) + "\n";
  return text;
}

/// A league directory holding out.txt and data.txt of the example league, and the template and
/// name pools that the generators read.
struct LeagueDir {
  TempDir dir;
  League league = exampleLeague();
  std::string roster = rosterText(league);
  std::string registry = exampleRegistry(league);
  LeagueDir() { put(dir.path()); }
  /// Writes the league's files into `path`.
  void put(const std::string& path) const {
    writeFile(path + "/out.txt", roster);
    writeFile(path + "/data.txt", registry);
    writeFile(path + "/teamdata.txt", roster);
    writeFile(path + "/SEdata.txt", pool("S", 5000));
    writeFile(path + "/NAdata.txt", pool("G", 846));
    writeFile(path + "/importgen.txt", pool("Foreign", 1751));
  }
};

/// Every regular file of a directory with its content.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const std::string& dir) {
  Snapshot files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = readFile(entry.path().string());
  }
  return files;
}

std::vector<std::string> leftoverTemporaries(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& [name, content] : snapshot(dir)) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) found.push_back(name);
  }
  return found;
}

/// Number of line ends in a file; 0 for a missing file.
std::size_t lineCount(const std::string& path) {
  // Not readFile: a file that a running program renames away is simply missing here.
  std::ifstream in(path, std::ios::binary);
  return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

/// Starts `exe` in `dir` without waiting; its console goes to /dev/null.
pid_t startIn(const std::string& dir, const std::string& exe) {
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::chdir(dir.c_str()) != 0) _exit(127);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    char* envp[] = {const_cast<char*>("LANG=C"), nullptr};
    ::execve(exe.c_str(), argv, envp);
    _exit(127);
  }
  return pid;
}

/// Exit status of a started program, or 128 + signal.
int waitFor(pid_t pid) {
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

/// Lowers the file size limit of this process, and so of the programs it starts, for a scope.
/// Writes past it fail with EFBIG, as on a full disk, for root as well; SIGXFSZ is ignored so the
/// programs see the failed write instead of being killed.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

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

/// Fills the file system of `dir` until a write fails for lack of space.
void fillDisk(const std::string& dir) {
  int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // Single bytes take the last partial page too.
  while (::write(fd, "x", 1) > 0) {
  }
  EXPECT_EQ(errno, ENOSPC);
  ::close(fd);
}

/// The registry line of `line` with its age raised by one.
std::string agedLine(const std::string& line) {
  std::istringstream in(line);
  std::string name, potential;
  int years = 0, age = 0;
  in >> name >> years >> age >> potential;
  return name + " " + std::to_string(years) + " " + std::to_string(age + 1) + " " + potential;
}

/// Checks what a killed season run left in d's directory. The roster and the registry must read; the registry must be the old one with
/// a prefix of entries (in processing order) aged by one; the log must match that prefix; the
/// roster must be the old one unless every entry was advanced; backups must be exact copies.
void checkAfterKill(const LeagueDir& d, const std::string& what) {
  League roster;
  EXPECT_NO_THROW(readRosterFile(d.dir.file("out.txt"), roster)) << what;
  EXPECT_NO_THROW(readRegistry(d.dir.file("data.txt"))) << what;

  const std::vector<std::string> before = splitLines(d.registry);
  const std::vector<std::string> now = splitLines(readFile(d.dir.file("data.txt")));
  EXPECT_EQ(now.size(), before.size()) << what;
  std::size_t aged = 0;
  while (aged < now.size() && aged < before.size() && now[aged] == agedLine(before[aged])) ++aged;
  for (std::size_t i = aged; i < now.size() && i < before.size(); ++i) {
    EXPECT_EQ(now[i], before[i]) << what << ": entry " << i << " changed out of order";
  }

  // One entry may be rewritten without its log line: the run was killed between the two.
  std::vector<std::string> log = fileExists(d.dir.file("data2.txt")) ? splitLines(readFile(d.dir.file("data2.txt")))
                                                                     : std::vector<std::string>{};
  EXPECT_TRUE(log.size() == aged || log.size() + 1 == aged) << what << ": log " << log.size() << ", aged " << aged;
  for (std::size_t i = 0; i < log.size() && i < now.size(); ++i) EXPECT_EQ(log[i], now[i]) << what;
  for (const char* appended : {"data2.txt", "out2.txt"}) {
    if (!fileExists(d.dir.file(appended))) continue;
    std::string text = readFile(d.dir.file(appended));
    EXPECT_TRUE(text.empty() || text.back() == '\n') << what << ": torn last line in " << appended;
  }

  if (readFile(d.dir.file("out.txt")) != d.roster) {
    EXPECT_EQ(aged, before.size()) << what << ": new roster before the registry was done";
  }
  for (auto [backup, original] : {std::pair{"data.bak", &d.registry}, std::pair{"out.bak", &d.roster}}) {
    if (fileExists(d.dir.file(backup))) {
      EXPECT_EQ(readFile(d.dir.file(backup)), *original) << what << " " << backup;
    }
  }
  if (aged > 0) {
    EXPECT_TRUE(fileExists(d.dir.file("data.bak")) && fileExists(d.dir.file("out.bak")))
        << what << ": registry changed before both backups were made";
  }
}

/// Restores the backups as a user would, keeping whatever temporaries the kill left, and runs
/// the season again: it must succeed and advance every entry exactly once. The rerun also proves
/// that the killed run's directory lock died with it.
void recoverAndRerun(const LeagueDir& d, const std::string& what) {
  for (auto [backup, file] : {std::pair{"data.bak", "data.txt"}, std::pair{"out.bak", "out.txt"}}) {
    if (fileExists(d.dir.file(backup))) writeFile(d.dir.file(file), readFile(d.dir.file(backup)));
  }
  RunResult r = runIn(d.dir.path(), kAgerun);
  ASSERT_EQ(r.status, 0) << what << ": " << r.err;
  const std::vector<std::string> before = splitLines(d.registry);
  const std::vector<std::string> now = splitLines(readFile(d.dir.file("data.txt")));
  ASSERT_EQ(now.size(), before.size()) << what;
  for (std::size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i], agedLine(before[i])) << what;
  EXPECT_EQ(readFile(d.dir.file("data.bak")), d.registry) << what;
  EXPECT_EQ(readFile(d.dir.file("out.bak")), d.roster) << what;
  EXPECT_EQ(leftoverTemporaries(d.dir.path()), std::vector<std::string>{}) << what;
}

TEST(SeasonCrash, KilledAnywhereLeavesWholeFilesAndWorkingBackups) {
  // Each point kills agerun as soon as a file exists and holds that many lines: data2.txt grows
  // by one line per registry rewrite, out2.txt by one line of the final growth log, and a *.tmp
  // file exists only while a backup copy or a rewrite is under way. Where exactly the kill lands
  // is up to timing, which varies across the points.
  struct KillPoint {
    const char* watched;
    std::size_t lines;
  };
  const std::vector<KillPoint> points = {
      {"out.txt", 0},      {"data.bak.tmp", 0}, {"out.bak.tmp", 0},  {"data2.txt", 1},   {"data2.txt", 2},
      {"data.txt.tmp", 0}, {"data2.txt", 17},   {"data2.txt", 64},   {"data2.txt", 128}, {"data2.txt", 190},
      {"data2.txt", 192},  {"data2.txt", 230},  {"data2.txt", 300},  {"data2.txt", 334}, {"data2.txt", 336},
      {"out.txt.tmp", 0},  {"out2.txt", 1},     {"out2.txt", 66},    {"out2.txt", 200},  {"out2.txt", 380},
  };
  int killed = 0;
  for (const KillPoint& point : points) {
    const std::string what = std::string(point.watched) + " at " + std::to_string(point.lines) + " lines";
    LeagueDir d;
    pid_t pid = startIn(d.dir.path(), kAgerun);
    int status = -1;
    for (;;) {
      const std::string watched = d.dir.file(point.watched);
      if (::access(watched.c_str(), F_OK) == 0 && (point.lines == 0 || lineCount(watched) >= point.lines)) {
        ::kill(pid, SIGKILL);
        status = waitFor(pid);
        break;
      }
      int wstatus = 0;
      if (::waitpid(pid, &wstatus, WNOHANG) == pid) {
        status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        break;
      }
    }
    if (status == 128 + SIGKILL) {
      ++killed;
    } else {
      EXPECT_EQ(status, 0) << what;
    }
    checkAfterKill(d, what);
    recoverAndRerun(d, what);
  }
  // A run that ends before its kill point proves nothing about crashes. The *.tmp points are
  // short windows that a fast run may pass unseen; the others are nearly always hit.
  EXPECT_GE(killed, static_cast<int>(points.size()) * 3 / 5);
}

TEST(SeasonCrash, LeftoverTemporariesDoNotMatter) {
  LeagueDir d;
  for (const char* tmp : {"out.txt.tmp", "data.txt.tmp", "data.bak.tmp", "out.bak.tmp"}) {
    writeFile(d.dir.file(tmp), "half a file from a crash\n");
  }
  RunResult r = runIn(d.dir.path(), kAgerun);
  ASSERT_EQ(r.status, 0) << r.err;
  checkAfterKill(d, "completed run");
  EXPECT_EQ(leftoverTemporaries(d.dir.path()), std::vector<std::string>{});
}

/// What a failed run must have left, beyond exit status 1 and a message naming the file.
struct WriteFault {
  const char* what;
  std::string program;
  std::function<rlim_t(const LeagueDir&)> limit;  // file size limit for the run
  const char* namedFile;
  std::vector<const char*> unchanged;  // files that must still hold what they held before
  std::function<void(const LeagueDir&)> check;
};

// Room for about two more registry lines: a generator fails on an append part-way through a line.
rlim_t registryPlusTwoLines(const LeagueDir& d) { return d.registry.size() + 37; }

void expectOnlyWholeEntriesAdded(const LeagueDir& d) {
  const std::string now = readFile(d.dir.file("data.txt"));
  EXPECT_EQ(now.substr(0, d.registry.size()), d.registry);
  EXPECT_EQ(now.back(), '\n') << "a partly written entry was left";
  EXPECT_NO_THROW(readRegistry(d.dir.file("data.txt")));
}

TEST(WriteFailure, FailedWriteKeepsThePreviousFile) {
  const std::vector<WriteFault> faults = {
      {"registry rewrite", kAgerun, [](const LeagueDir& d) { return d.registry.size() - 1; }, "data.txt",
       {"out.txt", "data.txt"},
       [](const LeagueDir& d) { EXPECT_FALSE(fileExists(d.dir.file("data2.txt"))); }},
      {"roster rewrite", kAgerun, [](const LeagueDir& d) { return d.roster.size() - 1; }, "out.txt", {"out.txt"},
       [](const LeagueDir& d) {
         // The registry was advanced before the roster failed: its backup undoes that.
         EXPECT_EQ(readFile(d.dir.file("data.bak")), d.registry);
         EXPECT_EQ(lineCount(d.dir.file("data2.txt")), 336u);
       }},
      {"growth log append", kAgerun, [](const LeagueDir& d) { return d.roster.size() + 100; }, "out2.txt", {},
       [](const LeagueDir& d) {
         std::string log = readFile(d.dir.file("out2.txt"));
         EXPECT_LE(log.size(), d.roster.size() + 100);
         EXPECT_EQ(log.back(), '\n') << "a partly written line was left";
         League grown;
         EXPECT_NO_THROW(readRosterFile(d.dir.file("out.txt"), grown));
       }},
      {"registry rewrite in the report", kTeamscan, [](const LeagueDir& d) { return d.registry.size() - 1; },
       "data.txt", {"out.txt", "data.txt"}, nullptr},
      {"registry append in league creation", kLeaguegen, registryPlusTwoLines, "data.txt", {"out.txt"},
       expectOnlyWholeEntriesAdded},
      {"registry append in the rookie run", kRookiegen, registryPlusTwoLines, "data.txt", {"out.txt"},
       expectOnlyWholeEntriesAdded},
      {"registry append in the foreign run", kImportgen, registryPlusTwoLines, "data.txt", {"out.txt"},
       expectOnlyWholeEntriesAdded},
  };
  for (const WriteFault& fault : faults) {
    LeagueDir d;
    const Snapshot before = snapshot(d.dir.path());
    RunResult r;
    {
      FileSizeLimit limit(fault.limit(d));
      r = runIn(d.dir.path(), fault.program);
    }
    EXPECT_EQ(r.status, 1) << fault.what;
    EXPECT_NE(r.err.find(std::string(fault.namedFile) + ": "), std::string::npos) << fault.what << ": " << r.err;
    EXPECT_NE(r.err.find(std::strerror(EFBIG)), std::string::npos) << fault.what << ": " << r.err;
    for (const char* f : fault.unchanged) EXPECT_EQ(readFile(d.dir.file(f)), before.at(f)) << fault.what << " " << f;
    EXPECT_EQ(leftoverTemporaries(d.dir.path()), std::vector<std::string>{}) << fault.what;
    if (fault.check) fault.check(d);
  }
}

TEST(WriteFailure, UnwritableConsoleIsAnError) {
  std::vector<std::vector<std::string>> commands;
  for (const std::string& program : kAllPrograms) commands.push_back({program});
  commands.push_back({kAgerun, "--help"});
  commands.push_back({kAgerun, "--version"});
  for (const std::vector<std::string>& command : commands) {
    const std::string what = command.size() > 1 ? command[0] + " " + command[1] : command[0];
    LeagueDir d;
    std::vector<std::string> args = {"-c", "exec \"$0\" \"$@\" >/dev/full"};
    args.insert(args.end(), command.begin(), command.end());
    RunResult r = runIn(d.dir.path(), "/bin/sh", args);
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_NE(r.err.find("cannot write to standard output"), std::string::npos) << what << ": " << r.err;
    // The files were all written before the console was flushed; they are complete.
    EXPECT_NO_THROW(readRegistry(d.dir.file("data.txt"))) << what;
    League league;
    EXPECT_NO_THROW(readRosterFile(d.dir.file("out.txt"), league)) << what;
  }
}

TEST(WriteFailure, FullDiskChangesNothing) {
  for (const std::string& program : {kAgerun, kTeamscan}) {
    LeagueDir d;
    const std::string league = d.dir.file("league");
    SmallDisk disk(league, "size=256k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    d.put(league);
    fillDisk(league);
    const Snapshot before = snapshot(league);
    RunResult r = runIn(league, program);
    EXPECT_EQ(r.status, 1) << program;
    EXPECT_NE(r.err.find("data.txt: "), std::string::npos) << program << ": " << r.err;
    EXPECT_NE(r.err.find(std::strerror(ENOSPC)), std::string::npos) << program << ": " << r.err;
    EXPECT_EQ(snapshot(league), before) << program;
  }
}

TEST(WriteFailure, ReadOnlyDirectoryChangesNothing) {
  for (const std::string& program : kAllPrograms) {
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
      // The files too: appending to a file needs no write permission on its directory.
      for (const auto& [name, content] : snapshot(league)) ASSERT_EQ(::chmod((league + "/" + name).c_str(), 0444), 0);
      ASSERT_EQ(::chmod(league.c_str(), 0555), 0);
    }
    const Snapshot before = snapshot(league);
    RunResult r = runIn(league, program);
    EXPECT_EQ(r.status, 1) << program;
    EXPECT_NE(r.err.find(std::strerror(root ? EROFS : EACCES)), std::string::npos) << program << ": " << r.err;
    EXPECT_EQ(snapshot(league), before) << program;
  }
}

TEST(DirectoryLock, SecondProgramRefusesAndChangesNothing) {
  LeagueDir d;
  int fd = ::open(d.dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const Snapshot before = snapshot(d.dir.path());
  for (const std::string& program : kAllPrograms) {
    RunResult r = runIn(d.dir.path(), program);
    EXPECT_EQ(r.status, 1) << program;
    EXPECT_NE(r.err.find("another league program is running in this directory"), std::string::npos)
        << program << ": " << r.err;
    EXPECT_EQ(r.out, "") << program;
    EXPECT_EQ(snapshot(d.dir.path()), before) << program;
  }
  ::close(fd);
  EXPECT_EQ(runIn(d.dir.path(), kAgerun).status, 0);
}

TEST(DirectoryLock, ReportRefusedWhileASeasonRuns) {
  LeagueDir d;
  pid_t season = startIn(d.dir.path(), kAgerun);
  // Hold the season run still in the middle of its registry updates, then start the report.
  while (lineCount(d.dir.file("data2.txt")) < 5) std::this_thread::sleep_for(std::chrono::microseconds(200));
  ::kill(season, SIGSTOP);
  const std::string registryMidRun = readFile(d.dir.file("data.txt"));
  RunResult report = runIn(d.dir.path(), kTeamscan);
  EXPECT_EQ(report.status, 1);
  EXPECT_NE(report.err.find("another league program is running"), std::string::npos) << report.err;
  EXPECT_FALSE(fileExists(d.dir.file("teamscan.txt")));
  EXPECT_EQ(readFile(d.dir.file("data.txt")), registryMidRun);
  ::kill(season, SIGCONT);
  EXPECT_EQ(waitFor(season), 0);
  checkAfterKill(d, "season run that was held still");
  EXPECT_EQ(lineCount(d.dir.file("data2.txt")), 336u);
}

}  // namespace
