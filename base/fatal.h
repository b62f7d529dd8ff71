// The one way a run stops early: a message naming the file and what is wrong.
#pragma once

#include <stdexcept>
#include <string>

/// A problem that ends the run with exit status 1 before (or instead of) changing any file.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Throws a FatalError whose message starts with the file name.
[[noreturn]] void failWith(const std::string& file, const std::string& what);
