#include "journal/program_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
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
// of flushes the run asked for is written there when it ends. Nothing else reads it.
void reportFlushes() {
  const char* path = std::getenv("LEAGUE_FLUSH_COUNT_FILE");
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "w")) {
    std::fprintf(f, "%d\n", flushesMade());
    std::fclose(f);
  }
}

}  // namespace

int runProgram(const char* program, const std::function<void()>& steps) {
  try {
    initConsole();
    // Every program reads and rewrites the same files; one at a time keeps them consistent.
    lockLeagueDirectory();
    recoverInterruptedRun(program);
    // Every run of a program is logged and can be taken back; see journal.h.
    enableJournal();
    beginTransaction(program);
    steps();
    // A run whose console output was lost fails like any other, so it must not commit.
    consoleFlush();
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

int runProgram(const char* program, int argc, char** argv, const char* usage,
               const std::function<void()>& steps) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("%s", usage);
    return answered(program);
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", program, LEAGUE_VERSION);
    return answered(program);
  }
  if (argc > 1) {
    // The synopsis shows the options a program takes, bracketed; a program without them takes none.
    const char* synopsisEnd = std::strchr(usage, '\n');
    const bool takesOptions = std::find(usage, synopsisEnd ? synopsisEnd : usage + std::strlen(usage), '[') !=
                              (synopsisEnd ? synopsisEnd : usage + std::strlen(usage));
    std::fprintf(stderr, "%s: unexpected argument '%s'%s (see %s --help)\n", program, argv[1],
                 takesOptions ? "" : "; the program takes none", program);
    return 2;
  }
  return runProgram(program, steps);
}
