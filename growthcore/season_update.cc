#include "growthcore/season_update.h"

#include <cstring>
#include <string_view>

#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "playercore/registry.h"

namespace {

// Shared by both kinds of player: `grow` is the season step with the entry's values as read,
// before this season's year is added.
template <typename Record, typename Grow>
void updateFromRegistry(RegistryBook& registry, Record& record, Grow grow) {
  RegistryEntry written;
  const bool found = registry.update(textOf(record.name), [&](RegistryEntry& entry) {
    grow(record, entry.potential, entry.growthYears, entry.age);
    entry.age += 1;
    // The record keeps the potential as read; only the file rounds it to two decimals.
    record.potential = entry.potential;
    record.age = entry.age;
    record.growthYears = entry.growthYears;
    written = entry;
  });
  // The log gets the entry only once the registry holds it, so the log never runs ahead of it.
  if (found) {
    appendRegistryLog(textOf(written.name), written.growthYears, written.age, written.potential);
  }
}

}  // namespace

void updateFielderFromRegistry(RegistryBook& registry, FielderRecord& record) {
  updateFromRegistry(registry, record, growFielderSeason);
}

void updatePitcherFromRegistry(RegistryBook& registry, PitcherRecord& record) {
  updateFromRegistry(registry, record, growPitcherSeason);
}
