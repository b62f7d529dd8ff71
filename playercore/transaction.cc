#include "transaction.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <vector>

#include "fatal.h"
#include "posix_file.h"

// How a commit reaches the disk. While the run works, its changes stay in memory. Commit then:
//   1. writes ".league-run" (the program's name), and every new file and every appended tail as
//      ".league-new.NAME", each flushed, then flushes the directory;
//   2. writes the commit record ".league-commit.tmp", flushes it and renames it to
//      ".league-commit": that rename is the commit point;
//   3. renames each new file over its league file, writes each tail at the end of its file
//      (flushed), deletes what the run deleted, and flushes the directory;
//   4. deletes the record and the marker.
// A start that finds ".league-commit" repeats step 3, which is safe to repeat, and step 4; a
// start that finds only staged files or the marker deletes them. Either way the league is exactly
// as before the run or as the whole run leaves it.

namespace {

constexpr const char* kRunMarker = ".league-run";
constexpr const char* kCommitRecord = ".league-commit";
constexpr const char* kCommitTemp = ".league-commit.tmp";
constexpr const char* kStagedPrefix = ".league-new.";
constexpr const char* kRecordHead = "league commit 1";

enum class Change { Replace, Append, Remove };

/// One file the run changes, as it will be committed.
struct StagedFile {
  std::string name;
  Change change = Change::Replace;
  std::string content;             // Replace: the whole new file; Append: the bytes added
  long long baseSize = 0;          // Append: the size of the file when the run first appended
  std::optional<std::string> base;  // Append: the file as it was, read when the run reads it
};

struct Transaction {
  bool active = false;
  std::string program;
  std::vector<StagedFile> files;
};

Transaction& current() {
  static Transaction transaction;
  return transaction;
}

StagedFile* find(const std::string& name) {
  for (StagedFile& f : current().files) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

StagedFile newStagedFile(const std::string& name) {
  StagedFile f;
  f.name = name;
  return f;
}

std::string stagedName(const std::string& name) { return kStagedPrefix + name; }

bool exists(const std::string& path) { return sizeOfFile(path).has_value(); }

std::string readOnDisk(const std::string& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::string content;
  if (!fd.valid() || !readAll(fd.get(), content)) failWith(path, "cannot read: " + errorText());
  return content;
}

/// One line of the commit record: what happens to one league file.
struct RecordLine {
  Change change;
  std::string name;
  long long baseSize = 0;
};

struct CommitRecord {
  std::string program;
  std::vector<RecordLine> lines;
};

std::string recordText(const Transaction& t) {
  std::string text = std::string(kRecordHead) + "\nprogram " + t.program + "\n";
  for (const StagedFile& f : t.files) {
    switch (f.change) {
      case Change::Replace: text += "replace " + f.name + "\n"; break;
      case Change::Append: text += "append " + f.name + " " + std::to_string(f.baseSize) + "\n"; break;
      case Change::Remove: text += "remove " + f.name + "\n"; break;
    }
  }
  return text + "end\n";
}

// A record that does not read completely is never acted on: guessing could damage the league.
CommitRecord parseRecord(const std::string& text) {
  auto damaged = [] { failWith(kCommitRecord, "the record of an interrupted run is damaged; nothing was changed"); };
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kRecordHead) damaged();
  CommitRecord record;
  if (!std::getline(in, line) || line.rfind("program ", 0) != 0) damaged();
  record.program = line.substr(8);
  bool ended = false;
  while (std::getline(in, line)) {
    if (line == "end") {
      ended = true;
      break;
    }
    std::istringstream words(line);
    std::string verb;
    RecordLine l;
    words >> verb >> l.name;
    if (l.name.empty() || l.name.find('/') != std::string::npos) damaged();
    if (verb == "replace") {
      l.change = Change::Replace;
    } else if (verb == "remove") {
      l.change = Change::Remove;
    } else if (verb == "append" && (words >> l.baseSize) && l.baseSize >= 0) {
      l.change = Change::Append;
    } else {
      damaged();
    }
    record.lines.push_back(l);
  }
  if (!ended) damaged();
  return record;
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
        Descriptor fd(::open(l.name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
        if (!fd.valid()) failWith(l.name, "cannot open for appending: " + errorText());
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) failWith(l.name, "cannot examine: " + errorText());
        if (st.st_size < l.baseSize) failWith(l.name, "is shorter than when the run began; it was not changed");
        // Only a repeated roll-forward finds the tail written already (in part or whole).
        if (st.st_size != l.baseSize && ::ftruncate(fd.get(), l.baseSize) != 0) {
          failWith(l.name, "cannot append: " + errorText());
        }
        if (::lseek(fd.get(), l.baseSize, SEEK_SET) < 0 || !writeAll(fd.get(), tail) || ::fsync(fd.get()) != 0 ||
            fd.close() != 0) {
          failWith(l.name, "cannot append: " + errorText());
        }
        // The tail is on disk before the staged copy goes, so a repeat never lacks it.
        if (::unlink(staged.c_str()) != 0) failWith(staged, "cannot delete: " + errorText());
        break;
      }
      case Change::Remove:
        if (::unlink(l.name.c_str()) != 0 && errno != ENOENT) failWith(l.name, "cannot delete: " + errorText());
        break;
    }
  }
  syncDirectory(".");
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

