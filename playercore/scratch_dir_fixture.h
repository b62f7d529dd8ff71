// Test support: every test that touches files runs in a fresh directory of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "fatal.h"
#include "fileio.h"

/// A fixture that moves into a new temporary directory for the test and removes it afterwards,
/// so the league's fixed file names never meet files of another test or of the user.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    home_ = cwd;
    std::string pattern = (std::filesystem::temp_directory_path() / "playercore-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
  }

  void TearDown() override {
    ASSERT_EQ(::chdir(home_.c_str()), 0);
    std::filesystem::remove_all(dir_);
  }

  /// Writes a file of the scratch directory in one piece.
  static void put(const std::string& name, const std::string& content) { replaceFile(name, content); }

  /// The whole content of a file, or "<missing>" when it does not exist.
  static std::string contentOf(const std::string& name) {
    auto content = readFileIfExists(name);
    return content ? *content : "<missing>";
  }

 private:
  std::string home_;
  std::string dir_;
};

/// The message of the FatalError that `action` throws, or "no error".
inline std::string fatalMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& e) {
    return e.what();
  }
  return "no error";
}
