#include "journal/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <vector>

#include "base/fatal.h"

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int Descriptor::close() {
  int rc = ::close(fd_);
  fd_ = -1;
  return rc;
}

std::string errorText() { return std::strerror(errno); }

namespace {

int& flushCount() {
  static int count = 0;
  return count;
}

}  // namespace

int flushFile(int fd) {
  ++flushCount();
  return ::fsync(fd);
}

int flushesMade() { return flushCount(); }

unsigned fileCreationMask() {
  // Reading the mask means setting it; the programs have one thread, so nothing creates a file
  // in between.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return static_cast<unsigned>(mask);
}

void flushTogether(const std::vector<std::string>& paths) {
  std::deque<Descriptor> fds;
  for (const std::string& path : paths) {
    fds.emplace_back(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fds.back().valid()) failWith(path, "cannot open to flush it: " + errorText());
  }
  // Every file's bytes are sent on their way first, so that the flushes after find them written
  // or being written and the file system commits them in one go: flushed one by one from cold,
  // each file would wait for the disk in turn. Only the flush itself makes anything durable.
  for (const Descriptor& fd : fds) (void)::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (flushFile(fds[i].get()) != 0) failWith(paths[i], "cannot flush: " + errorText());
  }
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool readAll(int fd, std::string& out) {
  // Size the buffer from the file so a registry of thousands of lines comes in with one read;
  // the spare byte lets the next read see the end without growing the buffer first.
  struct stat st {};
  size_t expected = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) expected = static_cast<size_t>(st.st_size);
  out.assign(expected + 1, '\0');
  size_t used = 0;
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2 + 4096);
    ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  out.resize(used);
  return true;
}

std::string readWholeFile(const std::string& path) {
  Descriptor fd(openForReading(path));
  std::string content;
  if (!fd.valid() || !readAll(fd.get(), content)) failWith(path, "cannot read: " + errorText());
  return content;
}

namespace {

// Gives a new file the mode and owner of the file it replaces. The owner is asked for only where
// the run may set it (root, or a group of its own); a refusal is no failure, as with cp -p.
bool takeOwner(int fd, const std::optional<FileOwner>& owner) {
  if (!owner) return true;
  if (::fchown(fd, owner->uid, owner->gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), owner->gid);
  return ::fchmod(fd, owner->mode & 07777) == 0;
}

// Writes, flushes and closes a new file; on failure, or when `fill` throws, removes it and says why.
void finishNewFile(Descriptor& fd, int dirfd, const std::string& name, const ContentWriter& fill,
                   const std::optional<FileOwner>& owner, const std::string& shownAs, const char* kept,
                   bool flush = true) {
  // fsync before anything can rename the file into place: otherwise a power loss may leave the
  // name pointing at a file whose content never reached the disk. A caller that flushes later
  // (the commit, once for all its files) says so.
  bool written = false;
  try {
    written = takeOwner(fd.get(), owner) && fill(fd.get(), name) && (!flush || flushFile(fd.get()) == 0) &&
              fd.close() == 0;
  } catch (...) {
    ::unlinkat(dirfd, name.c_str(), 0);
    throw;
  }
  if (!written) {
    std::string why = errorText();
    ::unlinkat(dirfd, name.c_str(), 0);
    failWith(shownAs, "cannot write: " + why + kept);
  }
}

ContentWriter writerOf(std::string_view content) {
  return [content](int fd, const std::string&) { return writeAll(fd, content); };
}

}  // namespace

void writeDurably(const std::string& path, std::string_view content, const std::string& shownAs,
                  const std::optional<FileOwner>& owner) {
  // A file that will hold data kept from others starts unreadable to them.
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, owner ? 0600 : 0666));
  if (!fd.valid()) failWith(shownAs, "cannot create " + path + ": " + errorText());
  finishNewFile(fd, AT_FDCWD, path, writerOf(content), owner, shownAs, "");
}

void writeUnflushed(const std::string& path, std::string_view content, const std::string& shownAs,
                    const std::optional<FileOwner>& owner) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, owner ? 0600 : 0666));
  if (!fd.valid()) failWith(shownAs, "cannot create " + path + ": " + errorText());
  finishNewFile(fd, AT_FDCWD, path, writerOf(content), owner, shownAs, "", false);
}

std::optional<FileOwner> ownerOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    failWith(path, "cannot examine: " + errorText());
  }
  return FileOwner{static_cast<unsigned>(st.st_mode), st.st_uid, st.st_gid};
}

