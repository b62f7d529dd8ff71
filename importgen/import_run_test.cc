#include "importgen/import_run.h"

#include <gtest/gtest.h>

#include "base/fatal.h"
#include "base/text.h"
#include "test_util/draw_script.h"
#include "test_util/generator_test_util.h"
#include "test_util/parameter_draws.h"

namespace {

std::string foreignPool(int names) {
  std::string text;
  for (int i = 0; i < names; ++i) text += "Foreigner" + std::to_string(i) + (i % 5 == 4 ? "\n" : " ");
  return text;
}

TEST(ForeignParameters, DrawPotentialGrowthYearsAndAge) {
  const ParameterCase fielders[] = {
      {{0, 0, 6, 0}, "0.52", 18, 29},
      {{74, 74, 0, 4}, "2.00", 12, 33},
  };
  expectParameterDraws(drawForeignFielderParameters, fielders);
  const ParameterCase pitchers[] = {
      {{0, 0, 0}, "1.01", 12, 29},
      {{99, 6, 4}, "2.00", 18, 33},
  };
  expectParameterDraws(drawForeignPitcherParameters, pitchers);
}

// A 29-year-old simulates twelve years. At potential 0.52 and 18 growth years no chance of any
// slot reaches 50 and no decline threshold falls below 90, so rolls of 50 leave the starting
// values as they are.
TEST(ImportRun, OneFielderInDrawOrder) {
  ScratchWorkDir dir;
  dir.write("importgen.txt", foreignPool(kForeignPoolNames));
  const Draws draws = drawScript({
      {0, 0, 6, 0},                          // potential 0.52, 18 growth years, age 29
      {23, 0},                               // main aptitude 6 at level 2
      {99, 29, 99, 99, 99, 99},              // secondary: aptitude 2 at level 2
      {2, 95, 0, 50},                        // S, B (modifier 2 forced to 0), modifier 1 0
      repeatedDraws(8, 0), {1},              // starting values; tenfold 26
      repeatedDraws(10 + 11 * 11, 50),       // years 0 to 11
      {5},                                   // Foreigner5
  });
  FielderRecord f;
  std::string console;
  withDraws(draws, [&] { console = captureConsole([&] { TakenNames taken(kRegistryFile);
    createForeignFielder(f, taken); }); });

  // Ability 7 started one higher; scouting score 2 + 2 + 2 + 3.
  EXPECT_EQ(console, cp932("Foreigner5\t29歳 0.52 18 BS .D...D CCDDCDC  0  0 260 28.857143歳\n"));
  EXPECT_EQ(dir.read("newdata.txt"),
            cp932("Foreigner5      \t29歳 BS .D...D CCDDCDC  0  0 260 素質0.52 成長年数18年 ピーク29歳\n"));
  EXPECT_EQ(dir.read("newdata2.txt"), cp932("野手　Foreigner5      \t29歳 BS .D...D ３Ａレギュラークラス\n"));
  EXPECT_EQ(dir.read("data.txt"), "Foreigner5 18 29 0.52\n");
}

// A 33-year-old simulates sixteen years; rolls of 0 raise every slot while it can grow. Speed
// starts at 72 + 1 (grade B) and would reach 83, but stops at 79.
TEST(ImportRun, OnePitcherInDrawOrder) {
  ScratchWorkDir dir;
  dir.write("importgen.txt", foreignPool(kForeignPoolNames));
  dir.write("data.txt", "Foreigner1 15 30 1.20\n");
  const Draws draws = drawScript({
      {99, 0, 4},                            // potential 2.00, 12 growth years, age 33
      {0, 5, 2},                             // RO, speed 72, grade B
      repeatedDraws(7, 0), {0},              // ratings 2, shifted 2, no stamina bonus
      repeatedDraws(16 * 8, 0),              // years 0 to 15
      {1751 + 7},                            // Foreigner7
  });
  PitcherRecord p;
  std::string console;
  withDraws(draws, [&] { console = captureConsole([&] { TakenNames taken(kRegistryFile);
    createForeignPitcher(p, taken); }); });

  EXPECT_EQ(console, cp932("Foreigner7\t33歳 2.00 12 RO B  158 AAAAAA 28 27.000000歳\n"));
  EXPECT_EQ(dir.read("newdata.txt"),
            cp932("Foreigner7      \t33歳 RO B  158 AAAAAA 28 素質2.00 成長年数12年 ピーク27歳\n"));
  EXPECT_EQ(dir.read("newdata2.txt"), cp932("投手　Foreigner7      \t33歳 RO B  スタミナ　A　世界の至宝！\n"));
  EXPECT_EQ(dir.read("data.txt"), "Foreigner1 15 30 1.20\nForeigner7 12 33 2.00\n");
}

TEST(CheckForeignNamesLeft, PoolAndFreeNames) {
  std::string allButSeventeen;
  for (int i = 17; i < kForeignPoolNames; ++i) allButSeventeen += "Foreigner" + std::to_string(i) + " 15 30 1.00\n";
  struct Case {
    const char* what;
    std::string pool;       // empty: no pool file
    std::string registry;
    bool passes;
  };
  const Case cases[] = {
      {"missing pool", "", "", false},
      {"pool one name short", foreignPool(kForeignPoolNames - 1), "", false},
      {"17 names left", foreignPool(kForeignPoolNames), allButSeventeen, false},
      {"18 names left", foreignPool(kForeignPoolNames), allButSeventeen.substr(allButSeventeen.find('\n') + 1), true},
  };
  for (const Case& c : cases) {
    ScratchWorkDir dir;
    if (!c.pool.empty()) dir.write("importgen.txt", c.pool);
    if (!c.registry.empty()) dir.write("data.txt", c.registry);
    try {
      checkForeignNamesLeft(kForeignFielders + kForeignPitchers);
      EXPECT_TRUE(c.passes) << c.what;
    } catch (const FatalError& e) {
      EXPECT_FALSE(c.passes) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("importgen.txt"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
