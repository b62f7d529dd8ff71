// All-or-nothing runs: every change a run makes to the league directory is staged in memory
// and reaches the files at one commit point, so a crash at any instant leaves the league as it
// was before the run or as the complete run leaves it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal.h"
#include "journal/commit_record.h"

/// Run files that no run of this league wrote, or that cannot be read back whole: a damaged
/// commit record, or something other than a small regular file at a run file's name. Nothing is
/// acted on; the message says which command sets them aside.
class DamagedRunFiles : public FatalError {
 public:
  using FatalError::FatalError;
};

/// Finishes a run that was interrupted in the working directory: one that had passed its commit
/// point is completed, any other is rolled back, and either is said in one line on stderr as
/// `program: ...`. Called under the directory lock, before the run reads anything. Returns
/// whether there was such a run. Throws DamagedRunFiles, changing nothing, for run files it
/// cannot trust.
bool recoverInterruptedRun(const char* program);

/// Whether recoverInterruptedRun() would find anything to do, changing nothing: run files of an
/// interrupted run (of this version or an older one), or bookkeeping an older version kept
/// beside the league files. A run that only reads the league asks this under a shared lock, so
/// that it recovers only when there is something to recover, under the exclusive one.
bool interruptedRunLeft();

/// Moves every run file of the working directory into a new directory beside the league files,
/// where no program looks, and returns its name (empty when there was none). Nothing is deleted,
/// so whatever an interrupted run wrote stays there to be looked at. Called under the lock.
std::string setAsideRunFiles();

/// One problem of the run files that would stop every program, for `league check`.
struct RunFileProblem {
  std::string file;
  std::string problem;
};

/// What is wrong with the run files left in the working directory, changing nothing: empty when
/// there are none or the next program can finish them.
std::vector<RunFileProblem> runFileProblems();

/// True for a name the league keeps in its directory: its files and the run's own.
bool isLeagueFileName(std::string_view name);

/// True for the name of a run file, where a run keeps its own state and no league data.
bool isRunFileName(std::string_view name);

/// The name under which a run stages `path` when it names a file of the working directory (a
/// plain name, "./out.txt", or any path to the same directory), or nothing for a file elsewhere.
std::optional<std::string> leagueNameOf(const std::string& path);

/// Starts staging the writes of `program`'s run. From here until commit or abort, the file
/// functions of fileio.h stage their changes to files of the working directory and read them back
/// as staged; nothing reaches the league's files.
void beginTransaction(const char* program);

/// True between beginTransaction and commitTransaction or abortTransaction.
bool transactionActive();

/// True when the open run has staged a change its commit would write (removing a missing file
/// is none).
bool transactionHasChanges();

/// One change a commit is about to make, as a commit hook sees it: for a replaced file its whole
/// new content, for an appended one the tail and the size before it, for a cut one the size it
/// keeps.
struct PendingChange {
  std::string name;
  enum Kind { Replace, Append, Remove, Cut } kind = Replace;
  std::string_view content;
  long long baseSize = 0;
  std::optional<unsigned> mode;  // Replace: the permission bits the run gives the file, when it names them
};

/// Called by every commit that changes a file, before anything is written, with the program and
/// its changes (valid until the hook stages anything itself). What the hook stages through
/// fileio joins the same commit, so it is written with the run or not at all; what it returns
/// goes into the commit's record, which is kept, once the run is in place, as the file it names.
using CommitHook =
    std::function<std::optional<UndoPart>(const std::string& program, const std::vector<PendingChange>& changes)>;

/// Installs the hook every later commit of the process calls (none: nothing is called).
void setCommitHook(CommitHook hook);

/// Makes every staged change durable and visible at once. A failure before the commit point
/// leaves every file as it was and throws a FatalError; a failure after it throws too, and the
/// next run in the directory completes the run.
void commitTransaction();

/// The wall time this process spent in commitTransaction, in seconds, for the benchmark.
double commitSecondsSpent();

/// Drops every staged change; the league stays as it was.
void abortTransaction();
