#include "journal/commit_record.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/content_hash.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/transaction.h"

// The commit record, as ".league/commit" holds it:
//   league commit 4
//   program NAME
//   replace NAME SIZE CHECK | append NAME BASE SIZE CHECK | remove NAME | cut NAME SIZE
// and, when the journal keeps the run, what takes it back:
//   keep LEVEL PREV           the undo level file it becomes, the check of the level before
//   when DATE / command LINE / what TEXT
//   undo NAME BEFORE MODE AFTER  one per file the run changed: MODE the permission bits before
//                             the run, AFTER those it left (octal, "-" for none); the bytes
//                             it left are what its forward line says
//   data SIZE                 then SIZE bytes: the copies, in the order of their steps, and a line end
// and last
//   end CHECK                 (CHECK of every byte before this line)
// Names and texts are written with every byte that is not a visible ASCII character as %XX.
// Records of the versions before ("league commit 3": the same lines, with the files staged in
// the hidden folder; "league commit 2": the changes alone) are still read, so a run interrupted
// under them is completed and their undo levels are taken back.

namespace {

constexpr const char* kRecordHead = "league commit 4";
constexpr const char* kStagedInFolderHead = "league commit 3";
constexpr const char* kForwardOnlyHead = "league commit 2";
std::uint64_t checksum(std::string_view bytes) { return contentHash(bytes); }

std::string hex(std::uint64_t value) { return hashText(value); }

[[noreturn]] void damaged(const std::string& why) { throw RecordDamage{why}; }

std::vector<std::string> wordsOf(const std::string& line) { return splitAt(line, ' '); }

// Every byte that is not a visible ASCII character is written as %XX, so a name with spaces,
// line ends or CP932 bytes reads back exactly as it was written.
std::string escaped(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c <= 0x20 || c >= 0x7f || c == '%') {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", c);
      out += code;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::optional<std::string> unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const std::string code(text.substr(i + 1, 2));
    if (code.size() != 2 || !std::isxdigit(static_cast<unsigned char>(code[0])) ||
        !std::isxdigit(static_cast<unsigned char>(code[1]))) {
      return std::nullopt;
    }
    out += static_cast<char>(std::stoi(code, nullptr, 16));
    i += 2;
  }
  return out;
}

}  // namespace

bool isJournalFileName(std::string_view name) {
  if (name == kLeagueLog || name == kUndoIndex) return true;
  for (const char* level : kUndoLevelFiles)
    if (name == level) return true;
  return false;
}

