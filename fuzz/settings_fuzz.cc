// Feeds arbitrary bytes to the league.conf reader. Malformed input must end in a FatalError;
// accepted settings must be written as a text that reads back as the same settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/fatal.h"
#include "leaguerecords/league_settings.h"
#include "test_util/fuzz_scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LeagueSettings settings;
  try {
    settings = parseSettings(text, "league.conf");
  } catch (const FatalError&) {
    return 0;
  }
  const std::string written = settingsText(settings);
  try {
    if (!(parseSettings(written, "league.conf") == settings)) finding("written settings read back differently");
  } catch (const FatalError& e) {
    finding(std::string("written settings do not read back: ") + e.what());
  }
  return 0;
}
