#include "journal/transaction.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/content_hash.h"
#include "base/fatal.h"
#include "base/files.h"
#include "journal/commit_record.h"
#include "journal/posix_file.h"
#include "journal/run_files.h"
#include "journal/staging_store.h"
#include "journal/transaction_staging.h"

// How a commit reaches the disk. While the run works, its changes stay in memory. Commit then:
//   1. writes the marker ".league/run" (the program's name), every new file and every appended
//      tail beside the file it is for, as ".new.NAME" in the file's own directory, and last the
//      commit record ".league/commit.tmp": every change with the size and checksum of the bytes
//      it brings, and a checksum over the record itself; the staged files and the two
//      directories that hold their names are flushed together before the record is written,
//      and the record after them (flush 1). The commit point is the record being whole with
//      every staged file it names: from then on a start completes the run, before it a start
//      removes what the run wrote;
//   2. renames the record to "commit", renames each new file over its league file (a rename
//      within one directory, which a power cut leaves done or not done), writes each tail at the
//      end of its file, cuts back what the run cut, deletes what the run deleted, and flushes the
//      files and directories it changed together (flush 2); only then are the staged tails
//      deleted;
//   3. keeps the record as the undo level it names (or deletes it when the journal keeps no
//      level of the run), deletes the marker and flushes the hidden folder (flush 3), so a file
//      edited by hand after the run is never met by a replay of it. The one record is what rolls
//      the run forward and, from then on, what takes it back.
// Flushes of the run's own files and directories only, never of the whole file system: another
// program's writes on the same disk are not waited for. Flush 1 must come before any league
// file changes, the record's last (a start must find everything the record names); flush 2
// before the level is kept (a start that finds no record must find the league whole); flush 3
// before the run returns (so no later hand edit meets a replay). The rename of the record needs
// no flush before the files are installed: a start that finds the record still under its first
// name checks that it is whole and that each file it names is staged with its bytes or already
// holds them, which after flush 1 it always is, and completes the run from it. A staged file
// that is gone was installed: its rename, in one directory, is whole or not at all.
// A start that finds "commit" repeats step 2, which is safe to repeat, and step 3; a
// start that finds only staged files, the marker or a record that is not whole deletes them.
// Either way the league is exactly as before the run or as the whole run leaves it. A record is
// acted on only when it is whole, names only league files and known steps, and every staged file
// it names holds the bytes it says: anything else was not written by a run and is left alone, as
// a database checks its journal before it rolls anything back.

