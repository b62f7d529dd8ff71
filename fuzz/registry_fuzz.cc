// Feeds arbitrary bytes to the registry as data.txt. Malformed input must end in a FatalError that
// leaves data.txt as it was; accepted input must keep every entry through the season update's
// rewrite, and the line count, the update and the reader must agree with each other.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/files.h"
#include "playercore/registry.h"
#include "test_util/fuzz_scratch_dir.h"

namespace {

std::string_view nameOf(const RegistryEntry& e) { return {e.name.data(), ::strnlen(e.name.data(), kNameBytes)}; }

std::string lineOf(const RegistryEntry& e) { return registryLine(nameOf(e), e.growthYears, e.age, e.potential); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The name the run looks up: the input's first token when it fits a name, so that matches,
// near-matches and misses all occur.
std::string lookupName(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && isBlank(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !isBlank(text[end])) ++end;
  std::string name = text.substr(start, std::min<std::size_t>(end - start, kRegistryTokenBytes));
  return name.find('\0') == std::string::npos ? name : "F0";
}

std::vector<RegistryEntry> readOrNothing(const std::string& file, bool& ok) {
  try {
    ok = true;
    return readRegistry(file);
  } catch (const FatalError&) {
    ok = false;
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  writeScratchFile(kRegistryFile, data, size);

  const int lines = countLines(kRegistryFile);
  if (lines != static_cast<int>(std::count(text.begin(), text.end(), '\n'))) finding("countLines miscounts");

  bool ok = false;
  const std::vector<RegistryEntry> entries = readOrNothing(kRegistryFile, ok);
  if (entries.size() > static_cast<std::size_t>(kRegistryCapacity)) finding("more entries than the capacity");

  // What the reader accepts, the registry line format must carry unchanged (up to the rounding
  // of the potential to two decimals).
  if (ok) {
    std::string written;
    for (const RegistryEntry& e : entries) written += lineOf(e);
    writeScratchFile("copy.txt", reinterpret_cast<const uint8_t*>(written.data()), written.size());
    bool copyOk = false;
    std::vector<RegistryEntry> copy = readOrNothing("copy.txt", copyOk);
    if (!copyOk || copy.size() != entries.size()) finding("written entries do not read back");
    for (std::size_t i = 0; i < copy.size(); ++i) {
      if (lineOf(copy[i]) != lineOf(entries[i])) finding("entry changes on a rewrite: " + lineOf(entries[i]));
    }
  }

  const std::string name = lookupName(text);

  // The season update of one player: a refusal must leave data.txt untouched; an update must keep
  // every other entry and change exactly the last entry with the name.
  constexpr int32_t kNewAge = 77;
  bool updated = false;
  try {
    updated = updateRegistryEntry(kRegistryFile, name, [](RegistryEntry& e) { e.age = kNewAge; });
    if (!ok) finding("the update accepted a registry that the reader refuses");
  } catch (const FatalError&) {
    if (ok) finding("the update refused a registry that the reader accepts");
    if (readScratchFile(kRegistryFile) != text) finding("a refused update changed data.txt");
    return 0;
  }
  auto last = std::find_if(entries.rbegin(), entries.rend(), [&](const RegistryEntry& e) { return nameOf(e) == name; });
  if (updated != (last != entries.rend())) finding("the update's match disagrees with the reader for " + name);
  if (!updated) {
    if (readScratchFile(kRegistryFile) != text) finding("an update without a match changed data.txt");
    return 0;
  }
  bool afterOk = false;
  std::vector<RegistryEntry> after = readOrNothing(kRegistryFile, afterOk);
  if (!afterOk || after.size() != entries.size()) finding("the updated registry lost or gained entries");
  const std::size_t changed = static_cast<std::size_t>(entries.rend() - last) - 1;
  for (std::size_t i = 0; i < after.size(); ++i) {
    RegistryEntry expected = entries[i];
    if (i == changed) expected.age = kNewAge;
    if (lineOf(after[i]) != lineOf(expected)) finding("the update garbled entry: " + lineOf(expected));
  }
  return 0;
}
