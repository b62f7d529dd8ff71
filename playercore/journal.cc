#include "journal.h"

#include <ctime>
#include <map>
#include <string_view>

#include "diagnostics.h"
#include "fatal.h"
#include "fileio.h"
#include "files.h"
#include "transaction.h"
#include "transaction_staging.h"

// A level is one file, written whole at the run's commit:
//   league undo level 1 CHECK       (CHECK: checksum of every byte after this line)
//   when DATE / command LINE / what TEXT
//   file NAME BEFORE AFTER          one per file the run changed
//   data                            then the copies, in the order of their "copy" lines
// BEFORE says how to put the file back: "absent" (remove it), "unchanged" (the run wrote the
// bytes it had), "append:N" (cut it back to N bytes), "copy:N" (the next N bytes of the data), "same:OTHER" (the content the run gave
// OTHER, which the run made a copy of the file: agerun's backups). AFTER fingerprints the file as
// the run left it, "absent" or "SIZE:CHECK" (for an appended file the check covers the tail), so
// an undo never throws away a change made since.

namespace {

constexpr std::string_view kLevelHead = "league undo level 1 ";

struct RunNote {
  bool enabled = false;
  bool isUndo = false;
  std::string command;
  std::string what;
};

RunNote& note() {
  static RunNote n;
  return n;
}

// Words the log can show for a program that does not say what it changed.
std::string defaultWhat(const std::string& program) {
  static const std::map<std::string, std::string> kWords = {
      {"leaguegen", "a new league"},        {"agerun", "a season's growth"},  {"teamscan", "the club report"},
      {"rookiegen", "a rookie class"},      {"importgen", "a foreign class"},
  };
  const auto it = kWords.find(program);
  return it == kWords.end() ? program : it->second;
}

// One field of a line: tabs and line ends would split it. CP932's second bytes are never below
// 0x40, so replacing control bytes leaves every character whole.
std::string field(std::string_view text) {
  std::string out;
  for (unsigned char c : text) out += c < 0x20 || c == 0x7f ? ' ' : static_cast<char>(c);
  return out;
}

std::string fingerprint(long long size, std::string_view bytes) {
  return std::to_string(size) + ":" + contentChecksum(bytes);
}

std::string now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

bool isJournalFile(const std::string& name) {
  if (name == kLeagueLog || name == kUndoIndex) return true;
  for (const char* level : kUndoLevelFiles)
    if (name == level) return true;
  return false;
}

std::vector<std::string> split(std::string_view text, char by) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(by, from);
    parts.emplace_back(text.substr(from, at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

/// The level numbers the index lists, oldest first.
std::vector<int> readIndex() {
  const auto text = contentOnDisk(kUndoIndex);
  std::vector<int> levels;
  if (!text) return levels;
  for (const std::string& word : split(*text, ' ')) {
    std::string w = word;
    while (!w.empty() && w.back() == '\n') w.pop_back();
    if (w.empty()) continue;
    if (w.size() != 1 || w[0] < '0' || w[0] >= '0' + kUndoLevels) {
      failWith(kUndoIndex, "damaged: '" + field(w) + "' is no undo level; nothing was changed; to give up the "
                           "changes kept for undo, delete it");
    }
    levels.push_back(w[0] - '0');
  }
  return levels;
}

std::string indexText(const std::vector<int>& levels) {
  std::string text;
  for (int level : levels) text += (text.empty() ? "" : " ") + std::to_string(level);
  return text + "\n";
}

struct FileStep {
  std::string name;
  std::string before;
  std::string after;
};

struct Level {
  std::string when, command, what;
  std::vector<FileStep> files;
  std::vector<std::string> copies;
};

std::string levelText(const Level& level) {
  std::string body = "when " + field(level.when) + "\ncommand " + field(level.command) + "\nwhat " +
                     field(level.what) + "\n";
  for (const FileStep& f : level.files) body += "file " + f.name + " " + f.before + " " + f.after + "\n";
  body += "data\n";
  for (const std::string& copy : level.copies) body += copy;
  return std::string(kLevelHead) + contentChecksum(body) + "\n" + body;
}

[[noreturn]] void damaged(const std::string& file, const std::string& why) {
  failWith(file, "the undo level is damaged (" + why + "); nothing was changed; to give up the changes kept for "
                 "undo, delete " + std::string(kUndoIndex));
}

std::optional<long long> number(const std::string& word) {
  if (word.empty() || word.size() > 18 || word.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoll(word);
}

Level parseLevel(const std::string& file, const std::string& text) {
  const std::size_t nl = text.find('\n');
  if (nl == std::string::npos || text.compare(0, kLevelHead.size(), kLevelHead) != 0) damaged(file, "no level head");
  const std::string body = text.substr(nl + 1);
  if (text.substr(kLevelHead.size(), nl - kLevelHead.size()) != contentChecksum(body)) {
    damaged(file, "its check does not match");
  }
  Level level;
  std::size_t from = 0;
  std::vector<long long> copySizes;
  for (;;) {
    const std::size_t end = body.find('\n', from);
    if (end == std::string::npos) damaged(file, "no data line");
    const std::string line = body.substr(from, end - from);
    from = end + 1;
    if (line == "data") break;
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "when") level.when = rest;
    else if (key == "command") level.command = rest;
    else if (key == "what") level.what = rest;
    else if (key == "file") {
      const std::vector<std::string> w = split(rest, ' ');
      if (w.size() != 3 || !isLeagueFileName(w[0]) || isJournalFile(w[0]) || w[0].rfind(".league-", 0) == 0) {
        damaged(file, "a file line names no league file");
      }
      level.files.push_back({w[0], w[1], w[2]});
      if (w[1].rfind("copy:", 0) == 0) {
        const auto size = number(w[1].substr(5));
        if (!size) damaged(file, "a copy has no size");
        copySizes.push_back(*size);
      }
    } else {
      damaged(file, "an unknown line");
    }
  }
  for (long long size : copySizes) {
    if (static_cast<long long>(body.size() - from) < size) damaged(file, "a copy is cut short");
    level.copies.push_back(body.substr(from, static_cast<std::size_t>(size)));
    from += static_cast<std::size_t>(size);
  }
  if (from != body.size()) damaged(file, "bytes after the last copy");
  return level;
}

// Whether the file is still as the run left it.
bool asLeft(const std::optional<std::string>& current, const FileStep& step) {
  if (step.after == "absent") return !current;
  if (!current) return false;
  long long from = 0;
  if (step.before.rfind("append:", 0) == 0) from = number(step.before.substr(7)).value_or(-1);
  if (from < 0 || from > static_cast<long long>(current->size())) return false;
  return step.after == fingerprint(static_cast<long long>(current->size()), std::string_view(*current).substr(from));
}

}  // namespace

void noteRunCommand(const std::string& commandLine) { note().command = commandLine; }
void noteRunChange(const std::string& what) { note().what = what; }
void noteRunIsUndo(const std::string& what) {
  note().isUndo = true;
  note().what = what;
}
void enableJournal(bool on) {
  if (!on) note() = RunNote{};
  note().enabled = on;
}

void journalCommit(const std::string& program) {
  const RunNote n = note();
  if (!n.enabled) return;
  Level level;
  level.when = now();
  level.command = n.command.empty() ? program : n.command;
  level.what = n.what.empty() ? defaultWhat(program) : n.what;
  const std::vector<StagedChangeView> changes = stagedChanges();
  std::string files;
  for (const StagedChangeView& c : changes) {
    if (isJournalFile(c.name)) continue;
    files += (files.empty() ? "" : " ") + c.name;
    // The seasons' seeds outlive an undo: a season played again after it is the same season.
    if (n.isUndo || c.name == kSeasonSeedFile) continue;
    FileStep step{c.name, "absent", "absent"};
    if (c.kind == StagedChangeView::Append) {
      step.before = "append:" + std::to_string(c.baseSize);
      step.after = fingerprint(c.baseSize + static_cast<long long>(c.content.size()), c.content);
    } else {
      if (c.kind == StagedChangeView::Replace) step.after = fingerprint(static_cast<long long>(c.content.size()), c.content);
      if (auto old = contentOnDisk(c.name)) {
        // A file rewritten with the bytes it had (teamscan's registry) needs nothing to go back.
        if (c.kind == StagedChangeView::Replace && c.content == *old) step.before = "unchanged";
        // A file the run copied elsewhere (a backup) is not copied a second time.
        for (const StagedChangeView& other : changes) {
          if (step.before != "absent") break;
          if (other.kind == StagedChangeView::Replace && other.name != c.name && !isJournalFile(other.name) &&
              other.content == *old) {
            step.before = "same:" + other.name;
            break;
          }
        }
        if (step.before == "absent") {
          step.before = "copy:" + std::to_string(old->size());
          level.copies.push_back(std::move(*old));
        }
      }
    }
    level.files.push_back(std::move(step));
  }
  const std::string logLine =
      field(level.when) + "\t" + field(level.command) + "\t" + field(level.what) + "\t" + files + "\n";
  if (!n.isUndo && !level.files.empty()) {
    std::vector<int> levels = readIndex();
    int slot = -1;
    if (static_cast<int>(levels.size()) >= kUndoLevels) {
      // The oldest level makes room: only the last changes can be taken back.
      slot = levels.front();
      levels.erase(levels.begin());
    } else {
      for (int candidate = 0; candidate < kUndoLevels && slot < 0; ++candidate) {
        bool used = false;
        for (int l : levels) used = used || l == candidate;
        if (!used) slot = candidate;
      }
    }
    levels.push_back(slot);
    stageReplace(kUndoLevelFiles[slot], levelText(level));
    stageReplace(kUndoIndex, indexText(levels));
  }
  stageAppend(kLeagueLog, logLine);
  // What a run said it changes describes its own commit; a process that commits again (a run
  // of seasons) says it again or is described by its program.
  note().isUndo = false;
  note().what.clear();
}

std::optional<UndoneChange> undoLastChange() {
  std::vector<int> levels = readIndex();
  if (levels.empty()) return std::nullopt;
  const char* file = kUndoLevelFiles[levels.back()];
  const auto text = contentOnDisk(file);
  if (!text) damaged(file, "it is missing");
  const Level level = parseLevel(file, *text);

  // Everything is read and checked before anything is staged: a "same:" step reads another
  // file as the run left it, which an earlier step may be about to put back.
  std::map<std::string, std::optional<std::string>> current;
  for (const FileStep& step : level.files) {
    current[step.name] = readFileIfExists(step.name);
    if (!asLeft(current[step.name], step)) {
      failWith(step.name, "changed since '" + level.command + "' (" + level.when +
                              "), so undoing that run would throw the change away; nothing was changed");
    }
  }
  std::size_t copy = 0;
  for (const FileStep& step : level.files) {
    if (step.before == "absent") {
      removeFileIfExists(step.name);
    } else if (step.before == "unchanged") {
      continue;
    } else if (step.before.rfind("append:", 0) == 0) {
      replaceFile(step.name, current[step.name]->substr(0, *number(step.before.substr(7))));
    } else if (step.before.rfind("copy:", 0) == 0) {
      if (copy >= level.copies.size()) damaged(file, "a copy is missing");
      replaceFile(step.name, level.copies[copy++]);
    } else if (step.before.rfind("same:", 0) == 0) {
      const auto other = current.find(step.before.substr(5));
      if (other == current.end() || !other->second) damaged(file, step.name + " is a copy of a file the run did not write");
      replaceFile(step.name, *other->second);
    } else {
      damaged(file, "an unknown step for " + step.name);
    }
  }
  levels.pop_back();
  removeFileIfExists(file);
  if (levels.empty()) {
    removeFileIfExists(kUndoIndex);
  } else {
    replaceFile(kUndoIndex, indexText(levels));
  }
  noteRunIsUndo("undo of " + level.what + " (" + level.when + ")");
  return UndoneChange{level.when, level.command, level.what, static_cast<int>(levels.size())};
}

std::vector<LogEntry> readLeagueLog() {
  std::vector<LogEntry> entries;
  const auto text = readFileIfExists(kLeagueLog);
  if (!text) return entries;
  int lineNumber = 0;
  for (const std::string& line : split(*text, '\n')) {
    ++lineNumber;
    if (line.empty()) continue;
    const std::vector<std::string> f = split(line, '\t');
    if (f.size() != 4) failAt(kLeagueLog, lineNumber, "the line has " + std::to_string(f.size()) + " of its 4 fields");
    entries.push_back({f[0], f[1], f[2], f[3]});
  }
  return entries;
}
