// importgen's kind of new player: the foreign draws, the name pool check and his lists.
#pragma once

#include "newplayers/registry_names.h"

#include "newplayers/growth_parameters.h"
#include "playercore/name_pool.h"
#include "playercore/records.h"

/// A foreign fielder's potential (the rookie draw), growth years and age (29 to 33).
GrowthParameters drawForeignFielderParameters();

/// A foreign pitcher's potential (1.01 to 2.00, evenly), growth years and age (29 to 33).
GrowthParameters drawForeignPitcherParameters();

/// Checks before a run that importgen.txt holds its 1751 names and that at least `players` of
/// them are not registered yet; a FatalError naming the file otherwise.
void checkForeignNamesLeft(int players);

/// importgen's run inside the caller's transaction: kForeignFielders fielders and
/// kForeignPitchers pitchers, registered, listed, scouted and listed as prospects.
void createForeignClass();

/// Creates the next foreign fielder in `record` (all of it drawn anew), registers him in
/// data.txt, lists him in newdata.txt and newdata2.txt and prints his console line.
void createForeignFielder(FielderRecord& record, TakenNames& taken);

/// The same for the next foreign pitcher.
void createForeignPitcher(PitcherRecord& record, TakenNames& taken);
