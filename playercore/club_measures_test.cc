/*
 * Checks which slots belong to which role, then the averages, labels and decimals built on those
 * roles. The averages come from one club filled with numbers that are easy to work out by hand.
 * The bare indices follow the report: 0 to 3 by kind, then ten each for points, ages and
 * potentials.
 */
#include "playercore/club_measures.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "playercore/squad_roles.h"

namespace {

TEST(SquadRoles, EachSlotHasTheRoleOfItsGroup) {
  struct Case {
    bool isPitcher;
    int slot;
    Role role;
  };
  // Takes the first and last slot of every group, so a border moved by one slot fails.
  const Case cases[] = {{false, 0, Role::Regular},       {false, 8, Role::Regular},        {false, 9, Role::Bench},
                        {false, 15, Role::Bench},        {true, 0, Role::Starter},         {true, 5, Role::Starter},
                        {true, 6, Role::MiddleReliever}, {true, 9, Role::MiddleReliever}, {true, 10, Role::Closer},
                        {true, 11, Role::Closer}};
  for (const Case& c : cases) EXPECT_EQ(roleOfSlot(c.isPitcher, c.slot), c.role) << c.isPitcher << " " << c.slot;
  EXPECT_EQ(roleLabel(Role::MiddleReliever, true), cp932("中継ぎ"));
  // For a prospect the label names his kind, here pitcher, in place of a squad role.
  EXPECT_EQ(roleLabel(Role::Prospect, true), cp932("投手"));
}

// A club whose players' numbers give each measure a different, known average.
TEST(ClubMeasures, AveragesEachRoleOverItsSlotsAndCountsZerosAsZero) {
  // Static storage keeps the whole league's records off the stack; players the loops don't touch
  // stay at zero.
  static std::array<FielderRecord, kLeagueFielders> fielders{};
  static std::array<PitcherRecord, kLeaguePitchers> pitchers{};
  // A club other than 0, so that a block offset left out of the index would show.
  const int club = 2;
  for (int slot = 0; slot < kFieldersPerBlock; ++slot) {
    FielderRecord& first = fielders[firstSquadBlock(club) * kFieldersPerBlock + slot];
    first.abilityPoints = slot < 9 ? 90 : 70;
    first.age = slot < 9 ? 27 : 20;
    first.potential = 1.5;
    // The second squad's last bench slot is an unregistered player: zeros.
    if (slot < 15) fielders[secondSquadBlock(club) * kFieldersPerBlock + slot].abilityPoints = 14;
  }
  for (int slot = 0; slot < kPitchersPerBlock; ++slot) {
    PitcherRecord& first = pitchers[firstSquadBlock(club) * kPitchersPerBlock + slot];
    first.abilityPoints = slot < 6 ? 60 : slot < 10 ? 40 : 20;
    first.age = 30;
    first.potential = slot < 10 ? 0.0 : 2.0;
  }
  const auto m = clubMeasures(fielders, pitchers, club);
  // (810 + 490) / 16 = 81.25: nine regulars and seven bench players.
  EXPECT_DOUBLE_EQ(m[0], (9 * 90 + 7 * 70) / 16.0);
  EXPECT_DOUBLE_EQ(m[1], (6 * 60 + 4 * 40 + 2 * 20) / 12.0);
  // Fifteen players with 14 points are still divided by 16 slots, giving 13.125.
  EXPECT_DOUBLE_EQ(m[2], 15 * 14 / 16.0);
  EXPECT_DOUBLE_EQ(m[3], 0.0);
  const double firstPoints[] = {90, 70, 60, 40, 20};
  for (int role = 0; role < kSquadRoles; ++role) EXPECT_DOUBLE_EQ(m[4 + role], firstPoints[role]) << role;
  // 9 is 4 + 5, the second squad's regulars. The bench follows at 10, where six of seven slots
  // have points: 84 / 7 = 12.
  EXPECT_DOUBLE_EQ(m[9], 14.0);
  EXPECT_DOUBLE_EQ(m[10], 6 * 14 / 7.0);
  EXPECT_DOUBLE_EQ(m[14], 27.0);
  EXPECT_DOUBLE_EQ(m[16], 30.0);
  EXPECT_DOUBLE_EQ(m[24], 1.5);
  // 24 + 4, the first squad's closers, the only pitchers given a potential above zero.
  EXPECT_DOUBLE_EQ(m[28], 2.0);
  // Other clubs' players do not count.
  EXPECT_DOUBLE_EQ(clubMeasures(fielders, pitchers, 0)[0], 0.0);
}

TEST(ClubMeasures, LabelsAndDecimalsFollowTheReportOrder) {
  EXPECT_EQ(clubMeasureLabel(0), cp932("能力ポイント：１軍野手"));
  EXPECT_EQ(clubMeasureLabel(3), cp932("能力ポイント：２軍投手"));
  EXPECT_EQ(clubMeasureLabel(4), cp932("能力ポイント：１軍レギュラー野手"));
  // 23 and 24 lie on either side of the border between ages and potentials, where the decimals
  // change too.
  EXPECT_EQ(clubMeasureLabel(23), cp932("年齢：２軍抑え"));
  EXPECT_EQ(clubMeasureLabel(24), cp932("素質：１軍レギュラー野手"));
  EXPECT_EQ(clubMeasureDecimals(23), 1);
  EXPECT_EQ(clubMeasureDecimals(24), 2);
}

}  // namespace
