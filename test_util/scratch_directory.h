// Test support: every test, benchmark and fuzz target that touches files works in a fresh
// directory of its own, so the league's fixed file names never meet another test's or the user's.
#pragma once

#include <string>

/// A fresh temporary directory, removed with everything in it at the end of the scope (even
/// when a test took away its write permission).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// A TempDir that is the working directory for its lifetime; the previous working directory is
/// restored before the directory goes.
class ScratchWorkDir {
 public:
  ScratchWorkDir();
  ~ScratchWorkDir();
  ScratchWorkDir(const ScratchWorkDir&) = delete;
  ScratchWorkDir& operator=(const ScratchWorkDir&) = delete;

  const std::string& path() const { return dir_.path(); }
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string previous_;
  TempDir dir_;
};
