// Recovery at every start: a run that passed its commit point is completed from its record; the
// files of one that did not are removed. A record is acted on only when it is whole, names only
// league files and known steps, and every staged file it names holds the bytes it says: anything
// else was not written by a run and is left alone, as a database checks its journal before it
// rolls anything back.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/content_hash.h"
#include "base/fatal.h"
#include "base/files.h"
#include "journal/commit_record.h"
#include "journal/posix_file.h"
#include "journal/run_files.h"
#include "journal/transaction.h"

namespace {

constexpr const char* kSetAsidePrefix = "league-interrupted-run-";
constexpr const char* kRecoverHint =
    "run 'league recover' to set the run files aside (it deletes nothing) and use the league as its files are now";

/// Why a run file is not trusted: thrown inside this file, reported by its callers.
struct Distrust {
  std::string file;
  std::string problem;
};

[[noreturn]] void distrust(const std::string& file, const std::string& problem) { throw Distrust{file, problem}; }

[[noreturn]] void damagedRecord(const std::string& why) {
  distrust(kCommitRecord, "the record of an interrupted run is damaged (" + why + ")");
}

// A record that does not read is damaged: recovery says so and acts on nothing.
CommitRecord checkedParse(const std::string& text) {
  try {
    return parseRecord(text);
  } catch (const RecordDamage& d) {
    damagedRecord(d.why);
  }
}

/// A run file's bytes, without following a link or waiting on a FIFO; nothing when missing.
std::optional<std::string> readRunFile(const std::string& path, long long maxSize) {
  try {
    return readSmallRegularFile(path, maxSize);
  } catch (const FatalError& e) {
    const std::string what = e.what();
    distrust(path, what.substr(what.find(": ") == std::string::npos ? 0 : what.find(": ") + 2));
  }
}

// Whether staged bytes are the ones a record line names.
bool holdsLine(const std::string& bytes, const RecordLine& l) {
  return static_cast<long long>(bytes.size()) == l.size && contentHash(bytes) == l.sum;
}

// Every change the record brings must be staged with the bytes it names; a change whose staged
// copy is gone was applied already (installing removes a staged copy only once it is in place)
// and is not repeated. The league's own files are not opened here: a renamed record was whole
// with all it names before anything was installed.
void verifyStagedFiles(const CommitRecord& record) {
  for (const RecordLine& l : record.lines) {
    if (l.change == Change::Remove || l.change == Change::Cut) continue;
    const std::string name = stagedName(l.name, record.version);
    const auto staged = readRunFile(name, kMaxStagedSize);
    if (staged && !holdsLine(*staged, l)) damagedRecord(name + " does not hold what the record says");
  }
}

// Only a run writes run files, and it writes regular files; anything else at their names (a
// FIFO, a directory, a link) is not to be read, deleted or written through.
void expectRegularRunFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const auto st = statNoFollow(name);
    if (st && !S_ISREG(st->st_mode)) distrust(name, "is not a regular file, so no run wrote it");
    const long long most = name == kRunMarker ? kMaxMarkerSize : kMaxRecordSize;
    if (st && !isStagedName(name) && st->st_size > most) {
      distrust(name, "is larger than any run writes (" + std::to_string(st->st_size) + " bytes)");
    }
  }
}

// The interrupted program as its marker names it, or empty when the marker says nothing usable:
// the name only decorates a message, so no problem with it stops a start.
std::string programOfMarker() {
  std::optional<std::string> text;
  try {
    text = readSmallRegularFile(kRunMarker, kMaxMarkerSize);
  } catch (const FatalError&) {
    return {};
  }
  if (!text) return {};
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
  for (unsigned char c : *text) {
    if (c < 0x20 || c == 0x7f) return {};
  }
  return *text;
}

void say(const char* program, const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", program, what.c_str());
}

/// The record of a committed run, checked whole; nothing when there is none.
std::optional<CommitRecord> checkedRecord() {
  const auto text = readRunFile(kCommitRecord, kMaxRecordSize);
  if (!text) return std::nullopt;
  CommitRecord record = checkedParse(*text);
  verifyStagedFiles(record);
  return record;
}

