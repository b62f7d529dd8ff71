#include "season_undo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fatal.h"
#include "fileio.h"
#include "files.h"
#include "text.h"

namespace {

// The first form of the record guessed what the season had appended from the roster and cut
// history.txt by season number, which took an earlier season's lines off when a run appended
// none; a record of that form is not acted on.
constexpr std::string_view kRecordTitle = "season undo record 4";
constexpr std::string_view kFirstFormTitle = "season undo record";
// The second form came before agerun grew the prospects: it guards no prospect list, and its
// undo leaves the list alone, as that agerun did.
constexpr std::string_view kSecondFormTitle = "season undo record 2";
// The third form fingerprinted the appended files whole, which cost a season the whole history
// however old the league; the fourth fingerprints only the bytes the season appended.
constexpr std::string_view kThirdFormTitle = "season undo record 3";

// A record is a few hundred bytes; anything much larger at its name is not one, and reading it
// whole (or a FIFO, which would never end) is not worth the wait.
constexpr off_t kLargestRecord = 4096;

// How the record writes a file that does not exist.
constexpr std::string_view kMissing = "missing";

// What league undo says after any problem of the record, so that check and undo say the same.
constexpr const char* kRecordRefused = "league undo refuses it, and the next agerun writes a new one";

// The files a season run appends to; each is cut back to the size it had before the run.
constexpr std::array kAppendedFiles = {kRegistryLogFile, kHistoryFile};

// The files whose state the undo depends on: if any differs from what the run left, putting the
// league back would throw away a change made since, or would restore from a backup that is not
// the run's own.
constexpr std::array kGuardedFiles = {kRosterFile,    kRegistryFile, kRegistryLogFile, kHistoryFile,
                                      kGrowthLogFile, kRosterBackup, kRegistryBackup,  kGrowthLogBackup};

// The prospect list the season grew, and its copy from before the season.
constexpr std::array kProspectFiles = {kProspectFile, kProspectBackup};

std::size_t indexOf(const auto& files, const char* file) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (std::string_view(files[i]) == file) return i;
  }
  throw std::logic_error(std::string("no recorded file ") + file);
}

// FNV-1a over `bytes`, shown with the size of the file they end: detects changes, not an adversary.
std::string fingerprint(std::size_t size, std::string_view bytes) {
  uint64_t hash = 1469598103934665603ULL;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return formatText("%zu:%016" PRIx64, size, hash);
}

std::string fingerprint(std::string_view content) { return fingerprint(content.size(), content); }

// The fingerprint of a file's bytes from `from` on, with the whole file's size.
std::string fingerprintFrom(std::string_view content, std::size_t from) {
  return fingerprint(content.size(), content.substr(std::min(from, content.size())));
}

std::string fingerprintOf(const std::optional<std::string>& content) {
  return content ? fingerprint(std::string_view(*content)) : std::string(kMissing);
}

bool isFingerprint(std::string_view text) {
  if (text == kMissing) return true;
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || text.size() - colon - 1 != 16) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool ok = i < colon ? (c >= '0' && c <= '9') : i == colon || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    if (!ok) return false;
  }
  return true;
}

/// What season.undo holds: the appended files' sizes before the run, and the fingerprints of the
/// guarded files and of the club report as the run left them.
struct UndoRecord {
  std::array<std::optional<std::size_t>, kAppendedFiles.size()> sizeBefore{};
  std::array<std::string, kGuardedFiles.size()> after{};
  std::string report;
  bool guardsProspects = false;  // a record of the third form or later
  bool appendedWhole = false;    // the third form: an appended file's fingerprint covers all of it
  std::array<std::string, kProspectFiles.size()> prospectsAfter{};
};

// Where the fingerprint of a guarded file starts: after the size an appended file had before the
// run, so only what the season appended is read. Its size still covers the whole file, so a
// change anywhere that moves the end shows, and a cut back to the size before keeps whatever
// came before it as it is.
std::size_t fingerprintStart(const UndoRecord& r, const char* file) {
  const auto appended = std::find(kAppendedFiles.begin(), kAppendedFiles.end(), std::string_view(file));
  if (appended == kAppendedFiles.end() || r.appendedWhole) return 0;
  return r.sizeBefore[appended - kAppendedFiles.begin()].value_or(0);
}

