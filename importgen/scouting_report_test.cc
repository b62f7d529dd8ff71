/*
 * Checks the scout's remarks over a range of scores, then whole lines for both kinds of player,
 * and last that writes add to the report file. Expected texts are converted with cp932, since the
 * code under test yields CP932 bytes. The fielder cases share one example record that differs only
 * in its name.
 */
#include "importgen/scouting_report.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/text.h"
#include "test_util/generator_test_util.h"

namespace {

TEST(ScoutingRemarks, PitchersAreJudgedTwoPointsHigher) {
  struct Case {
    int score;
    const char* fielder;
    const char* pitcher;
  };
  // Scores 10 to 20 cover each step of both columns; 4 and 9 show that low scores share the last
  // row.
  const Case cases[] = {
      {4, "３Ａレギュラークラス", "３Ａレギュラークラス"},
      {9, "３Ａレギュラークラス", "３Ａレギュラークラス"},
      {10, "３Ａで大活躍", "３Ａレギュラークラス"},
      {11, "メジャーのベンチウォーマー", "３Ａレギュラークラス"},
      {12, "平凡な大リーガ", "３Ａで大活躍"},
      {13, "現役メジャー", "メジャーのベンチウォーマー"},
      {14, "メジャーリーグの常連", "平凡な大リーガ"},
      {15, "昨年メジャーで４番", "現役メジャー"},
      {16, "天才メジャーリーガー", "メジャーリーグの常連"},
      {17, "キングオブ大リーガー", "昨年メジャーで大活躍"},
      {18, "世界の至宝！", "天才メジャーリーガー"},
      {19, "世界の至宝！", "キングオブ大リーガー"},
      {20, "世界の至宝！", "世界の至宝！"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fielderRemark(c.score), cp932(c.fielder)) << c.score;
    EXPECT_EQ(pitcherRemark(c.score), cp932(c.pitcher)) << c.score;
  }
}

// The name is copied without a length check, so it must fit the record's array with its closing
// zero.
FielderRecord exampleFielder(const char* name) {
  FielderRecord f;
  std::strcpy(f.name.data(), name);
  f.age = 30;
  f.bats = 2;
  f.hitterType = 1;
  f.aptitudes = {5, 0, 0, 4, 0, 1};
  f.abilities = {1, 1, 5, 5, 1, 4, 1};  // score 5 + 5 + 4 + 1 = 15
  return f;
}

TEST(ScoutingLines, WholeLines) {
  EXPECT_EQ(fielderScoutingLine(exampleFielder("Smith")),
            cp932("野手　Smith           \t30歳 BS A..B.E 昨年メジャーで４番\n"));
  // Nineteen letters are cut to the sixteen bytes of the column.
  EXPECT_EQ(fielderScoutingLine(exampleFielder("ABCDEFGHIJKLMNOPQRS")),
            cp932("野手　ABCDEFGHIJKLMNOP\t30歳 BS A..B.E 昨年メジャーで４番\n"));
  // The name column never ends inside a double-byte character.
  EXPECT_EQ(fielderScoutingLine(exampleFielder(cp932("Xスミスジョーンズ").c_str())),
            cp932("野手　Xスミスジョーン \t30歳 BS A..B.E 昨年メジャーで４番\n"));

  PitcherRecord p;
  std::strcpy(p.name.data(), "Jones");
  p.age = 31;
  p.delivery = 4;
  p.grade = 5;
  p.ratings = {5, 4, 4, 4, 1, 3};  // score 17; ratings 5 and 6 do not count
  // The score 17 is looked up as 15, and the last rating, 3, gives the stamina letter C.
  EXPECT_EQ(pitcherScoutingLine(p), cp932("投手　Jones           \t31歳 LS D  スタミナ　C　昨年メジャーで大活躍\n"));
}

TEST(ScoutingLines, EachWriteAppendsOneLine) {
  ScratchWorkDir dir;
  writeFielderScoutingLine(exampleFielder("Smith"));
  writeFielderScoutingLine(exampleFielder("Brown"));
  EXPECT_EQ(dir.read("newdata2.txt"),
            fielderScoutingLine(exampleFielder("Smith")) + fielderScoutingLine(exampleFielder("Brown")));
}

}  // namespace