// Whether a league file already holds the bytes a record line brings to it: the line was
// installed before the crash. Only met after a crash, so reading a long file whole is fine.
bool holdsChange(const RecordLine& l) {
  const auto st = statNoFollow(l.name);
  if (!st || !S_ISREG(st->st_mode)) return false;
  const long long from = l.change == Change::Append ? l.baseSize : 0;
  const long long end = from + l.size;
  if (st->st_size < end || (l.change == Change::Replace && st->st_size != end)) return false;
  const std::string bytes = readWholeFile(l.name);
  if (static_cast<long long>(bytes.size()) < end) return false;
  return holdsLine(bytes.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(l.size)), l);
}

/// The record still under its first name when it is whole and every change it brings is staged
/// with its bytes or already in place: the run had passed its commit point. Anything less (a
/// torn record, a staged file cut short) is a run interrupted before it, and gives nothing.
std::optional<CommitRecord> committedFirstRecord() {
  const auto text = readRunFile(kCommitTemp, kMaxRecordSize);
  if (!text) return std::nullopt;
  CommitRecord record;
  try {
    record = parseRecord(*text);
  } catch (const RecordDamage&) {
    return std::nullopt;
  }
  for (const RecordLine& l : record.lines) {
    if (l.change == Change::Remove || l.change == Change::Cut) continue;
    const auto staged = readRunFile(stagedName(l.name, record.version), kMaxStagedSize);
    if (staged ? !holdsLine(*staged, l) : !holdsChange(l)) {
      return std::nullopt;
    }
  }
  return record;
}

// The run files a league made before the hidden folder keeps beside its files, each with the
// name it has in the folder.
std::vector<std::pair<std::string, std::string>> olderRunFiles() {
  std::vector<std::pair<std::string, std::string>> moves;
  DIR* dir = ::opendir(".");
  if (!dir) failWith(".", "cannot list the directory: " + errorText());
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.rfind(kOlderRunFilePrefix, 0) != 0) continue;
    const std::string rest = name.substr(std::strlen(kOlderRunFilePrefix));
    if (rest == "run") moves.push_back({name, kRunMarker});
    else if (rest == "commit") moves.push_back({name, kCommitRecord});
    else if (rest == "commit.tmp") moves.push_back({name, kCommitTemp});
    else if (rest.rfind("new.", 0) == 0) moves.push_back({name, stagedName(rest.substr(4), 3)});
  }
  ::closedir(dir);
  return moves;
}

// The older run files moved into the folder under their names of now, so that one recovery
// serves both. Renaming moves a FIFO or a link as it is, unopened; what is found at the new
// names is then checked as any run file is.
void moveOlderRunFiles() {
  const auto moves = olderRunFiles();
  if (moves.empty()) return;
  ensureStateDir();
  for (const auto& [from, to] : moves) {
    if (exists(to)) distrust(from, "is a run file of an older version, and " + to + " is there too");
    moveAcrossDirectories(from, to);
  }
}

// The bookkeeping of a league made before the hidden folder, moved into it: the index of the
// undo levels last, so that a move cut short by a crash is finished by the next start. A file
// already in the folder is kept and its older copy left where it is.
void takeOverOlderBookkeeping(const char* program) {
  std::vector<std::string> moved;
  for (const OlderPlace& place : kOlderPlaces) {
    const auto st = statNoFollow(place.older);
    if (!st || !S_ISREG(st->st_mode) || exists(place.now)) continue;
    if (moved.empty()) ensureStateDir();
    moveAcrossDirectories(place.older, place.now);
    moved.push_back(place.older);
  }
  if (moved.empty()) return;
  std::string names;
  for (const std::string& name : moved) names += (names.empty() ? "" : ", ") + name;
  say(program, "the league's own files (" + names + ") were moved into its hidden folder " + kStateDir +
                   ", where the league keeps them from now on");
}

