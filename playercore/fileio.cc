/*
 * Reads, replaces, appends to, copies and deletes whole files. Each operation first asks whether
 * the path is staged; if so it goes to the transaction, otherwise straight to disk. Failures are
 * thrown as FatalError with the path in front, except in copyFile, which returns them as text.
 */
#include "fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fatal.h"
#include "posix_file.h"
#include "transaction.h"


std::optional<std::string> readFileIfExists(const std::string& path) {
  if (stagesPath(path)) {
    StagedView staged = stagedContent(path);
    // A staged path the transaction has not touched falls through to the file on disk.
    if (staged.touched) return staged.content;
  }
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    // Only a file that does not exist counts as absent; a refused permission, for one, must not
    // pass for an empty start.
    if (errno == ENOENT) return std::nullopt;
    failWith(path, "cannot open for reading: " + errorText());
  }
  std::string content;
  if (!readAll(fd.get(), content)) failWith(path, "cannot read: " + errorText());
  return content;
}

std::string readRequiredFile(const std::string& path) {
  auto content = readFileIfExists(path);
  if (!content) failWith(path, "file not found");
  return std::move(*content);
}

void replaceFile(const std::string& path, std::string_view content) {
  if (stagesPath(path)) return stageReplace(path, content);
  const std::string tmp = path + ".tmp";
  try {
    writeDurably(tmp, content, path);
  } catch (const FatalError& e) {
    throw FatalError(std::string(e.what()) + " (the old file is kept)");
  }
  // Rename over the old file only after the new one is complete and flushed, so a crash or a
  // power loss leaves either.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    // Taken before unlink, which may overwrite errno.
    std::string why = errorText();
    ::unlink(tmp.c_str());
    failWith(path, "cannot replace (the old file is kept): " + why);
  }
  // The rename changes the directory, which needs its own flush to survive a power loss.
  syncDirectory(directoryOf(path));
}

void appendToFile(const std::string& path, std::string_view content) {
  if (stagesPath(path)) return stageAppend(path, content);
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
  if (!fd.valid()) failWith(path, "cannot open for appending: " + errorText());
  // The size before the write is the point to cut back to: if 10 of 40 bytes reach a file of 120,
  // it is truncated to 120 again.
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
  // Some file systems report a failed write only on close, so its result is checked here and not
  // left to the destructor.
  if (fd.close() != 0) failWith(path, "cannot append: " + errorText());
}

void removeFileIfExists(const std::string& path) {
  if (stagesPath(path)) return stageRemove(path);
  // A file already gone counts as deleted.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) failWith(path, "cannot delete: " + errorText());
}

// Returns an empty text on success and the reason otherwise; when the source is missing, the
// target is left as it was.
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

std::optional<char> lastByteOfFile(const std::string& path) {
  return stagesPath(path) ? stagedLastByte(path) : lastByteOnDisk(path);
}
