/*
 * Runs one command in a freshly generated league and compares the directory tree before and after
 * it. A case's preparation happens before the first snapshot and its extra checks after the
 * second, so only what happens between the two is held against the case's list of changes. League
 * files and journal files are judged apart: the former must be listed, the latter must move
 * exactly when a league file did. The helpers at the end build command lines from what the
 * programs print.
 */
#include "tests/front_door.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "base/files.h"

namespace fs = std::filesystem;

const std::string& programPath(const std::string& name) {
  static const std::map<std::string, std::string> kPaths = {
      {"league", LEAGUE_PATH},       {"leaguegen", LEAGUEGEN_PATH}, {"agerun", AGERUN_PATH},
      {"teamscan", TEAMSCAN_PATH},   {"rookiegen", ROOKIEGEN_PATH}, {"importgen", IMPORTGEN_PATH},
      // A shell, for a case that runs a program under limits it sets.
      {"sh", "/bin/sh"},
  };
  auto it = kPaths.find(name);
  // A misspelt name throws here instead of reaching runIn as an empty path.
  if (it == kPaths.end()) throw std::runtime_error("no program named " + name);
  return it->second;
}

DirSnapshot snapshotDir(const std::string& dir) {
  DirSnapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string rel = fs::relative(entry.path(), dir).string();
    struct stat st {};
    // lstat describes a link itself, not its target, so a dangling link is still recorded. An
    // entry that can't be examined is left out of the snapshot.
    if (::lstat(entry.path().c_str(), &st) != 0) continue;
    FileState state;
    // st_mode holds the file type as well as the permissions, so a file replaced by a directory
    // with equal permissions still differs.
    state.mode = st.st_mode;
    if (S_ISLNK(st.st_mode)) {
      state.linkTarget = fs::read_symlink(entry.path()).string();
    } else if (S_ISREG(st.st_mode)) {
      state.bytes = readFile(entry.path().string());
    } else if (!S_ISDIR(st.st_mode)) {
      continue;  // FIFOs and the like are compared by mode alone
    }
    files[rel] = state;
  }
  return files;
}

DoorLeague::DoorLeague() {
  // This one runs in the top directory because the league directory doesn't exist until it
  // finishes.
  RunResult made = runIn(top.path(), programPath("league"), {"new", "league"});
  EXPECT_EQ(made.status, 0) << made.err;
  for (const char* program : {"leaguegen", "rookiegen", "importgen"}) {
    RunResult r = run({program});
    EXPECT_EQ(r.status, 0) << program << ": " << r.err;
  }
}

RunResult DoorLeague::run(const std::vector<std::string>& commandLine, const std::vector<std::string>& env,
                          unsigned timeLimit) const {
  // The first word picks the program and the rest become its arguments, so commandLine must not be
  // empty.
  std::vector<std::string> args(commandLine.begin() + 1, commandLine.end());
  return runIn(path, programPath(commandLine.front()), args, env, timeLimit);
}

bool isJournalPath(const std::string& path) {
  const std::string league = "league/";
  // rfind with position 0 is a prefix test: "league/league.log" is passed on as "league.log",
  // while a path outside the league directory is never a journal path.
  return path.rfind(league, 0) == 0 && isJournalFile(path.substr(league.size()));
}

namespace {

std::string bytesOf(const DirSnapshot& snapshot, const std::string& name) {
  const auto it = snapshot.find(name);
  // A missing file reads as empty, so a log that first appears during the run counts as appended
  // to nothing.
  return it == snapshot.end() ? std::string() : it->second.bytes;
}

}  // namespace

void runDoorCase(const DoorCase& c) {
  SCOPED_TRACE(c.name);
  DoorLeague league;
  if (c.prepare) c.prepare(league);
  const DirSnapshot before = snapshotDir(league.top.path());
  // makeCommandLine is called after the first snapshot, so any file it changed would be charged to
  // the run.
  const RunResult result = league.run(c.makeCommandLine ? c.makeCommandLine(league) : c.commandLine, c.env, c.timeLimit);
  const DirSnapshot after = snapshotDir(league.top.path());
  EXPECT_EQ(result.status, c.status) << "stderr: " << result.err;
  if (!c.errHas.empty()) {
    EXPECT_NE(result.err.find(c.errHas), std::string::npos) << "stderr: " << result.err;
  }
  std::set<std::string> names;
  for (const auto& [name, state] : before) names.insert(name);
  for (const auto& [name, state] : after) names.insert(name);
  bool leagueChanged = false;
  for (const std::string& name : names) {
    // The test harness's own capture files sit beside the league directory.
    if (name.ends_with(".stdout") || name.ends_with(".stderr")) continue;
    auto b = before.find(name);
    auto a = after.find(name);
    const bool same = b != before.end() && a != after.end() && b->second == a->second;
    const bool bothMissing = b == before.end() && a == after.end();
    if (same || bothMissing || isJournalPath(name)) continue;
    // Noted before the check against `changes`, so an expected change also calls for a log line.
    for (const char* file : kLeagueFiles) leagueChanged = leagueChanged || name == std::string("league/") + file;
    // This works one way only: a file named in `changes` that stayed the same is not reported.
    EXPECT_TRUE(c.changes.count(name) != 0)
        << name << (b == before.end() ? " appeared" : a == after.end() ? " disappeared" : " changed");
  }
  // A run that changed the league logged exactly one line, in the same commit; a run that did
  // not left the log and the undo levels alone.
  const std::string logBefore = bytesOf(before, "league/league.log");
  const std::string logAfter = bytesOf(after, "league/league.log");
  if (leagueChanged) {
    // The first line end past the old text must be the last byte: if the log grows from 10 to 25
    // bytes, it must be at index 24. The std::min keeps substr from throwing when the log shrank.
    EXPECT_TRUE(logAfter.starts_with(logBefore) && logAfter.size() > logBefore.size() &&
                logAfter.find('\n', logBefore.size()) == logAfter.size() - 1)
        << "the run that changed the league did not append one log line:\n" << logAfter.substr(std::min(logBefore.size(), logAfter.size()));
  } else {
    for (const std::string& name : names) {
      if (!isJournalPath(name)) continue;
      const auto b = before.find(name);
      const auto a = after.find(name);
      // The file must be absent from both snapshots or equal in both; the order of the tests keeps
      // an end iterator from being dereferenced.
      EXPECT_TRUE((b == before.end()) == (a == after.end()) && (b == before.end() || b->second == a->second))
          << name << " changed, though the run changed no league file";
    }
  }
  if (c.check) c.check(league, result);
}

std::vector<std::string> fieldsOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string f; in >> f;) fields.push_back(f);
  return fields;
}

// `league sign` of the newest prospect for the first-squad player of his kind in club 1.
std::vector<std::string> signNewestProspect(const DoorLeague& l) {
  const std::vector<std::string> prospects = splitLines(l.run({"league", "prospects"}).out);
  const std::vector<std::string> squad = splitLines(l.run({"league", "show", "1", "--squad", "1"}).out);
  EXPECT_GE(prospects.size(), 2u);
  EXPECT_GE(squad.size(), 18u);
  // EXPECT_GE doesn't leave the function, so this return protects the indexing below.
  if (prospects.size() < 2 || squad.size() < 18) return {"league", "sign"};
  const std::vector<std::string> prospect = fieldsOf(prospects[1]);
  const bool pitcher = prospect[1] == "\x93\x8a\x8e\xe8";  // 投手 in CP932
  // The table lists 16 fielders, then 12 pitchers.
  return {"league", "sign", prospect[2], "--for", fieldsOf(squad[pitcher ? 17 : 1])[4]};
}

