#include "playercore/registry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "base/console.h"
#include "base/diagnostics.h"
#include "base/fatal.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/appended_file.h"
#include "journal/fileio.h"
#include "playercore/line_format.h"

namespace {

// Separators inside a registry line; the line end is handled apart.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

/// The four tokens of one registry line, as the reader found and checked them.
struct LineTokens {
  std::string_view name;
  std::string_view growthYears;
  std::string_view age;
  double potential;
  std::string_view potentialText;
};

// The value of an integer token that splitLine has checked.
bool parseInteger(std::string_view token, int32_t& value) {
  const std::optional<int32_t> v = decimalInteger(token);
  if (v) value = *v;
  return v.has_value();
}

// Length of the potential as a registry line writes it.
std::size_t writtenPotentialBytes(double potential) {
  char buf[400];
  return static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, potential, std::chars_format::fixed, 2).ptr - buf);
}

[[noreturn]] void failAtLine(const std::string& file, int line, const std::string& what) {
  failAt(file, line, what + "; nothing changed");
}

constexpr const char* kEntryFields = "name, growth years, age, potential";

// Splits and checks one line (without its line end). Anything that would not survive a rewrite
// unchanged in meaning, or a season's step, is fatal, so an update never drops or garbles an
// entry.
LineTokens splitLine(const std::string& file, int lineNo, std::string_view line) {
  // A NUL would cut a name short when the entry is written again.
  if (std::memchr(line.data(), '\0', line.size())) failAtLine(file, lineNo, "a NUL byte is not text");
  // A full-width space looks like a separator but joins its neighbours into one field.
  static const std::string kFullWidthNote = "; the full-width space (" + cp932("　") + ") in it does not separate fields: use a blank";
  const std::string note = hasFullWidthSpace(line) ? kFullWidthNote : "";
  std::string_view tokens[4];
  int count = 0;
  std::size_t pos = 0;
  const std::size_t size = line.size();
  while (true) {
    while (pos < size && isBlank(line[pos])) ++pos;
    if (pos == size) break;
    std::size_t start = pos;
    while (pos < size && !isBlank(line[pos])) ++pos;
    if (count == 4) failAtLine(file, lineNo, formatText("the entry has more than its 4 fields (%s)", kEntryFields) + note);
    if (pos - start > static_cast<std::size_t>(kRegistryTokenBytes)) {
      static const char* const kFieldNames[4] = {"name", "growth years", "age", "potential"};
      failAtLine(file, lineNo, formatText("the %s %s is %zu bytes, longer than %d", kFieldNames[count],
                                          quoted(line.substr(start, pos - start)).c_str(), pos - start,
                                          kRegistryTokenBytes) +
                                   note);
    }
    tokens[count++] = line.substr(start, pos - start);
  }
  if (count == 0) failAtLine(file, lineNo, formatText("blank line; every line holds one entry (%s)", kEntryFields));
  if (count < 4) {
    failAtLine(file, lineNo, formatText("the entry ends after %d of its 4 fields (%s)", count, kEntryFields) + note);
  }
  std::string problem;
  if (!writtenWhole(tokens[1], kGrowthYearsRange, problem)) failAtLine(file, lineNo, problem);
  const std::optional<int32_t> age = writtenWhole(tokens[2], kAgeRange, problem);
  if (!age) failAtLine(file, lineNo, problem);
  // A season adds a year to every rostered player's age; this one has no year left to add.
  if (*age == kAgeRange.high) {
    failAtLine(file, lineNo, formatText("age %d cannot grow a year older: ages run from %lld to %lld", *age,
                                        static_cast<long long>(kAgeRange.low), static_cast<long long>(kAgeRange.high)));
  }
  // Only a decimal number in the registry's own form is read: "0x10" or "1e3" would be read as a
  // value the line does not show to anyone who reads it as the registry is written.
  const std::optional<double> potential = writtenReal(tokens[3], kPotentialRange, problem);
  if (!potential) failAtLine(file, lineNo, problem);
  return {tokens[0], tokens[1], tokens[2], *potential, tokens[3]};
}

RegistryEntry entryOf(const LineTokens& t) {
  RegistryEntry e;
  std::memcpy(e.name.data(), t.name.data(), t.name.size());
  parseInteger(t.growthYears, e.growthYears);
  parseInteger(t.age, e.age);
  e.potential = t.potential;
  return e;
}

std::string_view nameOf(const RegistryEntry& e) { return textOf(e.name); }

void appendRegistryText(std::string& out, std::string_view name, int growthYears, int age, double potential) {
  // Large enough for any double in fixed notation with two decimals.
  char buf[400];
  out.append(name);
  out += ' ';
  out.append(buf, std::to_chars(buf, buf + sizeof buf, growthYears).ptr);
  out += ' ';
  out.append(buf, std::to_chars(buf, buf + sizeof buf, age).ptr);
  out += ' ';
  // Fixed notation with precision 2 rounds exactly as printf's "%1.2f" does.
  out.append(buf, std::to_chars(buf, buf + sizeof buf, potential, std::chars_format::fixed, 2).ptr);
  out += '\n';
}

