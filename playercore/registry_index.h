// Which registry entry of a name counts.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "playercore/registry.h"

/// The registry looked up by name the way the season run grows it: of several entries with one
/// name, the last one counts.
class RegistryIndex {
 public:
  explicit RegistryIndex(std::vector<RegistryEntry> entries);
  /// The entry that counts for the name (CP932), or nullptr when the registry lacks it.
  const RegistryEntry* find(std::string_view name) const;

 private:
  std::vector<RegistryEntry> entries_;
  std::unordered_map<std::string_view, std::size_t> last_;  // name -> index of its last entry
};
