#include "journal/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/diagnostics.h"
#include "base/fatal.h"
#include "base/text.h"
#include "journal/posix_file.h"
#include "journal/transaction.h"
#include "journal/transaction_staging.h"

namespace {

// The name a running transaction stages `path` under; nothing outside a run or for a file
// elsewhere. "./out.txt" is out.txt: no spelling of a league file's path bypasses the run.
std::optional<std::string> stagedNameOf(const std::string& path) {
  return transactionActive() ? leagueNameOf(path) : std::nullopt;
}

// Whole-file replacements and copies meet here, so the choice between staging and writing to disk
// is made once for them.
void replaceWith(const std::string& path, std::string_view content, const std::optional<FileOwner>& owner) {
  if (auto name = stagedNameOf(path)) return stageReplace(*name, content, owner);
  replaceThroughUniqueTemp(path, content, path, owner);
}

}  // namespace

std::optional<std::string> readFileIfExists(const std::string& path) {
  // A file the run removed comes back as nothing here, even while it still exists on disk.
  if (auto changed = contentChangedByRun(path)) return *changed;
  Descriptor fd(openForReading(path));
  if (!fd.valid()) {
    // Only a missing file counts as absent. An unreadable one fails, so that a caller does not
    // take it for a new, empty start.
    if (errno == ENOENT) return std::nullopt;
    failWith(path, "cannot open for reading: " + errorText());
  }
  std::string content;
  if (!readAll(fd.get(), content)) failWith(path, "cannot read: " + errorText());
  return content;
}

