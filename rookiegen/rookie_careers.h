// The rookie variants of the career simulations.
#pragma once

#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"

/// The shared fielder career with the rookie changes; it also sets the ability points.
extern const FielderCareerRules kRookieFielderCareer;

/// The shared pitcher career with the rookie changes; it also sets the ability points.
extern const PitcherCareerRules kRookiePitcherCareer;
