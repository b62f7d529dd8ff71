/*
 * Visits the whole league in a fixed order, all fielders before all pitchers, and hands each
 * player's line to a callback while progress goes to the console. The index loop stands apart from
 * the output, so slots can also be visited silently.
 */
#include "playercore/league_walk.h"

#include <string>

#include "base/console.h"
#include "base/text.h"

void forEachRosterSlot(const std::function<void(int fielder, PlayerPlace place)>& visitFielder,
                       const std::function<void(int pitcher, PlayerPlace place)>& visitPitcher) {
  for (int f = 0; f < kLeagueFielders; ++f) visitFielder(f, fielderPlace(f));
  for (int p = 0; p < kLeaguePitchers; ++p) visitPitcher(p, pitcherPlace(p));
}

void walkLeague(League& league, const std::function<void(int fielder, FielderLine& line)>& visitFielder,
                const std::function<void(int pitcher, PitcherLine& line)>& visitPitcher) {
  static const std::string kLoaded = cp932("チームデータ読み込み完了\n");
  static const std::string kFieldersDone = cp932("\n野手成長完了\n");
  consoleWrite(kLoaded);
  // A squad's dot comes before its last player, so a message about that player follows the dot.
  forEachRosterSlot(
      [&](int f, PlayerPlace at) {
        if (at.slot == kFieldersPerBlock - 1) consoleWrite(".");
        // The line is passed by reference, so a visitor's changes land in the league itself.
        visitFielder(f, league.blocks[at.block].fielders[at.slot]);
      },
      [&](int p, PlayerPlace at) {
        // The first pitcher marks the end of the fielders, so this message appears once, between
        // the two groups.
        if (p == 0) consoleWrite(kFieldersDone);
        if (at.slot == kPitchersPerBlock - 1) consoleWrite(".");
        visitPitcher(p, league.blocks[at.block].pitchers[at.slot]);
      });
}
