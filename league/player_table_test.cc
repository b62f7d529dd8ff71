/*
 * Checks the console table through its printed text: which columns go as the width shrinks, when
 * legend lines appear and how they wrap, and what a retirement table ends with. The tests start
 * from the two rows of prospects() and change them as needed. Lines are measured in bytes, and
 * fields() splits them at spaces where only the contents matter and not the alignment.
 */
#include "league/player_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/text.h"
#include "test_util/e2e_util.h"

namespace {

// The first row is registered and the second is not, so one table shows both real values and the
// "-" that stands in for them.
std::vector<PlayerRow> prospects() {
  std::vector<PlayerRow> rows;
  for (int place = 1; place <= 2; ++place) {
    PlayerRow r;
    r.slot = place;
    r.name = cp932(place == 1 ? "港南新人" : "北嶺新人太郎");
    // These 49 bytes set the width of the ratings column, so leaving it out narrows the table by
    // 51, the gap included.
    r.ratings = "R  S  C B - - - -  C  D  D  C  D  C  D  0 -1  260";
    r.registered = place == 1;
    r.age = 19;
    r.abilityPoints = 26;
    r.potential = 1.25;
    r.peakAge = 27;
    rows.push_back(r);
  }
  return rows;
}

TEST(PlayerTable, NarrowsToTheWidthGivenByLeavingOutTheRatingsFirst) {
  const League league{};
  const std::string all = playerTable(prospects(), league, TableKind::Prospects);
  ASSERT_NE(all.find(cp932("能力")), std::string::npos);
  const std::vector<std::string> full = splitLines(all);
  ASSERT_GT(full[1].size(), 80u) << "the fixture must be too wide to show anything";
  for (const int width : {80, 56}) {
    SCOPED_TRACE(width);
    const std::string narrowed = playerTable(prospects(), league, TableKind::Prospects, width);
    for (const std::string& line : splitLines(narrowed)) EXPECT_LE(line.size(), static_cast<std::size_t>(width)) << line;
    EXPECT_EQ(narrowed.find(cp932("能力")), std::string::npos);
    // Who he is and what marks him stay.
    EXPECT_NE(narrowed.find(cp932("北嶺新人太郎")), std::string::npos);
    EXPECT_NE(narrowed.find(cp932("未登録")), std::string::npos);
  }
  // Potential is third in line to be left out, after the ratings and the peak age, so finding it
  // at 80 shows that the narrowing stopped in time.
  EXPECT_NE(playerTable(prospects(), league, TableKind::Prospects, 80).find(cp932("素質")), std::string::npos)
      << "only as much is left out as the width needs";
}

// Runs of spaces count as one separator, so an empty cell leaves no field. That is why rows are
// compared from their end or as a whole, not by column number.
std::vector<std::string> fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string f; in >> f;) out.push_back(f);
  return out;
}

// Sets the fielders' names only; the pitchers' keep their defaults, which the expected pitcher
// legend relies on.
RatingNames keepersNames() {
  RatingNames n;
  n.fielderRatings = {cp932("ミート力"), cp932("長打力"), cp932("走塁力"), cp932("送球力"), cp932("守備範囲の広さ"), cp932("捕球力"), cp932("選球眼")};
  n.fielderAptitudes = {cp932("捕手"), cp932("一塁手"), cp932("二塁手"), cp932("三塁手"), cp932("遊撃手"), cp932("外野手")};
  return n;
}

