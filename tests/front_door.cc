#include "front_door.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

const std::string& programPath(const std::string& name) {
  static const std::map<std::string, std::string> kPaths = {
      {"league", LEAGUE_PATH},       {"leaguegen", LEAGUEGEN_PATH}, {"agerun", AGERUN_PATH},
      {"teamscan", TEAMSCAN_PATH},   {"rookiegen", ROOKIEGEN_PATH}, {"importgen", IMPORTGEN_PATH},
      // A shell, for a case that runs a program under limits it sets.
      {"sh", "/bin/sh"},
  };
  auto it = kPaths.find(name);
  if (it == kPaths.end()) throw std::runtime_error("no program named " + name);
  return it->second;
}

DirSnapshot snapshotDir(const std::string& dir) {
  DirSnapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string rel = fs::relative(entry.path(), dir).string();
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0) continue;
    FileState state;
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
  RunResult made = runIn(top.path(), programPath("league"), {"new", "league"});
  EXPECT_EQ(made.status, 0) << made.err;
  for (const char* program : {"leaguegen", "rookiegen", "importgen"}) {
    RunResult r = run({program});
    EXPECT_EQ(r.status, 0) << program << ": " << r.err;
  }
}

RunResult DoorLeague::run(const std::vector<std::string>& commandLine, const std::vector<std::string>& env) const {
  std::vector<std::string> args(commandLine.begin() + 1, commandLine.end());
  return runIn(path, programPath(commandLine.front()), args, env);
}

void runDoorCase(const DoorCase& c) {
  SCOPED_TRACE(c.name);
  DoorLeague league;
  if (c.prepare) c.prepare(league);
  const DirSnapshot before = snapshotDir(league.top.path());
  const RunResult result = league.run(c.makeCommandLine ? c.makeCommandLine(league) : c.commandLine, c.env);
  const DirSnapshot after = snapshotDir(league.top.path());
  EXPECT_EQ(result.status, c.status) << "stderr: " << result.err;
  if (!c.errHas.empty()) EXPECT_NE(result.err.find(c.errHas), std::string::npos) << "stderr: " << result.err;
  std::set<std::string> names;
  for (const auto& [name, state] : before) names.insert(name);
  for (const auto& [name, state] : after) names.insert(name);
  for (const std::string& name : names) {
    // The test harness's own capture files sit beside the league directory.
    if (name.ends_with(".stdout") || name.ends_with(".stderr")) continue;
    auto b = before.find(name);
    auto a = after.find(name);
    const bool same = b != before.end() && a != after.end() && b->second == a->second;
    const bool bothMissing = b == before.end() && a == after.end();
    if (same || bothMissing) continue;
    EXPECT_TRUE(c.changes.count(name) != 0)
        << name << (b == before.end() ? " appeared" : a == after.end() ? " disappeared" : " changed");
  }
  if (c.check) c.check(league, result);
}
