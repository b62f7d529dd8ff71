// The foreign variants of the career simulations.
#pragma once

#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"

/// The shared fielder career with the foreign changes.
extern const FielderCareerRules kForeignFielderCareer;

/// The shared pitcher career with the foreign changes.
extern const PitcherCareerRules kForeignPitcherCareer;
