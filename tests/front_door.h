// The front door's table-driven end-to-end test: a league made as a user makes one, a command
// line run in it, and what it must leave: exit status, message, and every file's bytes and mode.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_util/e2e_util.h"

/// The built programs, by the name a case's command line starts with ("sh" is the shell).
const std::string& programPath(const std::string& name);

/// Every file under a directory (hidden ones and those in subdirectories included), by its path
/// relative to it: its bytes, its mode, and for a link where it points.
struct FileState {
  std::string bytes;
  unsigned mode = 0;
  std::string linkTarget;
  bool operator==(const FileState&) const = default;
};
using DirSnapshot = std::map<std::string, FileState>;
DirSnapshot snapshotDir(const std::string& dir);

/// A league directory made by `league new`, `leaguegen`, `rookiegen` and `importgen`, inside a
/// temporary top directory that a case may use for files outside the league.
struct DoorLeague {
  TempDir top;
  std::string path = top.path() + "/league";
  DoorLeague();
  std::string file(const std::string& name) const { return path + "/" + name; }
  /// Runs a program ("league", "agerun", ...) in the league directory.
  RunResult run(const std::vector<std::string>& commandLine,
                const std::vector<std::string>& env = {"LANG=C", "LC_ALL=C"}, unsigned timeLimit = 0) const;
};

/// One front-door case. `prepare` plants the situation; the command line then runs in the league
/// directory and must end with `status`, with `errHas` in its standard error (when not empty),
/// and leave every file of the top directory as it was except those named in `changes` (paths
/// relative to the top directory, "league/out.txt" for a league file).
struct DoorCase {
  std::string name;
  std::function<void(DoorLeague&)> prepare;
  std::vector<std::string> commandLine;
  int status = 0;
  std::string errHas;
  std::set<std::string> changes;
  std::vector<std::string> env = {"LANG=C", "LC_ALL=C"};
  /// Extra checks on what the run left, after the snapshot comparison.
  std::function<void(const DoorLeague&, const RunResult&)> check;
  /// When set, makes the command line from the prepared league (for names drawn at random),
  /// instead of `commandLine`.
  std::function<std::vector<std::string>(const DoorLeague&)> makeCommandLine;
  /// Seconds after which the run is stopped (see runIn); 0 for none.
  unsigned timeLimit = 0;
};

/// True for the league's log and undo levels, which every run that changes the league writes:
/// a case's `changes` need not name them; the run must append one log line when it changed a
/// league file and leave them alone when it did not.
bool isJournalPath(const std::string& path);

/// Runs one case in a fresh league and reports every way it differs from what it must leave.
void runDoorCase(const DoorCase& c);

/// The words of a console line, split at spaces.
std::vector<std::string> fieldsOf(const std::string& line);

/// `league sign` of the newest prospect for the first-squad player of his kind in club 1.
std::vector<std::string> signNewestProspect(const DoorLeague& l);
