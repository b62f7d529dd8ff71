// Checks across the league's files: what the programs would refuse, and what they would read
// differently than it looks. The programs run them before they change anything; `league check`
// lists them all.
#pragma once

#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "playercore/records.h"
#include "playercore/registry.h"
#include "playercore/roster.h"

/// Codes that the programs read as another value (a lower-case letter, a code from another
/// table, an unknown one): one warning per field, with what it holds and what it is read as.
std::vector<Finding> normalisedCodes(const League& league, const RosterLineNumbers& lines, const std::string& file);

/// Names that stand in more than one roster slot: one error per later slot, naming the first,
/// with `consequence` appended to the message.
std::vector<Finding> repeatedRosterNames(const League& league, const RosterLineNumbers& lines,
                                         const std::string& file, const std::string& consequence);

/// Rostered names with several registry entries: one warning per name, at the entry that counts.
std::vector<Finding> repeatedRegistryNames(const League& league, const std::vector<RegistryEntry>& registry,
                                           const std::string& registryFile);

/// Rostered players that the registry does not hold: one warning each, at his roster line.
std::vector<Finding> unregisteredPlayers(const League& league, const RosterLineNumbers& lines,
                                         const std::vector<RegistryEntry>& registry, const std::string& rosterFile,
                                         const std::string& registryFile);

/// A missing registry or one without an entry, while the roster holds players: the error that
/// agerun and teamscan stop with, or nothing.
std::vector<Finding> registryPresence(bool exists, const std::vector<RegistryEntry>& registry,
                                      const std::string& registryFile);

/// What to do with a name in two roster slots: the season run would age him twice and stops;
/// the report only counts him twice and runs.
enum class RepeatedSlots { Refuse, Warn };

/// The checks of a run that reads out.txt and data.txt, before it changes anything: reads both
/// (a malformed one stops the run), refuses a missing or empty registry, handles a name in two
/// slots by `policy`, and warns about normalised codes and repeated registry entries. Returns
/// how many rostered players the registry lacks.
int checkRosterAndRegistry(League& league, RepeatedSlots policy);

/// The one summary line about players missing from the registry, if any: how many, and what
/// `consequence` that had for them.
void warnUnregistered(int count, const std::string& consequence);

/// Every check over the league files in the working directory, in file order: errors for what
/// stops a program, warnings for what reads differently than it looks. Changes no file.
std::vector<Finding> checkLeagueDirectory();

/// What a league template holds that leaguegen would not take as it looks: the roster reader's
/// refusal (an error), codes read as other values, and a file that the roster's formats do not
/// write back byte for byte (warnings). Nothing for a template that is well formed.
std::vector<Finding> templateFindings(const std::string& file);
