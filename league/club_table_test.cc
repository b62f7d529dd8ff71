#include "league/club_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/text.h"
#include "test_util/e2e_util.h"

namespace {

TEST(ClubTable, TrendAndSeasonsFirstTexts) {
  EXPECT_EQ(rankTrendText({4, 3, 2, 2, 1}), "4 3 2 2 1");
  EXPECT_EQ(rankTrendText({6}), "6");
  EXPECT_EQ(rankTrendText({}), "-");
  EXPECT_EQ(seasonsFirstText(26, 30), "26 (87%)");
  // A club that was never first in 30 seasons has a real share of zero, unlike the "-" for no
  // seasons at all.
  EXPECT_EQ(seasonsFirstText(0, 30), "0 (0%)");
  EXPECT_EQ(seasonsFirstText(3, 3), "3 (100%)");
  // Before the first season there is no share to give.
  EXPECT_EQ(seasonsFirstText(0, 0), "-");
}

PlayerRow player(int club, int squad, int slot, bool isPitcher, const char* name, int points) {
  PlayerRow r;
  r.club = club;
  r.squad = squad;
  r.slot = slot;
  r.isPitcher = isPitcher;
  r.name = name;
  r.abilityPoints = points;
  return r;
}

// Each extra player rules out one mistake: the 90 points belong to another club, the 49 come
// earlier in the first squad, and the second squad's 50 has a lower slot than the first squad's,
// so squad must count before slot.
TEST(ClubTable, TheTopPlayerHasTheMostPointsOfHisClubAndKind) {
  // Index order is not league order: the second squad's player stands first here.
  const std::vector<PlayerRow> players = {
      player(0, 2, 1, false, "SecondSquad", 50), player(0, 1, 3, false, "FirstSquad", 50),
      player(0, 1, 1, false, "Weaker", 49),      player(1, 1, 1, false, "OtherClub", 90),
      player(0, 1, 1, true, "Pitcher", 20),      player(0, 2, 2, true, "BetterPitcher", 35),
  };
  const std::optional<ClubLeader> fielder = bestOf(players, 0, false);
  ASSERT_TRUE(fielder.has_value());
  EXPECT_EQ(fielder->name, "FirstSquad") << "of equals, the first in league order";
  EXPECT_EQ(fielder->points, 50);
  const std::optional<ClubLeader> pitcher = bestOf(players, 0, true);
  ASSERT_TRUE(pitcher.has_value());
  EXPECT_EQ(pitcher->name, "BetterPitcher") << "the second squad counts";
  EXPECT_EQ(pitcher->points, 35);
  // Club 1 has a fielder only, so asking for its pitcher finds nobody.
  EXPECT_FALSE(bestOf(players, 1, true).has_value());
}

// The values make rounding and gaps visible: 63.125 prints as 63.1, 0.44 as +0.4 and -1.04 as
// -1.0. The expected lines in the tests below are written from these numbers, so a change here
// changes them too.
std::vector<ClubRow> rows() {
  std::vector<ClubRow> out;
  for (int c = 0; c < kClubs; ++c) {
    ClubRow r;
    r.club = c;
    r.rank = c + 1;
    r.name = cp932(c == 0 ? "南陽サンダーバーズ" : "港南") + std::to_string(c);
    r.strength = 63.125 - c;
    // The first club keeps an empty change, which the table must show as "-".
    if (c > 0) r.change = c == 1 ? 0.44 : -1.04;
    r.recentRanks = {6 - c, 5, 4, 3, c + 1};
    r.seasonsFirst = c == 0 ? 26 : 1;
    r.seasonsRanked = 30;
    r.fielderAverage = 36.94;
    r.pitcherAverage = 26.18;
    r.bestFielder = ClubLeader{cp932("上花輪智也"), 46};
    // The last club has no pitcher, which puts a "-" in the last column.
    if (c != 5) r.bestPitcher = ClubLeader{cp932("宇治田浩樹"), 31};
    out.push_back(r);
  }
  return out;
}

TEST(ClubTable, EveryColumnWithoutAWidth) {
  const std::vector<std::string> lines = splitLines(clubTable(rows()));
  ASSERT_EQ(lines.size(), 7u) << "a title line and six clubs, no legend";
  EXPECT_EQ(lines[0], cp932("順位  球団                 総合力  前季比  順位の推移      首位  1軍野手  1軍投手  "
                            "トップ野手     トップ投手"));
  EXPECT_EQ(lines[1], cp932("   1  南陽サンダーバーズ0    63.1       -  6 5 4 3 1   26 (87%)     36.9     26.2  "
                            "上花輪智也 46  宇治田浩樹 31"));
  EXPECT_EQ(lines[2], cp932("   2  港南1                  62.1    +0.4  5 5 4 3 2     1 (3%)     36.9     26.2  "
                            "上花輪智也 46  宇治田浩樹 31"));
  // The lone "-" ends the line: the last column gets no trailing spaces.
  EXPECT_EQ(lines[6], cp932("   6  港南5                  58.1    -1.0  1 5 4 3 6     1 (3%)     36.9     26.2  "
                            "上花輪智也 46  -"));
}

TEST(ClubTable, NarrowsByLeavingOutWhatTheKeeperCanBestDoWithout) {
  std::size_t full = 0;
  // The widest line of the full table is the exact width at which nothing need go. Bytes can stand
  // for columns here because a full-width character takes two of each in CP932.
  for (const std::string& line : splitLines(clubTable(rows()))) full = std::max(full, line.size());
  const struct {
    std::size_t width;
    std::vector<const char*> kept, leftOut;
  } cases[] = {
      {full, {"1軍野手", "トップ投手", "首位"}, {}},
      // The two halves of the strength go together, though one alone would make it fit.
      {full - 1, {"首位", "トップ野手", "トップ投手"}, {"1軍野手", "1軍投手"}},
      {80, {"順位の推移", "首位", "前季比"}, {"1軍投手", "トップ野手", "トップ投手"}},
      {60, {"順位の推移"}, {"首位"}},
      {45, {"前季比"}, {"順位の推移"}},
      {20, {"順位", "球団", "総合力"}, {"前季比"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // The cases run from exactly wide enough to hopelessly narrow. At one column less than full
    // both averages go; at 20 everything that may go is gone and the lines still exceed the width.
    const std::string table = clubTable(rows(), static_cast<int>(c.width));
    const std::vector<std::string> lines = splitLines(table);
    ASSERT_EQ(lines.size(), 7u);
    // Rank, name and strength never go, even where they cannot fit.
    if (c.width >= 40) {
      for (const std::string& line : lines) EXPECT_LE(line.size(), c.width) << line;
    }
    for (const char* title : c.kept) EXPECT_NE(lines[0].find(cp932(title)), std::string::npos) << title;
    for (const char* title : c.leftOut) EXPECT_EQ(lines[0].find(cp932(title)), std::string::npos) << title;
  }
}

TEST(ClubTable, TheLegendNamesOnlyWhatIsShown) {
  const std::vector<std::string> wide = splitLines(clubTable(rows(), 0, true));
  // Seven table lines and three of legend: the formula, the change and the trend. No club in the
  // fixture is marked, so there is no line for the mark.
  ASSERT_EQ(wide.size(), 10u);
  EXPECT_EQ(wide[7], cp932(kStrengthFormula));
  EXPECT_EQ(wide[8], cp932("前季比: 前のシーズンからの変化"));
  EXPECT_EQ(wide[9], cp932("順位の推移: 直近5シーズンの順位 (古い順)"));
  const std::vector<std::string> narrow = splitLines(clubTable(rows(), 45, true));
  ASSERT_EQ(narrow.size(), 9u) << "the trend is left out at 45 columns, and its line with it";
  EXPECT_EQ(narrow[7], cp932(kStrengthFormula));
  EXPECT_EQ(narrow[8], cp932("前季比: 前のシーズンからの変化"));
}

}  // namespace

namespace {

TEST(ClubTable, AClubTheKeeperRunsIsMarkedAndTheMarkExplained) {
  std::vector<ClubRow> marked = rows();
  marked[2].keepers = true;
  const std::vector<std::string> lines = splitLines(clubTable(marked, 0, true));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_NE(lines[3].find(marked[2].name + "*"), std::string::npos) << lines[3];
  // The other five clubs must stay without a mark.
  for (int i : {1, 2, 4, 5, 6}) EXPECT_EQ(lines[i].find('*'), std::string::npos) << lines[i];
  EXPECT_EQ(lines[8], cp932("*: あなたが運営する球団 (リーグは補強も入れ替えもしない)"));
  // Without a keeper's club the legend does not speak of one.
  for (const std::string& line : splitLines(clubTable(rows(), 0, true))) EXPECT_EQ(line.find('*'), std::string::npos);
}

}  // namespace
