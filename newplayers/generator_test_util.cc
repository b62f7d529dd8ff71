/*
 * Gives tests a throwaway working directory, captured standard output, scripted draws and
 * in-memory name pools. ScratchWorkDir changes the working directory of the whole process, so code
 * that opens fixed relative names works inside it. Scopes must nest, since each returns to the
 * directory it found.
 */
#include "generator_test_util.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstring>
#include <stdexcept>

ScratchWorkDir::ScratchWorkDir() {
  previous_ = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "generator-test-XXXXXX").string();
  // mkdtemp replaces the X's in the buffer itself, so `pattern` then holds the real name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchWorkDir::~ScratchWorkDir() {
  // File system errors end up in `ignored` instead of being thrown from a destructor.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchWorkDir::write(const std::string& name, const std::string& content) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary);
  out << content;
  // Flushing here turns a failed write into an exception; the stream's destructor would swallow
  // it.
  if (!out.flush()) throw std::runtime_error("cannot write " + name);
}

std::string ScratchWorkDir::read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool ScratchWorkDir::exists(const std::string& name) const { return std::filesystem::exists(path_ + "/" + name); }

std::string captureConsole(const std::function<void()>& body) {
  // Pushes out text buffered earlier, so it is not taken for the body's output.
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  try {
    body();
  } catch (...) {
    std::fflush(stdout);
    // Ends the capture and drops its text; otherwise standard output would stay redirected after
    // the exception.
    testing::internal::GetCapturedStdout();
    throw;
  }
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

std::vector<int32_t> drawScript(std::initializer_list<std::vector<int32_t>> pieces) {
  std::vector<int32_t> all;
  for (const auto& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

std::vector<int32_t> repeatedDraws(int count, int32_t value) { return std::vector<int32_t>(count, value); }

static std::vector<NameSlot> slotsOf(const std::vector<std::string>& names) {
  std::vector<NameSlot> slots(names.size());
  // Nothing checks the length here: a name must fit its slot.
  for (std::size_t i = 0; i < names.size(); ++i) std::memcpy(slots[i].data(), names[i].data(), names[i].size());
  return slots;
}

FamilyGivenPools poolsOf(const std::vector<std::string>& surnames, const std::vector<std::string>& givenNames) {
  return {slotsOf(surnames), slotsOf(givenNames)};
}
