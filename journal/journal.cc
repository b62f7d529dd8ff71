#include "journal/journal.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <string_view>

#include "base/content_hash.h"
#include "base/diagnostics.h"
#include "base/fatal.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/appended_file.h"
#include "journal/commit_record.h"
#include "journal/fileio.h"
#include "journal/older_undo_level.h"
#include "journal/posix_file.h"
#include "journal/transaction.h"

// A level is the commit record of the run it takes back (commit_record.h), kept once the run is
// in place: one record rolls a run forward after a crash and takes it back on `league undo`.
// Its prev names the check of the level before it, so levels swapped or listed out of order are
// refused, not acted on, and it names the level file it was kept as, so a level copied over
// another is refused too. Each file step gives the file's permission bits before the run, so an
// undo puts a file back with the mode it had, a backup included.

namespace {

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

/// The level numbers the index lists, oldest first.
std::vector<int> readIndex() {
  const auto text = readFileOnDisk(kUndoIndex);
  std::vector<int> levels;
  if (!text) return levels;
  for (const std::string& word : splitAt(*text, ' ')) {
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

[[noreturn]] void damaged(const std::string& file, const std::string& why) {
  failWith(file, "the undo level is damaged (" + why + "); nothing was changed; to give up the changes kept for "
                 "undo, delete " + std::string(kUndoIndex));
}

// The check a level closes with, which the next level's prev names; empty when the text has
// none.
std::string levelCheck(const std::string& text) {
  return isOlderLevel(text) ? olderLevelCheck(text) : recordCheck(text);
}

UndoPart parseLevel(const std::string& file, const std::string& text) {
  try {
    if (isOlderLevel(text)) return parseOlderLevel(file, text);
    if (!looksLikeRecord(text)) damaged(file, "no level head");
    CommitRecord record = parseRecord(text);
    if (!record.undo) damaged(file, "it keeps nothing to take back");
    if (record.undo->keepAs != file) {
      damaged(file, "it was kept as " + record.undo->keepAs + ": the levels are not in the order they were written");
    }
    return std::move(*record.undo);
  } catch (const RecordDamage& d) {
    damaged(file, d.why);
  }
}

// Where an appended file's tail starts, or nothing for another step.
std::optional<long long> appendedFrom(const UndoStep& step) {
  if (step.before.rfind("append:", 0) != 0) return std::nullopt;
  return recordSize(step.before.substr(7));
}

// The file as an undo needs to see it: whole, or for an appended file only its size and the
// bytes from where the run's tail began, so a long history is never read whole.
std::optional<FileEnd> currentState(const UndoStep& step) {
  const auto from = appendedFrom(step);
  return readFileEnd(step.name, static_cast<std::size_t>(from.value_or(0)));
}

// Whether the file is still as the run left it.
bool asLeft(const std::optional<FileEnd>& current, const UndoStep& step) {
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

std::optional<UndoPart> journalCommit(const std::string& program, const std::vector<PendingChange>& changes) {
  const RunNote n = note();
  if (!n.enabled) return std::nullopt;
  UndoPart level;
  level.when = now();
  level.command = n.command.empty() ? program : n.command;
  level.what = n.what.empty() ? defaultWhat(program) : n.what;
  std::string files;
  for (const PendingChange& c : changes) {
    if (isJournalFileName(c.name)) continue;
    files += (files.empty() ? "" : " ") + c.name;
    // The seasons' seeds outlive an undo: a season played again after it is the same season.
    if (n.isUndo || c.name == kSeasonSeedFile) continue;
    // How the run leaves the file is the record's forward line for it, which the commit writes.
    UndoStep step{c.name, "absent", "", std::nullopt};
    if (c.kind == PendingChange::Append) {
      step.before = "append:" + std::to_string(c.baseSize);
    } else {
      if (auto old = readFileOnDisk(c.name)) {
        if (const auto owner = ownerOf(c.name)) step.mode = owner->mode & 07777u;
        // A replaced file keeps its mode unless the run gives it another (a backup takes its
        // source's).
        if (c.kind == PendingChange::Replace) step.modeAfter = c.mode ? c.mode : step.mode;
        // A file rewritten with the bytes it had (teamscan's registry) needs nothing to go back.
        if (c.kind == PendingChange::Replace && c.content == *old) step.before = "unchanged";
        // A file the run copied elsewhere (a backup) is not copied a second time.
        for (const PendingChange& other : changes) {
          if (step.before != "absent") break;
          if (other.kind == PendingChange::Replace && other.name != c.name && !isJournalFileName(other.name) &&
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
    level.steps.push_back(std::move(step));
  }
  const std::string logLine =
      field(level.when) + "\t" + field(level.command) + "\t" + field(level.what) + "\t" + files + "\n";
  const bool keep = !n.isUndo && !level.steps.empty();
  if (keep) {
    std::vector<int> levels = readIndex();
    // The chain: this level names the one before it, which undo checks before it acts.
    level.prev = kNoLevel;
    if (!levels.empty()) {
      // A run that built on a damaged level could not be taken back either (its level would not
      // follow the one before): it is refused, as undo refuses the damaged level.
      const char* file = kUndoLevelFiles[levels.back()];
      const auto newest = readFileOnDisk(file);
      if (!newest) damaged(file, "it is missing");
      parseLevel(file, *newest);
      if (!levelCheck(*newest).empty()) level.prev = levelCheck(*newest);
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
    // The level itself is the commit's record, kept in this slot once the run is in place.
    level.keepAs = kUndoLevelFiles[slot];
    replaceFile(kUndoIndex, indexText(levels));
  }
  // A last line a hand edit left without its line end is ended first, so that it stays the line
  // it was instead of taking this run's line into it.
  appendLines(kLeagueLog, logLine);
  // What a run said it changes describes its own commit; a process that commits again (a run
  // of seasons) says it again or is described by its program.
  note().isUndo = false;
  note().what.clear();
  if (!keep) return std::nullopt;
  return level;
}

namespace {

/// The newest level, read and checked whole, and checked to follow the level listed before it.
UndoPart newestLevel(const std::vector<int>& levels) {
  const char* file = kUndoLevelFiles[levels.back()];
  const auto text = readFileOnDisk(file);
  if (!text) damaged(file, "it is missing");
  UndoPart level = parseLevel(file, *text);
  // A level of the first form names none; the oldest level kept may name one that is gone.
  if (!level.prev.empty() && levels.size() >= 2) {
    const char* before = kUndoLevelFiles[levels[levels.size() - 2]];
    const auto previous = readFileOnDisk(before);
    const std::string check = previous ? levelCheck(*previous) : std::string();
    if (level.prev != check) {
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
  const UndoPart level = newestLevel(levels);

  // Everything is read and checked before anything is staged: a "same:" step reads another
  // file as the run left it, which an earlier step may be about to put back.
  std::map<std::string, std::optional<FileEnd>> current;
  for (const UndoStep& step : level.steps) {
    current[step.name] = currentState(step);
    if (!asLeft(current[step.name], step)) {
      failWith(step.name, "changed since '" + level.command + "' (" + level.when +
                              "), so undoing that run would throw the change away; nothing was changed");
    }
  }
  // A file goes back with its bytes and, where the level says, its mode; but a mode the keeper
  // gave the file since the run stays, as a change of its bytes would refuse the undo: a
  // registry made private is not made readable again.
  auto putBack = [](const UndoStep& step, const std::string& content) {
    const std::optional<FileOwner> now = ownerOf(step.name);
    if (now && step.modeAfter && (now->mode & 07777u) != *step.modeAfter) {
      replaceFileWithMode(step.name, content, now->mode & 07777u);
    } else if (step.mode) {
      replaceFileWithMode(step.name, content, *step.mode);
    } else {
      replaceFile(step.name, content);
    }
  };
  std::size_t copy = 0;
  for (const UndoStep& step : level.steps) {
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
      for (const UndoStep& s : level.steps) whole = whole || (s.name == source && !appendedFrom(s));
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
  for (const std::string& line : splitAt(*text, '\n')) {
    ++lineNumber;
    if (line.empty()) continue;
    const std::vector<std::string> f = splitAt(line, '\t');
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
