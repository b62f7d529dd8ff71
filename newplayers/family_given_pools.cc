/*
 * Sizes both vectors first, then has loadPool fill each from its own pool, up to the fixed count.
 */
#include "newplayers/family_given_pools.h"

#include "base/files.h"

FamilyGivenPools loadFamilyGivenPools() {
  FamilyGivenPools pools;
  pools.surnames.resize(kSurnamePoolNames);
  pools.givenNames.resize(kGivenNamePoolNames);
  loadPool(kSurnamePool, kSurnamePoolNames, pools.surnames);
  loadPool(kGivenNamePool, kGivenNamePoolNames, pools.givenNames);
  return pools;
}