// What a start does about an interrupted run; whether there was one.
bool completeOrRollBack(const char* program) {
  // A committed record not yet renamed is given its name first, so that from here on it is
  // handled, and distrusted if need be, as any committed record is.
  if (!exists(kCommitRecord) && committedFirstRecord()) {
    if (::rename(kCommitTemp, kCommitRecord) != 0) failWith(kCommitRecord, "cannot complete a run: " + errorText());
    syncDirectory(kStateDir);
  }
  if (const auto record = checkedRecord()) {
    const std::vector<std::string> rest = leftovers();
    expectRegularRunFiles(rest);
    try {
      rollForward(*record);
      removeAll(leftovers());
      finishCommitted(*record);
    } catch (const FatalError& e) {
      throw FatalError(std::string(e.what()) + "; the interrupted run of " + record->program +
                       " is committed: once that is put right, any league program started here completes it");
    }
    say(program, "the interrupted run of " + record->program +
                     " was completed: the league is as that run left it");
    return true;
  }
  std::vector<std::string> rest = leftovers();
  if (rest.empty()) return false;
  expectRegularRunFiles(rest);
  std::string interrupted = programOfMarker();
  if (interrupted.empty()) interrupted = "a league program";
  removeAll(rest);
  flushTogether({".", kStateDir});
  // Without a record nothing was rolled forward or back. Staged files outlive a record only
  // before the commit point; the marker alone may also be all a completed run left, as it goes
  // with the record, and whether it finished cannot be told from it: only what was found is said.
  const bool staged = std::any_of(rest.begin(), rest.end(), [](const std::string& n) { return n != kRunMarker; });
  if (staged) {
    say(program, "an interrupted run of " + interrupted +
                     " left run files but no commit record; it had not reached its commit point, so no league file "
                     "was changed: its files were removed");
  } else {
    say(program, "a run of " + interrupted +
                     " left its marker but no commit record and no staged file: it stopped before it changed "
                     "anything, or it had completed; no league file is half changed, and the marker was removed");
  }
  return true;
}

}  // namespace

bool recoverInterruptedRun(const char* program) {
  // Before any run file is looked for inside it: through a link they would be another
  // folder's, and under a file every look would fail with "Not a directory".
  expectStateDir();
  try {
    moveOlderRunFiles();
    const bool recovered = completeOrRollBack(program);
    takeOverOlderBookkeeping(program);
    return recovered;
  } catch (const Distrust& d) {
    throw DamagedRunFiles(d.file + ": " + d.problem + "; nothing was changed; " + kRecoverHint);
  }
}

bool interruptedRunLeft() {
  if (!olderRunFiles().empty() || exists(kCommitRecord) || !leftovers().empty()) return true;
  // What takeOverOlderBookkeeping would move.
  for (const OlderPlace& place : kOlderPlaces) {
    const auto st = statNoFollow(place.older);
    if (st && S_ISREG(st->st_mode) && !exists(place.now)) return true;
  }
  return false;
}

std::vector<RunFileProblem> runFileProblems() {
  if (const std::optional<std::string> problem = stateDirProblem()) return {{kStateDir, *problem}};
  try {
    expectRegularRunFiles(leftovers());
    checkedRecord();
    return {};
  } catch (const Distrust& d) {
    return {{d.file, d.problem + "; every program refuses to start: " + kRecoverHint}};
  }
}

std::string setAsideRunFiles() {
  std::vector<std::string> names = leftovers();
  if (exists(kCommitRecord)) names.push_back(kCommitRecord);
  // Those an older version left beside the league files, when they could not be moved in.
  for (const auto& older : olderRunFiles()) names.push_back(older.first);
  if (names.empty()) return {};
  std::string dir;
  for (int n = 1;; ++n) {
    dir = kSetAsidePrefix + std::to_string(n);
    if (::mkdir(dir.c_str(), 0700) == 0) break;
    if (errno != EEXIST) failWith(dir, "cannot create the directory: " + errorText());
  }
  // Moving gives a FIFO a second name or renames a directory as it is, without opening either.
  for (const std::string& name : names) {
    moveAcrossDirectories(name, dir + "/" + name.substr(name.rfind('/') + 1));
  }
  return dir;
}
