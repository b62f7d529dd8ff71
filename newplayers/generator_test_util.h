// Test helpers for code that works on the league's fixed file names in the working directory.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "family_given_pools.h"

/// A fresh temporary working directory for the lifetime of a scope; the previous working
/// directory is restored and the temporary one removed afterwards.
class ScratchWorkDir {
 public:
  ScratchWorkDir();
  ~ScratchWorkDir();
  ScratchWorkDir(const ScratchWorkDir&) = delete;
  ScratchWorkDir& operator=(const ScratchWorkDir&) = delete;

  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string previous_;
  std::string path_;
};

/// The bytes that `body` writes to standard output.
std::string captureConsole(const std::function<void()>& body);

/// A scripted draw sequence built from pieces, so a test can write "ten draws of 50" as one piece.
std::vector<int32_t> drawScript(std::initializer_list<std::vector<int32_t>> pieces);

/// `count` draws of `value`.
std::vector<int32_t> repeatedDraws(int count, int32_t value);

/// Pools holding exactly the given names (CP932 bytes), for draws over a handful of names.
FamilyGivenPools poolsOf(const std::vector<std::string>& surnames, const std::vector<std::string>& givenNames);
