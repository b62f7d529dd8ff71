// The new player file newdata.txt: one line per player of the latest generator run.
#pragma once

#include <array>
#include <string>

#include "playercore/records.h"

/// How a generator writes its players into the new player file.
struct NewPlayerForm {
  bool nameInSixteenBytes;                 // name padded or cut to exactly 16 bytes
  std::array<const char*, 6> deliveries;   // delivery texts 0 to 5
  bool showsAbilityPoints;                 // the line ends with the ability points
};

/// rookiegen's form: names as they are, deliveries "R " and "L " for 0 and 3, ability points.
extern const NewPlayerForm kRookieForm;

/// importgen's form: names in 16 bytes, the card's deliveries, no ability points.
extern const NewPlayerForm kImportForm;

/// A fielder's line of the new player file, line end included.
std::string newFielderLine(const FielderRecord& record, const NewPlayerForm& form);

/// A pitcher's line of the new player file, line end included.
std::string newPitcherLine(const PitcherRecord& record, const NewPlayerForm& form);

/// Appends the fielder's line to newdata.txt.
void writeNewFielderLine(const FielderRecord& record, const NewPlayerForm& form);

/// Appends the pitcher's line to newdata.txt.
void writeNewPitcherLine(const PitcherRecord& record, const NewPlayerForm& form);
