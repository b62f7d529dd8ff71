// Feeds arbitrary bytes to the reader of prospects.since. Malformed input must end in a
// FatalError; an accepted file gives every prospect a season he could have joined in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/fatal.h"
#include "base/files.h"
#include "leaguerecords/prospects.h"
#include "test_util/fuzz_scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  writeScratchFile(kProspectSinceFile, data, size);
  std::map<std::string, int> pool;
  try {
    pool = readJoinedPool();
  } catch (const FatalError&) {
    return 0;
  }
  for (const auto& [name, season] : pool) {
    if (season < 0) finding("a prospect joined before the first season: " + name);
    if (name.find('\n') != std::string::npos) finding("a name holds a line end: " + name);
  }
  return 0;
}
