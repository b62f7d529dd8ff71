// Helpers for tests that run the built programs in fresh temporary directories.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "test_util/scratch_directory.h"

/// What a program run left: exit status (or 128 + signal), standard output and error.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

/// Runs `exe` with `args` in `dir`, with exactly the environment `env` and no standard input.
/// With a `timeLimit`, a run still going after that many seconds is stopped by SIGALRM (status
/// 142), so a test of a run that must not wait cannot hang when it does.
RunResult runIn(const std::string& dir, const std::string& exe, const std::vector<std::string>& args = {},
                const std::vector<std::string>& env = {"LANG=C", "LC_ALL=C"}, unsigned timeLimit = 0);

/// Makes a league as its keeper does: `league new league` in `top`, then leaguegen in the new
/// `top + "/league"`. Returns the first run that failed, or leaguegen's.
RunResult makeNewLeague(const std::string& top, const std::string& league, const std::string& leaguegen);

/// Starts `exe` in `dir` without waiting for it, with no input and its console going to
/// /dev/null; returns its process id, or -1 when it cannot be started.
int startQuietly(const std::string& dir, const std::string& exe);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

/// Lines of a text, each without its line end.
std::vector<std::string> splitLines(const std::string& text);

/// True for a name of the league's log and undo levels (their index included), which every run
/// that changes the league writes.
bool isJournalFile(const std::string& name);

/// Every regular file of a league directory with its content, hidden ones included, but the
/// league's log and undo levels: every run writes them in a commit of its own, so they differ by
/// design between ways of making one change (one season run against five programs, a run and its
/// recovery); the journal's own tests check what they hold.
using FileSnapshot = std::map<std::string, std::string>;
FileSnapshot snapshotLeagueFiles(const std::string& dir);

/// The names of the files that differ between two snapshots, each led by a blank ("" when none),
/// so that a failure shows which files changed rather than their whole content.
std::string differingFiles(const FileSnapshot& a, const FileSnapshot& b);

/// The columns a line of UTF-8 text takes on a terminal: a character of three or four bytes (the
/// Japanese ones) two, any other one.
std::size_t terminalColumns(std::string_view utf8);
