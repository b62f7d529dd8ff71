/*
 * Gives a fuzz target a working directory of its own and a way to stop on a failed check.
 * enterScratchDirectory() has to run first, since the file helpers take names relative to the
 * current directory. finding() reports on standard error, which stays open while standard output
 * is silenced.
 */
#include "scratch_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string scratchPath;

void removeScratch() {
  std::error_code ec;
  std::filesystem::remove_all(scratchPath, ec);
}

}  // namespace

void enterScratchDirectory() {
  if (!scratchPath.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "league-fuzz-XXXXXX").string();
  // mkdtemp() fills in the X's in place, so pattern names the real directory from here on.
  if (!::mkdtemp(pattern.data()) || ::chdir(pattern.c_str()) != 0) finding("cannot make a scratch directory");
  scratchPath = pattern;
  std::atexit(removeScratch);
  int null = ::open("/dev/null", O_WRONLY);
  if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0) finding("cannot silence standard output");
  ::close(null);
}

void writeScratchFile(const std::string& name, const uint8_t* data, std::size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out.flush()) finding("cannot write scratch file " + name);
}

std::string readScratchFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) finding("cannot read scratch file " + name);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void finding(const std::string& why) {
  std::fprintf(stderr, "FINDING: %s\n", why.c_str());
  std::abort();
}
