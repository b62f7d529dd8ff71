// Feeds arbitrary bytes to the name pool loader and the free-name draw. The first byte chooses
// how many names are wanted; the rest is the pool file. Accepted pools must give exactly the
// file's first tokens, and a draw must give a free name or refuse when none is left.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/files.h"
#include "base/text.h"
#include "playercore/name_pool.h"
#include "playercore/random_source.h"
#include "playercore/registry.h"
#include "test_util/fuzz_scratch_dir.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string> tokensOf(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && isSpace(text[pos])) ++pos;
    std::size_t start = pos;
    while (pos < text.size() && !isSpace(text[pos])) ++pos;
    if (pos > start) tokens.push_back(text.substr(start, pos - start));
  }
  return tokens;
}

/// A fixed, endless sequence, so that a failing input repeats exactly.
class CountingRandom : public RandomSource {
 public:
  int32_t next() override {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int32_t>((state_ >> 1) & 0x7fffffff);
  }

 private:
  uint32_t state_ = 1;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int n = data[0] % 32 + 1;
  const bool registerAll = data[0] & 0x80;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  writeScratchFile(kSurnamePool, data + 1, size - 1);

  const std::vector<std::string> tokens = tokensOf(text);
  bool acceptable = tokens.size() >= static_cast<std::size_t>(n);
  for (int i = 0; acceptable && i < n; ++i) {
    acceptable = tokens[i].size() <= kNameBytes - 1 && tokens[i].find('\0') == std::string::npos;
  }
  // A pool that reads as UTF-8 is refused whatever its names: the programs read CP932 only.
  bool hasMark = false;
  acceptable = acceptable && utf8EvidenceLine(text, hasMark) == 0;

  std::vector<NameSlot> slots;
  try {
    loadPool(kSurnamePool, n, slots);
  } catch (const FatalError&) {
    if (acceptable) finding("loadPool refused a pool of enough short names");
    return 0;
  }
  if (!acceptable) finding("loadPool accepted a pool without enough valid names");
  if (slots.size() < static_cast<std::size_t>(n)) finding("loadPool filled too few slots");
  for (int i = 0; i < n; ++i) {
    if (std::string(slots[i].data()) != tokens[i]) finding("slot " + std::to_string(i) + " is not the pool's name");
    if (slots[i][kNameBytes - 1] != '\0') finding("slot " + std::to_string(i) + " is not terminated");
  }

  // Register every second name (or all of them), then draw.
  std::string registry;
  bool anyFree = false;
  for (int i = 0; i < n; ++i) {
    if (registerAll || i % 2 == 0) {
      registry += registryLine(tokens[i], 12, 20, 1.0);
    }
  }
  std::vector<std::string> taken;
  for (int i = 0; i < n; ++i) {
    if (registerAll || i % 2 == 0) taken.push_back(tokens[i]);
  }
  for (int i = 0; i < n; ++i) anyFree = anyFree || std::find(taken.begin(), taken.end(), tokens[i]) == taken.end();
  writeScratchFile(kRegistryFile, reinterpret_cast<const uint8_t*>(registry.data()), registry.size());

  CountingRandom random;
  ScopedRandomSource scoped(random);
  NameSlot drawn{};
  try {
    std::unordered_set<std::string> taken;
    for (const RegistryEntry& e : readRegistry(kRegistryFile)) taken.emplace(textOf(e.name));
    drawUnusedName(kSurnamePool, n, taken, drawn);
  } catch (const FatalError&) {
    // Names made of arbitrary bytes can make the registry read as UTF-8, which is refused.
    const bool registryReadsAsUtf8 = utf8EvidenceLine(registry, hasMark) != 0;
    if (anyFree && !registryReadsAsUtf8) finding("the draw gave up although a name was free");
    return 0;
  }
  if (!anyFree) finding("the draw returned a name although every name was taken");
  const std::string name(drawn.data(), ::strnlen(drawn.data(), kNameBytes));
  if (std::find(tokens.begin(), tokens.begin() + n, name) == tokens.begin() + n) finding("drawn name not in the pool");
  if (std::find(taken.begin(), taken.end(), name) != taken.end()) finding("drawn name is already registered");
  return 0;
}
