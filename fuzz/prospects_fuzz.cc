// Feeds arbitrary bytes to the prospect list reader as prospects.txt. Malformed input must end in
// a FatalError; an accepted list must be writable and read back as the same prospects.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/fatal.h"
#include "base/files.h"
#include "leaguerecords/prospects.h"
#include "test_util/fuzz_scratch_dir.h"

namespace {

std::string listText(const std::vector<Prospect>& prospects) {
  std::string text;
  for (const Prospect& p : prospects) text += prospectLine(p);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  writeScratchFile(kProspectFile, data, size);
  std::vector<Prospect> prospects;
  try {
    prospects = readProspects();
  } catch (const FatalError&) {
    return 0;
  }
  try {
    writeProspects(prospects);
  } catch (const FatalError& e) {
    finding(std::string("an accepted list cannot be written back: ") + e.what());
  }
  std::vector<Prospect> again;
  try {
    again = readProspects();
  } catch (const FatalError& e) {
    finding(std::string("a written list does not read back: ") + e.what());
  }
  if (listText(again) != listText(prospects)) finding("a written list reads back as other prospects");
  return 0;
}
