// A file the user names for a command's output (`-o FILE`): checked before the run does any
// work, and written beside the league, never as part of it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

/// A user-named output file that passed every check: a file name in an existing directory,
/// not a directory, not a link, and not a file the league keeps.
struct OutputFile {
  std::string path;   // as given, to open
  std::string shown;  // as messages quote it, control characters escaped
};

/// Resolves and checks `given`: an empty or blank name, a control character, a directory, a
/// link, anything but a regular file, a missing directory, and any file the league keeps
/// (whichever path or link leads to it) are a FatalError. Changes nothing.
OutputFile checkOutputFile(const std::string& given);

/// Replaces the file with `content` through a temporary file of a unique name beside it. The
/// league's own files and its commit are not involved, so a failure here never holds up a run.
void writeOutputFile(const OutputFile& file, std::string_view content);

/// Replaces the file with what `fill` writes into the temporary file beside it (its descriptor
/// and its path): for output built piece by piece or by a library that writes a file itself.
/// `fill` returns false with errno set when a write fails; what it throws removes the temporary
/// file.
void writeOutputFileWith(const OutputFile& file, const std::function<bool(int fd, const std::string& path)>& fill);
