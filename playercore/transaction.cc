#include "transaction.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "commit_record.h"
#include "staging_store.h"
#include "content_hash.h"
#include "fatal.h"
#include "files.h"
#include "posix_file.h"
#include "transaction_staging.h"

// How a commit reaches the disk. While the run works, its changes stay in memory. Commit then:
//   1. writes ".league-run" (the program's name), every new file and every appended tail as
//      ".league-new.NAME", and the commit record ".league-commit.tmp": every change with the size
//      and checksum of the bytes it brings, and a checksum over the record itself; then one
//      flush of the file system makes all of them durable (flush 1);
//   2. renames the record to ".league-commit" and flushes the directory (flush 2): that rename
//      is the commit point;
//   3. renames each new file over its league file, writes each tail at the end of its file, cuts
//      back what the run cut, deletes what the run deleted, and flushes the file system once
//      (flush 3); only then are the staged tails deleted;
//   4. deletes the record and the marker and flushes the directory (flush 4), so a file edited
//      by hand after the run is never met by a replay of it.
// Four flushes whatever the number of files: no file is flushed on its own.
// A start that finds ".league-commit" repeats step 3, which is safe to repeat, and step 4; a
// start that finds only staged files or the marker deletes them. Either way the league is exactly
// as before the run or as the whole run leaves it. A record is acted on only when it is whole,
// names only league files and known steps, and every staged file it names holds the bytes it
// says: anything else was not written by a run and is left alone, as a database checks its
// journal before it rolls anything back.

