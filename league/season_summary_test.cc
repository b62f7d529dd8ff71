#include "league/season_summary.h"

#include <gtest/gtest.h>

namespace {

TEST(SeasonSummary, LinesWrapAtBlanksUnderTheirIndentAndAWordTooLongStaysWhole) {
  const std::string summary =
      "season 7 (seed 1)\n"
      "  club: 'aaaa' retired at 38; 'bbbb' signed for him\n"
      "  prospects: 'averyveryverylongname' left\n";
  EXPECT_EQ(wrappedSummary(summary, 80), summary);
  // Continuations have 18 columns after their six blanks; the 23-byte quoted name has no blank to
  // break at, so its line runs to 29.
  EXPECT_EQ(wrappedSummary(summary, 24),
            "season 7 (seed 1)\n"
            "  club: 'aaaa' retired\n"
            "      at 38; 'bbbb'\n"
            "      signed for him\n"
            "  prospects:\n"
            "      'averyveryverylongname'\n"
            "      left\n");
}

}  // namespace

namespace {

// A run names the seasons it played itself: another run's seasons between two of its own are
// not counted as its, whether that run played seasons or took some back.
TEST(SeasonSummary, ARunOfSeasonsNamesOnlyTheSeasonsItPlayed) {
  std::vector<int> thirtyWithOthersBetween;
  for (int s = 4; s < 4 + 15; ++s) thirtyWithOthersBetween.push_back(s);
  for (int s = 37; s < 37 + 15; ++s) thirtyWithOthersBetween.push_back(s);
  const struct {
    std::vector<int> seasons;
    std::string text;
  } cases[] = {
      {{4}, "season 4"},
      {{4, 5, 6, 7}, "seasons 4 to 7"},
      {thirtyWithOthersBetween, "30 seasons (4 to 51, with another run's in between)"},
      {{4, 5, 5, 6}, "4 seasons (4 first, 6 last, with another run's changes in between)"},
  };
  for (const auto& c : cases) EXPECT_EQ(seasonsPlayedText(c.seasons), c.text);
}

}  // namespace
