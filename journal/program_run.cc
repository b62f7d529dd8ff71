#include "journal/program_run.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "base/console.h"
#include "base/fatal.h"
#include "journal/journal.h"
#include "journal/league_lock.h"
#include "journal/posix_file.h"
#include "journal/transaction.h"

namespace {

// Ends a --help or --version answer: a script that reads it must not take a lost one for success.
int answered(const char* program) {
  try {
    consoleFlush();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
}

// The benchmark counts what a run costs the disk: with LEAGUE_FLUSH_COUNT_FILE set, the number
// of flushes the run asked for and the seconds its commits took are written there when it ends.
// Nothing else reads it.
void reportFlushes() {
  const char* path = std::getenv("LEAGUE_FLUSH_COUNT_FILE");
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "w")) {
    std::fprintf(f, "%d %.6f\n", flushesMade(), commitSecondsSpent());
    std::fclose(f);
  }
}

// The run files of a run that did not finish, finished before anything reads a league file. A
// run that changes the league holds the exclusive lock already. A reader holds the shared one,
// under which no run can be writing: so what run files it finds were left by a run that was
// interrupted, and stay until somebody recovers them. Recovering changes files, which other
// readers may be reading meanwhile, so it is done only under the exclusive lock: the reader lets
// go of the shared one, waits for the exclusive one, and looks again, since another reader may
// have recovered the run in between. It keeps the exclusive lock to read (a rare case, only after
// a crash) rather than let go again, which would let another run in before it has read.
void finishInterruptedRun(const char* program) {
  if (!interruptedRunLeft()) return;
  lockLeagueDirectory(LockKind::Exclusive);
  recoverInterruptedRun(program);
}

int runProgram(const char* program, LockKind kind, const std::function<void()>& steps) {
  try {
    initConsole();
    // Every program reads and rewrites the same files; one writer at a time, and no reader while
    // it writes, keeps them consistent.
    if (kind == LockKind::Shared) {
      // A reader waits for its turn rather than be refused: while `league season` plays, it gets
      // the lock between two seasons and answers from the last whole one.
      setLockWait(LockWait::Wait);
    }
    lockLeagueDirectory(kind);
    finishInterruptedRun(program);
    // Every run of a program is logged and can be taken back; see journal.h.
    enableJournal();
    beginTransaction(program);
    steps();
    // A run whose console output was lost fails like any other, so it must not commit.
    consoleFlush();
    if (kind == LockKind::Shared) {
      // Readers share the lock, so two commits of theirs would write the same run files at once.
      if (transactionHasChanges()) {
        throw FatalError("a command that only reads the league staged a change; nothing was changed");
      }
      abortTransaction();
      return 0;
    }
    commitTransaction();
    reportFlushes();
    return 0;
  } catch (const std::exception& e) {
    abortTransaction();
    std::fflush(stdout);
    // Progress dots may have left the console mid-line; the message starts a line of its own.
    std::fprintf(stderr, "%s%s: %s\n", consoleMidLine() ? "\n" : "", program, consoleText(e.what()).c_str());
    return 1;
  }
}

}  // namespace

int runProgram(const char* program, const std::function<void()>& steps) {
  return runProgram(program, LockKind::Exclusive, steps);
}

int runReadingProgram(const char* program, const std::function<void()>& steps) {
  return runProgram(program, LockKind::Shared, steps);
}

int runProgram(const char* program, int argc, char** argv, const char* usage, std::span<const OptionSpec> options,
               const std::function<void(const ParsedArgs&)>& steps) {
  // Every program answers these; a program's own options only add to them.
  std::vector<OptionSpec> table = {{.name = "--help", .shortName = 'h'}, {.name = "--version"}};
  table.insert(table.end(), options.begin(), options.end());
  const CommandSyntax syntax = {program, "", table, usage};
  std::optional<ParsedArgs> args;
  try {
    args = parseArgs({argv + 1, argv + argc}, syntax);
    expectOperands(*args, 0, 0);
  } catch (const UsageError& e) {
    // The message names the argument as it was typed, bytes and all, as the shell passed it.
    std::fprintf(stderr, "%s: unexpected argument '%s'%s (see %s --help)\n", program, e.argument().c_str(),
                 options.empty() ? "; the program takes none" : "", program);
    return 2;
  }
  // Help wins over the other options of a line that fits: it is asked for by someone who is not
  // sure what the rest would do.
  if (args->has("--help")) {
    std::printf("%s", usage);
    return answered(program);
  }
  if (args->has("--version")) {
    std::printf("%s %s\n", program, LEAGUE_VERSION);
    return answered(program);
  }
  return runProgram(program, [&] { steps(*args); });
}

int runProgram(const char* program, int argc, char** argv, const char* usage,
               const std::function<void()>& steps) {
  return runProgram(program, argc, argv, usage, {}, [&](const ParsedArgs&) { steps(); });
}
