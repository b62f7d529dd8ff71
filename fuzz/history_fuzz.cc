// Feeds arbitrary bytes to the history reader as history.txt. Malformed input must end in a
// FatalError; accepted input must read back unchanged from the lines the writer makes of it, and
// the streaming reader must see the same records as the whole-file reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/fatal.h"
#include "leaguerecords/history.h"
#include "test_util/fuzz_scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  writeScratchFile("input.txt", data, size);
  std::vector<HistoryRecord> records;
  try {
    records = readHistory("input.txt");
  } catch (const FatalError&) {
    return 0;
  }
  std::string streamed, written;
  forEachHistoryRecord([&](const HistoryRecord& r) { streamed += historyLine(r); }, "input.txt");
  for (const HistoryRecord& r : records) written += historyLine(r);
  if (streamed != written) finding("the streaming reader and the whole-file reader disagree");

  writeScratchFile("copy.txt", reinterpret_cast<const uint8_t*>(written.data()), written.size());
  std::string again;
  try {
    for (const HistoryRecord& r : readHistory("copy.txt")) again += historyLine(r);
  } catch (const FatalError& e) {
    finding(std::string("written history lines do not read back: ") + e.what());
  }
  if (again != written) finding("history lines change on a second read");
  return 0;
}
