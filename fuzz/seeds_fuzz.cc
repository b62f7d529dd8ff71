// Feeds arbitrary bytes to the season.seeds reader. Malformed input must end in a FatalError; to
// an accepted file, a season recorded anew must be what the reader then finds for it, since a
// season played again after an undo replays with that seed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/fatal.h"
#include "base/text.h"
#include "leaguerecords/season_seeds.h"
#include "test_util/fuzz_scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The season asked for comes from the input, so that hits, misses and the ends all occur.
  const int season = size == 0 ? 1 : 1 + data[0] % 8;
  try {
    seasonSeedIn(text, "season.seeds", season);
  } catch (const FatalError&) {
    return 0;
  }
  const uint32_t seed = 4000000000u - static_cast<uint32_t>(size);
  std::string recorded = text;
  if (!recorded.empty() && recorded.back() != '\n') recorded += '\n';
  recorded += formatText("season %d seed %u\n", season, seed);
  try {
    if (seasonSeedIn(recorded, "season.seeds", season) != seed) finding("a season recorded anew is not found");
    if (seasonSeedIn(recorded, "season.seeds", season + 1)) finding("a season after one recorded anew still counts");
  } catch (const FatalError& e) {
    finding(std::string("a recorded seed makes the file unreadable: ") + e.what());
  }
  return 0;
}
