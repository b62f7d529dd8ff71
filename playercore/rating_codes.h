// Conversions between a player's roster line and his numeric record.
#pragma once

#include "playercore/records.h"

/// Reads a fielder's codes into his record; "S" is 5 or 6 by `scale`; unknown codes keep the field.
void parseFielder(const FielderLine& line, FielderRecord& record, Scale scale);

/// Writes a fielder's record as codes; the season variant shows a 5 as "S" by chance.
void formatFielder(const FielderRecord& record, FielderLine& line, Variant variant);

/// Reads a pitcher's codes into his record; "S" is 5 or 6 by `scale`; unknown codes keep the field.
void parsePitcher(const PitcherLine& line, PitcherRecord& record, Scale scale);

/// Writes a pitcher's record as codes; the season variant shows a 5 as "S" by chance.
void formatPitcher(const PitcherRecord& record, PitcherLine& line, Variant variant);
