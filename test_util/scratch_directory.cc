#include "test_util/scratch_directory.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "league-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Restore write permission in case a test made the directory read-only.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

ScratchWorkDir::ScratchWorkDir() : previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(dir_.path());
}

ScratchWorkDir::~ScratchWorkDir() {
  std::error_code ignored;
  // Leave the directory before it is removed, so the next test does not start in a deleted one.
  std::filesystem::current_path(previous_, ignored);
}

void ScratchWorkDir::write(const std::string& name, const std::string& content) const {
  std::ofstream out(dir_.file(name), std::ios::binary);
  out << content;
  if (!out.flush()) throw std::runtime_error("cannot write " + name);
}

std::string ScratchWorkDir::read(const std::string& name) const {
  std::ifstream in(dir_.file(name), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool ScratchWorkDir::exists(const std::string& name) const { return std::filesystem::exists(dir_.file(name)); }
