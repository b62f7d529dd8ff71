#include "journal/run_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/fatal.h"
#include "base/files.h"
#include "journal/posix_file.h"

std::string stagedName(const std::string& name, int version) {
  const std::size_t slash = name.rfind('/');
  const std::string base = name.substr(slash == std::string::npos ? 0 : slash + 1);
  if (version < 4) return kFolderStagedPrefix + base;
  return (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) + kStagedPrefix + base;
}

bool isStagedName(std::string_view name) {
  if (name.rfind(kFolderStagedPrefix, 0) == 0) return true;
  const std::size_t slash = name.rfind('/');
  const std::string_view base = name.substr(slash == std::string_view::npos ? 0 : slash + 1);
  const std::string_view dir = slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
  if ((!dir.empty() && dir != kStateDir) || base.rfind(kStagedPrefix, 0) != 0) return false;
  // Only the new bytes of a league file: a keeper's own file that happens to start so is not
  // the league's to remove.
  const std::string target = (dir.empty() ? std::string() : std::string(dir) + "/") +
                             std::string(base.substr(std::char_traits<char>::length(kStagedPrefix)));
  for (const char* file : kLeagueFiles)
    if (target == file) return true;
  return false;
}

bool isRunFileName(std::string_view name) {
  return name.rfind(kOlderRunFilePrefix, 0) == 0 || isStagedName(name) || name == kRunMarker ||
         name == kCommitRecord || name == kCommitTemp;
}

void moveAcrossDirectories(const std::string& from, const std::string& to) {
  const auto st = statNoFollow(from);
  // A second name first, made durable, and only then the first name removed: a rename between
  // two directories can reach the disk in one of them and not the other, which would lose the
  // file. Only what cannot take a second name (a directory) is renamed.
  if (st && S_ISDIR(st->st_mode)) {
    if (::rename(from.c_str(), to.c_str()) != 0) failWith(from, "cannot move to " + to + ": " + errorText());
    flushTogether({directoryOf(to), directoryOf(from)});
    return;
  }
  if (::link(from.c_str(), to.c_str()) != 0) failWith(from, "cannot move to " + to + ": " + errorText());
  flushTogether({directoryOf(to)});
  if (::unlink(from.c_str()) != 0) failWith(from, "cannot remove after moving it to " + to + ": " + errorText());
  flushTogether({directoryOf(from)});
}

namespace {

// A name as a shell command line takes it whatever it holds.
std::string shellQuoted(const std::string& name) {
  std::string out = "'";
  for (char c : name) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A name beside the hidden folder that nothing holds yet, for the keeper to move something to.
std::string freeName(const std::string& base) {
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    if (!exists(name)) return name;
  }
}

// The folder's undo levels and seeds live wherever a link points: the remedy keeps them by
// copying them home before the link goes, so that no step loses anything if it fails.
std::string linkProblem() {
  std::string target(4096, '\0');
  const ssize_t n = ::readlink(kStateDir, target.data(), target.size());
  target.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  struct stat st {};
  const bool folder = ::stat(kStateDir, &st) == 0 && S_ISDIR(st.st_mode);
  const std::string copy = freeName(std::string(kStateDir) + ".copy");
  std::string text = "is a symbolic link to " + shellQuoted(target) +
                     ", but the league keeps its undo levels and season seeds in a folder of its own here and "
                     "writes through no link, as a run's files would land outside the league; ";
  if (!folder) {
    return text + "the link leads to no folder. If that folder was moved, copy it here in place of the link: rm " +
           kStateDir + " && cp -a FOLDER " + kStateDir + "; removing the link alone (rm " + kStateDir +
           ") starts a new folder without undo levels";
  }
  return text + "to keep them, replace the link with a copy of the folder it points to: cp -a " +
         shellQuoted(target + "/.") + " " + copy + " && rm " + kStateDir + " && mv " + copy + " " + kStateDir +
         " (the folder it points to stays as it is)";
}

// Whatever else holds the name may be the keeper's: it is moved aside, never deleted, and the
// undo history is given up only when the keeper lets the league start a new folder.
std::string notAFolderProblem(const struct stat& st) {
  const std::string aside = freeName(std::string(kStateDir) + ".aside");
  return std::string(S_ISREG(st.st_mode) ? "is a file" : "is neither a folder nor a file") +
         ", but the league keeps its undo levels and season seeds in a folder of that name; move it aside, which "
         "loses nothing: mv " + kStateDir + " " + aside + ". If the league's folder was put elsewhere, move it back "
         "as " + kStateDir + "; otherwise the next run starts a new folder, and the seasons played before it can "
         "no longer be undone";
}

}  // namespace