std::optional<long long> recordSize(std::string_view word) {
  if (word.empty() || word.size() > 18 || word.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  return std::stoll(std::string(word));
}

std::optional<unsigned> recordMode(std::string_view word) {
  if (word.empty() || word.size() > 4 || word.find_first_not_of("01234567") != std::string_view::npos) {
    return std::nullopt;
  }
  return static_cast<unsigned>(std::stoul(std::string(word), nullptr, 8));
}

std::string recordText(const CommitRecord& record) {
  std::string text = std::string(kRecordHead) + "\nprogram " + escaped(record.program) + "\n";
  for (const RecordLine& l : record.lines) {
    const std::string bytes = std::to_string(l.size) + " " + hex(l.sum);
    switch (l.change) {
      case Change::Replace: text += "replace " + escaped(l.name) + " " + bytes + "\n"; break;
      case Change::Append:
        text += "append " + escaped(l.name) + " " + std::to_string(l.baseSize) + " " + bytes + "\n";
        break;
      case Change::Remove: text += "remove " + escaped(l.name) + "\n"; break;
      case Change::Cut: text += "cut " + escaped(l.name) + " " + std::to_string(l.baseSize) + "\n"; break;
    }
  }
  if (const auto& u = record.undo) {
    text += "keep " + escaped(u->keepAs) + " " + escaped(u->prev) + "\nwhen " + escaped(u->when) + "\ncommand " +
            escaped(u->command) + "\nwhat " + escaped(u->what) + "\n";
    for (const UndoStep& s : u->steps) {
      char mode[16] = "-", after[16] = "-";
      if (s.mode) std::snprintf(mode, sizeof mode, "%o", *s.mode & 07777u);
      if (s.modeAfter) std::snprintf(after, sizeof after, "%o", *s.modeAfter & 07777u);
      text += "undo " + escaped(s.name) + " " + escaped(s.before) + " " + mode + " " + after + "\n";
    }
    std::size_t size = 0;
    for (const std::string& copy : u->copies) size += copy.size();
    text += "data " + std::to_string(size) + "\n";
    text.reserve(text.size() + size + 32);
    for (const std::string& copy : u->copies) text += copy;
    text += "\n";
  }
  return text + "end " + hex(checksum(text)) + "\n";
}

std::string recordCheck(const std::string& text) {
  if (text.size() < 2 || text.back() != '\n') return {};
  const std::size_t start = text.rfind('\n', text.size() - 2);
  const std::string last = text.substr(start == std::string::npos ? 0 : start + 1);
  if (last.size() != 4 + 16 + 1 || last.compare(0, 4, "end ") != 0) return {};
  return last.substr(4, 16);
}

bool looksLikeRecord(const std::string& text) {
  return text.compare(0, std::strlen(kRecordHead), kRecordHead) == 0 ||
         text.compare(0, std::strlen(kStagedInFolderHead), kStagedInFolderHead) == 0 ||
         text.compare(0, std::strlen(kForwardOnlyHead), kForwardOnlyHead) == 0;
}

namespace {

// The file as the run left it, as its forward line brings it: undo compares it with the file as
// it is then. Nothing for a file the run did not replace, append to or remove.
std::optional<std::string> leftAs(const std::vector<RecordLine>& forward, const std::string& name) {
  for (const RecordLine& l : forward) {
    if (l.name != name) continue;
    switch (l.change) {
      case Change::Replace: return std::to_string(l.size) + ":" + hex(l.sum);
      case Change::Append: return std::to_string(l.baseSize + l.size) + ":" + hex(l.sum);
      case Change::Remove: return "absent";
      case Change::Cut: return std::nullopt;
    }
  }
  return std::nullopt;
}

// What takes the run back: the lines from "keep" to "data", and the copies after them.
UndoPart parseUndoPart(const std::vector<std::string>& lines, std::size_t& i, const std::string& body,
                       std::size_t dataFrom, const std::vector<RecordLine>& forward, int version) {
  // From version 4 a step also says the mode the run left.
  const std::size_t stepWords = version >= 4 ? 5 : 4;
  UndoPart u;
  auto where = [&i] { return "line " + std::to_string(i + 1); };
  const std::vector<std::string> keep = wordsOf(lines[i]);
  const auto keepAs = keep.size() == 3 ? unescaped(keep[1]) : std::nullopt;
  const auto prev = keep.size() == 3 ? unescaped(keep[2]) : std::nullopt;
  bool isLevel = false;
  for (const char* level : kUndoLevelFiles) isLevel = isLevel || (keepAs && *keepAs == level);
  if (!isLevel || !prev) damaged(where() + " names no undo level");
  u.keepAs = *keepAs;
  u.prev = *prev;
  for (auto [key, field] : {std::pair{"when", &u.when}, {"command", &u.command}, {"what", &u.what}}) {
    ++i;
    const std::vector<std::string> w = i < lines.size() ? wordsOf(lines[i]) : std::vector<std::string>{};
    const auto text = w.size() == 2 && w[0] == key ? unescaped(w[1]) : std::nullopt;
    if (!text) damaged(where() + " does not say " + key);
    *field = *text;
  }
  std::vector<long long> copySizes;
  for (++i; i < lines.size(); ++i) {
    const std::vector<std::string> w = wordsOf(lines[i]);
    if (w[0] != "undo") break;
    const auto name = w.size() == stepWords ? unescaped(w[1]) : std::nullopt;
    const auto before = w.size() == stepWords ? unescaped(w[2]) : std::nullopt;
    if (!name || !isLeagueFileName(*name) || isRunFileName(*name) || isJournalFileName(*name) || !before) {
      damaged(where() + " names no league file");
    }
    const auto after = leftAs(forward, *name);
    if (!after) damaged(where() + " takes back a file the run did not change");
    UndoStep step{*name, *before, *after, std::nullopt};
    if (w[3] != "-" && !(step.mode = recordMode(w[3]))) damaged(where() + " has no mode");
    if (stepWords == 5 && w[4] != "-" && !(step.modeAfter = recordMode(w[4]))) damaged(where() + " has no mode");
    if (step.before.rfind("append:", 0) == 0 && !recordSize(step.before.substr(7))) damaged(where() + " has no size");
    if (step.before.rfind("copy:", 0) == 0) {
      const auto size = recordSize(step.before.substr(5));
      if (!size) damaged(where() + " has no size");
      copySizes.push_back(*size);
    }
    u.steps.push_back(std::move(step));
  }
  if (i + 1 != lines.size()) damaged(where() + " is no step a run takes");
  const std::vector<std::string> data = wordsOf(lines[i]);
  const auto size = data.size() == 2 && data[0] == "data" ? recordSize(data[1]) : std::nullopt;
  if (!size || dataFrom + static_cast<std::size_t>(*size) + 1 != body.size() || body.back() != '\n') {
    damaged(where() + " does not give the size of the copies");
  }
  std::size_t from = dataFrom;
  for (long long copy : copySizes) {
    if (static_cast<long long>(body.size() - 1 - from) < copy) damaged("a copy is cut short");
    u.copies.push_back(body.substr(from, static_cast<std::size_t>(copy)));
    from += static_cast<std::size_t>(copy);
  }
  if (from + 1 != body.size()) damaged("bytes after the last copy");
  return u;
}

}  // namespace

// A record that does not read completely is never acted on: guessing could damage the league.
CommitRecord parseRecord(const std::string& text) {
  const std::string check = recordCheck(text);
  if (check.empty()) damaged("it is not complete");
  const std::string body = text.substr(0, text.size() - (4 + 16 + 1));
  if (check != hex(checksum(body))) damaged("its checksum does not match");
  // The lines up to the copies; the copies are bytes of league files, read by their sizes.
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < body.size()) {
    const std::size_t nl = body.find('\n', from);
    if (nl == std::string::npos) damaged("it is not complete");
    lines.push_back(body.substr(from, nl - from));
    from = nl + 1;
    if (lines.back().rfind("data ", 0) == 0) break;
  }
  const bool forwardOnly = !lines.empty() && lines[0] == kForwardOnlyHead;
  const bool stagedInFolder = !lines.empty() && lines[0] == kStagedInFolderHead;
  if (lines.size() < 2 || (lines[0] != kRecordHead && !forwardOnly && !stagedInFolder))
    damaged("it is not a record of this version");
  const std::vector<std::string> head = wordsOf(lines[1]);
  const auto program = head.size() == 2 && head[0] == "program" ? unescaped(head[1]) : std::nullopt;
  if (!program) damaged("line 2 does not name the program");
  CommitRecord record;
  record.version = forwardOnly ? 2 : stagedInFolder ? 3 : kRecordVersion;
  record.program = *program;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::vector<std::string> words = wordsOf(lines[i]);
    const std::string where = "line " + std::to_string(i + 1);
    if (words[0] == "keep" && !forwardOnly) {
      record.undo = parseUndoPart(lines, i, body, from, record.lines, record.version);
      for (const RecordLine& l : record.lines) {
        if (l.name == record.undo->keepAs) damaged(where + " keeps the run as a file it changes");
      }
      break;
    }
    const auto name = words.size() >= 2 ? unescaped(words[1]) : std::nullopt;
    if (!name || !isLeagueFileName(*name) || isRunFileName(*name)) {
      damaged(where + " names no league file");
    }
    RecordLine l;
    l.name = *name;
    auto sum = [&](const std::string& word) {
      if (word.size() != 16 || word.find_first_not_of("0123456789abcdef") != std::string::npos) {
        damaged(where + " has no checksum");
      }
      return static_cast<std::uint64_t>(std::stoull(word, nullptr, 16));
    };
    if (words[0] == "replace" && words.size() == 4 && recordSize(words[2])) {
      l.change = Change::Replace;
      l.size = *recordSize(words[2]);
      l.sum = sum(words[3]);
    } else if (words[0] == "append" && words.size() == 5 && recordSize(words[2]) && recordSize(words[3])) {
      l.change = Change::Append;
      l.baseSize = *recordSize(words[2]);
      l.size = *recordSize(words[3]);
      l.sum = sum(words[4]);
    } else if (words[0] == "remove" && words.size() == 2) {
      l.change = Change::Remove;
    } else if (words[0] == "cut" && words.size() == 3 && recordSize(words[2])) {
      l.change = Change::Cut;
      l.baseSize = *recordSize(words[2]);
    } else {
      damaged(where + " is no step a run takes");
    }
    for (const RecordLine& other : record.lines) {
      if (other.name == l.name) damaged(where + " names " + l.name + " a second time");
    }
    record.lines.push_back(l);
  }
  if (!record.undo && from != body.size()) damaged("bytes after the last line");
  return record;
}
