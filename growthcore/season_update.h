// The season run's registry update: find a player by name, grow him one season, age his entry.
#pragma once

#include <string>

#include "playercore/records.h"
#include "playercore/registry.h"

/// Grows a fielder by one season with his registry entry, ages the entry by one year in
/// `registry` and logs the entry to data2.txt. An unregistered fielder is reported and left alone.
void updateFielderFromRegistry(RegistryBook& registry, FielderRecord& record);

/// The same for a pitcher.
void updatePitcherFromRegistry(RegistryBook& registry, PitcherRecord& record);
