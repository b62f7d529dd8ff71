// rookiegen's kind of new player: what is drawn for a rookie and where he is listed.
#pragma once

#include "newplayers/registry_names.h"

#include "newplayers/family_given_pools.h"
#include "playercore/records.h"

/// rookiegen's run inside the caller's transaction: a class of kRookieFielders fielders and
/// kRookiePitchers pitchers, registered, listed in newdata.txt and as prospects.
void createRookieClass();

/// Creates the next rookie fielder in `record` (all of it drawn anew), registers him in
/// data.txt, lists him in newdata.txt and prints his console line.
void createRookieFielder(FielderRecord& record, const FamilyGivenPools& pools, TakenNames& taken);

/// The same for the next rookie pitcher.
void createRookiePitcher(PitcherRecord& record, const FamilyGivenPools& pools, TakenNames& taken);
