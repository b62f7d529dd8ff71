#include "posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fatal.h"

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int Descriptor::close() {
  int rc = ::close(fd_);
  fd_ = -1;
  return rc;
}

std::string errorText() { return std::strerror(errno); }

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

void writeDurably(const std::string& path, std::string_view content, const std::string& shownAs) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd.valid()) failWith(shownAs, "cannot create " + path + ": " + errorText());
  // fsync before anything can rename the file into place: otherwise a power loss may leave the
  // name pointing at a file whose content never reached the disk.
  if (!writeAll(fd.get(), content) || ::fsync(fd.get()) != 0 || fd.close() != 0) {
    std::string why = errorText();
    ::unlink(path.c_str());
    failWith(shownAs, "cannot write: " + why);
  }
}

void syncDirectory(const std::string& dir) {
  Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) failWith(dir, "cannot open the directory to flush it: " + errorText());
  if (::fsync(fd.get()) != 0) failWith(dir, "cannot flush the directory: " + errorText());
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
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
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
