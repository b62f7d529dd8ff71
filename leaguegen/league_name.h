// leaguegen's name draw: a surname, lengthened by given-name characters while it is taken.
#pragma once

#include <string>
#include <unordered_set>

#include "newplayers/family_given_pools.h"
#include "playercore/records.h"

/// Fills `name` with a name that no entry of data.txt carries and that the roster file can read
/// back (at most 16 bytes): a surname drawn from the pool; while the candidate is taken, 9 times
/// in 10 a fresh surname, else the candidate lengthened by the first character of a drawn given
/// name (the lengthened slot keeps its text for the rest of the draw). When no slot can give a
/// free name any more, it is a FatalError instead of a draw without end.
void drawLeagueName(const FamilyGivenPools& pools, const std::unordered_set<std::string>& taken,
                    TextField<kNameBytes>& name);
