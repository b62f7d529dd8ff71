// The team analysis report: per club and squad, average points, age and potential by role.
#pragma once

#include <array>
#include <string>

#include "playercore/records.h"
#include "playercore/registry.h"

/// Everything one analysis run holds for its whole duration.
struct TeamScan : LeagueRecords {
  int unregistered = 0;  // rostered players the registry lacks
};

/// Takes a fielder's points and his registry data (age as read) without growing him; his entry
/// in `registry` is written anew as read. An unregistered fielder is reported and keeps zeros.
void lookUpFielderInRegistry(RegistryBook& registry, FielderRecord& record);

/// The same for a pitcher.
void lookUpPitcherInRegistry(RegistryBook& registry, PitcherRecord& record);

/// teamscan's run inside the caller's transaction: the checks, the old report removed, every
/// player looked up and the report written.
void scanTeams(TeamScan& scan);

/// Checks out.txt and data.txt before the old report is deleted: a FatalError for a malformed
/// file or a missing or empty registry; warnings for a name in two slots, codes read as other
/// values and names with several registry entries.
void checkScanInputs(TeamScan& scan);

/// Looks every fielder, then every pitcher, up in the registry, with the progress dots, and
/// rewrites data.txt with the entries as read (potentials written with their two decimals).
void lookUpLeague(TeamScan& scan);

/// The seven result lines of one club (CP932, line ends included).
std::string clubResultLines(const TeamScan& scan, int club);

/// Appends each club's head line and result lines to teamscan.txt.
void writeTeamReport(const TeamScan& scan);
