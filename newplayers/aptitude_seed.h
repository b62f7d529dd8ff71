// The main position of a new rookie or foreign fielder and his secondary aptitudes.
#pragma once

#include "playercore/records.h"

/// Clears the six aptitudes, seeds one main position chosen by random(24) (weights 4, 3, 3, 3,
/// 3 and 8 in 24) at level 2 or 3, then draws the secondary aptitudes around it.
void seedRookieAptitudes(FielderRecord& record);