std::string programOfMarker() {
  Descriptor fd(::open(kRunMarker, O_RDONLY | O_CLOEXEC));
  std::string text;
  if (!fd.valid() || !readAll(fd.get(), text)) return {};
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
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

}  // namespace

void recoverInterruptedRun(const char* program) {
  if (exists(kCommitRecord)) {
    const CommitRecord record = parseRecord(readOnDisk(kCommitRecord));
    rollForward(record);
    std::vector<std::string> rest = leftovers();
    removeAll(rest);
    finishCommitted();
    say(program, "the interrupted run of " + record.program +
                     " was completed: the league is as that run left it");
    return;
  }
  std::vector<std::string> rest = leftovers();
  if (rest.empty()) return;
  std::string interrupted = programOfMarker();
  if (interrupted.empty()) interrupted = "a league program";
  removeAll(rest);
  syncDirectory(".");
  say(program, "the interrupted run of " + interrupted +
                   " was rolled back: the league is as it was before that run");
}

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

  const std::string record = recordText(t);
  bool committed = false;
  try {
    try {
      writeDurably(kRunMarker, t.program + "\n", kRunMarker);
    } catch (const FatalError& e) {
      failWith(".", std::string("cannot write in the league directory: ") + e.what());
    }
    for (StagedFile& f : t.files) {
      if (f.change == Change::Remove) continue;
      // A league file the user made read-only is not to be replaced behind his back.
      if (f.change == Change::Replace && ::access(f.name.c_str(), W_OK) != 0 && errno != ENOENT) {
        failWith(f.name, "cannot replace: " + errorText());
      }
      writeDurably(stagedName(f.name), f.content, f.name);
      if (f.change != Change::Append) continue;
      // The file must still be the one the run read, and must take the tail: a read-only file
      // fails here, before the commit point, and not after it.
      Descriptor fd(::open(f.name.c_str(), O_WRONLY | O_CLOEXEC));
      struct stat st {};
      if (!fd.valid() || ::fstat(fd.get(), &st) != 0) failWith(f.name, "cannot open for appending: " + errorText());
      if (st.st_size != f.baseSize) failWith(f.name, "changed while the run was working");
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
    // The staged files must be durable before a record that points at them can be.
    syncDirectory(".");
    writeDurably(kCommitTemp, record, kCommitRecord);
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
    rollForward(parseRecord(record));
    finishCommitted();
  } catch (const FatalError& e) {
    t.files.clear();
    throw FatalError(std::string(e.what()) +
                     "; the run is committed, and the next league program started here completes it");
  }
  t.files.clear();
}

bool stagesPath(const std::string& path) {
  // League files are plain names in the working directory; a path elsewhere is not league data.
  return current().active && path.find('/') == std::string::npos;
}

StagedView stagedContent(const std::string& path) {
  StagedFile* f = find(path);
  if (!f) return {};
  switch (f->change) {
    case Change::Replace: return {true, f->content};
    case Change::Remove: return {true, std::nullopt};
    case Change::Append:
      if (!f->base) {
        f->base = readOnDisk(path);
        if (static_cast<long long>(f->base->size()) != f->baseSize) failWith(path, "changed while the run was working");
      }
      return {true, *f->base + f->content};
  }
  return {};
}

std::optional<char> stagedLastByte(const std::string& path) {
  StagedFile* f = find(path);
  if (!f) return lastByteOnDisk(path);
  if (f->change == Change::Remove) return std::nullopt;
  if (!f->content.empty()) return f->content.back();
  if (f->change == Change::Replace) return std::nullopt;
  return lastByteOnDisk(path);
}

void stageReplace(const std::string& path, std::string_view content) {
  StagedFile* f = find(path);
  if (!f) f = &current().files.emplace_back(newStagedFile(path));
  f->change = Change::Replace;
  f->content.assign(content);
  f->base.reset();
}

void stageAppend(const std::string& path, std::string_view content) {
  StagedFile* f = find(path);
  if (f && f->change == Change::Remove) {
    f->change = Change::Replace;
    f->content.clear();
  }
  if (!f) {
    auto size = sizeOfFile(path);
    f = &current().files.emplace_back(newStagedFile(path));
    // A new file is simply written whole; an existing one keeps its bytes and gains a tail.
    f->change = size ? Change::Append : Change::Replace;
    f->baseSize = size.value_or(0);
  }
  f->content.append(content);
}

void stageRemove(const std::string& path) {
  StagedFile* f = find(path);
  if (!f) f = &current().files.emplace_back(newStagedFile(path));
  f->change = Change::Remove;
  f->content.clear();
  f->base.reset();
}
