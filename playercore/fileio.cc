#include "fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fatal.h"

namespace {

std::string errorText() { return std::strerror(errno); }

/// A POSIX descriptor that is closed on every path out of a scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now so the caller can see the result; the destructor then has nothing to do.
  int close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// Writes all of `data`, resuming after interrupted or partial writes. Returns false with errno set.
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

std::string directoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::optional<std::string> readFileIfExists(const std::string& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT) return std::nullopt;
    failWith(path, "cannot open for reading: " + errorText());
  }
  // Size the buffer from the file so a registry of thousands of lines comes in with one read;
  // the spare byte lets the next read see the end without growing the buffer first.
  struct stat st {};
  size_t expected = 0;
  if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) expected = static_cast<size_t>(st.st_size);
  std::string content(expected + 1, '\0');
  size_t used = 0;
  for (;;) {
    if (used == content.size()) content.resize(content.size() * 2 + 4096);
    ssize_t n = ::read(fd.get(), content.data() + used, content.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      failWith(path, "cannot read: " + errorText());
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  content.resize(used);
  return content;
}

std::string readRequiredFile(const std::string& path) {
  auto content = readFileIfExists(path);
  if (!content) failWith(path, "file not found");
  return std::move(*content);
}

void replaceFile(const std::string& path, std::string_view content) {
  const std::string tmp = path + ".tmp";
  {
    Descriptor fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.valid()) failWith(path, "cannot create temporary file " + tmp + ": " + errorText());
    if (!writeAll(fd.get(), content)) {
      std::string why = errorText();
      fd.close();
      ::unlink(tmp.c_str());
      failWith(path, "cannot write (the old file is kept): " + why);
    }
    if (fd.close() != 0) {
      std::string why = errorText();
      ::unlink(tmp.c_str());
      failWith(path, "cannot write (the old file is kept): " + why);
    }
  }
  // Rename over the old file only after the new one is complete, so a crash leaves either.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string why = errorText();
    ::unlink(tmp.c_str());
    failWith(path, "cannot replace (the old file is kept): " + why);
  }
}

void appendToFile(const std::string& path, std::string_view content) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
  if (!fd.valid()) failWith(path, "cannot open for appending: " + errorText());
  struct stat before {};
  if (::fstat(fd.get(), &before) != 0) failWith(path, "cannot append: " + errorText());
  if (!writeAll(fd.get(), content)) {
    std::string why = errorText();
    // Take back a partly written line so the file keeps whole lines only.
    if (::ftruncate(fd.get(), before.st_size) != 0) {
      failWith(path, "cannot append, and the partly written line could not be removed: " + why);
    }
    failWith(path, "cannot append: " + why);
  }
  if (fd.close() != 0) failWith(path, "cannot append: " + errorText());
}

void removeFileIfExists(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) failWith(path, "cannot delete: " + errorText());
}

std::string copyFile(const std::string& from, const std::string& to) {
  try {
    auto content = readFileIfExists(from);
    if (!content) return from + ": file not found";
    replaceFile(to, *content);
    return {};
  } catch (const FatalError& e) {
    return e.what();
  }
}

void syncToDisk(const std::vector<std::string>& paths) {
  std::vector<std::string> dirs;
  for (const auto& path : paths) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
      if (errno == ENOENT) continue;
      failWith(path, "cannot open to flush: " + errorText());
    }
    if (::fsync(fd.get()) != 0) failWith(path, "cannot flush to disk: " + errorText());
    std::string dir = directoryOf(path);
    bool known = false;
    for (const auto& d : dirs) known = known || d == dir;
    if (!known) dirs.push_back(dir);
  }
  for (const auto& dir : dirs) {
    Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) failWith(dir, "cannot open directory to flush: " + errorText());
    // Makes the renames durable, not only the contents.
    if (::fsync(fd.get()) != 0) failWith(dir, "cannot flush directory: " + errorText());
  }
}
