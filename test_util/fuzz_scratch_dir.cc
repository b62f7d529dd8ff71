/*
 * Gives a fuzz target a private place on disk and a way to stop loudly. enterScratchDirectory has
 * to run before the file helpers, whose names are relative to the working directory; a failed
 * setup or file access ends in a finding rather than passing unnoticed.
 */
#include "test_util/fuzz_scratch_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/files.h"
#include "test_util/scratch_directory.h"

void enterScratchDirectory() {
  // Lives until the process exits, which then leaves and removes the directory.
  static ScratchWorkDir scratch;
  // A league directory has its hidden folder from `league new` on.
  std::error_code failed;
  // The path is relative, so this must follow the move into the scratch directory.
  std::filesystem::create_directory(kStateDir, failed);
  if (failed) finding("cannot create the scratch league's " + std::string(kStateDir));
  int null = ::open("/dev/null", O_WRONLY);
  // Standard error stays open, since finding reports there.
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
  // abort skips the destructors of statics, so the scratch directory remains after a finding.
  std::abort();
}
