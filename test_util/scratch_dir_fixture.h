// Test support: every test that touches files runs in a fresh directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/fatal.h"
#include "base/files.h"
#include "journal/fileio.h"
#include "test_util/scratch_directory.h"

/// A fixture that moves into a new temporary directory for the test and removes it afterwards,
/// so the league's fixed file names never meet files of another test or of the user.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<ScratchWorkDir>();
    // As `league new` makes it, with the hidden folder the league keeps its own files in.
    std::filesystem::create_directory(kStateDir);
  }
  void TearDown() override { dir_.reset(); }

  /// Writes a file of the scratch directory in one piece.
  static void put(const std::string& name, const std::string& content) { replaceFile(name, content); }

  /// The whole content of a file, or "<missing>" when it does not exist.
  static std::string contentOf(const std::string& name) {
    auto content = readFileIfExists(name);
    return content ? *content : "<missing>";
  }

 private:
  std::unique_ptr<ScratchWorkDir> dir_;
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
