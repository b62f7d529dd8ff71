// The prospects' season: players on no squad age and grow with the league.
#pragma once

#include "playercore/records.h"
#include "playercore/registry.h"

/// Grows every registered prospect of prospects.txt who stands on no squad of `league` by one
/// season, in list order, with the season step the roster grows by: his entry in `registry` gets a
/// year older (and is logged), his line in the list shows his new ratings, and his season goes
/// into history.txt with no club, under the season the roster's lines were just recorded with.
/// A name listed twice grows once. Called after the roster's growth, so the roster's draws stay
/// what they were.
void growProspects(const League& league, RegistryBook& registry);
