#include "journal/journal.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <string_view>

#include "base/content_hash.h"
#include "base/diagnostics.h"
#include "base/fatal.h"
#include "base/files.h"
#include "journal/fileio.h"
#include "journal/posix_file.h"
#include "journal/transaction.h"

// A level is one file, written whole at the run's commit:
//   league undo level 2 CHECK       (CHECK: checksum of every byte after this line)
//   prev CHECK                      the CHECK of the level before it, or "none"
//   when DATE / command LINE / what TEXT
//   file NAME BEFORE AFTER MODE     one per file the run changed
//   data                            then the copies, in the order of their "copy" lines
// The prev line chains the levels: a level taken back must follow the one the index lists
// before it, so levels swapped or listed out of order are refused, not acted on. MODE is the
// file's permission bits before the run in octal ("-" when there was none), so an undo puts a
// file back with the mode it had, a backup included. Levels of the first form (no prev, no
// MODE) are still read, as a league that wrote them left them.
// BEFORE says how to put the file back: "absent" (remove it), "unchanged" (the run wrote the
// bytes it had), "append:N" (cut it back to N bytes), "copy:N" (the next N bytes of the data), "same:OTHER" (the content the run gave
// OTHER, which the run made a copy of the file: agerun's backups). AFTER fingerprints the file as
// the run left it, "absent" or "SIZE:CHECK" (for an appended file the check covers the tail), so
// an undo never throws away a change made since.

