#include "leaguegen/league_run.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/text.h"
#include "playercore/roster.h"
#include "test_util/draw_script.h"
#include "test_util/generator_test_util.h"
#include "test_util/parameter_draws.h"

namespace {

TEST(LeagueParameters, DrawPotentialGrowthYearsAndAge) {
  const ParameterCase cases[] = {
      {{0, 0, 0}, "0.51", 12, 18},
      {{149, 6, 17}, "2.00", 18, 35},
      {{150 + 36, 7 + 3, 18 + 4}, "0.87", 15, 22},
  };
  expectParameterDraws(drawLeagueParameters, cases);
}

TEST(SeedLeagueAptitude, SlotChoosesTheAptitude) {
  const int seededOfSlot[kFieldersPerBlock] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5};
  for (int slot = 0; slot < kFieldersPerBlock; ++slot) {
    FielderRecord f;
    f.aptitudes = {4, 4, 4, 4, 4, 4};
    withDraws({slot % 2}, [&] { seedLeagueAptitude(f, slot); });
    std::array<int32_t, kAptitudes> expected{};
    expected[seededOfSlot[slot]] = 2 + slot % 2;
    EXPECT_EQ(f.aptitudes, expected) << "slot " << slot;
  }
}

const FamilyGivenPools kPools = poolsOf({"Yamada", "Sato", "Ito"}, {"Taro", "Jiro"});

// Fielder 19 is block 1, slot 3, seeded in aptitude 2. At 18 his career runs year 0 only.
TEST(LeagueRun, OneFielderInDrawOrder) {
  ScratchWorkDir dir;
  League league;
  std::strcpy(league.blocks[1].fielders[3].mark.data(), "*");
  const Draws draws = drawScript({
      {49, 3, 0},                      // potential 1.00, 15 growth years, age 18
      {1},                             // aptitude 2 at level 3
      {0, 99, 99, 99, 99, 29},         // secondary: aptitudes 1 and 6 at level 2
      {1, 70, 95, 98},                 // S, L, modifier 2 -2, modifier 1 +2
      {0, 0, 3, 0, 0, 3, 0, 0},        // starting values
      {0},                             // tenfold 25
      {30, 1}, repeatedDraws(8, 50),   // year 0: aptitude 2 rises, its chance 24 (or 23) x 1.5
      {0},                             // Yamada
  });
  FielderRecord f;
  std::string console;
  withDraws(draws, [&] { console = captureConsole([&] { TakenNames taken(kRegistryFile);
    createLeagueFielder(19, f, kPools, league, taken); }); });

  EXPECT_EQ(fielderLineText(league.blocks[1].fielders[3]),
            "* Yamada           L  S  D B - - - D  C  D  D  D  D  D  D +2 -2  250\n");
  EXPECT_EQ(dir.read("data.txt"), "Yamada 15 18 1.00\n");
  EXPECT_EQ(dir.read("out2.txt"), cp932("Yamada\t18歳 LS DB...D CDDDDDD  2 -2 250 素質1.00 成長年数15年 ピーク28歳\n"));
  EXPECT_EQ(console, cp932("Yamada\t18歳 1.00 15 LS DB...D CDDDDDD  2 -2 250 28.000000歳\n"));
}

Draws pitcherDraws(int32_t name) {
  return drawScript({
      {0, 0, 0},                  // potential 0.51, 12 growth years, age 18
      {60, 5, 1},                 // L, speed 71, grade A+
      {0, 0, 0, 0, 0, 0, 3},      // ratings 2, shifted 1
      {1},                        // stamina bonus
      repeatedDraws(8, 50),       // year 0
      {name},
  });
}

TEST(LeagueRun, OnePitcherInDrawOrder) {
  ScratchWorkDir dir;
  League league;
  std::strcpy(league.blocks[11].pitchers[11].mark.data(), "*");
  league.blocks[11].pitchers[11].carriedNumber = 7;
  PitcherRecord p;
  std::string console;
  withDraws(pitcherDraws(1), [&] { console = captureConsole([&] { TakenNames taken(kRegistryFile);
    createLeaguePitcher(143, p, kPools, league, taken); }); });

  // Grade A+ adds 1 to rating 1; mark and carried number stay from the template.
  EXPECT_EQ(pitcherLineText(league.blocks[11].pitchers[11]), "* Sato             L  A+  142  C  D  D  D  D  C  20    7\n");
  EXPECT_EQ(dir.read("data.txt"), "Sato 12 18 0.51\n");
  EXPECT_EQ(dir.read("out2.txt"), cp932("Sato\t18歳 LO A+ 142 CDDDDC 20 素質0.51 成長年数12年 ピーク25歳\n"));
  EXPECT_EQ(console, cp932("Sato\t18歳 0.51 12 LO A+ 142 CDDDDC 20 25.219124歳\n"));
}

TEST(LeagueRun, EachPlayerIsRegisteredBeforeTheNextNameDraw) {
  ScratchWorkDir dir;
  League league;
  // Both draw Sato first; the second finds him registered and takes a fresh surname.
  PitcherRecord first, second;
  withDraws(drawScript({pitcherDraws(1), pitcherDraws(1), {10, 2}}), [&] {
    captureConsole([&] {
      TakenNames taken(kRegistryFile);
      createLeaguePitcher(0, first, kPools, league, taken);
      createLeaguePitcher(1, second, kPools, league, taken);
    });
  });
  EXPECT_EQ(dir.read("data.txt"), "Sato 12 18 0.51\nIto 12 18 0.51\n");
  EXPECT_EQ(std::string(league.blocks[0].pitchers[1].name.data()), "Ito");
}

}  // namespace