namespace {

// The bytes of the file on disk from `from` up to `to` (or its end); nothing when it is missing.
std::optional<FileEnd> readDiskEnd(const std::string& path, std::size_t from,
                                   std::size_t to = static_cast<std::size_t>(-1)) {
  Descriptor fd(openForReading(path));
  if (!fd.valid()) {
    if (errno == ENOENT) return std::nullopt;
    failWith(path, "cannot open for reading: " + errorText());
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) failWith(path, "cannot examine: " + errorText());
  FileEnd end;
  end.size = static_cast<std::size_t>(st.st_size);
  const std::size_t stop = std::min(to, end.size);
  // The size is still that of the whole file: from 100 in a file of 80 bytes gives size 80 and no
  // bytes.
  if (from >= stop) return end;
  end.bytes.resize(stop - from);
  std::size_t done = 0;
  while (done < end.bytes.size()) {
    // pread may deliver less than asked for, so each round continues at from + done.
    const ssize_t n = ::pread(fd.get(), end.bytes.data() + done, end.bytes.size() - done,
                              static_cast<off_t>(from + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failWith(path, "cannot read: " + errorText());
    // The end came before the size fstat gave, so the file shrank. Going on would return the zero
    // bytes that resize put in the buffer.
    if (n == 0) failWith(path, "changed while it was being read");
    done += static_cast<std::size_t>(n);
  }
  return end;
}

}  // namespace

// With 100 bytes on disk and a staged tail of 20, offset 90 gives 10 bytes from disk and the whole
// tail, and offset 110 gives the last 10 bytes of the tail. The size is 120 in both cases.
std::optional<FileEnd> readFileEnd(const std::string& path, std::size_t offset) {
  const auto name = stagedNameOf(path);
  if (const std::optional<std::string_view> tail = name ? stagedTail(*name) : std::nullopt) {
    // Appended to in this run: the file on disk up to where the run found it, then the run's tail.
    const auto base = static_cast<std::size_t>(*stagedBaseSize(*name));
    std::optional<FileEnd> end = readDiskEnd(path, offset, base);
    // The tail belongs right after the bytes the run found, so a file on disk of another size
    // cannot be joined to it.
    if (!end || end->size != base) failWith(path, "changed while the run was working");
    end->size = base + tail->size();
    // The test also protects substr, which throws when its start lies past the end: offset 125
    // would ask for position 25 of a 20-byte tail.
    if (offset < end->size) end->bytes.append(tail->substr(offset > base ? offset - base : 0));
    return end;
  }
  if (auto changed = contentChangedByRun(path)) {
    if (!*changed) return std::nullopt;
    const std::string& content = **changed;
    return FileEnd{content.size(), offset < content.size() ? content.substr(offset) : std::string()};
  }
  return readDiskEnd(path, offset);
}

bool forEachLineOf(const std::string& path, const std::function<void(std::string_view line)>& visit) {
  auto visitAll = [&](std::string_view text) {
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      visit(text.substr(0, end));
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
  };
  // What this run has staged is what the file holds for it, and is already in memory.
  if (auto changed = contentChangedByRun(path)) {
    if (!*changed) return false;
    refuseCrOnlyLineEnds(path, **changed);
    visitAll(**changed);
    return true;
  }
  Descriptor fd(openForReading(path));
  if (!fd.valid()) {
    if (errno == ENOENT) return false;
    failWith(path, "cannot open for reading: " + errorText());
  }
  std::string carry;
  bool checkedLineEnds = false;
  std::string piece(1 << 16, '\0');
  for (;;) {
    const ssize_t n = ::read(fd.get(), piece.data(), piece.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      failWith(path, "cannot read: " + errorText());
    }
    if (n == 0) break;
    const std::size_t searched = carry.size();
    carry.append(piece.data(), static_cast<std::size_t>(n));
    // The first line end tells how the file ends its lines; CR alone would make it all one line.
    if (!checkedLineEnds && std::string_view(piece.data(), static_cast<std::size_t>(n)).find_first_of("\r\n") !=
                                std::string_view::npos) {
      refuseCrOnlyLineEnds(path, carry);
      checkedLineEnds = true;
    }
    // Whole lines go now; the unfinished one waits for the next piece. Only the new bytes can hold
    // a line end: the carry has none, and searching it again for every piece would make a long
    // line cost the square of its length.
    const std::size_t inPiece = std::string_view(piece.data(), static_cast<std::size_t>(n)).rfind('\n');
    if (inPiece == std::string_view::npos) continue;
    const std::size_t lastEnd = searched + inPiece;
    visitAll(std::string_view(carry.data(), lastEnd + 1));
    carry.erase(0, lastEnd + 1);
  }
  if (!checkedLineEnds) refuseCrOnlyLineEnds(path, carry);
  if (!carry.empty()) visit(carry);
  return true;
}

// Skips the staged state on purpose: even inside a run this gives what the disk holds.
std::optional<std::string> readFileOnDisk(const std::string& path) { return contentOnDisk(path); }

std::string readRequiredFile(const std::string& path) {
  auto content = readFileIfExists(path);
  if (!content) failWith(path, "file not found");
  return std::move(*content);
}

void replaceFile(const std::string& path, std::string_view content) { replaceWith(path, content, std::nullopt); }

void replaceFileWithMode(const std::string& path, std::string_view content, unsigned mode) {
  std::optional<FileOwner> owner = ownerOf(path);
  // A file that does not exist yet is given to the current user and group; its mode is filled in
  // below.
  if (!owner) owner = FileOwner{0, static_cast<unsigned>(::getuid()), static_cast<unsigned>(::getgid())};
  // Only the low twelve bits change: 0100644 with mode 0600 becomes 0100600.
  owner->mode = (owner->mode & ~07777u) | (mode & 07777u);
  replaceWith(path, content, owner);
}

void cutFileTo(const std::string& path, std::size_t size) {
  if (auto name = stagedNameOf(path)) return stageCut(*name, static_cast<long long>(size));
  // O_NONBLOCK keeps the open from waiting on a pipe that has no reader; the check for a regular
  // file follows.
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0) failWith(path, "cannot cut back: " + errorText());
  if (!S_ISREG(st.st_mode)) failWith(path, "is not a regular file");
  // ftruncate would lengthen a shorter file with zero bytes instead of failing.
  if (static_cast<std::size_t>(st.st_size) < size) failWith(path, "is shorter than the size it is to be cut back to");
  if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) failWith(path, "cannot cut back: " + errorText());
}

