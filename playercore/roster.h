// The roster file: the visible ratings of the whole league, one squad after another.
#pragma once

#include <array>
#include <set>
#include <string>

#include "playercore/line_format.h"
#include "playercore/records.h"

/// The line of the roster file on which each player's line starts, as a read found them.
struct RosterLineNumbers {
  std::array<std::array<int, kFieldersPerBlock>, kBlocks> fielders{};
  std::array<std::array<int, kPitchersPerBlock>, kBlocks> pitchers{};
};

/// Loads a file in the roster layout into `league`, and where each player stands into `lines`.
/// A missing file, a UTF-8 one, one that ends before twelve complete blocks, a line where
/// another kind belongs, a token too long for its field or a malformed number is a FatalError
/// that names the file and the line; `league` is then unspecified, and no file has been touched.
void readRosterFile(const std::string& path, League& league, RosterLineNumbers* lines = nullptr);

/// Loads out.txt.
void readRoster(League& league, RosterLineNumbers* lines = nullptr);

/// The roster file's text for `league`, in its exact column layout.
std::string rosterText(const League& league);

/// The names that stand on a squad of `league`, fielders and pitchers of every block.
std::set<std::string> rosteredNames(const League& league);

/// One fielder line / pitcher line as the roster file writes it, line end included.
std::string fielderLineText(const FielderLine& line);
std::string pitcherLineText(const PitcherLine& line);

/// Writes `league` to out.txt, replacing it whole (temporary file and rename).
void writeRoster(const League& league);
