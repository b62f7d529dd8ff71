#include "journal/commit_record.h"

#include <cctype>
#include <cstdio>

#include "base/content_hash.h"
#include "journal/transaction.h"

// The commit record, as ".league-commit" holds it:
//   league commit 2
//   program NAME
//   replace NAME SIZE CHECK | append NAME BASE SIZE CHECK | remove NAME | cut NAME SIZE
//   end CHECK                 (CHECK of every byte before this line)
// Names are written with every byte that is not a visible ASCII character as %XX.

namespace {

constexpr const char* kRecordHead = "league commit 2";
std::uint64_t checksum(std::string_view bytes) { return contentHash(bytes); }

std::string hex(std::uint64_t value) { return hashText(value); }

[[noreturn]] void damaged(const std::string& why) { throw RecordDamage{why}; }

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

std::optional<long long> number(const std::string& word) {
  if (word.empty() || word.size() > 18 || word.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoll(word);
}

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::size_t from = 0;
  for (;;) {
    std::size_t space = line.find(' ', from);
    words.push_back(line.substr(from, space - from));
    if (space == std::string::npos) return words;
    from = space + 1;
  }
}

}  // namespace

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
  return text + "end " + hex(checksum(text)) + "\n";
}

// A record that does not read completely is never acted on: guessing could damage the league.
CommitRecord parseRecord(const std::string& text) {
  const std::size_t endLine = text.rfind("\nend ");
  if (endLine == std::string::npos || text.back() != '\n') damaged("it is not complete");
  const std::string body = text.substr(0, endLine + 1);
  if (text.substr(endLine + 1) != "end " + hex(checksum(body)) + "\n") damaged("its checksum does not match");
  std::vector<std::string> lines;
  for (std::size_t from = 0; from < body.size();) {
    const std::size_t nl = body.find('\n', from);
    lines.push_back(body.substr(from, nl - from));
    from = nl + 1;
  }
  if (lines.size() < 2 || lines[0] != kRecordHead) damaged("it is not a record of this version");
  const std::vector<std::string> head = wordsOf(lines[1]);
  const auto program = head.size() == 2 && head[0] == "program" ? unescaped(head[1]) : std::nullopt;
  if (!program) damaged("line 2 does not name the program");
  CommitRecord record;
  record.program = *program;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::vector<std::string> words = wordsOf(lines[i]);
    const std::string where = "line " + std::to_string(i + 1);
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
    if (words[0] == "replace" && words.size() == 4 && number(words[2])) {
      l.change = Change::Replace;
      l.size = *number(words[2]);
      l.sum = sum(words[3]);
    } else if (words[0] == "append" && words.size() == 5 && number(words[2]) && number(words[3])) {
      l.change = Change::Append;
      l.baseSize = *number(words[2]);
      l.size = *number(words[3]);
      l.sum = sum(words[4]);
    } else if (words[0] == "remove" && words.size() == 2) {
      l.change = Change::Remove;
    } else if (words[0] == "cut" && words.size() == 3 && number(words[2])) {
      l.change = Change::Cut;
      l.baseSize = *number(words[2]);
    } else {
      damaged(where + " is no step a run takes");
    }
    for (const RecordLine& other : record.lines) {
      if (other.name == l.name) damaged(where + " names " + l.name + " a second time");
    }
    record.lines.push_back(l);
  }
  return record;
}
