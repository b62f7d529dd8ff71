/*
 * Fills one club's blocks with values that differ by role and compares the seven result lines byte
 * for byte, which pins divisors, rounding and spacing together; records left untouched must count
 * as zero.
 */
#include "teamscan/team_report.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace {

TEST(ClubResultLines, AveragesEachRoleOverItsFixedSize) {
  static TeamScan scan;
  scan = TeamScan{};
  // Club 1: first squad is block 1, second squad block 7.
  for (int slot = 0; slot < kFieldersPerBlock; ++slot) {
    FielderRecord& r = scan.fielders[1 * kFieldersPerBlock + slot];
    // The regulars sum to 306, so 306 / 9 = 34.0; with seven bench players at 20 the squad gives
    // 446 / 16 = 27.875, shown as 27.9.
    r.abilityPoints = slot <= 8 ? 30 + slot : 20;  // regulars 30..38, bench 20
    r.age = slot <= 8 ? 25 : 30;
    r.potential = slot <= 8 ? 1.0 : 1.5;
  }
  for (int slot = 0; slot < kPitchersPerBlock; ++slot) {
    PitcherRecord& r = scan.pitchers[1 * kPitchersPerBlock + slot];
    r.abilityPoints = slot <= 5 ? 12 : slot <= 9 ? 9 : 5;
    r.age = slot <= 5 ? 28 : slot <= 9 ? 22 : 33;
    r.potential = slot <= 5 ? 0.75 : slot <= 9 ? 1.25 : 2.0;
  }
  // Only one second-squad closer was found in the registry: the divisor stays 2.
  PitcherRecord& closer = scan.pitchers[7 * kPitchersPerBlock + 10];
  // Divided by 2 these give 4.0, 10.5 and 0.55; over the squad's twelve pitchers 8 / 12 shows as
  // 0.7.
  closer.abilityPoints = 8;
  closer.age = 21;
  closer.potential = 1.1;

  std::string expected = cp932(
      "能力ポイント：１軍野手　27.9 １軍投手　9.8 ２軍野手　0.0 ２軍投手　0.7\n"
      "能力ポイント：１軍レギュラー野手　34.0 １軍控え野手　20.0　１軍先発　12.0 １軍中継ぎ　9.0 １軍抑え　5.0\n"
      "能力ポイント：２軍レギュラー野手　0.0 ２軍控え野手　0.0　２軍先発　0.0 ２軍中継ぎ　0.0 ２軍抑え　4.0\n"
      "年齢：１軍レギュラー野手　25.0 １軍控え野手　30.0　１軍先発　28.0 １軍中継ぎ　22.0 １軍抑え　33.0\n"
      "年齢：２軍レギュラー野手　0.0 ２軍控え野手　0.0　２軍先発　0.0 ２軍中継ぎ　0.0 ２軍抑え　10.5\n"
      "素質：１軍レギュラー野手　1.00 １軍控え野手　1.50　１軍先発　0.75 １軍中継ぎ　1.25 １軍抑え　2.00\n"
      "素質：２軍レギュラー野手　0.00 ２軍控え野手　0.00　２軍先発　0.00 ２軍中継ぎ　0.00 ２軍抑え　0.55\n");
  EXPECT_EQ(clubResultLines(scan, 1), expected);
}

}  // namespace