namespace {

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

// The record, kept as an undo level, holds copies of the files the run replaced: it is readable
// by no one their modes keep out, whatever the folder it stands in lets them see.
FileOwner recordOwner(const CommitRecord& record) {
  unsigned mode = 0666 & ~fileCreationMask();
  if (record.undo) {
    for (const UndoStep& step : record.undo->steps)
      if (step.mode) mode &= *step.mode | 0600;
  }
  return FileOwner{mode, ::geteuid(), ::getegid()};
}

// Deletes what a commit that did not reach its commit point left, best effort: the run is
// failing already, and the next start deletes whatever stays.
void discardStaging() {
  for (const StagedFile& f : current().files) ::unlink(stagedName(f.name).c_str());
  ::unlink(kCommitTemp);
  ::unlink(kRunMarker);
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
  if (isRunFileName(name)) return true;
  for (const char* file : kLeagueFiles) {
    if (name == file) return true;
  }
  // A record or an undo level written before the hidden folder names the older places.
  for (const OlderPlace& place : kOlderPlaces) {
    if (name == place.older) return true;
  }
  return false;
}

std::optional<std::string> leagueNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return path;
  // The hidden folder's files are the league's too, named with their folder; the folder itself
  // may not be there yet, before a league's first run.
  if (path.compare(0, slash, kStateDir) == 0) return path;
  const std::string name = path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  struct stat dir {}, here {};
  if (::stat(directoryOf(path).c_str(), &dir) != 0) return std::nullopt;
  auto same = [&dir](const struct stat& other) { return dir.st_dev == other.st_dev && dir.st_ino == other.st_ino; };
  if (::stat(".", &here) == 0 && same(here)) return name;
  if (::stat(kStateDir, &here) == 0 && same(here)) return std::string(kStateDir) + "/" + name;
  return std::nullopt;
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

bool transactionHasChanges() {
  const Transaction& t = current();
  return std::any_of(t.files.begin(), t.files.end(),
                     [](const StagedFile& f) { return f.change != Change::Remove || exists(f.name); });
}

void abortTransaction() {
  Transaction& t = current();
  t.active = false;
  t.files.clear();
}

namespace {

double& commitSeconds() {
  static double seconds = 0;
  return seconds;
}

// Adds the time from its making to its end to the commits' total, however the commit ends.
struct CommitTimer {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  ~CommitTimer() { commitSeconds() += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
};

}  // namespace

double commitSecondsSpent() { return commitSeconds(); }

void commitTransaction() {
  const CommitTimer timer;
  Transaction& t = current();
  t.active = false;
  // Deleting a file that is not there changes nothing.
  std::erase_if(t.files, [](const StagedFile& f) { return f.change == Change::Remove && !exists(f.name); });
  if (t.files.empty()) return;
  // Whatever the hook adds (the log and the undo level) is staged while the run is still open,
  // so it is committed with the run: the league never holds a change the log does not name.
  std::optional<UndoPart> undo;
  if (commitHook()) {
    t.active = true;
    try {
      undo = commitHook()(t.program, pendingChanges());
    } catch (...) {
      t.active = false;
      t.files.clear();
      throw;
    }
    t.active = false;
  }

  CommitRecord changes = recordOf(t);
  changes.undo = std::move(undo);
  const std::string record = recordText(changes);
  // A record or a staged file larger than recovery reads would be refused by the start that has
  // to complete the run: refused here, before anything is written.
  if (static_cast<long long>(record.size()) >= kMaxRecordSize) {
    t.files.clear();
    failWith(kCommitRecord, "the run's record would be larger than the league can recover (" +
                                std::to_string(record.size()) + " bytes); nothing was changed");
  }
  for (const StagedFile& f : t.files) {
    if (static_cast<long long>(f.content.size()) < kMaxStagedSize) continue;
    const std::string name = f.name;
    t.files.clear();
    failWith(name, "the run would write more of it than the league can recover (" + std::to_string(f.content.size()) +
                       " bytes); nothing was changed");
  }
  bool committed = false;
  try {
    try {
      ensureStateDir();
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
    // The staged files and the marker must be durable before any league file changes, with
    // their names and the record's: flushed together, however many there are. The record is
    // written only then, and flushed alone: written before, its bytes could reach the disk ahead
    // of a staged file's (an unflushed write may persist at any time), and a start would take
    // the run as committed with a file it names not whole, its mode lost. It is created empty
    // first, so that its name is flushed with the others.
    const FileOwner recordMode = recordOwner(changes);
    writeUnflushed(kCommitTemp, "", kCommitRecord, recordMode);
    // The marker only names the program for a message, so its bytes need no flush; its name
    // goes with the folder's.
    std::vector<std::string> written = {".", kStateDir};
    for (const StagedFile& f : t.files)
      if (f.change == Change::Replace || f.change == Change::Append) written.push_back(stagedName(f.name));
    flushTogether(written);
    writeUnflushed(kCommitTemp, record, kCommitRecord, recordMode);
    flushTogether({kCommitTemp});
    // The record is whole and durable with all it names: the run is committed. The rename tells
    // a later start that installing has begun; it reaches the disk with the files, by flush 2.
    committed = true;
    if (::rename(kCommitTemp, kCommitRecord) != 0) failWith(kCommitRecord, "cannot commit: " + errorText());
  } catch (const FatalError& e) {
    // A committed record still standing would make the next start complete the run, so only
    // its removal (under either name) makes the failure leave the league as before.
    if (committed && ::unlink(kCommitRecord) != 0 && ::unlink(kCommitTemp) != 0) {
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
    finishCommitted(changes);
  } catch (const FatalError& e) {
    t.files.clear();
    throw FatalError(std::string(e.what()) +
                     "; the run is committed, and the next league program started here completes it");
  }
  t.files.clear();
}
