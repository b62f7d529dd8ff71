// The transaction's staging face, for fileio.cc alone: every read and write of a league file in
// a run goes through fileio, which is what keeps a run from bypassing its own staging.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/posix_file.h"

// `path` below is always a league name as leagueNameOf gives it (transaction.h); staging any
// other name is a FatalError.

/// The file's content as the run has staged it: the new content, nothing for a deleted file;
/// `touched` is false when the run has not touched the file.
struct StagedView {
  bool touched = false;
  std::optional<std::string> content;
};
StagedView stagedContent(const std::string& path);

/// How many leading bytes of the file as staged were there before the run: nothing when the run
/// has not touched the file, 0 for a file it replaced or deleted, the size before its first
/// append for one it appended to.
std::optional<long long> stagedBaseSize(const std::string& path);

/// For a file the run appended to, the bytes it appended (the rest is the file on disk, of the
/// size stagedBaseSize gives); nothing for any other file.
std::optional<std::string_view> stagedTail(const std::string& path);

/// The last byte of the file as staged (for line ends), or nothing for an empty or missing file;
/// reads only that byte of the file on disk when the run did not stage the end.
std::optional<char> stagedLastByte(const std::string& path);

/// `owner`: the mode and owner the new file gets; by default those of the file it replaces.
void stageReplace(const std::string& path, std::string_view content,
                  const std::optional<FileOwner>& owner = std::nullopt);
void stageAppend(const std::string& path, std::string_view content);
void stageRemove(const std::string& path);
/// Cuts the file back to its first `size` bytes, in place at the commit.
void stageCut(const std::string& path, long long size);

/// The file as it is on disk, not as staged; nothing when it does not exist.
std::optional<std::string> contentOnDisk(const std::string& path);
