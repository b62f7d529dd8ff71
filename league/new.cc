// league new: starts a league directory with the bundled template and name pools.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "commands.h"
#include "fatal.h"
#include "fileio.h"
#include "files.h"
#include "options.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: league new DIR\n"
    "Starts a league directory: creates DIR (it must not exist, or be empty) and copies the\n"
    "league template and the three name pools into it. Then run leaguegen there.\n"
    "Exit status 0 when the directory is ready, 1 when it cannot be made, 2 for a bad command line.\n";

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
  std::sort(names.begin(), names.end());
  std::string list;
  for (size_t i = 0; i < names.size() && i < 3; ++i) list += (i ? ", " : "") + names[i];
  if (names.size() > 3) list += " and " + std::to_string(names.size() - 3) + " more";
  return list;
}

void checkTarget(const fs::path& dir) {
  std::error_code ec;
  fs::file_status status = fs::status(dir, ec);
  if (!fs::exists(status)) return;
  if (!fs::is_directory(status)) throw FatalError(dir.string() + ": exists and is not a directory; choose a new directory");
  if (!fs::is_empty(dir, ec))
    throw FatalError(dir.string() + ": not empty (holds " + inTheWay(dir) +
                     "); a new league needs a new or empty directory");
}

// Quotes a path for a POSIX shell, so the printed hint can be pasted as it is.
std::string shellQuoted(const std::string& word) {
  bool plain = !word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                       "0123456789_-./+,:@%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int runNew(const std::vector<std::string>& args) {
  ParsedArgs parsed = parseArgs(args, kUsage);
  expectOperands(parsed, 1, 1);
  const fs::path dir = parsed.operands[0];
  fs::path data = bundledDataDir();
  checkTarget(dir);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw FatalError(dir.string() + ": cannot create the directory: " + ec.message());
  for (const char* name : kBundledFiles) {
    std::string error = copyFile((data / name).string(), (dir / name).string());
    if (!error.empty()) throw FatalError(error);
  }
  std::printf("new league directory: %s\nnext: cd %s && leaguegen\n", dir.c_str(), shellQuoted(dir.string()).c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

const Command kNewCommand = {"new", "start a league directory with the bundled data", kUsage, runNew};
