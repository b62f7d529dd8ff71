#include "journal/output_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "base/fatal.h"
#include "base/files.h"
#include "journal/posix_file.h"
#include "journal/transaction.h"

namespace {

// The name as a message shows it: quoted, with every control character as an escape, so a
// newline in a name cannot forge a second message line.
std::string shownName(const std::string& given) {
  std::string shown = "'";
  for (unsigned char c : given) {
    if (c < 0x20 || c == 0x7f) {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      shown += code;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown + "'";
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `target` is one of the league's files under another name: a hard link, or a path
// through another spelling of the directory that stat cannot tell from the file itself.
bool isLeagueFileUnderAnotherName(const struct stat& target) {
  DIR* dir = ::opendir(".");
  if (!dir) failWith(".", "cannot list the directory: " + errorText());
  bool found = false;
  while (dirent* e = ::readdir(dir)) {
    struct stat st {};
    if (isLeagueFileName(e->d_name) && ::lstat(e->d_name, &st) == 0 && sameFile(st, target)) found = true;
  }
  ::closedir(dir);
  return found;
}

}  // namespace

OutputFile checkOutputFile(const std::string& given) {
  const OutputFile file{given, shownName(given)};
  if (given.find_first_not_of(" \t") == std::string::npos) failWith(file.shown, "the output file name is empty");
  for (unsigned char c : given) {
    if (c < 0x20 || c == 0x7f) failWith(file.shown, "a file name with a control character is refused");
  }
  const std::size_t slash = given.rfind('/');
  const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") failWith(file.shown, "is a directory; name a file in it");

  struct stat dir {}, here {};
  if (::stat(directoryOf(given).c_str(), &dir) != 0) {
    failWith(file.shown, "cannot use its directory " + directoryOf(given) + ": " + errorText() + " (no file was written)");
  }
  if (!S_ISDIR(dir.st_mode)) failWith(file.shown, directoryOf(given) + " is not a directory (no file was written)");
  if (::stat(".", &here) != 0) failWith(".", "cannot examine: " + errorText());
  if (sameFile(dir, here) && isLeagueFileName(name)) {
    failWith(file.shown, "is a file the league keeps; the output would replace it: name another file");
  }
  struct stat state {};
  if (::stat(kStateDir, &state) == 0 && sameFile(dir, state)) {
    failWith(file.shown, std::string("is in ") + kStateDir + ", where the league keeps its own files: name a file elsewhere");
  }

  struct stat target {};
  if (::lstat(given.c_str(), &target) != 0) {
    if (errno == ENOENT) return file;
    failWith(file.shown, "cannot examine: " + errorText());
  }
  if (S_ISDIR(target.st_mode)) failWith(file.shown, "is a directory; name a file in it");
  // One rule for links wherever the programs write: they are neither written through nor broken.
  if (S_ISLNK(target.st_mode)) failWith(file.shown, "is a symbolic link; name the file itself");
  if (!S_ISREG(target.st_mode)) failWith(file.shown, "is not a regular file");
  // Root passes access(); a file whose keeper took every write bit away is not replaced either.
  if ((target.st_mode & 0222) == 0) failWith(file.shown, "is read-only; it was not replaced");
  if (isLeagueFileUnderAnotherName(target)) {
    failWith(file.shown, "is a file the league keeps (under another name); the output would replace it: name another file");
  }
  return file;
}

void writeOutputFile(const OutputFile& file, std::string_view content) {
  replaceThroughUniqueTemp(file.path, content, file.shown);
}

void writeOutputFileWith(const OutputFile& file, const std::function<bool(int fd, const std::string& path)>& fill) {
  replaceThroughUniqueTempWith(file.path, fill, file.shown);
}