namespace {

constexpr std::string_view kLevelHead = "league undo level 2 ";
constexpr std::string_view kFirstFormHead = "league undo level 1 ";
constexpr const char* kNoLevel = "none";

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

std::string contentCheck(std::string_view bytes) { return hashText(contentHash(bytes)); }

std::string fingerprint(long long size, std::string_view bytes) {
  return std::to_string(size) + ":" + contentCheck(bytes);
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
  const auto text = readFileOnDisk(kUndoIndex);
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
  std::optional<unsigned> mode;  // the permission bits before the run, when the level says
};

struct Level {
  std::optional<std::string> prev;  // the check of the level before it; nothing in the first form
  std::string when, command, what;
  std::vector<FileStep> files;
  std::vector<std::string> copies;
};

std::string levelText(const Level& level) {
  std::string body = "prev " + level.prev.value_or(kNoLevel) + "\nwhen " + field(level.when) + "\ncommand " + field(level.command) + "\nwhat " +
                     field(level.what) + "\n";
  for (const FileStep& f : level.files) {
    char mode[16] = "-";
    if (f.mode) std::snprintf(mode, sizeof mode, "%o", *f.mode & 07777u);
    body += "file " + f.name + " " + f.before + " " + f.after + " " + mode + "\n";
  }
  body += "data\n";
  for (const std::string& copy : level.copies) body += copy;
  return std::string(kLevelHead) + contentCheck(body) + "\n" + body;
}

[[noreturn]] void damaged(const std::string& file, const std::string& why) {
  failWith(file, "the undo level is damaged (" + why + "); nothing was changed; to give up the changes kept for "
                 "undo, delete " + std::string(kUndoIndex));
}

std::optional<long long> number(const std::string& word) {
  if (word.empty() || word.size() > 18 || word.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoll(word);
}

// The CHECK a level's head line gives, which the next level's prev line names; empty when the
// text has no head.
std::string headCheck(const std::string& text) {
  const std::size_t nl = text.find('\n');
  if (nl == std::string::npos) return {};
  for (std::string_view head : {kLevelHead, kFirstFormHead}) {
    if (text.compare(0, head.size(), head) == 0) return text.substr(head.size(), nl - head.size());
  }
  return {};
}

Level parseLevel(const std::string& file, const std::string& text) {
  const std::size_t nl = text.find('\n');
  const bool firstForm = text.compare(0, kFirstFormHead.size(), kFirstFormHead) == 0;
  if (nl == std::string::npos || (!firstForm && text.compare(0, kLevelHead.size(), kLevelHead) != 0)) {
    damaged(file, "no level head");
  }
  const std::string body = text.substr(nl + 1);
  if (headCheck(text) != contentCheck(body)) damaged(file, "its check does not match");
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
    if (key == "prev" && !firstForm) level.prev = rest;
    else if (key == "when") level.when = rest;
    else if (key == "command") level.command = rest;
    else if (key == "what") level.what = rest;
    else if (key == "file") {
      const std::vector<std::string> w = split(rest, ' ');
      if (w.size() != (firstForm ? 3u : 4u) || !isLeagueFileName(w[0]) || isJournalFile(w[0]) ||
          isRunFileName(w[0])) {
        damaged(file, "a file line names no league file");
      }
      // A level kept before the hidden folder names the older places of the files now in it.
      FileStep step{std::string(placeNow(w[0])), w[1], w[2], std::nullopt};
      if (!firstForm && w[3] != "-") {
        if (w[3].empty() || w[3].size() > 4 || w[3].find_first_not_of("01234567") != std::string::npos) {
          damaged(file, "a file line has no mode");
        }
        step.mode = static_cast<unsigned>(std::stoul(w[3], nullptr, 8));
      }
      level.files.push_back(std::move(step));
      if (w[1].rfind("append:", 0) == 0 && !number(w[1].substr(7))) damaged(file, "an append has no size");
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
  if (!firstForm && !level.prev) damaged(file, "no prev line");
  return level;
}

// Where an appended file's tail starts, or nothing for another step.
std::optional<long long> appendedFrom(const FileStep& step) {
  if (step.before.rfind("append:", 0) != 0) return std::nullopt;
  return number(step.before.substr(7));
}

// The file as an undo needs to see it: whole, or for an appended file only its size and the
// bytes from where the run's tail began, so a long history is never read whole.
std::optional<FileEnd> currentState(const FileStep& step) {
  const auto from = appendedFrom(step);
  return readFileEnd(step.name, static_cast<std::size_t>(from.value_or(0)));
}

// Whether the file is still as the run left it.
bool asLeft(const std::optional<FileEnd>& current, const FileStep& step) {
  if (step.after == "absent") return !current;
  if (!current) return false;
  const long long from = appendedFrom(step).value_or(0);
  if (from > static_cast<long long>(current->size)) return false;
  return step.after == fingerprint(static_cast<long long>(current->size), current->bytes);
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
  // The journal is a guest of the commit: it registers, and the commit knows nothing of it.
  setCommitHook(on ? CommitHook(journalCommit) : CommitHook());
}

void journalCommit(const std::string& program, const std::vector<PendingChange>& changes) {
  const RunNote n = note();
  if (!n.enabled) return;
  Level level;
  level.when = now();
  level.command = n.command.empty() ? program : n.command;
  level.what = n.what.empty() ? defaultWhat(program) : n.what;
  std::string files;
  for (const PendingChange& c : changes) {
    if (isJournalFile(c.name)) continue;
    files += (files.empty() ? "" : " ") + c.name;
    // The seasons' seeds outlive an undo: a season played again after it is the same season.
    if (n.isUndo || c.name == kSeasonSeedFile) continue;
    FileStep step{c.name, "absent", "absent"};
    if (c.kind == PendingChange::Append) {
      step.before = "append:" + std::to_string(c.baseSize);
      step.after = fingerprint(c.baseSize + static_cast<long long>(c.content.size()), c.content);
    } else {
      if (c.kind == PendingChange::Replace) step.after = fingerprint(static_cast<long long>(c.content.size()), c.content);
      if (auto old = readFileOnDisk(c.name)) {
        if (const auto owner = ownerOf(c.name)) step.mode = owner->mode & 07777u;
        // A file rewritten with the bytes it had (teamscan's registry) needs nothing to go back.
        if (c.kind == PendingChange::Replace && c.content == *old) step.before = "unchanged";
        // A file the run copied elsewhere (a backup) is not copied a second time.
        for (const PendingChange& other : changes) {
          if (step.before != "absent") break;
          if (other.kind == PendingChange::Replace && other.name != c.name && !isJournalFile(other.name) &&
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
    // The chain: this level names the one before it, which undo checks before it acts.
    if (!levels.empty()) {
      const auto newest = readFileOnDisk(kUndoLevelFiles[levels.back()]);
      if (newest && !headCheck(*newest).empty()) level.prev = headCheck(*newest);
    }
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
    replaceFile(kUndoLevelFiles[slot], levelText(level));
    replaceFile(kUndoIndex, indexText(levels));
  }
  appendToFile(kLeagueLog, logLine);
  // What a run said it changes describes its own commit; a process that commits again (a run
  // of seasons) says it again or is described by its program.
  note().isUndo = false;
  note().what.clear();
}

namespace {

/// The newest level, read and checked whole, and checked to follow the level listed before it.
Level newestLevel(const std::vector<int>& levels) {
  const char* file = kUndoLevelFiles[levels.back()];
  const auto text = readFileOnDisk(file);
  if (!text) damaged(file, "it is missing");
  Level level = parseLevel(file, *text);
  if (level.prev && levels.size() >= 2) {
    const char* before = kUndoLevelFiles[levels[levels.size() - 2]];
    const auto previous = readFileOnDisk(before);
    const std::string check = previous ? headCheck(*previous) : std::string();
    // Only the oldest level kept may name one that is gone; any other names the one before it.
    if (*level.prev != check) {
      damaged(file, "it does not follow " + std::string(before) + ": the levels are not in the order they were written");
    }
  }
  return level;
}

}  // namespace

std::optional<UndoneChange> undoLastChange() {
  std::vector<int> levels = readIndex();
  if (levels.empty()) return std::nullopt;
  const char* file = kUndoLevelFiles[levels.back()];
  const Level level = newestLevel(levels);

  // Everything is read and checked before anything is staged: a "same:" step reads another
  // file as the run left it, which an earlier step may be about to put back.
  std::map<std::string, std::optional<FileEnd>> current;
  for (const FileStep& step : level.files) {
    current[step.name] = currentState(step);
    if (!asLeft(current[step.name], step)) {
      failWith(step.name, "changed since '" + level.command + "' (" + level.when +
                              "), so undoing that run would throw the change away; nothing was changed");
    }
  }
  // A file goes back with its bytes and, where the level says, its mode.
  auto putBack = [](const FileStep& step, const std::string& content) {
    if (step.mode) {
      replaceFileWithMode(step.name, content, *step.mode);
    } else {
      replaceFile(step.name, content);
    }
  };
  std::size_t copy = 0;
  for (const FileStep& step : level.files) {
    if (step.before == "absent") {
      removeFileIfExists(step.name);
    } else if (step.before == "unchanged") {
      continue;
    } else if (const auto from = appendedFrom(step)) {
      cutFileTo(step.name, static_cast<std::size_t>(*from));
    } else if (step.before.rfind("copy:", 0) == 0) {
      if (copy >= level.copies.size()) damaged(file, "a copy is missing");
      putBack(step, level.copies[copy++]);
    } else if (step.before.rfind("same:", 0) == 0) {
      // The copy's source was read whole above only when the run replaced it.
      const std::string source = step.before.substr(5);
      const auto other = current.find(source);
      bool whole = false;
      for (const FileStep& s : level.files) whole = whole || (s.name == source && !appendedFrom(s));
      if (other == current.end() || !other->second || !whole) {
        damaged(file, step.name + " is a copy of a file the run did not write");
      }
      putBack(step, other->second->bytes);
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

std::vector<Finding> undoLevelProblems() {
  try {
    const std::vector<int> levels = readIndex();
    if (!levels.empty()) newestLevel(levels);
    return {};
  } catch (const FatalError& e) {
    // The message starts with the file it is about, as every refusal does.
    const std::string what = e.what();
    const std::size_t colon = what.find(": ");
    if (colon == std::string::npos) return {{"", 0, what, true}};
    return {{what.substr(0, colon), 0, what.substr(colon + 2), true}};
  }
}
