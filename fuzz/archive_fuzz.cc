// Feeds arbitrary bytes to the archive reader as archive.txt. Malformed input must end in a
// FatalError; accepted records must read back unchanged from the lines the writer makes of them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/fatal.h"
#include "leaguerecords/archive.h"
#include "test_util/fuzz_scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  writeScratchFile("input.txt", data, size);
  std::string written;
  try {
    for (const ArchiveRecord& r : readArchive("input.txt")) written += archiveLine(r);
  } catch (const FatalError&) {
    return 0;
  }
  writeScratchFile("copy.txt", reinterpret_cast<const uint8_t*>(written.data()), written.size());
  std::string again;
  try {
    for (const ArchiveRecord& r : readArchive("copy.txt")) again += archiveLine(r);
  } catch (const FatalError& e) {
    finding(std::string("written archive lines do not read back: ") + e.what());
  }
  if (again != written) finding("archive lines change on a second read");
  return 0;
}
