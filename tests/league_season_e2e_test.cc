// `league season`: whole seasons in one command, the same files as the programs run one by one
// with the same draws, the same season when played again from its recorded seed, a league that
// stays bounded over many seasons, and a kill that leaves whole seasons only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "agerun/season_run.h"
#include "base/console.h"
#include "base/files.h"
#include "base/text.h"
#include "importgen/import_run.h"
#include "journal/fileio.h"
#include "journal/league_lock.h"
#include "journal/program_run.h"
#include "journal/run_files.h"
#include "league/commands.h"
#include "league/options.h"
#include "league/reported_run.h"
#include "leaguerecords/history.h"
#include "leaguerecords/league_settings.h"
#include "playercore/random_source.h"
#include "playercore/registry.h"
#include "playercore/roster.h"
#include "rookiegen/rookie_run.h"
#include "teamscan/team_report.h"
#include "test_util/e2e_util.h"

namespace {

const std::string kLeague = LEAGUE_PATH;
const std::string kLeaguegen = LEAGUEGEN_PATH;
const std::string kRookiegen = ROOKIEGEN_PATH;
const std::string kImportgen = IMPORTGEN_PATH;

using Snapshot = FileSnapshot;

Snapshot snapshot(const std::string& dir) { return snapshotLeagueFiles(dir); }

std::string differences(const Snapshot& a, const Snapshot& b) { return differingFiles(a, b); }

void restore(const std::string& dir, const Snapshot& files) {
  namespace fs = std::filesystem;
  for (const std::string& sub : {std::string(), std::string(kStateDir) + "/"}) {
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(dir + "/" + sub, missing)) {
      const std::string name = sub + entry.path().filename().string();
      if (name != kStateDir && !files.count(name)) fs::remove_all(entry.path());
    }
  }
  for (const auto& [name, content] : files) {
    fs::create_directories(fs::path(dir + "/" + name).parent_path());
    writeFile(dir + "/" + name, content);
  }
}

/// A league made as a keeper makes one: `league new`, then leaguegen.
struct NewLeague {
  TempDir top;
  std::string dir = top.path() + "/league";
  NewLeague() {
    const RunResult made = makeNewLeague(top.path(), kLeague, kLeaguegen);
    EXPECT_EQ(made.status, 0) << made.err;
  }
};

/// Runs `body` with `dir` as the working directory.
void inDirectory(const std::string& dir, const std::function<void()>& body) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  body();
  std::filesystem::current_path(previous);
}

// One season as a keeper plays it program by program, each a run of its own, run here by the
// same step functions the programs' mains and `league moves` run, with every draw from `seed`.
void playOneByOne(uint32_t seed) {
  SeededRandom random(seed);
  ScopedRandomSource source(random);
  QuietConsole quiet;
  ASSERT_EQ(runProgram("rookiegen", createRookieClass), 0);
  ASSERT_EQ(runProgram("importgen", createForeignClass), 0);
  const Steps moves = kMovesCommand.prepare(parseArgs({}, *kMovesCommand.syntax));
  ASSERT_EQ(runReportedProgram("league moves", [&] { return moves().report; }), 0);
  auto run = std::make_unique<SeasonRun>();
  ASSERT_EQ(runProgram("agerun", [&] { playSeasonRun(*run); }), 0);
  auto scan = std::make_unique<TeamScan>();
  ASSERT_EQ(runProgram("teamscan", [&] { scanTeams(*scan); }), 0);
}

