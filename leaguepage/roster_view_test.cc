/*
 * Checks the row functions on hand-built data: retireCandidates gets rows made directly with
 * chosen ages, peaks and points, while prospectRows and clubName get a League with a few texts
 * stored in it. The retirement tests compare whole lists of names, so a missing, extra or
 * misplaced player fails them.
 */
#include "leaguepage/roster_view.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace {

// Slot stays 0, so rows of one club, squad and kind tie in league order.
PlayerRow row(int club, int squad, bool isPitcher, const char* name, int age, double peak, int points) {
  PlayerRow r;
  r.club = club;
  r.squad = squad;
  r.isPitcher = isPitcher;
  r.name = name;
  r.registered = true;
  r.age = age;
  r.peakAge = peak;
  r.abilityPoints = points;
  return r;
}

TEST(RetireCandidates, PastPeakAndBelowTheSquadsAverageOfTheirKindOldestFirst) {
  std::vector<PlayerRow> roster = {
      row(0, 1, false, "young-weak", 24, 28.0, 10),   // before his peak
      row(0, 1, false, "old-weak", 33, 28.0, 12),     // candidate
      row(0, 1, false, "old-strong", 34, 28.0, 40),   // above the average (83 / 6, the unregistered counted)
      row(0, 1, false, "older-weak", 35, 28.0, 13),   // candidate, oldest
      row(0, 1, false, "peer-weaker", 33, 28.0, 8),   // same age as old-weak, fewer points: first
      row(0, 1, true, "pitcher", 33, 28.0, 15),       // pitchers count among pitchers: 15 vs 17.5
      row(0, 1, true, "pitcher-strong", 20, 28.0, 20),
      row(0, 2, false, "other-squad", 33, 28.0, 30),  // alone in his squad: at its average
  };
  // He cannot be a candidate, but his 0 points count: the fielders' average is 83 / 6 = 13.8 with
  // him and would be 83 / 5 = 16.6 without.
  PlayerRow unregistered = row(0, 1, false, "unregistered", 0, 0.0, 0);
  unregistered.registered = false;
  roster.push_back(unregistered);
  std::vector<std::string> names;
  for (const PlayerRow& r : retireCandidates(roster)) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"older-weak", "peer-weaker", "old-weak", "pitcher"}));
}

// Among candidates of one age and one score the list keeps league order, however the rows came.
TEST(RetireCandidates, EqualCandidatesStandInLeagueOrder) {
  // Each strong player lifts his group's average to (10 + 50) / 2 = 30, so the 10-point player
  // falls below it; at 20 the strong one is before his own peak and stays off the list.
  std::vector<PlayerRow> roster = {
      row(1, 1, false, "club2", 33, 28.0, 10), row(1, 1, false, "club2-strong", 20, 28.0, 50),
      row(0, 2, true, "club1-second", 33, 28.0, 10), row(0, 2, true, "club1-second-strong", 20, 28.0, 50),
      row(0, 1, false, "club1", 33, 28.0, 10), row(0, 1, false, "club1-strong", 20, 28.0, 50),
  };
  std::vector<std::string> names;
  for (const PlayerRow& r : retireCandidates(roster)) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"club1", "club1-second", "club2"}));
}

TEST(ProspectRows, NewestFirstOnceEachAndNeverARosteredPlayer) {
  League league;
  storeText(league.blocks[3].fielders[5].name, "Signed");
  auto prospect = [](const char* name, int tenfold) {
    Prospect p;
    storeText(p.fielder.mark, "-");
    storeText(p.fielder.name, name);
    storeText(p.fielder.bats, "R");
    storeText(p.fielder.hitterType, "P");
    for (auto& a : p.fielder.aptitudes) storeText(a, "-");
    for (auto& a : p.fielder.abilities) storeText(a, "C");
    p.fielder.tenfoldShown = tenfold;
    return p;
  };
  // Read from the end: Again with 300 is kept, New is kept, the earlier Again is a repeat, Signed
  // is on a roster, and Old is kept.
  const std::vector<Prospect> list = {prospect("Old", 250), prospect("Signed", 250), prospect("Again", 250),
                                      prospect("New", 260), prospect("Again", 300)};
  RegistryEntry entry;
  storeText(entry.name, "New");
  entry.age = 20;
  entry.growthYears = 14;
  entry.potential = 1.0;
  const std::vector<PlayerRow> rows = prospectRows(list, league, RegistryIndex({entry}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "Again");
  EXPECT_NE(rows[0].ratings.find("300"), std::string::npos) << "his latest line";
  EXPECT_EQ(rows[1].name, "New");
  EXPECT_TRUE(rows[1].registered);
  EXPECT_EQ(rows[1].age, 20);
  EXPECT_DOUBLE_EQ(rows[1].peakAge, 14 * 2.0 / 3.0 + 18);
  EXPECT_EQ(rows[2].name, "Old");
  EXPECT_FALSE(rows[2].registered);
  // Last of the five read, but third among the kept rows.
  EXPECT_EQ(rows[2].slot, 3);
  EXPECT_EQ(rows[0].abilityPoints, 7 * 3 + 4 * 3);
}

TEST(ClubName, FromTheBracketedHeaderElseTheFirstWordOfTheFirstLine) {
  League league;
  storeText(league.blocks[0].headerLines[0], cp932("港南シーガルズ　１軍\n"));
  storeText(league.blocks[0].headerLines[2], cp932("【港南シーガルズ】\n"));
  // No third header line is stored for this club or the next, so the name comes from the first
  // line, cut at a wide space here and at an ASCII blank for the next.
  storeText(league.blocks[1].headerLines[0], cp932("北嶺ベアーズ　１軍\n"));
  storeText(league.blocks[2].headerLines[0], "Akane 1\n");
  EXPECT_EQ(clubName(league, 0), cp932("港南シーガルズ"));
  EXPECT_EQ(clubName(league, 1), cp932("北嶺ベアーズ"));
  EXPECT_EQ(clubName(league, 2), "Akane");
}

}  // namespace
