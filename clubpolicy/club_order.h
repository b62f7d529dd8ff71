// The order in which the clubs sign between seasons: the weakest first, as a draft serves the
// clubs in reverse order of strength, so that the league stays one that any club can win.
#pragma once

#include <array>

#include "playercore/records.h"

/// A roster line's ability points as the growth engine counts them ("S" as "A"): the measure a
/// club signs, drops, promotes and demotes by.
int linePoints(const FielderLine& line);
int linePoints(const PitcherLine& line);

/// A club's strength now (0-5): its first squad's strength (squadStrength) from its roster lines.
double clubStrengthNow(const League& league, int club);

/// The clubs 0-5 in the order they sign: the weakest by clubStrengthNow first; clubs of equal
/// strength in club order.
std::array<int, kClubs> signingOrder(const League& league);
