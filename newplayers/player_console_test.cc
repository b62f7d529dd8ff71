/*
 * Checks both ends of the console line against exact CP932 text.
 */
#include "newplayers/player_console.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace {

TEST(PlayerConsole, HeadAndPeakAgeTail) {
  EXPECT_EQ(newPlayerConsoleHead("Tanaka", 20, 1.25, 15), cp932("Tanaka\t20歳 1.25 15 "));
  struct Case {
    int growthYears;
    double potential;
    const char* tail;
  };
  // The last peak age is exactly 31.5, and the tail must still show six decimals.
  const Case cases[] = {
      {15, 1.25, "28.384615歳\n"},
      {12, 0.51, "25.219124歳\n"},
      {18, 2.00, "31.500000歳\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(peakAgeConsoleTail(c.growthYears, c.potential), cp932(c.tail));
}

}  // namespace