void appendToFile(const std::string& path, std::string_view content) {
  if (auto name = stagedNameOf(path)) return stageAppend(*name, content);
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
  if (!fd.valid()) failWith(path, "cannot open for appending: " + errorText());
  // The size before the write is what a failed append is cut back to.
  struct stat before {};
  if (::fstat(fd.get(), &before) != 0) failWith(path, "cannot append: " + errorText());
  if (!writeAll(fd.get(), content)) {
    // Saved first, since ftruncate may overwrite errno.
    std::string why = errorText();
    // Take back a partly written line so the file keeps whole lines only.
    if (::ftruncate(fd.get(), before.st_size) != 0) {
      failWith(path, "cannot append, and the partly written line could not be removed: " + why);
    }
    failWith(path, "cannot append: " + why);
  }
  // Closed by hand because some file systems report a failed write only at close.
  if (fd.close() != 0) failWith(path, "cannot append: " + errorText());
}

void removeFileIfExists(const std::string& path) {
  if (auto name = stagedNameOf(path)) return stageRemove(*name);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) failWith(path, "cannot delete: " + errorText());
}

namespace {

// Returns an empty text on success and the reason otherwise. With removeWhenMissing, a missing
// source also removes the target, so no outdated backup stays behind.
std::string copyOrRemove(const std::string& from, const std::string& to, bool removeWhenMissing) {
  try {
    auto content = readFileIfExists(from);
    if (!content && removeWhenMissing) {
      removeFileIfExists(to);
      return {};
    }
    if (!content) return from + ": file not found";
    // A copy in a run is a backup, readable by no more people than its source; a copy made
    // outside one (a new league's files from the bundled data) is the user's own new file.
    replaceWith(to, *content, stagedNameOf(to) ? ownerOf(from) : std::nullopt);
    return {};
  } catch (const FatalError& e) {
    return e.what();
  }
}

}  // namespace

std::string copyFile(const std::string& from, const std::string& to) { return copyOrRemove(from, to, false); }

void backUpFile(const std::string& from, const std::string& to, WhenMissing whenMissing) {
  const std::string problem = copyOrRemove(from, to, whenMissing == WhenMissing::RemoveBackup);
  if (!problem.empty()) failWith(to, "cannot make the backup: " + problem);
}

std::optional<char> lastByteOfFile(const std::string& path) {
  auto name = stagedNameOf(path);
  return name ? stagedLastByte(*name) : lastByteOnDisk(path);
}

// Counts line ends, not lines: "a\nb" gives 1, although forEachLineOf visits two lines.
int countLineEnds(const std::string& path) {
  // What this run has staged counts, not the file it will replace.
  if (auto changed = contentChangedByRun(path)) {
    return *changed ? static_cast<int>(std::count((*changed)->begin(), (*changed)->end(), '\n')) : 0;
  }
  Descriptor fd(openForReading(path));
  if (!fd.valid()) return 0;
  int count = 0;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failWith(path, "cannot read: " + errorText());
    if (n == 0) break;
    count += static_cast<int>(std::count(buf, buf + n, '\n'));
  }
  return count;
}

// The outer optional says whether the run touched the file, the inner one whether it still exists:
// empty means untouched, holding an empty one means removed. Callers must test both levels.
std::optional<std::optional<std::string>> contentChangedByRun(const std::string& path) {
  auto name = stagedNameOf(path);
  if (!name) return std::nullopt;
  StagedView staged = stagedContent(*name);
  if (!staged.touched) return std::nullopt;
  return staged.content;
}

// With a base of 100, a size of 150 gives 100 and a size of 60 stays 60. Without a staged base the
// size comes back unchanged.
std::size_t bytesBeforeRun(const std::string& path, std::size_t size) {
  auto name = stagedNameOf(path);
  if (!name) return size;
  const std::optional<long long> base = stagedBaseSize(*name);
  if (!base) return size;
  return std::min(size, static_cast<std::size_t>(*base));
}
