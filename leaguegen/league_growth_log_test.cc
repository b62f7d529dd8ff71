/*
 * Compares the growth log lines with cp932 text written out by hand, then checks that the append
 * functions put those same lines into out2.txt in call order. Two fixed records supply the card
 * part, while each test passes age and growth data itself.
 */
#include "leaguegen/league_growth_log.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/text.h"
#include "test_util/generator_test_util.h"

namespace {

// The expected line shows the card's coding: aptitudes {0, 2, 0, 0, 3, 0} read ".D..C." and the
// tenfold rating 26 reads 260.
FielderRecord exampleFielder() {
  FielderRecord f;
  std::strcpy(f.name.data(), "Tanaka");
  f.bats = 1;
  f.hitterType = 1;
  f.aptitudes = {0, 2, 0, 0, 3, 0};
  f.abilities = {3, 4, 2, 5, 1, 3, 4};
  f.modifier1 = 1;
  f.modifier2 = -1;
  f.tenfoldRating = 26;
  return f;
}

// The doubled rating 70 must come out as 140.
PitcherRecord examplePitcher() {
  PitcherRecord p;
  std::strcpy(p.name.data(), "Sato");
  p.delivery = 3;
  p.grade = 1;
  p.doubledRating = 70;
  p.ratings = {1, 2, 3, 4, 5, 3};
  p.shiftedRating = 4;
  return p;
}

TEST(LeagueGrowthLog, WholeLines) {
  // Potential 2.00 with 18 growth years peaks at 31.5, shown 32; 0.51 with 12 at 25.22, shown 25.
  EXPECT_EQ(leagueFielderLogLine(exampleFielder(), 18, 25, 2.00),
            cp932("Tanaka\t25歳 LS .D..C. CBDAECB  1 -1 260 素質2.00 成長年数18年 ピーク32歳\n"));
  EXPECT_EQ(leaguePitcherLogLine(examplePitcher(), 12, 30, 0.51),
            cp932("Sato\t30歳 LO A+ 140 EDCBAC 26 素質0.51 成長年数12年 ピーク25歳\n"));
}

TEST(LeagueGrowthLog, EachAppendAddsItsLine) {
  ScratchWorkDir dir;
  appendLeagueFielderGrowthLog(exampleFielder(), 18, 25, 2.00);
  appendLeaguePitcherGrowthLog(examplePitcher(), 12, 30, 0.51);
  EXPECT_EQ(dir.read("out2.txt"),
            leagueFielderLogLine(exampleFielder(), 18, 25, 2.00) + leaguePitcherLogLine(examplePitcher(), 12, 30, 0.51));
}

}  // namespace
