// league new: starts a league directory with the bundled template and name pools.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/console.h"
#include "base/fatal.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "journal/posix_file.h"
#include "league/commands.h"
#include "league/options.h"
#include "leaguerecords/league_settings.h"

namespace fs = std::filesystem;

namespace {

const CommandSyntax kSyntax = {
    "new", "DIR", {},
    "Starts a league directory: creates DIR (it must not exist, or be empty) and\n"
    "copies the league template and the three name pools into it, and writes\n"
    "league.conf, the league's settings, with the defaults and DIR's name as the\n"
    "league's. Then run leaguegen there. The directory appears complete or not at\n"
    "all: it is filled as a hidden folder beside it, and such a folder that a\n"
    "stopped league new left in that place is removed by the next one.\n"
    "Exit status 0 when the directory is ready, 1 when it cannot be made, 2 for a bad\n"
    "command line.\n"};

const char* const kBundledFiles[] = {kTemplateFile, kSurnamePool, kGivenNamePool, kForeignNamePool};

// Installed, the data sits in share/league beside bin/; in a build tree, in the source's data/.
fs::path bundledDataDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = exe.parent_path() / ".." / LEAGUE_INSTALL_DATADIR / "league";
    if (fs::is_regular_file(installed / kTemplateFile, ec)) return installed.lexically_normal();
  }
  fs::path source = LEAGUE_SOURCE_DATA_DIR;
  if (fs::is_regular_file(source / kTemplateFile, ec)) return source;
  throw FatalError("cannot find the bundled league data (teamdata.txt) in " +
                   (exe.parent_path() / ".." / LEAGUE_INSTALL_DATADIR / "league").lexically_normal().string());
}

// The directory's entries, listed so the user sees what is in the way.
std::string inTheWay(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // The files a user knows first: a league's hidden undo levels say little about what is there.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::make_pair(a.starts_with('.'), a) < std::make_pair(b.starts_with('.'), b);
  });
  std::string list;
  for (size_t i = 0; i < names.size() && i < 3; ++i) list += (i ? ", " : "") + argumentShown(names[i]);
  if (names.size() > 3) list += " and " + std::to_string(names.size() - 3) + " more";
  return list;
}

// `shown` is the directory as messages quote it (CP932, as every message is built).
void checkTarget(const fs::path& dir, const std::string& shown) {
  std::error_code ec;
  fs::file_status status = fs::status(dir, ec);
  if (!fs::exists(status)) return;
  if (!fs::is_directory(status)) throw FatalError(shown + ": exists and is not a directory; choose a new directory");
  if (!fs::is_empty(dir, ec))
    throw FatalError(shown + ": not empty (holds " + inTheWay(dir) + "); a new league needs a new or empty directory");
}

// Quotes a path for a POSIX shell, so the printed hint can be pasted as it is; a name that
// starts with "-" would be read as an option of cd.
std::string shellQuoted(const std::string& word) {
  if (!word.empty() && word[0] == '-') return shellQuoted("./" + word);
  bool plain = !word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                       "0123456789_-./+,:@%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The mode the new directory gets: an empty directory's own when it is there, else what mkdir
// would give under the user's umask (mkdtemp makes it private).
mode_t newDirectoryMode(const fs::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0777 & ~mask;
}

void writeNewFile(const fs::path& path, const std::string& content) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd.valid() || !writeAll(fd.get(), content) || ::fsync(fd.get()) != 0 || fd.close() != 0)
    throw std::runtime_error(errorText());
}

// The settings a new league starts with: the defaults, named after its directory. A name that
// CP932 cannot hold, or that holds a control character, would not read back; the league then
// starts unnamed.
std::string newSettingsText(const fs::path& dir) {
  LeagueSettings settings;
  try {
    std::string name = argumentText(dir.filename().string());
    if (std::none_of(name.begin(), name.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); }))
      settings.name = std::move(name);
  } catch (const UsageError&) {
  }
  return settingsText(settings);
}

// The temporary directory's name beside the target: "." + its name + ".new-" and mkdtemp's six.
constexpr const char* kBuildingInfix = ".new-";
constexpr std::size_t kBuildingSuffixBytes = 6;
// Inside it while it is being filled: a file that says whose it is, locked by the run that fills
// it for as long as that run lives, so a folder still being filled is never taken for a leftover.
constexpr const char* kBuildingMarker = "league-new.building";
constexpr const char* kBuildingMarkerText = "a league directory that league new is filling\n";

