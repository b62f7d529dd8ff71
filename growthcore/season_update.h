// The season run's registry update: find a player by name, grow him one season, age his entry.
#pragma once

#include <string>

#include "playercore/records.h"

/// Grows a fielder by one season with his registry entry, ages the entry by one year, rewrites
/// `file` and logs the entry to data2.txt. An unregistered fielder is reported and left alone.
void updateFielderFromRegistry(const std::string& file, FielderRecord& record);

/// The same for a pitcher.
void updatePitcherFromRegistry(const std::string& file, PitcherRecord& record);
