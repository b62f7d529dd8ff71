// The roster file: the visible ratings of the whole league, one squad after another.
#pragma once

#include <string>

#include "records.h"

/// Loads a file in the roster layout into `league`. A missing file, one that ends before twelve
/// complete blocks, a token too long for its field or a malformed number is a FatalError that
/// names the file and the line; `league` is then unspecified, and no file has been touched.
void readRosterFile(const std::string& path, League& league);

/// Loads out.txt.
void readRoster(League& league);

/// The roster file's text for `league`, in its exact column layout.
std::string rosterText(const League& league);

/// One fielder line / pitcher line as the roster file writes it, line end included.
std::string fielderLineText(const FielderLine& line);
std::string pitcherLineText(const PitcherLine& line);

/// Writes `league` to out.txt, replacing it whole (temporary file and rename).
void writeRoster(const League& league);
