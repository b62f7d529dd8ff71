// A prospect signed into a roster slot: the one way a player joins a squad from the prospect list.
#pragma once

#include <vector>

#include "leaguerecords/prospects.h"
#include "playercore/records.h"

/// One roster slot.
struct RosterPlace {
  int block = 0;
  int slot = 0;  // 0-based
  bool isPitcher = false;
};

/// The player of a roster slot as the prospect list holds him: the list's mark and no carried
/// number, since both belong to the slot.
Prospect prospectAt(const League& league, const RosterPlace& place);

/// Puts `signing` (a prospect of the slot's kind) into the slot, which keeps its mark and, for a
/// pitcher, its carried number; the player who stood there is removed from `prospects` by name
/// with the signed one, and appended to it as a released prospect with the list's mark. The
/// caller has checked that the move is allowed. Returns the released player.
Prospect signIntoSlot(League& league, std::vector<Prospect>& prospects, const RosterPlace& place,
                      const Prospect& signing);