// The guarded file's fingerprint as the record keeps it, read from where it starts.
std::string guardedFingerprint(const UndoRecord& r, const char* file) {
  const std::optional<FileEnd> end = readFileEnd(file, fingerprintStart(r, file));
  return end ? fingerprint(end->size, end->bytes) : std::string(kMissing);
}

std::string recordText(const UndoRecord& r) {
  std::string text = std::string(kRecordTitle) + "\n";
  for (std::size_t i = 0; i < kAppendedFiles.size(); ++i) {
    const std::optional<std::size_t>& size = r.sizeBefore[i];
    text += formatText("before %s %s\n", kAppendedFiles[i], size ? std::to_string(*size).c_str() : kMissing.data());
  }
  for (std::size_t i = 0; i < kGuardedFiles.size(); ++i) {
    text += formatText("after %s %s\n", kGuardedFiles[i], r.after[i].c_str());
  }
  text += formatText("report %s %s\n", kReportFile, r.report.c_str());
  for (std::size_t i = 0; i < kProspectFiles.size(); ++i) {
    text += formatText("after %s %s\n", kProspectFiles[i], r.prospectsAfter[i].c_str());
  }
  // The check covers every byte above it, so a record that was cut, edited or mixed from two
  // runs is refused as a whole instead of driving a restore.
  return text + "check " + fingerprint(text) + "\n";
}

/// Reads a record line by line, naming the line of the first thing that is wrong.
class RecordReader {
 public:
  explicit RecordReader(std::string_view text) : text_(text) {}

  [[noreturn]] void fail(const std::string& what) const {
    failAt(kSeasonUndoFile, line_, what + "; " + kRecordRefused);
  }

  std::string_view nextLine() {
    ++line_;
    const std::string_view rest = text_.substr(offset_);
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) fail(rest.empty() ? "the record ends early" : "the last line has no line end");
    offset_ += end + 1;
    return rest.substr(0, end);
  }

  /// The value of the next line, which must read "WORD FILE VALUE".
  std::string_view value(std::string_view word, std::string_view file) {
    const std::string_view line = nextLine();
    const std::string head = std::string(word) + " " + std::string(file) + " ";
    if (!line.starts_with(head)) fail("expected '" + head + "...' here");
    return line.substr(head.size());
  }

  /// Everything read so far.
  std::string_view done() const { return text_.substr(0, offset_); }

 private:
  std::string_view text_;
  std::size_t offset_ = 0;
  int line_ = 0;
};

std::optional<std::size_t> sizeValue(RecordReader& in, std::string_view v) {
  if (v == kMissing) return std::nullopt;
  std::size_t size = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size()) in.fail("the size is not a whole number");
  return size;
}

std::string fingerprintValue(RecordReader& in, std::string_view v) {
  if (!isFingerprint(v)) in.fail("'" + std::string(v) + "' is not a fingerprint");
  return std::string(v);
}

