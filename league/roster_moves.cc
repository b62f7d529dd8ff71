/*
 * Finds players by exact name and moves them between slots of a league held in memory. Both moves
 * look up their slots by name and run through their refusals before they touch the league, so a
 * thrown FatalError leaves it as it was. The slot descriptions used in the refusals are also
 * offered to callers, who get slots back as block, 0-based slot and kind.
 */
#include "league/roster_moves.h"

#include <algorithm>

#include "base/fatal.h"
#include "base/text.h"
#include "league/name_match.h"
#include "playercore/roster.h"

namespace {

// Messages stay CP932 like the names they quote; they are converted once, when printed.
std::string shown(std::string_view name) { return "'" + std::string(name) + "'"; }

[[noreturn]] void refuse(const std::string& why) { throw FatalError(why); }

// The one slot of a rostered player; none or several is a refusal, since a move must not guess.
RosterPlace onlyPlace(const League& league, std::string_view name) {
  std::vector<RosterPlace> places = placesOf(league, name);
  if (places.empty()) {
    const std::set<std::string> rostered = rosteredNames(league);
    const std::string close = didYouMean(name, {rostered.begin(), rostered.end()});
    refuse("no rostered player is named " + shown(name) + (close.empty() ? " (see 'league show')" : close));
  }
  // The count covers all matches, but only the first two are described, in the order placesOf
  // finds them.
  if (places.size() > 1)
    refuse(shown(name) + formatText(" stands in %zu roster slots; ", places.size()) +
           describePlace(league, places[0]) + " and " + describePlace(league, places[1]) +
           "; rename one in out.txt first");
  return places[0];
}

const char* kindName(bool isPitcher) { return isPitcher ? "pitcher" : "fielder"; }

}  // namespace

// The match is on the whole name, byte for byte. Slots come block by block, fielders before
// pitchers, and an empty result means nobody carries the name.
std::vector<RosterPlace> placesOf(const League& league, std::string_view name) {
  std::vector<RosterPlace> places;
  for (int b = 0; b < kBlocks; ++b) {
    for (int s = 0; s < kFieldersPerBlock; ++s)
      if (textOf(league.blocks[b].fielders[s].name) == name) places.push_back({b, s, false});
    for (int s = 0; s < kPitchersPerBlock; ++s)
      if (textOf(league.blocks[b].pitchers[s].name) == name) places.push_back({b, s, true});
  }
  return places;
}

std::string describePlace(const League& league, const RosterPlace& place) {
  return clubName(league, clubOfBlock(place.block)) + " " + squadPlace(place);
}

// Blocks below kClubs are first squads and the rest second squads. Slots are 0-based inside and
// 1-based in the text: pitcher slot 2 of block 0 reads "first squad, pitcher 3", followed by his
// role in parentheses.
std::string squadPlace(const RosterPlace& place) {
  const bool first = place.block < kClubs;
  const Role role = roleOfSlot(place.isPitcher, place.slot);
  return formatText("%s squad, %s %d (", first ? "first" : "second", kindName(place.isPitcher), place.slot + 1) +
         roleLabel(role, place.isPitcher) + ")";
}

RosterPlace signProspect(League& league, std::vector<Prospect>& prospects, const RegistryIndex& registry,
                         std::string_view prospectName, std::string_view playerName) {
  // A second player of the same name would make onlyPlace refuse both from then on, as moves find
  // players by name alone.
  if (std::vector<RosterPlace> taken = placesOf(league, prospectName); !taken.empty())
    refuse(shown(prospectName) + " is already on the roster: " + describePlace(league, taken[0]));
  // Searched from the back, so among prospects of the same name the last in the list is signed.
  auto found = std::find_if(prospects.rbegin(), prospects.rend(),
                            [&](const Prospect& p) { return p.name() == prospectName; });
  if (found == prospects.rend()) {
    std::vector<std::string> names;
    for (const Prospect& p : prospects) names.emplace_back(p.name());
    const std::string close = didYouMean(prospectName, names);
    refuse("no prospect is named " + shown(prospectName) + (close.empty() ? " (see 'league prospects')" : close));
  }
  // A copy, since signing removes him from the list and appends the released player, which could
  // leave a reference into the vector dangling.
  const Prospect signing = *found;
  const RosterPlace place = onlyPlace(league, playerName);
  if (signing.isPitcher != place.isPitcher)
    refuse(shown(prospectName) + " is a " + kindName(signing.isPitcher) + " and " + shown(playerName) + " a " +
           kindName(place.isPitcher) + "; a prospect takes the slot of a player of his own kind");
  // The limit counts CP932 bytes, not characters: a name of four two-byte characters takes 8.
  if (prospectName.size() > kRosterNameBytes)
    refuse(shown(prospectName) + formatText(" has a name of %zu bytes; a roster line holds at most %zu", prospectName.size(),
                                            kRosterNameBytes));
  // Unregistered, he would stand on the roster without growth data, and every season would pass
  // him by.
  if (!registry.find(prospectName))
    refuse(shown(prospectName) + " is not in the player registry (data.txt), so no season could grow him");

  // The first change to the league or the list; a refusal added below this line would leave a
  // half-made move.
  signIntoSlot(league, prospects, place, signing);
  return place;
}

std::pair<RosterPlace, RosterPlace> swapPlayers(League& league, std::string_view first, std::string_view second) {
  // With this ruled out, the two names lead to two different slots, as a slot holds one name.
  if (first == second) refuse("a player cannot swap with himself: " + shown(first) + " was named twice");
  const RosterPlace a = onlyPlace(league, first);
  const RosterPlace b = onlyPlace(league, second);
  if (a.isPitcher != b.isPitcher)
    refuse(shown(first) + " is a " + kindName(a.isPitcher) + " and " + shown(second) + " a " + kindName(b.isPitcher) +
           "; only players of one kind swap slots");
  if (a.isPitcher) {
    PitcherLine& x = league.blocks[a.block].pitchers[a.slot];
    PitcherLine& y = league.blocks[b.block].pitchers[b.slot];
    // The whole lines trade places, then the slot's own fields are swapped back: marks m1 and m2
    // become m2 and m1, then m1 and m2 again.
    std::swap(x, y);
    std::swap(x.mark, y.mark);
    std::swap(x.carriedNumber, y.carriedNumber);
  } else {
    FielderLine& x = league.blocks[a.block].fielders[a.slot];
    FielderLine& y = league.blocks[b.block].fielders[b.slot];
    std::swap(x, y);
    std::swap(x.mark, y.mark);
  }
  // The first player now stands in b and the second in a.
  return {a, b};
}
