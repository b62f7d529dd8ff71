// The season run: every registered player grows one season, then the sorted growth log.
#pragma once

#include <array>

#include "playercore/records.h"
#include "playercore/registry.h"

/// Everything one season run holds for its whole duration.
struct SeasonRun : LeagueRecords {
  int unregistered = 0;  // rostered players the registry lacks
};

/// agerun's run inside the caller's transaction, in its order: the checks, the backups, the
/// roster's growth and its history, the prospects' growth, and the growth log.
/// Draws from the installed random source; `run` holds the league as the season left it.
void playSeasonRun(SeasonRun& run);

/// Checks out.txt and data.txt before anything is deleted or copied: a FatalError for a
/// malformed file, a missing or empty registry or a name in two roster slots; warnings for
/// codes read as other values and names with several registry entries.
void checkSeasonInputs(SeasonRun& run);

/// Removes the old growth log and backs up data.txt and out.txt; a failed copy is fatal.
void prepareSeasonFiles();

/// Grows every fielder, then every pitcher, through `registry`, and writes out.txt.
void growLeague(SeasonRun& run, RegistryBook& registry);

/// Reads the new roster back in the display scale and writes the growth log, club by club.
void writeGrowthLog(SeasonRun& run);

/// The club's 32 fielders (first squad, then second) sorted by points, highest first; equal
/// points keep league order.
std::array<FielderRecord, 2 * kFieldersPerBlock> clubFieldersByPoints(const SeasonRun& run, int club);

/// The club's 24 pitchers sorted the same way.
std::array<PitcherRecord, 2 * kPitchersPerBlock> clubPitchersByPoints(const SeasonRun& run, int club);
