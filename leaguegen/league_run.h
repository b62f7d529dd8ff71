// leaguegen's kind of new player: the league draws, his roster slot and growth log line.
#pragma once

#include "newplayers/registry_names.h"

#include "newplayers/family_given_pools.h"
#include "newplayers/growth_parameters.h"
#include "playercore/records.h"

/// A league player's potential (0.51 to 2.00), growth years and age (18 to 35), in that order.
GrowthParameters drawLeagueParameters();

/// Clears a new fielder's aptitudes and seeds the one that his block slot plays at level 2 or 3.
void seedLeagueAptitude(FielderRecord& record, int slot);

/// Creates league fielder `number` (0-191) in `record`: writes his line into `league`, appends
/// his registry entry and growth log line, and prints his console line.
void createLeagueFielder(int number, FielderRecord& record, const FamilyGivenPools& pools, League& league,
                         TakenNames& taken);

/// Creates league pitcher `number` (0-143) in the same way.
void createLeaguePitcher(int number, PitcherRecord& record, const FamilyGivenPools& pools, League& league,
                         TakenNames& taken);

/// Before a new league replaces out.txt: a readable roster there is refused with a FatalError
/// unless `replace`, and is then kept as out.old. A file that is no roster is replaced as before.
void guardExistingRoster(bool replace);