TEST(LeagueSeason, GivesTheFilesOfTheProgramsRunOneByOneWithTheSameDraws) {
  // leaguegen draws from the clock: one league, copied.
  NewLeague bySeason, byPrograms;
  restore(byPrograms.dir, snapshot(bySeason.dir));
  const std::vector<uint32_t> seeds = {20261214u, 7u, 4000000000u};
  std::string recorded;
  for (std::size_t s = 0; s < seeds.size(); ++s) recorded += formatText("season %zu seed %u\n", s + 1, seeds[s]);
  writeFile(bySeason.dir + "/.league/season.seeds", recorded);
  writeFile(byPrograms.dir + "/.league/season.seeds", recorded);
  ASSERT_EQ(snapshot(bySeason.dir), snapshot(byPrograms.dir));

  const RunResult played = runIn(bySeason.dir, kLeague, {"season", std::to_string(seeds.size())});
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.err, "");
  inDirectory(byPrograms.dir, [&] {
    for (uint32_t seed : seeds) playOneByOne(seed);
  });
  Snapshot season = snapshot(bySeason.dir);
  const Snapshot programs = snapshot(byPrograms.dir);
  // The season's summaries are kept beside the files the programs write.
  EXPECT_EQ(season.erase("seasons.txt"), 1u);
  EXPECT_EQ(differences(season, programs), "");
  // The recorded seeds were used, not new ones: the file is as it was written.
  EXPECT_EQ(season.at(".league/season.seeds"), recorded);
  // One summary per season, in order, naming its seed.
  std::vector<std::string> heads;
  for (const std::string& line : splitLines(played.out))
    if (line.rfind("season ", 0) == 0) heads.push_back(line);
  EXPECT_EQ(heads, (std::vector<std::string>{"season 1 (seed 20261214)", "season 2 (seed 7)", "season 3 (seed 4000000000)"}));
}