// Calls onLine(tokens, begin, end, terminated) for every line of a registry text after checking
// it; `end` is the offset after the line end.
template <typename OnLine>
void scanRegistry(const std::string& file, std::string_view text, OnLine&& onLine) {
  // Only the names count as evidence of UTF-8: a rewrite keeps them byte for byte but drops what
  // follows the number in a potential, so judging the whole text could refuse a registry after
  // a season that it accepted before.
  //
  // Nor do the names a run registered itself: they are Shift-JIS by construction, and the few
  // names of a young registry can all be valid UTF-8 by chance.
  const std::string_view userText = text.substr(0, bytesBeforeRun(file, text.size()));
  std::string names;
  names.reserve(userText.size() / 2);
  for (std::size_t pos = 0; pos < userText.size();) {
    std::size_t end = userText.find('\n', pos);
    if (end == std::string_view::npos) end = userText.size();
    std::size_t start = pos;
    while (start < end && isBlank(userText[start])) ++start;
    std::size_t stop = start;
    while (stop < end && !isBlank(userText[stop])) ++stop;
    names.append(userText, start, stop - start);
    names += '\n';
    pos = end + 1;
  }
  refuseUtf8(file, names);
  refuseCrOnlyLineEnds(file, text);
  std::size_t pos = 0;
  int index = 0;
  while (pos < text.size()) {
    if (index == kRegistryCapacity) failAtLine(file, index + 1, formatText("the registry holds more than %d entries", kRegistryCapacity));
    const void* lf = std::memchr(text.data() + pos, '\n', text.size() - pos);
    std::size_t lineEnd = lf ? static_cast<const char*>(lf) - text.data() : text.size();
    LineTokens tokens = splitLine(file, index + 1, text.substr(pos, lineEnd - pos));
    std::size_t next = lf ? lineEnd + 1 : lineEnd;
    onLine(tokens, pos, next, lf != nullptr);
    pos = next;
    ++index;
  }
}

/// One line of a checked registry text.
struct CheckedLine {
  uint32_t begin;
  uint32_t end;       // after the line end
  uint32_t nameBegin;
  uint8_t nameSize;
  bool written;       // exactly what registryLine gives for the entry, so it may be copied
};

}  // namespace

/// The registry text a book holds, checked, with its lines and the index of its names.
struct CheckedRegistry {
  std::string text;
  std::vector<CheckedLine> lines;
  // The line that counts for each name: the last one (names are views into `text`, whose lines
  // keep their places while they are overwritten in place).
  std::unordered_map<std::string_view, int> lastLineOf;
  bool allWritten = false;
};

namespace {

void check(const std::string& file, std::string text, CheckedRegistry& r) {
  r.lines.clear();
  r.lastLineOf.clear();
  r.allWritten = true;
  std::string formatted;
  scanRegistry(file, text, [&](const LineTokens& t, std::size_t begin, std::size_t end, bool) {
    RegistryEntry e = entryOf(t);
    formatted.clear();
    appendRegistryText(formatted, t.name, e.growthYears, e.age, e.potential);
    // The formatted line ends with its line end, so a last line without one never counts.
    bool written = std::string_view(text).substr(begin, end - begin) == formatted;
    r.lines.push_back({static_cast<uint32_t>(begin), static_cast<uint32_t>(end),
                       static_cast<uint32_t>(t.name.data() - text.data()), static_cast<uint8_t>(t.name.size()),
                       written});
    r.allWritten = r.allWritten && written;
  });
  r.text = std::move(text);
  r.lastLineOf.reserve(r.lines.size());
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    r.lastLineOf[std::string_view(r.text).substr(r.lines[i].nameBegin, r.lines[i].nameSize)] = static_cast<int>(i);
  }
}

std::string_view lineText(const CheckedRegistry& r, const CheckedLine& line) {
  std::string_view text = std::string_view(r.text).substr(line.begin, line.end - line.begin);
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return text;
}

}  // namespace

int countLines(const std::string& file) { return countLineEnds(file); }

std::vector<RegistryEntry> readRegistry(const std::string& file) {
  std::vector<RegistryEntry> entries;
  auto content = readFileIfExists(file);
  if (!content) return entries;
  entries.reserve(std::min<std::size_t>(kRegistryCapacity, std::count(content->begin(), content->end(), '\n') + 1));
  scanRegistry(file, *content, [&](const LineTokens& t, std::size_t, std::size_t, bool) { entries.push_back(entryOf(t)); });
  return entries;
}

std::string registryLine(std::string_view name, int growthYears, int age, double potential) {
  std::string out;
  appendRegistryText(out, name, growthYears, age, potential);
  return out;
}