bool isBuildingName(const std::string& name) {
  const std::size_t infix = name.rfind(kBuildingInfix);
  if (name.size() < 2 || name[0] != '.' || infix == std::string::npos || infix < 2) return false;
  const std::string suffix = name.substr(infix + std::strlen(kBuildingInfix));
  return suffix.size() == kBuildingSuffixBytes &&
         std::all_of(suffix.begin(), suffix.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Whether `dir` is a folder a stopped `league new` left: its marker is there with its words,
// and no living run holds the marker's lock.
bool isStoppedBuilding(const fs::path& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  Descriptor fd(::open((dir / kBuildingMarker).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  char text[128];
  const ssize_t n = ::read(fd.get(), text, sizeof text);
  if (n != static_cast<ssize_t>(std::strlen(kBuildingMarkerText)) || std::memcmp(text, kBuildingMarkerText, n) != 0)
    return false;
  return ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
}

// Takes a stopped run's folder apart by the names league new writes, the marker last: anything
// else in it (a keeper's file put there since) stops the removal and leaves the rest.
bool removeStoppedBuilding(const fs::path& dir) {
  for (const char* name : kBundledFiles) ::unlink((dir / name).c_str());
  ::unlink((dir / kSettingsFile).c_str());
  ::rmdir((dir / kStateDir).c_str());
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return false;
  int others = 0;
  while (const dirent* e = ::readdir(listing)) {
    const std::string name = e->d_name;
    if (name != "." && name != ".." && name != kBuildingMarker) ++others;
  }
  ::closedir(listing);
  if (others > 0) return false;
  return ::unlink((dir / kBuildingMarker).c_str()) == 0 && ::rmdir(dir.c_str()) == 0;
}

// The folders that stopped `league new` runs left in `parent`, removed: killed, a run has no
// chance to take its own away.
void removeStoppedBuildings(const fs::path& parent) {
  std::vector<std::string> names;
  if (DIR* listing = ::opendir(parent.c_str())) {
    while (const dirent* e = ::readdir(listing)) {
      if (isBuildingName(e->d_name)) names.push_back(e->d_name);
    }
    ::closedir(listing);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (isStoppedBuilding(parent / name) && removeStoppedBuilding(parent / name)) {
      std::printf("removed %s, left by a league new that was stopped\n", consoleText(argumentShown(name)).c_str());
    }
  }
}

// Fills a directory beside the target under a hidden temporary name and renames it into place
// only when it is complete: killed or out of room, the run leaves no half league that the next
// `league new` would refuse and leaguegen could not use.
void makeLeagueDirectory(const fs::path& dir, const std::string& shown, const fs::path& data) {
  std::error_code ec;
  fs::path parent = dir.parent_path();
  if (parent.empty()) parent = ".";
  fs::create_directories(parent, ec);
  if (ec) throw FatalError(shown + ": cannot create the directory: " + ec.message());
  removeStoppedBuildings(parent);
  std::string pattern =
      (parent / ("." + dir.filename().string() + kBuildingInfix + std::string(kBuildingSuffixBytes, 'X'))).string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw FatalError(shown + ": cannot create the directory: " + errorText());
  const fs::path building = pattern;
  try {
    // Locked before its words are written: a folder whose marker is complete is locked by its
    // run as long as the run lives. The lock goes with the process.
    Descriptor marker(::open((building / kBuildingMarker).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!marker.valid() || ::flock(marker.get(), LOCK_EX) != 0 || !writeAll(marker.get(), kBuildingMarkerText))
      throw std::runtime_error(std::string("cannot write ") + kBuildingMarker + ": " + errorText());
    if (::chmod(building.c_str(), newDirectoryMode(dir)) != 0) throw std::runtime_error(errorText());
    for (const char* name : kBundledFiles) {
      const std::string content = readRequiredFile((data / name).string());
      try {
        writeNewFile(building / name, content);
      } catch (const std::exception& e) {
        throw std::runtime_error(std::string("cannot write ") + name + ": " + e.what());
      }
    }
    try {
      writeNewFile(building / kSettingsFile, newSettingsText(dir));
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("cannot write ") + kSettingsFile + ": " + e.what());
    }
    // The league's own folder, where its runs keep their bookkeeping.
    if (::mkdir((building / kStateDir).c_str(), 0777) != 0) {
      throw std::runtime_error(std::string("cannot create ") + kStateDir + ": " + errorText());
    }
    // The marker is no file of the league; killed after this, the folder is left to its keeper.
    if (::unlink((building / kBuildingMarker).c_str()) != 0)
      throw std::runtime_error(std::string("cannot remove ") + kBuildingMarker + ": " + errorText());
    syncDirectory(building.string());
    if (::rename(building.c_str(), dir.c_str()) != 0) throw std::runtime_error(errorText());
  } catch (const std::exception& e) {
    fs::remove_all(building, ec);
    throw FatalError(shown + ": cannot create the league directory: " + e.what() + "; nothing was made");
  }
  syncDirectory(parent.string());
}

// The target as an absolute path without a trailing slash, so that "." and "x/" too have a
// parent and a name, beside which the temporary directory goes. A link to an empty directory is
// followed: the rename replaces the directory it names, not the link.
fs::path targetPath(const std::string& given) {
  std::string path = fs::absolute(given).lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    fs::path resolved = fs::canonical(path, ec);
    if (!ec) return resolved;
  }
  return path;
}

Outcome startLeague(const std::string& given) {
  const std::string shown = argumentShown(given);
  const fs::path dir = targetPath(given);
  fs::path data = bundledDataDir();
  checkTarget(dir, shown);
  // The shell that ran us may stand in the empty directory that is about to be replaced; it
  // finds the new one by its full name.
  std::error_code ec;
  const bool wasHere = dir == fs::current_path(ec);
  makeLeagueDirectory(dir, shown, data);
  std::printf("new league directory: %s\nnext: cd %s && leaguegen\n", consoleText(shown).c_str(),
              shellQuoted(wasHere ? dir.string() : given).c_str());
  return {"", std::fflush(stdout) == 0 ? 0 : 1};
}

Steps prepareNew(const ParsedArgs& parsed) {
  expectOperands(parsed, 1, 1);
  const std::string given = parsed.operands[0];
  if (given.empty()) throw UsageError("the directory name is empty");
  return [given] { return startLeague(given); };
}

}  // namespace

const Command kNewCommand = {"new", "start a league directory with the bundled data", &kSyntax, prepareNew};