// A record is acted on only when it is whole, of this form, and its check matches: anything
// else is refused with the line that is wrong, and the league stays as it is.
UndoRecord parseRecord(std::string_view text) {
  RecordReader in(text);
  const std::string_view title = in.nextLine();
  if (title == kFirstFormTitle) {
    in.fail("written by an earlier agerun in a form that does not tell which bytes its season appended");
  }
  if (title != kRecordTitle && title != kThirdFormTitle && title != kSecondFormTitle) {
    in.fail("not a season undo record");
  }

  // The check is verified before any field is read, so a damaged record is reported as damaged
  // rather than by whichever field the damage happened to hit.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (!text.ends_with('\n'))
    failAt(kSeasonUndoFile, lines + 1, std::string("the last line has no line end; ") + kRecordRefused);
  const std::size_t lastStart = text.rfind('\n', text.size() - 2) + 1;  // npos + 1 is 0: one line only
  const std::string_view body = text.substr(0, lastStart);
  if (text.substr(lastStart, text.size() - lastStart - 1) != "check " + fingerprint(body)) {
    failAt(kSeasonUndoFile, lines, std::string("damaged: its check does not match what it holds; ") + kRecordRefused);
  }

  UndoRecord r;
  for (std::size_t i = 0; i < kAppendedFiles.size(); ++i)
    r.sizeBefore[i] = sizeValue(in, in.value("before", kAppendedFiles[i]));
  for (std::size_t i = 0; i < kGuardedFiles.size(); ++i)
    r.after[i] = fingerprintValue(in, in.value("after", kGuardedFiles[i]));
  r.report = fingerprintValue(in, in.value("report", kReportFile));
  r.guardsProspects = title != kSecondFormTitle;
  r.appendedWhole = title != kRecordTitle;
  if (r.guardsProspects) {
    for (std::size_t i = 0; i < kProspectFiles.size(); ++i)
      r.prospectsAfter[i] = fingerprintValue(in, in.value("after", kProspectFiles[i]));
  }
  if (in.done().size() != body.size()) {
    in.nextLine();
    in.fail("a line this form of the record does not have");
  }
  return r;
}

// Reads season.undo. A record is a few hundred bytes of a regular file; a FIFO would never end
// and a huge file is no record, so both are refused before they are read.
std::optional<UndoRecord> readRecord() {
  struct stat st {};
  if (::stat(kSeasonUndoFile, &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > kLargestRecord)) {
    failAt(kSeasonUndoFile, 0,
           std::string(S_ISREG(st.st_mode) ? "far too large" : "not a regular file") + " for a season undo record; " +
               kRecordRefused);
  }
  const std::optional<std::string> text = readFileIfExists(kSeasonUndoFile);
  if (!text) return std::nullopt;
  return parseRecord(*text);
}

/// One change of the undo: a file's new content, or its removal.
struct Step {
  const char* file;
  std::optional<std::string> content;  // nothing: the file goes
};

// Root passes access(), so the mode bits are asked too: a file the user marked read-only is one
// agerun refuses to replace, and the undo must neither replace nor delete it behind his back.
void refuseReadOnly(const Step& step) {
  struct stat st {};
  if (::stat(step.file, &st) != 0) return;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(step.file, W_OK) == 0) return;
  failWith(step.file, formatText("has no write permission, and undoing the season would %s it; nothing was changed "
                                 "(chmod u+w %s allows it)",
                                 step.content ? "replace" : "remove", step.file));
}

// The appended file as it was before the run: its first `size` bytes, or none at all.
std::optional<std::string> cutBack(const char* file, const std::optional<std::string>& now,
                                   const std::optional<std::size_t>& size) {
  if (!size) return std::nullopt;
  if (!now || *size > now->size()) {
    failWith(kSeasonUndoFile, formatText("says %s held %zu bytes before the season, more than it holds after it; %s",
                                         file, *size, kRecordRefused));
  }
  return now->substr(0, *size);
}

}  // namespace

SeasonStart noteSeasonStart() {
  constexpr auto kSizeOnly = static_cast<std::size_t>(-1);
  SeasonStart start;
  if (auto log = readFileEnd(kRegistryLogFile, kSizeOnly)) start.registryLogSize = log->size;
  if (auto history = readFileEnd(kHistoryFile, kSizeOnly)) start.historySize = history->size;
  return start;
}

void recordSeasonUndo(const SeasonStart& start) {
  UndoRecord r;
  r.sizeBefore[indexOf(kAppendedFiles, kRegistryLogFile)] = start.registryLogSize;
  r.sizeBefore[indexOf(kAppendedFiles, kHistoryFile)] = start.historySize;
  for (std::size_t i = 0; i < kGuardedFiles.size(); ++i) r.after[i] = guardedFingerprint(r, kGuardedFiles[i]);
  // The report is not the run's: its fingerprint only tells the undo whether teamscan ran since.
  r.report = fingerprintOf(readFileIfExists(kReportFile));
  r.guardsProspects = true;
  for (std::size_t i = 0; i < kProspectFiles.size(); ++i)
    r.prospectsAfter[i] = fingerprintOf(readFileIfExists(kProspectFiles[i]));
  replaceFile(kSeasonUndoFile, recordText(r));
}

