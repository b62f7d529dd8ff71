// Feeds arbitrary bytes to the roster reader (also the reader of the league template). Malformed
// input must end in a FatalError; accepted input must survive a write and a second read unchanged,
// since the season run rewrites out.txt from what it read.
#include <cstddef>
#include <cstdint>

#include "base/fatal.h"
#include "base/files.h"
#include "playercore/roster.h"
#include "test_util/fuzz_scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  writeScratchFile("input.txt", data, size);
  static League league;
  league = League{};
  try {
    readRosterFile("input.txt", league);
  } catch (const FatalError&) {
    return 0;
  }

  // A league the reader accepted must be writable: a refusal here would stop a season run
  // after the registry had already been advanced.
  try {
    writeRoster(league);
  } catch (const FatalError& e) {
    finding(std::string("an accepted roster cannot be written back: ") + e.what());
  }
  static League again;
  again = League{};
  try {
    readRosterFile(kRosterFile, again);
  } catch (const FatalError& e) {
    finding(std::string("a written roster does not read back: ") + e.what());
  }
  if (!(again == league)) finding("a written roster reads back as a different league");
  if (readScratchFile(kRosterFile) != rosterText(league)) finding("out.txt differs from rosterText");
  return 0;
}