std::optional<std::string> stateDirProblem() {
  const auto st = statNoFollow(kStateDir);
  if (!st || S_ISDIR(st->st_mode)) return std::nullopt;
  return S_ISLNK(st->st_mode) ? linkProblem() : notAFolderProblem(*st);
}

void expectStateDir() {
  if (const std::optional<std::string> problem = stateDirProblem()) failWith(kStateDir, *problem);
}

void ensureStateDir() {
  if (::mkdir(kStateDir, 0777) == 0) return;
  if (errno != EEXIST) failWith(kStateDir, "cannot create the league's own folder: " + errorText());
  expectStateDir();
}

std::optional<struct stat> statNoFollow(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return st;
  if (errno == ENOENT) return std::nullopt;
  failWith(path, "cannot examine: " + errorText());
}

bool exists(const std::string& path) { return statNoFollow(path).has_value(); }

// Brings every file to the state the record describes. Each step checks what is already done,
// so a roll-forward that is itself interrupted can simply be run again.
void rollForward(const CommitRecord& record) {
  std::vector<std::string> changed;  // what the flush below makes durable
  const auto touched = [&changed](const std::string& path) {
    if (std::find(changed.begin(), changed.end(), path) == changed.end()) changed.push_back(path);
  };
  for (const RecordLine& l : record.lines) {
    const std::string staged = stagedName(l.name, record.version);
    switch (l.change) {
      case Change::Replace:
        if (exists(staged) && ::rename(staged.c_str(), l.name.c_str()) != 0) {
          failWith(l.name, "cannot put the new file in place: " + errorText());
        }
        // The rename is in the file's directory: its flush makes it durable. (A record staged in
        // the hidden folder renamed across directories, so both are flushed.)
        touched(directoryOf(l.name));
        if (record.version < 4) touched(kStateDir);
        break;
      case Change::Append: {
        if (!exists(staged)) break;
        const std::string tail = readWholeFile(staged);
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
        touched(l.name);
        // A file the tail created has a new name in its directory.
        if (l.baseSize == 0) touched(directoryOf(l.name));
        break;
      }
      case Change::Remove:
        if (::unlink(l.name.c_str()) != 0 && errno != ENOENT) failWith(l.name, "cannot delete: " + errorText());
        touched(directoryOf(l.name));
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
        touched(l.name);
        break;
      }
    }
  }
  // What the run installed is durable before the staged tails go and before the record is kept
  // as a level: flushed together, each file and directory the steps above changed and nothing
  // else on the disk.
  flushTogether(changed);
  for (const RecordLine& l : record.lines) {
    if (l.change != Change::Append) continue;
    const std::string staged = stagedName(l.name, record.version);
    if (::unlink(staged.c_str()) != 0 && errno != ENOENT) failWith(staged, "cannot delete: " + errorText());
  }
}

// Names of the transaction's files that a run left in the working directory, staged files first.
std::vector<std::string> leftovers() {
  std::vector<std::string> found;
  bool marker = false;
  if (DIR* dir = ::opendir(kStateDir)) {
    while (dirent* e = ::readdir(dir)) {
      const std::string name = std::string(kStateDir) + "/" + e->d_name;
      if (isStagedName(name) || name == kCommitTemp) found.push_back(name);
      marker = marker || name == kRunMarker;
    }
    ::closedir(dir);
  } else if (errno != ENOENT) {
    failWith(kStateDir, "cannot list the directory: " + errorText());
  }
  // The files staged beside the league's own.
  DIR* here = ::opendir(".");
  if (!here) failWith(".", "cannot list the directory: " + errorText());
  while (dirent* e = ::readdir(here)) {
    if (isStagedName(e->d_name)) found.push_back(e->d_name);
  }
  ::closedir(here);
  // The marker names the interrupted program, so it goes last.
  if (marker) found.push_back(kRunMarker);
  return found;
}

void removeAll(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) failWith(name, "cannot delete: " + errorText());
  }
}

void finishCommitted(const CommitRecord& record) {
  // The record goes last: while it exists, the next start completes the run again. Kept as a
  // level it replaces the oldest one in that slot, which the index installed with the run no
  // longer lists.
  removeAll({kRunMarker});
  if (!record.undo) {
    removeAll({kCommitRecord});
  } else if (::rename(kCommitRecord, record.undo->keepAs.c_str()) != 0 && errno != ENOENT) {
    failWith(record.undo->keepAs, "cannot keep the run for undo: " + errorText());
  }
  // The league directory first: the staged tails deleted there are gone for good before the
  // record is, so a start never finds staged files of a run that was completed, and what it
  // finds without a record is a run that had not reached its commit point.
  flushTogether({".", kStateDir});
}
