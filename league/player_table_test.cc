#include "player_table.h"

#include <gtest/gtest.h>

#include "e2e_util.h"
#include "text.h"

namespace {

std::vector<PlayerRow> prospects() {
  std::vector<PlayerRow> rows;
  for (int place = 1; place <= 2; ++place) {
    PlayerRow r;
    r.slot = place;
    r.name = cp932(place == 1 ? "港南新人" : "北嶺新人太郎");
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
  EXPECT_NE(playerTable(prospects(), league, TableKind::Prospects, 80).find(cp932("素質")), std::string::npos)
      << "only as much is left out as the width needs";
}

}  // namespace