namespace {

constexpr const char* kRunMarker = ".league-run";
constexpr const char* kCommitRecord = ".league-commit";
constexpr const char* kCommitTemp = ".league-commit.tmp";
constexpr const char* kStagedPrefix = ".league-new.";
constexpr const char* kRunFilePrefix = ".league-";
constexpr const char* kSetAsidePrefix = "league-interrupted-run-";
// The record and the marker hold a few names; anything bigger was not written by a run.
constexpr long long kMaxRecordSize = 64 * 1024;
// A staged file holds at most a league file; a registry of 10000 entries and years of history
// stay far below this.
constexpr long long kMaxStagedSize = 1LL << 31;
constexpr const char* kRecoverHint =
    "run 'league recover' to set the run files aside (it deletes nothing) and use the league as its files are now";


std::string stagedName(const std::string& name) { return kStagedPrefix + name; }

/// What lstat says about a name: nothing when it does not exist; other failures are fatal.
std::optional<struct stat> statNoFollow(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return st;
  if (errno == ENOENT) return std::nullopt;
  failWith(path, "cannot examine: " + errorText());
}

bool exists(const std::string& path) { return statNoFollow(path).has_value(); }

std::string readOnDisk(const std::string& path) {
  Descriptor fd(openForReading(path));
  std::string content;
  if (!fd.valid() || !readAll(fd.get(), content)) failWith(path, "cannot read: " + errorText());
  return content;
}

/// Why a run file is not trusted: thrown inside this file, reported by its callers.
struct Distrust {
  std::string file;
  std::string problem;
};

[[noreturn]] void distrust(const std::string& file, const std::string& problem) { throw Distrust{file, problem}; }

[[noreturn]] void damagedRecord(const std::string& why) {
  distrust(kCommitRecord, "the record of an interrupted run is damaged (" + why + ")");
}







// The record of the run's changes: what each file becomes, with the size and checksum of the
// bytes staged for it.
CommitRecord recordOf(const Transaction& t) {
  CommitRecord record;
  record.program = t.program;
  for (const StagedFile& f : t.files) {
    RecordLine l;
    l.change = f.change;
    l.name = f.name;
    l.baseSize = f.baseSize;
    l.size = static_cast<long long>(f.content.size());
    l.sum = contentHash(f.content);
    record.lines.push_back(std::move(l));
  }
  return record;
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

// Every change the record brings must be staged with the bytes it names; a change whose staged
// copy is gone was applied already (step 3 removes a staged copy only once it is in place) and
// is not repeated. The league's own files are not opened here: recovery reads no league file
// before it acts.
void verifyStagedFiles(const CommitRecord& record) {
  for (const RecordLine& l : record.lines) {
    if (l.change == Change::Remove || l.change == Change::Cut) continue;
    const auto staged = readRunFile(stagedName(l.name), kMaxStagedSize);
    if (staged && (static_cast<long long>(staged->size()) != l.size || contentHash(*staged) != l.sum)) {
      damagedRecord(stagedName(l.name) + " does not hold what the record says");
    }
  }
}

// Brings every file to the state the record describes. Each step checks what is already done,
// so a roll-forward that is itself interrupted can simply be run again.
void rollForward(const CommitRecord& record) {
  for (const RecordLine& l : record.lines) {
    const std::string staged = stagedName(l.name);
    switch (l.change) {
      case Change::Replace:
        if (exists(staged) && ::rename(staged.c_str(), l.name.c_str()) != 0) {
          failWith(l.name, "cannot put the new file in place: " + errorText());
        }
        break;
      case Change::Append: {
        if (!exists(staged)) break;
        const std::string tail = readOnDisk(staged);
        Descriptor fd(::open(l.name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd.valid()) failWith(l.name, "cannot open for appending: " + errorText());
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) failWith(l.name, "cannot examine: " + errorText());
        if (st.st_size < l.baseSize) failWith(l.name, "is shorter than when the run began; it was not changed");
        // Only a repeated roll-forward finds the tail written already (in part or whole).
        if (st.st_size != l.baseSize && ::ftruncate(fd.get(), l.baseSize) != 0) {
          failWith(l.name, "cannot append: " + errorText());
        }
        // The staged copy stays until the flush below has made the tail durable, so a repeat
        // never lacks it.
        if (::lseek(fd.get(), l.baseSize, SEEK_SET) < 0 || !writeAll(fd.get(), tail) || fd.close() != 0) {
          failWith(l.name, "cannot append: " + errorText());
        }
        break;
      }
      case Change::Remove:
        if (::unlink(l.name.c_str()) != 0 && errno != ENOENT) failWith(l.name, "cannot delete: " + errorText());
        break;
      case Change::Cut: {
        // Cut in place: no copy of a long file is made, so it works on a full disk.
        Descriptor fd(::open(l.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0) failWith(l.name, "cannot cut back: " + errorText());
        if (st.st_size < l.baseSize) failWith(l.name, "is shorter than the size it is to be cut back to");
        if (st.st_size != l.baseSize && ::ftruncate(fd.get(), l.baseSize) != 0) {
          failWith(l.name, "cannot cut back: " + errorText());
        }
        break;
      }
    }
  }
  // One flush for every file installed, whatever their number; only then do the staged tails go.
  syncFileSystem(".");
  for (const RecordLine& l : record.lines) {
    if (l.change != Change::Append) continue;
    const std::string staged = stagedName(l.name);
    if (::unlink(staged.c_str()) != 0 && errno != ENOENT) failWith(staged, "cannot delete: " + errorText());
  }
}

// Names of the transaction's files that a run left in the working directory, staged files first.
std::vector<std::string> leftovers() {
  std::vector<std::string> found;
  DIR* dir = ::opendir(".");
  if (!dir) failWith(".", "cannot list the directory: " + errorText());
  bool marker = false;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name.rfind(kStagedPrefix, 0) == 0 || name == kCommitTemp) found.push_back(name);
    marker = marker || name == kRunMarker;
  }
  ::closedir(dir);
  // The marker names the interrupted program, so it goes last.
  if (marker) found.push_back(kRunMarker);
  return found;
}

// Only a run writes run files, and it writes regular files; anything else at their names (a
// FIFO, a directory, a link) is not to be read, deleted or written through.
void expectRegularRunFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const auto st = statNoFollow(name);
    if (st && !S_ISREG(st->st_mode)) distrust(name, "is not a regular file, so no run wrote it");
    if (st && name.rfind(kStagedPrefix, 0) != 0 && st->st_size > kMaxRecordSize) {
      distrust(name, "is larger than any run writes (" + std::to_string(st->st_size) + " bytes)");
    }
  }
}

void removeAll(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) failWith(name, "cannot delete: " + errorText());
  }
}

// Deletes what a commit that did not reach its commit point left, best effort: the run is
// failing already, and the next start deletes whatever stays.
void discardStaging() {
  for (const StagedFile& f : current().files) ::unlink(stagedName(f.name).c_str());
  ::unlink(kCommitTemp);
  ::unlink(kRunMarker);
}

