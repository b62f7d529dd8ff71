// Secondary position aptitudes of a newly created fielder.
#pragma once

#include "playercore/records.h"

/// Gives a new fielder secondary aptitudes around his main one (the highest-numbered above 0);
/// draws exactly six numbers. A record with no aptitude above 0 is left unchanged.
void drawSecondaryAptitudes(FielderRecord& record);