// The keeper's way back: `league undo` takes the whole season back (classes, moves, growth,
// archive) and keeps its seed, so the season played again is the same season.
TEST(LeagueSeason, UndoneAndPlayedAgainIsTheSameSeason) {
  NewLeague l;
  ASSERT_EQ(runIn(l.dir, kLeague, {"season"}).status, 0);
  const Snapshot before = snapshot(l.dir);
  const RunResult first = runIn(l.dir, kLeague, {"season"});
  ASSERT_EQ(first.status, 0) << first.err;
  const Snapshot after = snapshot(l.dir);

  const RunResult undone = runIn(l.dir, kLeague, {"undo"});
  ASSERT_EQ(undone.status, 0) << undone.err;
  // The log and the undo name the commit by the season it played.
  EXPECT_EQ(undone.out.rfind("undone: season 2 (league season, ", 0), 0u) << undone.out;
  Snapshot expected = before;
  expected[".league/season.seeds"] = after.at(".league/season.seeds");
  EXPECT_EQ(differences(snapshot(l.dir), expected), "");

  const RunResult again = runIn(l.dir, kLeague, {"season"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
  EXPECT_EQ(differences(snapshot(l.dir), after), "");
}

TEST(LeagueSeason, PlayedAgainFromItsRecordedSeedIsTheSameSeasonUnlessANewSeedIsAsked) {
  NewLeague l;
  ASSERT_EQ(runIn(l.dir, kLeague, {"season"}).status, 0);
  Snapshot before = snapshot(l.dir);
  const RunResult first = runIn(l.dir, kLeague, {"season"});
  ASSERT_EQ(first.status, 0) << first.err;
  const Snapshot after = snapshot(l.dir);
  ASSERT_EQ(splitLines(after.at(".league/season.seeds")).size(), 2u);

  // Taken back whole, as an undo of the season does, with the recorded seeds kept.
  before[".league/season.seeds"] = after.at(".league/season.seeds");
  restore(l.dir, before);
  const RunResult again = runIn(l.dir, kLeague, {"season"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
  EXPECT_EQ(differences(snapshot(l.dir), after), "");

  restore(l.dir, before);
  const RunResult reroll = runIn(l.dir, kLeague, {"season", "--new-seed"});
  ASSERT_EQ(reroll.status, 0) << reroll.err;
  const Snapshot rerolled = snapshot(l.dir);
  EXPECT_NE(rerolled.at("data.txt"), after.at("data.txt"));
  // The new seed is recorded after the old one and is the one that counts from now on.
  const std::vector<std::string> seeds = splitLines(rerolled.at(".league/season.seeds"));
  ASSERT_EQ(seeds.size(), 3u);
  EXPECT_EQ(seeds[2].rfind("season 2 seed ", 0), 0u) << seeds[2];
  EXPECT_NE(reroll.out.find("(seed " + seeds[2].substr(14) + ")"), std::string::npos) << reroll.out;
}

TEST(LeagueSeason, CommandLinesThatDoNotFitAreRefusedAndChangeNothing) {
  NewLeague l;
  const Snapshot start = snapshot(l.dir);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"season", "0"}, {"season", "-3"}, {"season", "two"}, {"season", "5x"}, {"season", "1", "2"}, {"season", "--seed"}}) {
    const RunResult r = runIn(l.dir, kLeague, args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_NE(r.err.find("league season: "), std::string::npos) << r.err;
  }
  EXPECT_EQ(snapshot(l.dir), start);
}

// A season that is refused leaves the league before it; the seasons before it stay played.
TEST(LeagueSeason, ARefusedSeasonChangesNothingAndTheEarlierOnesStay) {
  NewLeague l;
  ASSERT_EQ(runIn(l.dir, kLeague, {"season"}).status, 0);
  const Snapshot afterOne = snapshot(l.dir);
  // A damaged seeds file is found in the second season, before it changes anything.
  writeFile(l.dir + "/.league/season.seeds", afterOne.at(".league/season.seeds") + "season two seed 5\n");
  const Snapshot damaged = snapshot(l.dir);
  const RunResult r = runIn(l.dir, kLeague, {"season", "3"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("league season: .league/season.seeds:2: "), std::string::npos) << r.err;
  EXPECT_EQ(differences(snapshot(l.dir), damaged), "");
}

// Each season's summary as printed: a line "season K (seed S)" and the indented lines under it;
// a log line (it starts with its date) is none of them.
std::vector<std::string> summariesOf(const std::string& out) {
  std::vector<std::string> summaries;
  for (const std::string& line : splitLines(out)) {
    if (line.rfind("season ", 0) == 0) summaries.emplace_back();
    if (line.rfind(" ", 0) != 0 && line.rfind("season ", 0) != 0) continue;
    if (!summaries.empty()) summaries.back() += line + "\n";
  }
  return summaries;
}

TEST(LeagueSeason, EachSummaryIsKeptByClubWrappedToTheWidthAndShownAgain) {
  NewLeague l;
  const std::vector<std::string> env = {"LC_ALL=C.UTF-8", "COLUMNS=60"};
  const RunResult played = runIn(l.dir, kLeague, {"season", "3"}, env);
  ASSERT_EQ(played.status, 0) << played.err;
  const std::vector<std::string> summaries = summariesOf(played.out);
  ASSERT_EQ(summaries.size(), 3u) << played.out;
  const std::vector<std::string> heads = {"rose most: ", "fell most: ", "prospects: ", "no moves: ", "港南シーガルズ: ",
                                          "北嶺ベアーズ: ", "東都ファルコンズ: ", "西海ドルフィンズ: ", "湖北ウルブズ: ",
                                          "南陽サンダーバーズ: "};
  for (const std::string& line : splitLines(played.out)) {
    EXPECT_LE(terminalColumns(line), 60u) << line;
    // Every line under the season's is one of its parts, or the continuation of one.
    if (line.rfind("season ", 0) == 0 || line.rfind("      ", 0) == 0) continue;
    EXPECT_TRUE(std::any_of(heads.begin(), heads.end(), [&](const std::string& h) { return line.rfind("  " + h, 0) == 0; }))
        << line;
  }
  for (int k = 1; k <= 3; ++k) {
    const RunResult shown = runIn(l.dir, kLeague, {"log", "--season", std::to_string(k)}, env);
    EXPECT_EQ(shown.status, 0) << shown.err;
    // The line its commit logged, then the summary as it was printed.
    const std::size_t end = shown.out.find('\n') + 1;
    EXPECT_NE(shown.out.substr(0, end).find("  season " + std::to_string(k) + "  [league season 3]\n"), std::string::npos)
        << shown.out;
    EXPECT_EQ(shown.out.substr(end), summaries[k - 1]);
  }
  // From 2 to the last kept, however many more are asked for: a count that would pass the
  // largest season number lists them all the same.
  for (const char* count : {"5", "2147483645", "2147483647"}) {
    const RunResult two = runIn(l.dir, kLeague, {"log", "--season", "2", "-n", count}, env);
    EXPECT_EQ(two.status, 0) << count << ": " << two.err;
    EXPECT_EQ(summariesOf(two.out), (std::vector<std::string>{summaries[1], summaries[2]})) << count;
  }
  const RunResult last = runIn(l.dir, kLeague, {"log", "--season", "2147483647", "-n", "2"}, env);
  EXPECT_EQ(last.status, 1);
  EXPECT_NE(last.err.find("seasons.txt keeps no summary of season 2147483647"), std::string::npos) << last.err;

  const RunResult quiet = runIn(l.dir, kLeague, {"season", "2", "--quiet"}, env);
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "seasons 4 to 5 played; 'league log --season 5' shows a season's summary\n");
  EXPECT_EQ(summariesOf(runIn(l.dir, kLeague, {"log", "--season", "5"}, env).out).size(), 1u);

  // The undo of a season takes its summary back with it.
  ASSERT_EQ(runIn(l.dir, kLeague, {"undo"}, env).status, 0);
  const RunResult gone = runIn(l.dir, kLeague, {"log", "--season", "5"}, env);
  EXPECT_EQ(gone.status, 1);
  EXPECT_NE(gone.err.find("seasons.txt keeps no summary of season 5"), std::string::npos) << gone.err;
  EXPECT_EQ(runIn(l.dir, kLeague, {"log", "--season", "4"}, env).status, 0);

  const std::vector<std::string> newest = splitLines(runIn(l.dir, kLeague, {"log", "-n", "2"}, env).out);
  ASSERT_EQ(newest.size(), 2u);
  EXPECT_NE(newest[0].find("  undo of season 5 "), std::string::npos) << newest[0];
  EXPECT_NE(newest[1].find("  season 5  [league season 2 --quiet]"), std::string::npos) << newest[1];
}

/// A run of `league ARGS` whose standard output is a pipe of the smallest capacity, read here.
struct PipedRun {
  pid_t pid = -1;
  int out = -1;
};

PipedRun startPiped(const std::string& dir, const std::vector<std::string>& args,
                    std::vector<std::string> environment = {"LC_ALL=C"}) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  // A run whose output is not read stops at a write, as one piped into a pager does.
  ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
    ::dup2(null, STDIN_FILENO);
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    std::vector<char*> argv = {const_cast<char*>(kLeague.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    ::execve(kLeague.c_str(), argv.data(), env.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

// One line from the pipe, without its end; what is left at the end when there is no more.
std::string readLineFrom(int fd) {
  std::string line;
  char c;
  for (;;) {
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') return line;
    line += c;
  }
}

std::string readAllFrom(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// The readers run while the season run has seasons left to play: its output is read only once
// they have answered, and thirty summaries do not fit the pipe. Whatever season they meet, the
// run is between seasons or waiting for them, so each must answer, from a whole season.
TEST(LeagueSeason, ReadersAnswerFromAWholeSeasonWhileTheRunPlaysAndDoNotDisturbIt) {
  NewLeague l;
  constexpr int kPlayed = 30;
  const PipedRun run = startPiped(l.dir, {"season", std::to_string(kPlayed)});
  ASSERT_GE(run.pid, 0);
  // A summary is printed once its season is committed.
  const std::string first = readLineFrom(run.out);
  ASSERT_EQ(first.rfind("season 1 (seed ", 0), 0u) << first;

  const RunResult log = runIn(l.dir, kLeague, {"log", "-n", "1"});
  EXPECT_EQ(log.status, 0) << log.err;
  const std::size_t at = log.out.find("  season ");
  ASSERT_NE(at, std::string::npos) << log.out;
  const int seen = std::atoi(log.out.c_str() + at + 9);
  EXPECT_TRUE(seen >= 1 && seen <= kPlayed) << log.out;
  const RunResult check = runIn(l.dir, kLeague, {"check"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.out, "no problems found\n");
  const RunResult show = runIn(l.dir, kLeague, {"show", "1"});
  EXPECT_EQ(show.status, 0) << show.err;
  EXPECT_NE(show.out, "");

  const std::string rest = first + "\n" + readAllFrom(run.out);
  ::close(run.out);
  int status = 0;
  ASSERT_EQ(::waitpid(run.pid, &status, 0), run.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(summariesOf(rest).size(), static_cast<std::size_t>(kPlayed));
  std::set<int> seasons;
  for (const HistoryRecord& h : readHistory(l.dir + "/history.txt"))
    if (h.event == HistoryEvent::Season) seasons.insert(h.season);
  EXPECT_EQ(seasons.size(), static_cast<std::size_t>(kPlayed));
  EXPECT_EQ(runIn(l.dir, kLeague, {"check"}).status, 0);
}

// Whether the kernel lists `pid` as waiting for a lock (a "->" line of /proc/locks).
bool waitsForALock(pid_t pid) {
  const std::string pidField = " " + std::to_string(pid) + " ";
  for (const std::string& line : splitLines(readFile("/proc/locks")))
    if (line.find("->") != std::string::npos && line.find(pidField) != std::string::npos) return true;
  return false;
}

// While another run holds the league, a command that reads it waits for its turn; one that
// would change it is told why not, and changes nothing.
TEST(LeagueLock, AReaderWaitsForItsTurnAndAChangeIsRefusedMeanwhile) {
  NewLeague l;
  const int held = ::open(l.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const PipedRun reader = startPiped(l.dir, {"show", "1"});
  ASSERT_GE(reader.pid, 0);
  // The state itself: the kernel has the reader waiting for the lock (or it ended, refused).
  int status = 0;
  bool ended = false;
  while (!waitsForALock(reader.pid)) {
    if (::waitpid(reader.pid, &status, WNOHANG) == reader.pid) {
      ended = true;
      break;
    }
  }
  EXPECT_FALSE(ended) << "the reader did not wait: exit status " << WEXITSTATUS(status);

  const Snapshot before = snapshot(l.dir);
  const RunResult change = runIn(l.dir, kLeague, {"config", "moves", "manual"});
  EXPECT_EQ(change.status, 1);
  EXPECT_NE(change.err.find("another league program is running in this directory; nothing was changed"),
            std::string::npos)
      << change.err;
  EXPECT_EQ(differences(snapshot(l.dir), before), "");

  ::close(held);
  const std::string shown = readAllFrom(reader.out);
  ::close(reader.out);
  if (!ended) ASSERT_EQ(::waitpid(reader.pid, &status, 0), reader.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(shown, runIn(l.dir, kLeague, {"show", "1"}).out);
}

/// The league directory locked by this process as a reader locks it, until the end of the scope.
struct SharedLock {
  int fd = -1;
  explicit SharedLock(const std::string& dir) : fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0) release();
  }
  ~SharedLock() { release(); }
  void release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// Waits for the state itself: the kernel has `pid` waiting for a lock. False when it ended
// instead, its status in `status`.
bool cameToWaitForALock(pid_t pid, int& status) {
  while (!waitsForALock(pid))
    if (::waitpid(pid, &status, WNOHANG) == pid) return false;
  return true;
}

// Readers share the lock: every command that only reads the league answers while another reader
// holds it. One that changes the league waits for the readers, and makes its change once they
// have let go.
TEST(LeagueLock, ReadersRunSideBySideAndAChangeWaitsForThemThenCommits) {
  NewLeague l;
  const std::string page = l.top.path() + "/page.html";
  const std::string csv = l.top.path() + "/players.csv";
  const std::string shownBefore = runIn(l.dir, kLeague, {"show", "1"}).out;
  SharedLock reader(l.dir);
  ASSERT_GE(reader.fd, 0) << std::strerror(errno);
  const Snapshot before = snapshot(l.dir);
  const std::vector<std::vector<std::string>> reads = {
      {"show", "1"}, {"clubs"}, {"prospects"}, {"log", "-n", "1"}, {"check"}, {"config"},
      {"view", "-o", page}, {"export", "--format", "csv", "-o", csv}};
  for (const std::vector<std::string>& args : reads) {
    const RunResult r = runIn(l.dir, kLeague, args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
    EXPECT_EQ(r.err, "") << args[0];
  }
  EXPECT_EQ(runIn(l.dir, kLeague, {"show", "1"}).out, shownBefore);
  EXPECT_EQ(differences(snapshot(l.dir), before), "");

  // Waiting far longer than the test takes to see it wait and let go, however loaded the machine.
  const PipedRun change = startPiped(l.dir, {"config", "moves", "manual"}, {"LC_ALL=C", "LEAGUE_READER_WAIT=600"});
  ASSERT_GE(change.pid, 0);
  int status = 0;
  const bool waited = cameToWaitForALock(change.pid, status);
  EXPECT_TRUE(waited) << "the change did not wait for the reader: exit status " << WEXITSTATUS(status);
  if (waited) EXPECT_EQ(differences(snapshot(l.dir), before), "") << "changed while a reader held the league";
  reader.release();
  const std::string report = readAllFrom(change.out);
  ::close(change.out);
  if (waited) ASSERT_EQ(::waitpid(change.pid, &status, 0), change.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(report.rfind("league.conf: moves = manual", 0), 0u) << report;
  EXPECT_EQ(runIn(l.dir, kLeague, {"config", "moves"}).out, "manual\n");
}

// Readers share the lock, so a reader's commit could meet another's run files: a run that only
// reads fails, writing nothing, should it ever stage a change, and lets another reader in at once.
TEST(LeagueLock, AReaderThatStagesAChangeFailsAndWritesNothing) {
  NewLeague l;
  const Snapshot before = snapshot(l.dir);
  int status = -1;
  inDirectory(l.dir, [&] {
    status = runReadingProgram("reader", [] { replaceFile(kSettingsFile, "moves = manual\n"); });
    unlockLeagueDirectory();
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(differences(snapshot(l.dir), before), "");
  EXPECT_NE(::access((l.dir + "/" + kRunMarker).c_str(), F_OK), 0);
  // The same run with nothing staged reads and succeeds.
  std::string read;
  inDirectory(l.dir, [&] {
    status = runReadingProgram("reader", [&] { read = readRequiredFile(kSettingsFile); });
    unlockLeagueDirectory();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read, before.at(kSettingsFile));
}

// Readers that hold on for longer than a change waits for them: the change gives up, says how
// long it waited, and changes nothing; a program or command that changes the league behaves the
// same. The lock is held throughout, so how long the wait really took plays no part.
TEST(LeagueLock, AChangeGivesUpOnReadersAfterItsBoundAndChangesNothing) {
  NewLeague l;
  SharedLock reader(l.dir);
  ASSERT_GE(reader.fd, 0) << std::strerror(errno);
  const Snapshot before = snapshot(l.dir);
  const std::string said = formatText(
      ".: other league commands were still reading this directory after %d seconds; nothing was "
      "changed, run again when they have finished\n",
      kReaderWaitSeconds);
  const RunResult change = runIn(l.dir, kLeague, {"config", "moves", "manual"});
  // A keeper's bound is taken as given; one that does not read leaves the wait as it is.
  const RunResult shorter =
      runIn(l.dir, kLeague, {"config", "moves", "manual"}, {"LANG=C", "LC_ALL=C", "LEAGUE_READER_WAIT=1"});
  EXPECT_EQ(shorter.err, "league config: " + std::string(".: other league commands were still reading this directory "
                                                          "after 1 second; nothing was changed, run again when they "
                                                          "have finished\n"));
  const RunResult unread =
      runIn(l.dir, kLeague, {"config", "moves", "manual"}, {"LANG=C", "LC_ALL=C", "LEAGUE_READER_WAIT=soon"});
  EXPECT_EQ(unread.err, "league config: " + said);
  EXPECT_EQ(change.status, 1);
  EXPECT_EQ(change.err, "league config: " + said);
  EXPECT_EQ(change.out, "");
  EXPECT_EQ(differences(snapshot(l.dir), before), "");
  const RunResult program = runIn(l.dir, kRookiegen, {});
  EXPECT_EQ(program.status, 1);
  EXPECT_EQ(program.err, "rookiegen: " + said);
  EXPECT_EQ(program.out, "");
  EXPECT_EQ(differences(snapshot(l.dir), before), "");
}

/// What `league ARGS` wrote to each of its outputs when one of standard output and standard
/// error is a terminal (a pseudo-terminal read here) and the other a file.
struct TerminalRun {
  int status = -1;
  std::string terminal;
  std::string file;
};

TerminalRun runWithTerminalAs(int terminalFd, const std::string& dir, const std::vector<std::string>& args) {
  TerminalRun r;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return r;
  // Held open here until the child has gone, so the terminal cannot hang up before it writes.
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) return r;
  const std::string filePath = dir + "/../console.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int file = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_RDONLY);
    if (file < 0 || null < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
    ::dup2(null, STDIN_FILENO);
    ::dup2(slave, terminalFd);
    ::dup2(file, terminalFd == STDOUT_FILENO ? STDERR_FILENO : STDOUT_FILENO);
    std::vector<char*> argv = {const_cast<char*>(kLeague.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    char lang[] = "LC_ALL=C";
    char* env[] = {lang, nullptr};
    ::execve(kLeague.c_str(), argv.data(), env);
    ::_exit(127);
  }
  // A few hundred bytes: the terminal holds them all until they are read after the child is gone.
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(slave);
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) {
      r.terminal.append(buffer, static_cast<std::size_t>(n));
    } else if (!(n < 0 && errno == EINTR)) {
      break;  // everything read: with no writer left the terminal reports an error
    }
  }
  ::close(master);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.file = readFile(filePath);
  return r;
}

// The bar is drawn on standard error, and only when that is a terminal: a keeper who sends the
// summaries to a file still watches the bar, and one who keeps the messages in a file does not
// find the bar in it.
TEST(LeagueSeason, TheProgressBarGoesToATerminalOnStandardErrorOnly) {
  NewLeague l;
  const TerminalRun watched = runWithTerminalAs(STDERR_FILENO, l.dir, {"season", "2"});
  ASSERT_EQ(watched.status, 0) << watched.terminal;
  EXPECT_NE(watched.terminal.find("] 2/2"), std::string::npos) << watched.terminal;
  EXPECT_NE(watched.file.find("season 2 "), std::string::npos) << watched.file;
  EXPECT_EQ(watched.file.find('\r'), std::string::npos) << "no bar among the summaries";

  const TerminalRun logged = runWithTerminalAs(STDOUT_FILENO, l.dir, {"season", "2"});
  ASSERT_EQ(logged.status, 0) << logged.file;
  EXPECT_NE(logged.terminal.find("season 4 "), std::string::npos) << logged.terminal;
  EXPECT_EQ(logged.file, "") << "no bar in the file of messages";
}

std::string findProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Killed at every rename of a two-season command (each commit's renames among them), the league
// is found, once the next program has finished or rolled back the interrupted run, exactly as
// after zero, one or two whole seasons. The seeds are recorded first, so those states are known.
TEST(LeagueSeason, KilledAtEveryRenameLeavesWholeSeasonsOnly) {
  const std::string strace = findProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed (the test command installs it)";
  NewLeague reference;
  writeFile(reference.dir + "/.league/season.seeds", "season 1 seed 11\nseason 2 seed 22\n");
  std::vector<Snapshot> states = {snapshot(reference.dir)};
  for (int s = 1; s <= 2; ++s) {
    ASSERT_EQ(runIn(reference.dir, kLeague, {"season"}).status, 0);
    states.push_back(snapshot(reference.dir));
  }

  std::set<std::size_t> met;
  for (int n = 1;; ++n) {
    const std::string what = "killed at rename #" + std::to_string(n);
    TempDir top;
    const std::string dir = top.path() + "/league";
    std::filesystem::create_directory(dir);
    restore(dir, states[0]);
    const RunResult killed = runIn(dir, strace,
                                   {"-f", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                                    "inject=rename,renameat,renameat2:signal=KILL:when=" + std::to_string(n), kLeague,
                                    "season", "2"},
                                   {"LANG=C", "LC_ALL=C", "ASAN_OPTIONS=detect_leaks=0"});
    if (killed.status == 0) break;  // past the last rename: the whole command ran
    ASSERT_EQ(killed.status, 128 + SIGKILL) << what << ": " << killed.err;
    // The next command finishes or rolls back the interrupted run before it reads anything.
    const RunResult next = runIn(dir, kLeague, {"show", "1"});
    ASSERT_EQ(next.status, 0) << what << ": " << next.err;
    const Snapshot now = snapshot(dir);
    std::size_t found = states.size();
    for (std::size_t s = 0; s < states.size(); ++s)
      if (now == states[s]) found = s;
    EXPECT_LT(found, states.size()) << what << ": differs from two seasons by" << differences(now, states[2]);
    met.insert(found);
    ASSERT_LT(n, 200) << "the kills never reached the end of the command";
  }
  // A season renames nothing before its commit point (its record is whole and flushed first), so
  // every kill falls after one: in the first season's installing, and in the second's.
  EXPECT_TRUE(met.count(1) && met.count(2)) << met.size();
}

// Ctrl-C in a long run, delivered as the season being played flushes its files: that season is
// finished and committed, the run stops there and says which seasons stand, and the next command
// finds nothing to complete or take back.
TEST(LeagueSeason, InterruptedItFinishesTheSeasonItPlaysAndSaysWhichStand) {
  const std::string strace = findProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed (the test command installs it)";
  NewLeague l;
  const RunResult stopped = runIn(l.dir, strace,
                                  {"-f", "-o", "/dev/null", "-e", "trace=fsync", "-e", "inject=fsync:signal=INT:when=40",
                                   kLeague, "season", "50", "--quiet"},
                                  {"LANG=C", "LC_ALL=C", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(stopped.status, 128 + SIGINT) << stopped.err;
  const std::string said = "league season: stopped as asked after ";
  const std::size_t at = stopped.err.find(said);
  ASSERT_NE(at, std::string::npos) << stopped.err;
  const int played = std::atoi(stopped.err.c_str() + at + said.size());
  ASSERT_GT(played, 0);
  ASSERT_LT(played, 50);
  EXPECT_NE(stopped.err.find(formatText("seasons 1 to %d are played and committed", played)), std::string::npos)
      << stopped.err;
  const RunResult next = runIn(l.dir, kLeague, {"log", "-n", "1"});
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(next.err, "") << "the next command found something to recover";
  EXPECT_NE(next.out.find(formatText("season %d", played)), std::string::npos) << next.out;
  EXPECT_EQ(runIn(l.dir, kLeague, {"check"}).status, 0);
}

// A reader that finds the files of an interrupted run recovers it before it reads, but never
// under the lock it shares with other readers, who may be reading the files it would change: it
// waits for the exclusive lock, leaving the run files as they are meanwhile.
TEST(LeagueLock, AReaderRecoversAnInterruptedRunOnlyOnceItHasTheLeagueToItself) {
  const std::string strace = findProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed (the test command installs it)";
  NewLeague l;
  // Killed at its second rename, the change has passed its commit point (the first renames its
  // record into place) and is half installed.
  const RunResult killed = runIn(l.dir, strace,
                                 {"-f", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                                  "inject=rename,renameat,renameat2:signal=KILL:when=2", kLeague, "config", "moves",
                                  "manual"},
                                 {"LANG=C", "LC_ALL=C", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err;
  const std::string record = l.dir + "/" + kCommitRecord;
  ASSERT_EQ(::access(record.c_str(), F_OK), 0) << "the killed run left no committed record";

  SharedLock other(l.dir);
  ASSERT_GE(other.fd, 0) << std::strerror(errno);
  const Snapshot interrupted = snapshot(l.dir);
  const PipedRun reader = startPiped(l.dir, {"config", "moves"});
  ASSERT_GE(reader.pid, 0);
  int status = 0;
  const bool waited = cameToWaitForALock(reader.pid, status);
  EXPECT_TRUE(waited) << "the reader did not wait to recover: exit status " << WEXITSTATUS(status);
  if (waited) {
    EXPECT_EQ(differences(snapshot(l.dir), interrupted), "") << "recovered under a lock other readers share";
    EXPECT_EQ(::access(record.c_str(), F_OK), 0);
  }
  other.release();
  const std::string answer = readAllFrom(reader.out);
  ::close(reader.out);
  if (waited) ASSERT_EQ(::waitpid(reader.pid, &status, 0), reader.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // It answers from the league as the completed run leaves it, and leaves no run file behind.
  EXPECT_EQ(answer, "manual\n");
  EXPECT_NE(::access(record.c_str(), F_OK), 0);
  EXPECT_NE(::access((l.dir + "/" + kRunMarker).c_str(), F_OK), 0);
  const RunResult next = runIn(l.dir, kLeague, {"check"});
  EXPECT_EQ(next.status, 0) << next.out << next.err;
  EXPECT_EQ(next.err, "") << "the reader left something to recover";
}

}  // namespace
