// Feeds arbitrary bytes to the readers whose verdict decides what a run acts on: the newest undo
// level (which `league undo` puts files back from), the commit record (which recovery rolls
// forward) and league.log. Each must refuse what it cannot read with a FatalError and change
// nothing; a level it accepts must not put back a file the input does not describe.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/fatal.h"
#include "base/files.h"
#include "journal/journal.h"
#include "journal/transaction.h"
#include "test_util/fuzz_scratch_dir.h"

namespace {

// The league file an accepted level may touch; the fuzz input is its only other source.
constexpr const char* kWitness = "out.txt";
constexpr const char* kWitnessBytes = "the roster as it stands\n";

void plant(const uint8_t* data, std::size_t size) {
  writeScratchFile(kUndoIndex, reinterpret_cast<const uint8_t*>("0\n"), 2);
  writeScratchFile(kUndoLevelFiles[0], data, size);
  writeScratchFile(kWitness, reinterpret_cast<const uint8_t*>(kWitnessBytes), std::string(kWitnessBytes).size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  // The newest level: read, checked and staged, then dropped; nothing reaches the disk.
  plant(data, size);
  (void)undoLevelProblems();
  beginTransaction("league undo");
  try {
    undoLastChange();
  } catch (const FatalError&) {
  }
  abortTransaction();
  if (readScratchFile(kWitness) != kWitnessBytes) finding("an undo that was dropped changed a file");
  if (readScratchFile(kUndoLevelFiles[0]) != input) finding("reading a level changed it");

  // The commit record: only one that verifies whole may be acted on, and this one names no
  // staged file, so recovery may at most complete an empty run or refuse.
  writeScratchFile(".league/commit", data, size);
  (void)runFileProblems();
  try {
    recoverInterruptedRun("fuzz");
  } catch (const FatalError&) {
  }
  std::remove(".league/commit");
  std::remove(".league/run");

  // The log: every line read or a FatalError naming one.
  writeScratchFile(kLeagueLog, data, size);
  try {
    (void)readLeagueLog();
  } catch (const FatalError&) {
  }
  return 0;
}
