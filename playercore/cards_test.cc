/*
 * Fixes the exact text of cards and growth-log lines, blanks at the end included. The same two
 * sample players go through both forms, so a test shows side by side where they differ: a 6
 * vanishes from the card but is an "S" in the log. The other cases step outside the letter tables
 * and onto the rounding of the closing numbers.
 */
#include "playercore/cards.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/text.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

using GrowthLog = ScratchDir;

FielderRecord sampleFielder() {
  FielderRecord r;
  std::string name = cp932("山田");
  std::memcpy(r.name.data(), name.data(), name.size());
  r.bats = 0;
  r.hitterType = 0;
  r.aptitudes = {5, 0, 0, 0, 0, 0};
  // Holds one 6, the value that separates card and log: the card skips it and reads CBDAEC, the
  // log reads CBDSAEC.
  r.abilities = {3, 4, 2, 6, 5, 1, 3};
  r.modifier1 = 1;
  r.modifier2 = -1;
  r.tenfoldRating = 26;
  r.age = 25;
  r.potential = 1.37;
  r.growthYears = 15;
  r.abilityPoints = 35;
  return r;
}

PitcherRecord samplePitcher() {
  PitcherRecord r;
  // Copies six letters without a terminator, so the rest of the name field must already be empty
  // in a new record.
  std::memcpy(r.name.data(), "Tanaka", 6);
  r.delivery = 1;
  r.grade = 1;
  r.doubledRating = 73;
  r.ratings = {1, 2, 3, 4, 5, 6};
  r.shiftedRating = 2;
  r.age = 30;
  r.potential = 0.8;
  r.growthYears = 12;
  r.abilityPoints = 24;
  return r;
}

}  // namespace

TEST(Cards, Letters) {
  const char* aptitudes[] = {"", ".", "E", "D", "C", "B", "A", "S", ""};
  const char* abilities[] = {"", "", "E", "D", "C", "B", "A", "S", ""};
  // The tables start at value -1, hence the index v + 1; -1 and 7 are the first values outside the
  // range on either side.
  for (int v = -1; v <= 7; ++v) {
    EXPECT_STREQ(aptitudeLetter(v, true), aptitudes[v + 1]) << v;
    EXPECT_STREQ(abilityLetter(v, true), abilities[v + 1]) << v;
    // Without showS a 6 gives an empty text and is not lowered to "A".
    EXPECT_STREQ(aptitudeLetter(v, false), v == 6 ? "" : aptitudes[v + 1]) << v;
    EXPECT_STREQ(abilityLetter(v, false), v == 6 ? "" : abilities[v + 1]) << v;
  }
  const char* card[] = {"", "RO", "RS", "RU", "LO", "LS", "LU", ""};
  const char* log[] = {"", "R ", "Rs", "Ru", "L ", "Ls", "Lu", ""};
  const char* grades[] = {"", "A ", "A+", "B ", "B+", "C ", "D ", ""};
  for (int v = -1; v <= 6; ++v) {
    EXPECT_STREQ(cardDeliveryText(v), card[v + 1]) << v;
    EXPECT_STREQ(logDeliveryText(v), log[v + 1]) << v;
    EXPECT_STREQ(gradeText(v), grades[v + 1]) << v;
  }
}

TEST(Cards, BatsAndHitterTypeTexts) {
  // Bats other than 0 and 1 all read "B", and a hitter type other than 0 reads "S", negative
  // values included.
  const std::tuple<int, int, const char*> cases[] = {{0, 0, "RP "}, {1, 1, "LS "}, {2, 0, "BP "}, {7, 3, "BS "}, {-1, -1, "BS "}};
  for (const auto& [bats, hitterType, want] : cases) {
    FielderRecord r;
    r.bats = bats;
    r.hitterType = hitterType;
    // Abilities of 0 print nothing, so three blanks meet before the first 0: the separator, the
    // format's leading blank and the padding of "%2d".
    EXPECT_EQ(fielderCard(r), std::string(want) + "......   0  0 0 ");
  }
}

TEST(Cards, FielderCardAndLogLine) {
  const FielderRecord r = sampleFielder();
  EXPECT_EQ(fielderCard(r), "RP A..... CBDAEC  1 -1 260 ");
  EXPECT_EQ(fielderGrowthLogLine(r), cp932("山田\t25歳 ") + "RP A..... CBDSAEC  1 -1 260 " +
                                         cp932("素質1.37 成長年数15年 ピーク29歳 35\n"));
  testing::internal::CaptureStdout();
  printFielderCard(r);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "RP A..... CBDAEC  1 -1 260 ");
}

TEST(Cards, PitcherCardAndLogLine) {
  const PitcherRecord r = samplePitcher();
  EXPECT_EQ(pitcherCard(r), "RS A+ 146 EDCBA 22 ");
  EXPECT_EQ(pitcherGrowthLogLine(r),
            cp932("Tanaka\t30歳 ") + "Rs A+ 146 EDCBAS 22 " + cp932("素質0.80 成長年数12年 ピーク26歳 24\n"));
  testing::internal::CaptureStdout();
  printPitcherCard(r);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "RS A+ 146 EDCBA 22 ");
}

TEST(Cards, LogLineEndings) {
  struct Case {
    double potential;
    int growthYears;
    const char* tail;
  };
  const Case cases[] = {
      {0.0, 0, "素質0.00 成長年数0年 ピーク18歳 0\n"},      // an unregistered player
      {2.0, 14, "素質2.00 成長年数14年 ピーク28歳 0\n"},    // 28.5 exactly: printf's even neighbour
      {1.375, 10, "素質1.38 成長年数10年 ピーク25歳 0\n"},  // 1.375 is exact; 1.38 by round half even
  };
  for (const Case& c : cases) {
    PitcherRecord r;
    r.potential = c.potential;
    r.growthYears = c.growthYears;
    // In a default record the ratings print nothing, so the blank after the doubled rating meets
    // the one before the shifted rating, whose stored 0 shows as 18.
    EXPECT_EQ(pitcherGrowthLogLine(r), cp932("\t0歳 R  A  0 ") + " 18 " + cp932(c.tail));
  }
}

// The first append has to create the file, the second has to keep what is there.
TEST_F(GrowthLog, AppendsCreateAndExtendOut2) {
  appendFielderGrowthLog(sampleFielder());
  appendPitcherGrowthLog(samplePitcher());
  EXPECT_EQ(contentOf("out2.txt"), fielderGrowthLogLine(sampleFielder()) + pitcherGrowthLogLine(samplePitcher()));
}