void replaceThroughUniqueTemp(const std::string& path, std::string_view content, const std::string& shownAs,
                              const std::optional<FileOwner>& owner) {
  replaceThroughUniqueTempWith(path, writerOf(content), shownAs, owner);
}

void replaceThroughUniqueTempWith(const std::string& path, const ContentWriter& fill, const std::string& shownAs,
                                  const std::optional<FileOwner>& owner) {
  const std::string dir = directoryOf(path);
  const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  const std::optional<FileOwner> old = ownerOf(path);
  const char* kept = old ? " (the old file is kept)" : " (no file was written)";
  Descriptor dirfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dirfd.valid()) failWith(shownAs, "cannot open its directory" + std::string(kept) + ": " + errorText());
  // A name of our own that nothing else can hold: O_EXCL fails on any existing file or link, so
  // neither another file nor a planted link is ever written through.
  static unsigned serial = 0;
  const std::string stem = "." + name.substr(0, 200);
  std::string temp;
  int raw = -1;
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.%lx.tmp", static_cast<long>(::getpid()), ++serial,
                  static_cast<unsigned long>(::clock()) ^ (static_cast<unsigned long>(attempt) << 20));
    temp = stem + suffix;
    raw = ::openat(dirfd.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   owner || old ? 0600 : 0666);
    if (raw < 0 && errno != EEXIST) break;
  }
  Descriptor fd(raw);
  if (!fd.valid()) failWith(shownAs, "cannot create a temporary file beside it" + std::string(kept) + ": " + errorText());
  // The writer is handed the temporary file's path from the working directory, not from dirfd.
  const std::string tempPath = dir == "." ? temp : dir + "/" + temp;
  finishNewFile(fd, dirfd.get(), temp, [&](int out, const std::string&) { return fill(out, tempPath); },
                owner ? owner : old, shownAs, kept);
  // Rename over the old file only after the new one is complete and flushed, so a crash or a
  // power loss leaves either.
  if (::renameat(dirfd.get(), temp.c_str(), dirfd.get(), name.c_str()) != 0) {
    std::string why = errorText();
    ::unlinkat(dirfd.get(), temp.c_str(), 0);
    failWith(shownAs, "cannot replace" + std::string(kept) + ": " + why);
  }
  if (flushFile(dirfd.get()) != 0) failWith(dir, "cannot flush the directory: " + errorText());
}

int openForReading(const std::string& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes,
  // with the league's lock held, so every other program would be refused meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const std::string why = errorText();
    ::close(fd);
    failWith(path, "cannot examine: " + why);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    failWith(path, "is not a regular file, so no league program reads it; nothing was changed");
  }
  // A regular file never blocks; reads go back to the ordinary kind.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> readSmallRegularFile(const std::string& path, long long maxSize) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ELOOP) failWith(path, "is a symbolic link, not a file a run wrote");
    failWith(path, "cannot open for reading: " + errorText());
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) failWith(path, "cannot examine: " + errorText());
  if (!S_ISREG(st.st_mode)) failWith(path, "is not a regular file, so no run wrote it");
  if (st.st_size > maxSize) failWith(path, "is larger than any run writes (" + std::to_string(st.st_size) + " bytes)");
  std::string content;
  if (!readAll(fd.get(), content)) failWith(path, "cannot read: " + errorText());
  if (static_cast<long long>(content.size()) > maxSize) failWith(path, "is larger than any run writes");
  return content;
}

void syncDirectory(const std::string& dir) {
  Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) failWith(dir, "cannot open the directory to flush it: " + errorText());
  if (flushFile(fd.get()) != 0) failWith(dir, "cannot flush the directory: " + errorText());
}

std::string directoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::optional<long long> sizeOfFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    failWith(path, "cannot examine: " + errorText());
  }
  return static_cast<long long>(st.st_size);
}

std::optional<char> lastByteOnDisk(const std::string& path) {
  Descriptor fd(openForReading(path));
  if (!fd.valid()) {
    if (errno == ENOENT) return std::nullopt;
    failWith(path, "cannot open for reading: " + errorText());
  }
  off_t size = ::lseek(fd.get(), 0, SEEK_END);
  char last = 0;
  if (size <= 0) return std::nullopt;
  if (::pread(fd.get(), &last, 1, size - 1) != 1) failWith(path, "cannot read: " + errorText());
  return last;
}
