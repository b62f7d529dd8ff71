#include "league_walk.h"

#include <string>

#include "text.h"

void walkLeague(League& league, const std::function<void(int fielder, FielderLine& line)>& visitFielder,
                const std::function<void(int pitcher, PitcherLine& line)>& visitPitcher) {
  static const std::string kLoaded = cp932("チームデータ読み込み完了\n");
  static const std::string kFieldersDone = cp932("\n野手成長完了\n");
  consoleWrite(kLoaded);
  // A squad's dot comes before its last player, so a message about that player follows the dot.
  for (int f = 0; f < kLeagueFielders; ++f) {
    auto [block, slot] = fielderPlace(f);
    if (slot == kFieldersPerBlock - 1) consoleWrite(".");
    visitFielder(f, league.blocks[block].fielders[slot]);
  }
  consoleWrite(kFieldersDone);
  for (int p = 0; p < kLeaguePitchers; ++p) {
    auto [block, slot] = pitcherPlace(p);
    if (slot == kPitchersPerBlock - 1) consoleWrite(".");
    visitPitcher(p, league.blocks[block].pitchers[slot]);
  }
}
