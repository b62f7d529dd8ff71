/*
 * Swaps a prospect into a team slot and moves the displaced player to the end of the prospect
 * list.
 */
#include "signing.h"

#include <algorithm>
#include <string>

Prospect signIntoSlot(League& league, std::vector<Prospect>& prospects, const RosterPlace& place,
                      const Prospect& signing) {
  Prospect released;
  released.isPitcher = place.isPitcher;
  TeamBlock& block = league.blocks[place.block];
  if (place.isPitcher) {
    PitcherLine& slot = block.pitchers[place.slot];
    released.pitcher = slot;
    // The carried number stays with the slot, so the released pitcher leaves with 0.
    released.pitcher.carriedNumber = 0;
    PitcherLine line = signing.pitcher;
    line.mark = slot.mark;
    line.carriedNumber = slot.carriedNumber;
    slot = line;
  } else {
    FielderLine& slot = block.fielders[place.slot];
    released.fielder = slot;
    FielderLine line = signing.fielder;
    line.mark = slot.mark;
    slot = line;
  }
  // Marks belong to the slot; the list writes its own.
  storeText(released.isPitcher ? released.pitcher.mark : released.fielder.mark, "-");
  // Copied first, since signing may refer to an entry the erase overwrites.
  const std::string signedName(signing.name());
  const std::string releasedName(released.name());
  // Every prospect with either name goes, so the released player is listed once.
  std::erase_if(prospects, [&](const Prospect& p) { return p.name() == signedName || p.name() == releasedName; });
  prospects.push_back(released);
  return released;
}
