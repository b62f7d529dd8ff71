#include "playercore/name_pool.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

#include "base/diagnostics.h"
#include "base/files.h"
#include "base/fatal.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "playercore/random_source.h"
#include "playercore/registry.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

namespace {

// Reads names in file order, with the checks that keep each one whole in its slot; `n` < 0
// reads to the end of the file. Returns how many names were read.
int scanPool(const std::string& file, const std::string& content, int n, std::vector<NameSlot>* slots) {
  refuseUtf8(file, content);
  // Names are read as tokens, and a CR is blank space between them like an LF: a pool saved
  // with CR line ends reads as the names it shows.
  std::size_t pos = 0;
  int line = 1;
  int count = 0;
  for (; n < 0 || count < n; ++count) {
    while (pos < content.size() && isSpace(content[pos])) line += content[pos++] == '\n';
    if (pos == content.size()) {
      if (n < 0) break;
      failWith(file, formatText("holds only %d names, %d needed", count, n));
    }
    std::size_t start = pos;
    while (pos < content.size() && !isSpace(content[pos])) {
      // A NUL would end the name early in its slot and make it a different name.
      if (content[pos] == '\0') failAt(file, line, "a NUL byte is not text");
      ++pos;
    }
    std::size_t size = pos - start;
    if (size > kNameBytes - 1) {
      failAt(file, line, formatText("name %d %s is %zu bytes, longer than %d", count + 1,
                                    quoted(std::string_view(content).substr(start, size)).c_str(), size, kNameBytes - 1));
    }
    if (slots) {
      NameSlot& slot = (*slots)[static_cast<std::size_t>(count)];
      slot.fill('\0');
      std::memcpy(slot.data(), content.data() + start, size);
    }
  }
  return count;
}

}  // namespace

void loadPool(const std::string& file, int n, std::vector<NameSlot>& slots) {
  const std::string content = readRequiredFile(file);
  if (n <= 0) return;
  if (slots.size() < static_cast<std::size_t>(n)) slots.resize(static_cast<std::size_t>(n));
  scanPool(file, content, n, &slots);
}

int checkPool(const std::string& file) { return scanPool(file, readRequiredFile(file), -1, nullptr); }

int countFreePoolNames(const std::string& poolFile, int n, const std::vector<RegistryEntry>& registry) {
  std::vector<NameSlot> pool;
  loadPool(poolFile, n, pool);
  std::unordered_set<std::string_view> taken;
  taken.reserve(registry.size() * 2);
  for (const RegistryEntry& e : registry) taken.insert(textOf(e.name));
  std::unordered_set<std::string_view> free;
  for (int i = 0; i < n; ++i) {
    if (!taken.contains(textOf(pool[i]))) free.insert(textOf(pool[i]));
  }
  return static_cast<int>(free.size());
}

void drawUnusedName(const std::string& poolFile, int n, const std::unordered_set<std::string>& taken,
                    NameSlot& dest) {
  std::vector<NameSlot> pool;
  loadPool(poolFile, n, pool);
  if (n <= 0) failWith(poolFile, "no names to draw from");

  // Knowing every candidate's answer first lets a pool without a free name stop here instead of
  // drawing forever.
  std::vector<bool> isFree(static_cast<std::size_t>(n));
  bool anyFree = false;
  for (int i = 0; i < n; ++i) {
    isFree[i] = taken.count(std::string(textOf(pool[i]))) == 0;
    anyFree = anyFree || isFree[i];
  }
  if (!anyFree) failWith(poolFile, formatText("all of its first %d names are already in %s", n, kRegistryFile));

  int i = drawRandom(n);
  while (!isFree[i]) i = drawRandom(n);
  dest = pool[i];
}

std::string nameInColumn(std::string_view name, std::size_t bytes) {
  std::string shown(nameWithin(name, bytes));
  shown.resize(bytes, ' ');
  return shown;
}
