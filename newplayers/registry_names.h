// The registry's names as one set, for name draws that test many candidates.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

/// The names of every entry of a registry file, the last line without a line end included; a
/// missing file holds none. A malformed registry is a FatalError naming the file.
std::unordered_set<std::string> registeredNames(const std::string& file);

/// The registry's names as a generator's run holds them: read once, with every player the run
/// registers added, so that each draw tests its candidates against the registry as it stands
/// without reading the file again.
class TakenNames {
 public:
  explicit TakenNames(const std::string& file);
  const std::unordered_set<std::string>& names() const { return names_; }
  void add(std::string_view name) { names_.emplace(name); }

 private:
  std::unordered_set<std::string> names_;
};

/// Reads data.txt once, so that a malformed registry stops a run before anything is written.
void checkRegistryReadable();
