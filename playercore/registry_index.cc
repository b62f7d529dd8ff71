#include "playercore/registry_index.h"

RegistryIndex::RegistryIndex(std::vector<RegistryEntry> entries) : entries_(std::move(entries)) {
  // The names point into entries_, which is never changed after this.
  last_.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) last_[textOf(entries_[i].name)] = i;
}

const RegistryEntry* RegistryIndex::find(std::string_view name) const {
  auto it = last_.find(name);
  return it == last_.end() ? nullptr : &entries_[it->second];
}
