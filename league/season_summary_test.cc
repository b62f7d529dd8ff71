/*
 * Checks that wrapping leaves lines that fit untouched and breaks longer ones at blanks.
 */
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
