// The league's memory of its own changes: every committed run appends a line to league.log and
// keeps, beside it, what takes the run back, so `league undo` can take back the last changes of
// any kind, newest first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "journal/transaction.h"

/// Says how the run was asked for (the command line), for the log; by default the program's name.
void noteRunCommand(const std::string& commandLine);

/// Says in one line what the run changes ("sign X for Y"); by default the program's own words.
void noteRunChange(const std::string& what);

/// Marks the run as an undo: it is logged, but keeps no level of its own, so a second undo takes
/// back the change before instead of the undo.
void noteRunIsUndo(const std::string& what);

/// Turns the journal on (or off) for every commit of this process by registering journalCommit
/// as the commit's hook; the run wrapper turns it on, a library test that commits by hand does
/// not.
void enableJournal(bool on = true);

/// The commit hook: stages the log line and the undo levels' index, so they are committed with
/// the changes, and gives what takes the run back for the commit's record, which becomes the
/// newest level. Gives nothing when the journal is off or the run keeps no level (an undo).
std::optional<UndoPart> journalCommit(const std::string& program, const std::vector<PendingChange>& changes);

/// A change the journal took back.
struct UndoneChange {
  std::string when;
  std::string command;
  std::string what;
  int levelsLeft = 0;  // earlier changes that can still be taken back
};

/// Stages what takes back the newest change the journal keeps; nothing when it keeps none.
/// Refuses with a FatalError naming the file when a file changed since that run left it, or the
/// level is damaged.
std::optional<UndoneChange> undoLastChange();

/// What `league undo` would refuse about the kept levels (the index, the newest level and its
/// place after the level before it), for `league check`; changes nothing.
std::vector<Finding> undoLevelProblems();

/// One line of league.log.
struct LogEntry {
  std::string when;
  std::string command;
  std::string what;
  std::string files;  // the changed files, separated by spaces
};

/// The log, oldest first; empty when there is none. A line that does not read is reported with
/// its number as a FatalError.
std::vector<LogEntry> readLeagueLog();
