// History lines made for a test of what the views compute from the history.
#pragma once

#include <string>

#include "playercore/records.h"

/// A season record of one first-squad fielder like `model` with `points`, in `block`, slot 0: as
/// far as a club's strength goes, its whole squad that season.
std::string squadSeasonLine(const FielderRecord& model, int season, int block, int points);
