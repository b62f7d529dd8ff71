// leaguegen's variant of the fielder career simulation.
#pragma once

#include "growthcore/fielder_growth.h"

/// The shared fielder career, with the position step's growth chance scaled by the picked
/// aptitude's level: x1.5 below 4, x0.1 at 4.
extern const FielderCareerRules kLeagueFielderCareer;
