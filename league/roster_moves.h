// Roster moves on a league in memory: a prospect signed into a rostered player's slot, and two
// rostered players exchanging slots. A refused move throws a FatalError and changes nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "leaguepage/roster_view.h"
#include "leaguerecords/prospects.h"
#include "leaguerecords/signing.h"
#include "playercore/records.h"

/// Every slot whose player carries exactly this name.
std::vector<RosterPlace> placesOf(const League& league, std::string_view name);

/// A slot as the user reads it, CP932: club name, squad, kind and number, role.
std::string describePlace(const League& league, const RosterPlace& place);

/// A slot within its club, CP932: squad, kind and number, role.
std::string squadPlace(const RosterPlace& place);

/// Puts the prospect `prospectName` into the slot of the rostered player `playerName`, keeping
/// the slot's mark and carried number; the released player is appended to `prospects` and the
/// signed one removed from it. Returns the slot.
RosterPlace signProspect(League& league, std::vector<Prospect>& prospects, const RegistryIndex& registry,
                         std::string_view prospectName, std::string_view playerName);

/// Exchanges the slots of two rostered players of the same kind; marks and carried numbers stay
/// with the slots. Returns the two slots, in argument order, as they were before.
std::pair<RosterPlace, RosterPlace> swapPlayers(League& league, std::string_view first, std::string_view second);