void appendRegistryEntry(const std::string& file, std::string_view name, int growthYears, int age,
                         double potential) {
  appendLines(file, registryLine(name, growthYears, age, potential));
}

void checkRegistryRoom(int players, const std::string& group) {
  const int entries = static_cast<int>(readRegistry(kRegistryFile).size());
  const int room = kRegistryCapacity - entries;
  if (room >= players) return;
  failWith(kRegistryFile, formatText("the registry holds %d of at most %d entries: room for %d more player%s, but %s "
                                     "needs %d; nothing changed",
                                     entries, kRegistryCapacity, room, room == 1 ? "" : "s", group.c_str(), players));
}

void appendRegistryLog(std::string_view name, int growthYears, int age, double potential) {
  appendLines(kRegistryLogFile, registryLine(name, growthYears, age, potential));
}

RegistryBook::RegistryBook(std::string file) : file_(std::move(file)), r_(std::make_unique<CheckedRegistry>()) {
  auto content = readFileIfExists(file_);
  check(file_, content ? std::move(*content) : std::string(), *r_);
}

RegistryBook::~RegistryBook() = default;

bool RegistryBook::holds(std::string_view name) const { return r_->lastLineOf.count(name) > 0; }

bool RegistryBook::update(std::string_view name, const std::function<void(RegistryEntry&)>& onFound) {
  static const std::string kNotRegistered = cp932("は登録されていません\n");
  CheckedRegistry& r = *r_;
  const auto found = r.lastLineOf.find(name);
  if (found == r.lastLineOf.end()) {
    consoleWrite("\n" + std::string(name) + kNotRegistered);
    return false;
  }
  const int match = found->second;
  CheckedLine& matched = r.lines[match];
  RegistryEntry entry = entryOf(splitLine(file_, match + 1, lineText(r, matched)));
  onFound(entry);
  const std::string line = registryLine(nameOf(entry), entry.growthYears, entry.age, entry.potential);
  if (nameOf(entry).empty() || writtenPotentialBytes(entry.potential) > kRegistryTokenBytes) {
    failAtLine(file_, match + 1, "the updated entry could not be read back");
  }
  changed_ = true;
  if (r.allWritten && line.size() == matched.end - matched.begin && nameOf(entry) == name) {
    // The usual season step: every line is in the written form and the new one is as long as
    // the old, under the same name, so it is patched in place and the index stays.
    r.text.replace(matched.begin, line.size(), line);
    return true;
  }
  // Lines in the written form are copied as they stand; the changed entry and lines in any
  // other form are formatted anew. From then on every line is in the written form.
  std::string out;
  out.reserve(r.text.size() + 64);
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    const CheckedLine& l = r.lines[i];
    if (static_cast<int>(i) == match) {
      out += line;
    } else if (l.written) {
      out.append(r.text, l.begin, l.end - l.begin);
    } else {
      RegistryEntry e = entryOf(splitLine(file_, static_cast<int>(i) + 1, lineText(r, l)));
      appendRegistryText(out, nameOf(e), e.growthYears, e.age, e.potential);
    }
  }
  check(file_, std::move(out), r);
  return true;
}

const std::string& RegistryBook::text() const { return r_->text; }

void RegistryBook::write(const std::string& file) const {
  if (changed_) replaceFile(file, r_->text);
}

bool updateRegistryEntry(const std::string& file, std::string_view name,
                         const std::function<void(RegistryEntry&)>& onFound) {
  // The registry is always read from data.txt; `file` only names what is rewritten.
  RegistryBook book(kRegistryFile);
  if (!book.update(name, onFound)) return false;
  book.write(file);
  return true;
}

std::vector<RegistryEntry> removeRegistryEntries(const std::string& file, const std::vector<std::string>& names) {
  std::vector<RegistryEntry> removed;
  if (names.empty()) return removed;
  auto content = readFileIfExists(file);
  if (!content) return removed;
  struct Line {
    std::size_t begin;
    std::size_t end;
    RegistryEntry entry;
  };
  std::vector<Line> lines;
  scanRegistry(file, *content, [&](const LineTokens& t, std::size_t begin, std::size_t end, bool) {
    lines.push_back({begin, end, entryOf(t)});
  });
  std::vector<bool> drop(lines.size(), false);
  for (const std::string& name : names) {
    // The last entry of a name is the one that counts, as everywhere else.
    for (std::size_t i = lines.size(); i-- > 0;) {
      if (!drop[i] && nameOf(lines[i].entry) == name) {
        drop[i] = true;
        removed.push_back(lines[i].entry);
        break;
      }
    }
  }
  if (removed.empty()) return removed;
  std::string out;
  out.reserve(content->size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (drop[i]) continue;
    // Only the file's last line can lack its line end, and it stays last.
    out.append(*content, lines[i].begin, lines[i].end - lines[i].begin);
  }
  replaceFile(file, out);
  return removed;
}