SeasonUndone undoLastSeason() {
  const std::optional<UndoRecord> record = readRecord();
  if (!record) {
    failWith(kSeasonUndoFile,
             "missing: there is no season to undo (agerun has not run here, or its season was undone)");
  }
  std::array<std::optional<std::string>, kGuardedFiles.size()> now;
  for (std::size_t i = 0; i < kGuardedFiles.size(); ++i) {
    now[i] = readFileIfExists(kGuardedFiles[i]);
    const std::string print =
        now[i] ? fingerprintFrom(*now[i], fingerprintStart(*record, kGuardedFiles[i])) : std::string(kMissing);
    if (print != record->after[i]) {
      failWith(
          kGuardedFiles[i],
          "changed since the last agerun; undoing that season would throw the change away, so nothing was changed");
    }
  }
  std::array<std::optional<std::string>, kProspectFiles.size()> prospectsNow;
  if (record->guardsProspects) {
    for (std::size_t i = 0; i < kProspectFiles.size(); ++i) {
      prospectsNow[i] = readFileIfExists(kProspectFiles[i]);
      if (fingerprintOf(prospectsNow[i]) != record->prospectsAfter[i]) {
        failWith(kProspectFiles[i],
                 "changed since the last agerun; undoing that season would throw the change away, so nothing was "
                 "changed");
      }
    }
  }
  auto current = [&](const char* file) -> const std::optional<std::string>& {
    return now[indexOf(kGuardedFiles, file)];
  };
  auto backup = [&](const char* file) -> const std::string& {
    if (!current(file))
      failWith(file, "missing, so the league before the season cannot be put back; nothing was changed");
    return *current(file);
  };

  std::vector<Step> plan = {
      {kRosterFile, backup(kRosterBackup)},
      {kRegistryFile, backup(kRegistryBackup)},
      // The growth log the season replaced; a league that had none before gets none back.
      {kGrowthLogFile, current(kGrowthLogBackup)},
  };
  for (std::size_t i = 0; i < kAppendedFiles.size(); ++i) {
    const char* file = kAppendedFiles[i];
    plan.push_back({file, cutBack(file, current(file), record->sizeBefore[i])});
  }
  SeasonUndone undone;
  // A report written since the run describes the season that is being undone; an older one
  // describes the league as it is about to be again, and stays.
  const std::optional<std::string> report = readFileIfExists(kReportFile);
  if (report && fingerprintOf(report) != record->report) {
    plan.push_back({kReportFile, std::nullopt});
    undone.reportRemoved = true;
  }
  plan.push_back({kSeasonUndoFile, std::nullopt});

  // A file that would end up as it is needs no change, and its mode does not matter.
  // The prospects as the season found them: it grew them, and kept the list it found.
  if (record->guardsProspects) plan.push_back({kProspectFile, prospectsNow[1]});
  std::erase_if(plan, [&](const Step& s) {
    if (std::string_view(s.file) == kProspectFile) return prospectsNow[0] == s.content;
    const auto i = std::find(kGuardedFiles.begin(), kGuardedFiles.end(), std::string_view(s.file));
    return i != kGuardedFiles.end() && now[i - kGuardedFiles.begin()] == s.content;
  });
  for (const Step& s : plan) refuseReadOnly(s);
  for (const Step& s : plan) {
    if (s.content) {
      replaceFile(s.file, *s.content);
    } else {
      removeFileIfExists(s.file);
    }
  }
  return undone;
}

std::vector<Finding> undoRecordProblems() {
  try {
    readRecord();
  } catch (const LocatedError& e) {
    return {e.finding()};
  } catch (const FatalError& e) {
    return {{"", 0, e.what(), true}};
  }
  return {};
}
