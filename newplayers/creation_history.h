// Every generator's entry of a new player in the league's history.
#pragma once

#include "newplayers/growth_parameters.h"
#include "playercore/records.h"

/// Records a new fielder in history.txt with the parameters drawn for him and the ability points
/// of his created ratings; block and slot are where the roster holds him, -1 for none.
void recordCreatedFielder(const FielderRecord& record, const GrowthParameters& p, int block = -1, int slot = -1);

/// The same for a new pitcher.
void recordCreatedPitcher(const PitcherRecord& record, const GrowthParameters& p, int block = -1, int slot = -1);