// The interrupted program as its marker names it, or empty when the marker says nothing usable:
// the name only decorates a message, so no problem with it stops a start.
std::string programOfMarker() {
  std::optional<std::string> text;
  try {
    text = readSmallRegularFile(kRunMarker, kMaxRecordSize);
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

void finishCommitted() {
  // The record goes last: while it exists, the next start completes the run again.
  removeAll({kRunMarker, kCommitRecord});
  syncDirectory(".");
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

// The files a run stages or keeps its state in, as the commit point sees them: a link or
// anything but a regular file would be broken or written through, and a file without a write
// bit is one its keeper does not want replaced (root passes access(), so the bits are asked).
std::optional<struct stat> checkChangeable(const StagedFile& f) {
  const auto st = statNoFollow(f.name);
  if (!st) return st;
  if (S_ISLNK(st->st_mode)) {
    failWith(f.name, "is a symbolic link; the league's files must be plain files, since a run would otherwise "
                     "break the link or write through it: put a copy of the file it points to in its place");
  }
  if (!S_ISREG(st->st_mode)) failWith(f.name, "is not a regular file");
  const char* verb = f.change == Change::Append   ? "cannot append: "
                     : f.change == Change::Remove ? "cannot delete: "
                     : f.change == Change::Cut    ? "cannot cut back: "
                                                  : "cannot replace: ";
  // Deleting needs no write bit on the file, but a keeper who took them all away wants it kept.
  if ((st->st_mode & 0222) == 0 || (f.change != Change::Remove && ::access(f.name.c_str(), W_OK) != 0)) {
    if ((st->st_mode & 0222) == 0) errno = EACCES;
    failWith(f.name, verb + std::string("the file is read-only (") + errorText() + ")");
  }
  return st;
}

}  // namespace

bool isLeagueFileName(std::string_view name) {
  if (name.rfind(kRunFilePrefix, 0) == 0) return true;
  for (const char* file : kLeagueFiles) {
    if (name == file) return true;
  }
  return false;
}

std::optional<std::string> leagueNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return path;
  const std::string name = path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  struct stat dir {}, here {};
  if (::stat(directoryOf(path).c_str(), &dir) != 0 || ::stat(".", &here) != 0) return std::nullopt;
  if (dir.st_dev != here.st_dev || dir.st_ino != here.st_ino) return std::nullopt;
  return name;
}

bool recoverInterruptedRun(const char* program) {
  try {
    if (const auto record = checkedRecord()) {
      const std::vector<std::string> rest = leftovers();
      expectRegularRunFiles(rest);
      try {
        rollForward(*record);
        removeAll(leftovers());
        finishCommitted();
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
    syncDirectory(".");
    // Without a record nothing was rolled forward or back, and whether the run had finished
    // before its last files went cannot be told: only what was found is said.
    say(program, "an interrupted run of " + interrupted +
                     " left run files but no commit record; they were removed and no league file was changed");
    return true;
  } catch (const Distrust& d) {
    throw DamagedRunFiles(d.file + ": " + d.problem + "; nothing was changed; " + kRecoverHint);
  }
}

std::vector<RunFileProblem> runFileProblems() {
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
  if (names.empty()) return {};
  std::string dir;
  for (int n = 1;; ++n) {
    dir = kSetAsidePrefix + std::to_string(n);
    if (::mkdir(dir.c_str(), 0700) == 0) break;
    if (errno != EEXIST) failWith(dir, "cannot create the directory: " + errorText());
  }
  // Renaming moves a FIFO or a directory as it is, without opening it.
  for (const std::string& name : names) {
    if (::rename(name.c_str(), (dir + "/" + name).c_str()) != 0) failWith(name, "cannot move: " + errorText());
  }
  syncDirectory(dir);
  syncDirectory(".");
  return dir;
}

namespace {

CommitHook& commitHook() {
  static CommitHook hook;
  return hook;
}

}  // namespace

void setCommitHook(CommitHook hook) { commitHook() = std::move(hook); }

void beginTransaction(const char* program) {
  Transaction& t = current();
  t.active = true;
  t.program = program;
  t.files.clear();
}

bool transactionActive() { return current().active; }

void abortTransaction() {
  Transaction& t = current();
  t.active = false;
  t.files.clear();
}

void commitTransaction() {
  Transaction& t = current();
  t.active = false;
  // Deleting a file that is not there changes nothing.
  std::erase_if(t.files, [](const StagedFile& f) { return f.change == Change::Remove && !exists(f.name); });
  if (t.files.empty()) return;
  // Whatever the hook adds (the log and the undo level) is staged while the run is still open,
  // so it is committed with the run: the league never holds a change the log does not name.
  if (commitHook()) {
    t.active = true;
    try {
      commitHook()(t.program, pendingChanges());
    } catch (...) {
      t.active = false;
      t.files.clear();
      throw;
    }
    t.active = false;
  }

  const CommitRecord changes = recordOf(t);
  const std::string record = recordText(changes);
  bool committed = false;
  try {
    try {
      writeUnflushed(kRunMarker, t.program + "\n", kRunMarker);
    } catch (const FatalError& e) {
      failWith(".", std::string("cannot write in the league directory: ") + e.what());
    }
    for (StagedFile& f : t.files) {
      const auto st = checkChangeable(f);
      if (f.change == Change::Remove) continue;
      if (f.change == Change::Cut) {
        if (!st || st->st_size < f.baseSize) failWith(f.name, "changed while the run was working");
        continue;
      }
      // A replaced file keeps the mode and owner its keeper gave it; the staged copy has them
      // from its creation, so the data is never readable to more people than before.
      std::optional<FileOwner> owner = f.owner;
      if (!owner && st) owner = FileOwner{static_cast<unsigned>(st->st_mode), st->st_uid, st->st_gid};
      writeUnflushed(stagedName(f.name), f.content, f.name, owner);
      if (f.change != Change::Append) continue;
      // The file must still be the one the run read, and must take the tail: a read-only file
      // fails here, before the commit point, and not after it.
      Descriptor fd(::open(f.name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
      struct stat now {};
      if (!fd.valid() || ::fstat(fd.get(), &now) != 0) failWith(f.name, "cannot open for appending: " + errorText());
      if (now.st_size != f.baseSize) failWith(f.name, "changed while the run was working");
      // A file size limit would stop the tail after the commit point; reserving room (below)
      // does not meet it, so it is checked here.
      rlimit limit{};
      if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
          static_cast<unsigned long long>(f.baseSize) + f.content.size() > limit.rlim_cur) {
        errno = EFBIG;
        failWith(f.name, "cannot append: " + errorText());
      }
      // Reserve the tail's room now, so a full disk fails the run before its commit point.
      if (::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, f.baseSize, static_cast<off_t>(f.content.size())) != 0 &&
          errno != EOPNOTSUPP && errno != ENOSYS) {
        failWith(f.name, "cannot append: " + errorText());
      }
    }
    writeUnflushed(kCommitTemp, record, kCommitRecord);
    // The staged files, the marker and the record must be durable before the record's name can
    // be: one flush makes them all so, however many there are.
    syncFileSystem(".");
    // The commit point: once this rename is on disk, the run counts as done and any later start
    // completes it; before it, nothing of the run is visible in any league file.
    if (::rename(kCommitTemp, kCommitRecord) != 0) failWith(kCommitRecord, "cannot commit: " + errorText());
    committed = true;
    syncDirectory(".");
  } catch (const FatalError& e) {
    // A record that may not have reached the disk is taken back; while it stands, the next start
    // would complete the run, so only its removal makes the failure leave the league as before.
    if (committed && ::unlink(kCommitRecord) != 0) {
      t.files.clear();
      throw FatalError(std::string(e.what()) +
                       "; the run is committed, and the next league program started here completes it");
    }
    discardStaging();
    t.files.clear();
    throw FatalError(std::string(e.what()) + "; nothing was changed");
  }

  try {
    rollForward(changes);
    finishCommitted();
  } catch (const FatalError& e) {
    t.files.clear();
    throw FatalError(std::string(e.what()) +
                     "; the run is committed, and the next league program started here completes it");
  } catch (const Distrust& d) {
    // The record was built just above; failing to read it back is a fault of this program.
    t.files.clear();
    throw FatalError(d.file + ": " + d.problem + "; the run is committed, and the next league program started here completes it");
  }
  t.files.clear();
}
