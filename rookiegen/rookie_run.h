// rookiegen's kind of new player: what is drawn for a rookie and where he is listed.
#pragma once

#include "family_given_pools.h"
#include "records.h"

inline constexpr int kRookieFielders = 24;
inline constexpr int kRookiePitchers = 18;

/// Creates the next rookie fielder in `record` (all of it drawn anew), registers him in
/// data.txt, lists him in newdata.txt and prints his console line.
void createRookieFielder(FielderRecord& record, const FamilyGivenPools& pools);

/// The same for the next rookie pitcher.
void createRookiePitcher(PitcherRecord& record, const FamilyGivenPools& pools);
