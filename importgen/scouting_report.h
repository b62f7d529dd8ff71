// The scouting report newdata2.txt: a scout's view of every foreign player of the latest run.
#pragma once

#include <string>

#include "playercore/records.h"

/// The scout's remark on a fielder whose abilities 3, 4, 6 and 7 add up to `score`.
const std::string& fielderRemark(int score);

/// The scout's remark on a pitcher whose ratings 1 to 4 add up to `score`.
const std::string& pitcherRemark(int score);

/// A fielder's scouting line, line end included.
std::string fielderScoutingLine(const FielderRecord& record);

/// A pitcher's scouting line, line end included.
std::string pitcherScoutingLine(const PitcherRecord& record);

/// Appends the fielder's scouting line to newdata2.txt.
void writeFielderScoutingLine(const FielderRecord& record);

/// Appends the pitcher's scouting line to newdata2.txt.
void writePitcherScoutingLine(const PitcherRecord& record);
