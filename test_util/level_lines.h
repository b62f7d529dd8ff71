// Roster lines of players at one level in every rating, for tests of what the clubs do with
// players better and worse than each other.
#pragma once

#include <string>

#include "playercore/records.h"

/// A fielder at `level` ("E" to "A", 1 to 5) in every ability, playing the third position: his
/// points are 11 times the level.
FielderLine fielderAtLevel(const std::string& name, const char* level);

/// A pitcher at `level` in his first five ratings and `stamina` in the last (the stamina), speed
/// 140: his points are 2 plus the six ratings.
PitcherLine pitcherAtLevel(const std::string& name, const char* level, const char* stamina);
