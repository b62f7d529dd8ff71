/*
 * Exchanges the player in a roster slot with a prospect. prospectAt copies the slot's player out
 * in the list's form; signIntoSlot takes that copy first, overwrites the slot and then brings the
 * prospect list into step.
 */
#include "leaguerecords/signing.h"

#include <algorithm>
#include <string>

Prospect prospectAt(const League& league, const RosterPlace& place) {
  Prospect p;
  p.isPitcher = place.isPitcher;
  if (place.isPitcher) {
    p.pitcher = league.blocks[place.block].pitchers[place.slot];
    p.pitcher.carriedNumber = 0;
  } else {
    p.fielder = league.blocks[place.block].fielders[place.slot];
  }
  // Marks belong to the slot; the list writes its own.
  storeText(p.isPitcher ? p.pitcher.mark : p.fielder.mark, "-");
  return p;
}

Prospect signIntoSlot(League& league, std::vector<Prospect>& prospects, const RosterPlace& place,
                      const Prospect& signing) {
  const Prospect released = prospectAt(league, place);
  TeamBlock& block = league.blocks[place.block];
  if (place.isPitcher) {
    PitcherLine& slot = block.pitchers[place.slot];
    PitcherLine line = signing.pitcher;
    line.mark = slot.mark;
    line.carriedNumber = slot.carriedNumber;
    slot = line;
  } else {
    FielderLine& slot = block.fielders[place.slot];
    FielderLine line = signing.fielder;
    line.mark = slot.mark;
    slot = line;
  }
  // Copies of the names, because `signing` may refer to an element of `prospects`, which erase_if
  // moves while the predicate still compares.
  const std::string signedName(signing.name());
  const std::string releasedName(released.name());
  // An older entry under the released player's name goes too, so he is listed once.
  std::erase_if(prospects, [&](const Prospect& p) { return p.name() == signedName || p.name() == releasedName; });
  prospects.push_back(released);
  return released;
}
