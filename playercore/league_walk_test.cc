/*
 * Checks both league passes against an order rebuilt with plain nested loops: block by block, slot
 * by slot, with separate running numbers for fielders and pitchers. Standard output is captured
 * around each pass, so the same run also pins what is printed: the exact progress text for
 * walkLeague and nothing for forEachRosterSlot.
 */
#include "playercore/league_walk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/console.h"
#include "base/text.h"

namespace {

TEST(WalkLeague, VisitsEveryLineInLeagueOrderWithTheProgressBetween) {
  auto league = std::make_unique<League>();
  std::vector<const FielderLine*> fielders;
  std::vector<const PitcherLine*> pitchers;
  testing::internal::CaptureStdout();
  walkLeague(
      *league,
      [&](int f, FielderLine& line) {
        // The number must equal the visits made so far, which rules out gaps, repeats and a
        // restart at each block.
        EXPECT_EQ(f, static_cast<int>(fielders.size()));
        // Keeping the address lets the later comparison prove that the callback got the league's
        // own line and not a copy.
        fielders.push_back(&line);
        consoleWrite("f");  // where the visits fall between the dots
      },
      [&](int p, PitcherLine& line) {
        EXPECT_EQ(p, static_cast<int>(pitchers.size()));
        pitchers.push_back(&line);
        consoleWrite("p");
      });
  const std::string console = testing::internal::GetCapturedStdout();

  std::vector<const FielderLine*> fielderOrder;
  std::vector<const PitcherLine*> pitcherOrder;
  for (const TeamBlock& block : league->blocks) {
    for (const FielderLine& line : block.fielders) fielderOrder.push_back(&line);
    for (const PitcherLine& line : block.pitchers) pitcherOrder.push_back(&line);
  }
  EXPECT_EQ(fielders, fielderOrder);
  EXPECT_EQ(pitchers, pitcherOrder);

  // A squad's dot stands before its last player, where agerun and teamscan have always put it.
  std::string expected = cp932("チームデータ読み込み完了\n");
  // Twelve squads of 16 fielders make the 192 visits: 15 marks, the dot, then the sixteenth mark.
  for (int squad = 0; squad < 12; ++squad) expected += std::string(15, 'f') + ".f";
  expected += cp932("\n野手成長完了\n");
  // Pitchers follow the same pattern with 12 to a squad, 144 in all.
  for (int squad = 0; squad < 12; ++squad) expected += std::string(11, 'p') + ".p";
  EXPECT_EQ(console, expected);
}

TEST(ForEachRosterSlot, VisitsEverySlotInLeagueOrderSilently) {
  std::vector<std::pair<int, int>> fielders, pitchers;
  testing::internal::CaptureStdout();
  forEachRosterSlot(
      [&](int f, PlayerPlace at) {
        EXPECT_EQ(f, static_cast<int>(fielders.size()));
        fielders.emplace_back(at.block, at.slot);
      },
      [&](int p, PlayerPlace at) {
        EXPECT_EQ(p, static_cast<int>(pitchers.size()));
        pitchers.emplace_back(at.block, at.slot);
      });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  std::vector<std::pair<int, int>> fielderOrder, pitcherOrder;
  for (int b = 0; b < kBlocks; ++b) {
    for (int s = 0; s < kFieldersPerBlock; ++s) fielderOrder.emplace_back(b, s);
    for (int s = 0; s < kPitchersPerBlock; ++s) pitcherOrder.emplace_back(b, s);
  }
  EXPECT_EQ(fielders, fielderOrder);
  EXPECT_EQ(pitchers, pitcherOrder);
}

}  // namespace
