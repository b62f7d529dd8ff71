// Checked POSIX file steps shared by the file primitives and the transaction; not for programs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

/// A POSIX descriptor that is closed on every path out of a scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  /// Closes now so the caller can see the result; the destructor then has nothing to do.
  int close();

 private:
  int fd_;
};

/// Opens a file for reading so that it cannot hang the run: a FIFO, a device or a directory at
/// its name is a FatalError naming `path`, raised at once. Returns -1 with errno set when it
/// cannot be opened (ENOENT for a missing file).
int openForReading(const std::string& path);

/// The text of the current errno.
std::string errorText();

/// Writes all of `data` at the descriptor's position, resuming after interrupted or partial
/// writes. Returns false with errno set.
bool writeAll(int fd, std::string_view data);

/// Reads everything from the descriptor's position. Returns false with errno set.
bool readAll(int fd, std::string& out);

/// The whole content of a file that must be there, opened as openForReading opens it; a file
/// that cannot be opened or read is a FatalError naming `path`.
std::string readWholeFile(const std::string& path);

/// Creates or truncates `path`, writes `content`, flushes it to stable storage and closes it; a
/// failure is a FatalError naming `shownAs`, and the half-written file is removed. `path` is
/// never followed when it is a link. With a `mode`, the file gets that mode and, where allowed,
/// `owner`'s user and group, and is never readable by others while it is written.
struct FileOwner {
  unsigned mode = 0;
  unsigned uid = 0;
  unsigned gid = 0;
};
void writeDurably(const std::string& path, std::string_view content, const std::string& shownAs,
                  const std::optional<FileOwner>& owner = std::nullopt);

/// writeDurably without the flush: for files the caller makes durable together, with one
/// flushTogether, before anything depends on them.
void writeUnflushed(const std::string& path, std::string_view content, const std::string& shownAs,
                    const std::optional<FileOwner>& owner = std::nullopt);

/// Flushes a descriptor (fsync) and counts the flush; returns what fsync returns.
int flushFile(int fd);

/// Makes the files and directories named durable, and nothing else on the disk: each is flushed
/// (fsync; a directory's flush covers the names created, removed and renamed in it), after the
/// writing of all of them has been started, so that the file system can commit them together. A
/// failure is a FatalError naming the first that failed.
void flushTogether(const std::vector<std::string>& paths);

/// The process's file creation mask (umask), which a file made with explicit permission bits
/// should still respect.
unsigned fileCreationMask();

/// How many flushes this process has asked for (fsync), for the benchmark's count.
int flushesMade();

/// Replaces `path` with `content` through a temporary file of a unique name in its directory
/// (created with O_EXCL, so it is never an existing file or a link), flushed and then renamed
/// over it; an existing file's mode (and owner where allowed) is kept, or `owner` is given. A
/// failure is a FatalError naming `shownAs` that says whether an old file was kept.
void replaceThroughUniqueTemp(const std::string& path, std::string_view content, const std::string& shownAs,
                              const std::optional<FileOwner>& owner = std::nullopt);

/// Writes a new file's content into its open descriptor (`path` names the same file); returns
/// false with errno set when a write fails.
using ContentWriter = std::function<bool(int fd, const std::string& path)>;

/// replaceThroughUniqueTemp with the content written by `fill`, for content too large to hold
/// in memory at once. Whatever `fill` throws removes the temporary file and goes on.
void replaceThroughUniqueTempWith(const std::string& path, const ContentWriter& fill, const std::string& shownAs,
                                  const std::optional<FileOwner>& owner = std::nullopt);

/// The mode and owner of an existing file (links followed), or nothing for a missing one.
std::optional<FileOwner> ownerOf(const std::string& path);

/// Reads a small file that must be a regular file, without blocking on a FIFO or following a
/// link: nothing when it is missing, else its content, or a FatalError naming `path` when it is
/// something else or larger than `maxSize` bytes.
std::optional<std::string> readSmallRegularFile(const std::string& path, long long maxSize);

/// Flushes a directory, which makes the creations, renames and deletions in it durable.
void syncDirectory(const std::string& dir);

/// The directory part of a path: "." for a plain name.
std::string directoryOf(const std::string& path);

/// The size of a file, or nothing when it does not exist; other failures are fatal.
std::optional<long long> sizeOfFile(const std::string& path);

/// The last byte of a file, or nothing for an empty or missing one.
std::optional<char> lastByteOnDisk(const std::string& path);
