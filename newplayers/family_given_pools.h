// The surname and given-name pools that league players' and rookies' names are built from.
#pragma once

#include <vector>

#include "playercore/name_pool.h"

/// The loaded surname slots and given-name slots.
struct FamilyGivenPools {
  std::vector<NameSlot> surnames;
  std::vector<NameSlot> givenNames;
};

/// Loads the first 5000 names of SEdata.txt and the first 846 of NAdata.txt. A missing pool, too
/// few names or a name longer than 19 bytes is a FatalError naming the file.
FamilyGivenPools loadFamilyGivenPools();
