// How a club run by the league fills its two squads: its best players in the first squad, and
// in each squad the roles given by the ratings.
#pragma once

#include <string>
#include <vector>

#include "leaguerecords/signing.h"
#include "playercore/records.h"

/// A player his club moved between its slots: where he stood and where he stands now.
struct SquadMove {
  std::string name;  // CP932
  RosterPlace from;
  RosterPlace to;
};

/// Points a player who already holds a role in his squad counts extra against one who would take
/// it: a club does not bench a regular for a point or two that a season's chance gives and takes
/// back. The squads themselves go by points alone, so that a first squad is never the weaker.
inline constexpr int kRoleHolderMargin = 3;

/// Puts club 0-5's players where a club would: its 16 fielders and 12 pitchers with the most
/// ability points in the first squad, the others in the second; in each squad the 9 fielders with
/// the most points are the regulars, the 6 pitchers with the most stamina (the last rating) the
/// starters, and of the other pitchers the 2 with the most points the closers. One who already
/// holds a role counts kRoleHolderMargin points more for it; among equals the one who holds the
/// place keeps it. A player whose
/// squad and role stay keeps his slot; the others take the free slots of their new role, the
/// best the first. Marks and pitchers' numbers stay with the slots, as with a swap. Returns the
/// moves, by new slot.
std::vector<SquadMove> orderSquads(League& league, int club);
