#include "rookiegen/rookie_run.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "test_util/draw_script.h"
#include "test_util/generator_test_util.h"

namespace {

// Both players are 18, so the career runs year 0 only, where only the position step can act.
TEST(RookieRun, OneFielderInDrawOrder) {
  ScratchWorkDir dir;
  dir.write("data.txt", "Aoki 15 20 1.00\n");
  const FamilyGivenPools pools = poolsOf({"Yamada", "Sato", "Ito"}, {"Taro", "Jiro"});
  const Draws draws = drawScript({
      {24, 24, 3, 0},                         // potential 1.00, 15 growth years, age 18
      {7, 1},                                 // main aptitude 3 at level 3
      {99, 99, 0, 99, 44, 99},                // secondary: aptitude 5 at level 2
      {0, 99, 50, 10},                        // P, B (so modifier 2 is 0), modifier 1 -1
      {0, 0, 0}, {3, 0, 0}, {0, 0, 0}, {0, 98, 0}, {0, 0, 99}, {3, 0, 0}, {0, 0, 0}, {3, 0, 0},
      {2},                                    // tenfold 27
      {40, 0}, repeatedDraws(8, 50),          // year 0: aptitude 3 rises, its chance 22 doubled
      {2, 1},                                 // Ito + Jiro
  });
  FielderRecord f;
  f.abilityPoints = 99;  // left from a previous player
  std::string console;
  withDraws(draws, [&] { console = captureConsole([&] { TakenNames taken(kRegistryFile);
    createRookieFielder(f, pools, taken); }); });

  EXPECT_EQ(console, cp932("ItoJiro\t18歳 1.00 15 BP ..B.D. ECCBDDE -1  0 270 28.000000歳\n"));
  EXPECT_EQ(dir.read("newdata.txt"),
            cp932("ItoJiro\t18歳 BP ..B.D. ECCBDDE -1  0 270 素質1.00 成長年数15年 ピーク28歳 25\n"));
  EXPECT_EQ(dir.read("data.txt"), "Aoki 15 20 1.00\nItoJiro 15 18 1.00\n");
}

TEST(RookieRun, OnePitcherInDrawOrder) {
  ScratchWorkDir dir;
  const FamilyGivenPools pools = poolsOf({"Yamada", "Sato", "Ito"}, {"Taro", "Jiro"});
  const Draws draws = drawScript({
      {0, 0, 6, 0},                           // potential 0.52, 18 growth years, age 18
      {67, 5, 0},                             // RU: speed 70 replaced by 64, so grade D
      {0, 0, 0}, {3, 0, 0}, {0, 98, 0}, {0, 0, 99}, {0, 0, 0}, {0, 0, 0}, {3, 0, 0},
      {1},                                    // stamina bonus
      repeatedDraws(8, 50),                   // year 0 changes nothing
      {1, 0},                                 // Sato + Taro
  });
  PitcherRecord p;
  std::string console;
  withDraws(draws, [&] { console = captureConsole([&] { TakenNames taken(kRegistryFile);
    createRookiePitcher(p, pools, taken); }); });

  // Grade D adds 1 to rating 5; points (64 - 68) + 2 + 1 + 3 + 4 + 3 + 3.
  EXPECT_EQ(console, cp932("SatoTaro\t18歳 0.52 18 RU D  128 DECBCC 20 28.857143歳\n"));
  EXPECT_EQ(dir.read("newdata.txt"),
            cp932("SatoTaro\t18歳 RU D  128 DECBCC 20 素質0.52 成長年数18年 ピーク29歳 12\n"));
  EXPECT_EQ(dir.read("data.txt"), "SatoTaro 18 18 0.52\n");
}

}  // namespace
