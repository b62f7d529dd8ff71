// File primitives that never leave a league file half-written.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The whole content of a file, or nothing when it does not exist. Any other failure to read
/// it is a FatalError naming the file.
std::optional<std::string> readFileIfExists(const std::string& path);

/// A file's size and its bytes from `offset` on (none when `offset` is past its end), as the run
/// reads them; nothing when the file does not exist. Only those bytes are read, so the end of a
/// long file that keeps growing (the history) costs what the end holds, not the whole file.
struct FileEnd {
  std::size_t size = 0;
  std::string bytes;
};
std::optional<FileEnd> readFileEnd(const std::string& path, std::size_t offset);

/// Hands every line of a file to `visit` in order, without its line end (a last line without
/// one too), reading a piece at a time so that a long file is never held whole. Returns false,
/// having visited nothing, when the file does not exist.
bool forEachLineOf(const std::string& path, const std::function<void(std::string_view line)>& visit);

/// The file as it is on disk, even inside a run that has staged a change to it; nothing when it
/// does not exist. For what the run is about to replace.
std::optional<std::string> readFileOnDisk(const std::string& path);

/// The whole content of a file that must exist; a missing file is a FatalError.
std::string readRequiredFile(const std::string& path);

// Inside a run (runProgram), changes to files of the working directory are staged and committed
// together at the end of the run (transaction.h), and reads see them as staged; paths elsewhere
// are written at once.

/// Replaces a file with new content, keeping its mode. Outside a run: writes a temporary file of
/// a unique name in the same directory, flushes it, then renames it over the old file, so a
/// crash leaves the old or the new file whole. On failure the old file stays as it was and a
/// FatalError is thrown.
void replaceFile(const std::string& path, std::string_view content);

/// replaceFile that gives the file the permission bits `mode` instead of keeping the old file's
/// (the owner stays): for putting a file back exactly as it was.
void replaceFileWithMode(const std::string& path, std::string_view content, unsigned mode);

/// Cuts a file back to its first `size` bytes in place, without copying the rest: an appended
/// log taken back costs neither room on the disk nor memory that grows with the log. A file
/// shorter than `size` is a FatalError.
void cutFileTo(const std::string& path, std::size_t size);

/// Appends one complete piece (normally one line). Outside a run it is a single write, so a run
/// that is killed leaves whole lines only; a short write is cut back off before the FatalError.
void appendToFile(const std::string& path, std::string_view content);

/// Deletes a file that a run rebuilds; a missing file is no error, any other failure is fatal.
void removeFileIfExists(const std::string& path);

/// Copies a file completely; in a run the copy gets the source's mode. Returns an error text, or an empty string on success; the caller
/// decides whether the failure matters.
std::string copyFile(const std::string& from, const std::string& to);

/// Makes `to` a backup of `from` as copyFile copies. A backup is the user's way back, so one
/// that cannot be made is a FatalError "TO: cannot make the backup: ...". A missing `from` is
/// that error too, or, with RemoveBackup, removes `to`: a stale copy never stands for a file
/// that was not there.
enum class WhenMissing { Fail, RemoveBackup };
void backUpFile(const std::string& from, const std::string& to, WhenMissing whenMissing);

/// The last byte of a file, or nothing for a missing or empty file.
std::optional<char> lastByteOfFile(const std::string& path);

/// Number of line-feed bytes in a file as the run sees it; 0 when it cannot be opened.
int countLineEnds(const std::string& path);

/// Inside a run, the content of a file that the run has changed, as it has staged it (nothing
/// inside for a file it deleted); nothing at all outside a run or for a file it has not touched.
/// For a reader that reads only part of a file on disk and must still see the run's changes.
std::optional<std::optional<std::string>> contentChangedByRun(const std::string& path);

/// How many leading bytes of a file's `size` bytes, as this run reads them, were there before the
/// run: all of them outside a run or in a file the run has not touched, none in a file it
/// replaced. What a run wrote itself is no evidence of how a user saved a file.
std::size_t bytesBeforeRun(const std::string& path, std::size_t size);