TEST(PlayerTable, TheLegendNamesTheRatingsPlacesOfEachKindListedWhileTheRatingsAreShown) {
  const League league{};
  const RatingNames names = keepersNames();
  std::vector<PlayerRow> rows = prospects();
  const std::string fielders = cp932(
      "能力 野手: 打 型 捕手 一塁手 二塁手 三塁手 遊撃手 外野手 ミート力 長打力 走塁力 送球力 守備範囲の広さ 捕球力 選球眼 補1 補2 基礎");
  const std::string pitchers = cp932("能力 投手: 投 型 球速 能1 能2 能3 能4 能5 スタミナ 補");

  std::vector<std::string> lines = splitLines(playerTable(rows, league, TableKind::Prospects, 0, &names));
  // The header, the rows and one legend line, as width 0 never wraps.
  ASSERT_EQ(lines.size(), 1 + rows.size() + 1);
  EXPECT_EQ(lines.back(), fielders) << "a table of fielders alone names only theirs";

  // One row of each kind now, so both legends are due.
  rows[1].isPitcher = true;
  lines = splitLines(playerTable(rows, league, TableKind::Prospects, 0, &names));
  ASSERT_EQ(lines.size(), 1 + rows.size() + 2);
  EXPECT_EQ(lines[3], fielders);
  EXPECT_EQ(lines[4], pitchers);

  // On a console just wide enough for the ratings, a long legend wraps at a space under its title.
  std::size_t tableWidth = 0;
  // Measures the header and the two rows only. Counting the legend in would make the width large
  // enough for it and nothing would wrap.
  for (std::size_t i = 0; i < 3; ++i) tableWidth = std::max(tableWidth, lines[i].size());
  // At least as wide as the pitchers' legend, so that only the fielders' has to wrap.
  const int narrow = static_cast<int>(std::max(tableWidth, pitchers.size()));
  ASSERT_LT(static_cast<std::size_t>(narrow), fielders.size()) << "the fixture's legend must be too long to fit";
  lines = splitLines(playerTable(rows, league, TableKind::Prospects, narrow, &names));
  // Two lines for the fielders' legend and one for the pitchers'.
  ASSERT_EQ(lines.size(), 1 + rows.size() + 3);
  for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(narrow)) << line;
  EXPECT_EQ(lines[4].rfind("  ", 0), 0u) << lines[4];
  // The second line begins with spaces, so joining the two does not run two names together.
  EXPECT_EQ(fields(lines[3] + lines[4]), fields(fielders));
  EXPECT_EQ(lines[5], pitchers);

  // Without the ratings there is nothing to name; a pipe asks for no legend.
  EXPECT_EQ(splitLines(playerTable(rows, league, TableKind::Prospects, 80, &names)).size(), 1 + rows.size());
  EXPECT_EQ(splitLines(playerTable(rows, league, TableKind::Prospects)).size(), 1 + rows.size());
}

TEST(PlayerTable, ARetireCandidateShowsTheSquadAverageHeFallsBelowAndHisNextSeasonProjected) {
  std::vector<PlayerRow> rows = prospects();
  for (PlayerRow& r : rows) {
    r.club = 0;
    r.squad = 1;
    r.age = 34;
  }
  // 31.25 lies exactly between two decimals and is expected as "31.2", rounded to the even digit;
  // 23.6 is expected as "24".
  rows[0].squadAveragePoints = 31.25;
  rows[0].projectedNextSeason = 23.6;
  const std::vector<std::string> lines = splitLines(playerTable(rows, League{}, TableKind::RetireCandidates));
  ASSERT_EQ(lines.size(), 3u);
  const std::vector<std::string> head = fields(lines[0]);
  ASSERT_GE(head.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(head.end() - 4, head.end()),
            (std::vector<std::string>{cp932("ピーク"), cp932("軍の平均"), cp932("来季予測"), cp932("備考")}));
  // This row is registered, so its remark is empty and its last four fields are potential, peak,
  // average and projection, one column to the left of the header's last four.
  const std::vector<std::string> his = fields(lines[1]);
  ASSERT_GE(his.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(his.end() - 4, his.end()),
            (std::vector<std::string>{"1.25", "27.0", "31.2", "24"}));
  // Where nothing was projected the columns say so rather than stay empty and shift the row.
  const std::vector<std::string> unknown = fields(lines[2]);
  EXPECT_EQ(std::vector<std::string>(unknown.end() - 3, unknown.end()),
            (std::vector<std::string>{"-", "-", cp932("未登録")}));
}

}  // namespace
