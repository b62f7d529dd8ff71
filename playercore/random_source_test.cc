/*
 * Scripted sources make each draw predictable, so the tests can check both the values and how many
 * were used up; the last test samples the clock-seeded default instead.
 */
#include "playercore/random_source.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(RandomSource, DrawReducesModuloAndZeroDrawsNothing) {
  ScriptedRandom script({17, 2147483647, 5, 0});
  ScopedRandomSource scope(script);
  EXPECT_EQ(drawRandom(0), 0);
  EXPECT_EQ(drawRandom(-4), 0);
  EXPECT_EQ(script.used(), 0u);
  EXPECT_EQ(drawRandom(10), 7);
  // The largest raw value, 2147483647, leaves 47 modulo 100.
  EXPECT_EQ(drawRandom(100), 47);
  EXPECT_EQ(drawRandom(1), 0);
  EXPECT_EQ(nextRandom(), 0);
  EXPECT_TRUE(script.exhausted());
  EXPECT_THROW(drawRandom(3), std::logic_error);
}

TEST(RandomSource, ScopesNestAndRestore) {
  ScriptedRandom outer({1, 2});
  ScriptedRandom inner({9});
  ScopedRandomSource a(outer);
  EXPECT_EQ(nextRandom(), 1);
  {
    ScopedRandomSource b(inner);
    EXPECT_EQ(nextRandom(), 9);
  }
  // The inner scope has ended, so outer resumes at its second value.
  EXPECT_EQ(nextRandom(), 2);
  EXPECT_TRUE(outer.exhausted());
  EXPECT_TRUE(inner.exhausted());
}

TEST(RandomSource, DefaultSourceStaysInRange) {
  seedRandomSourceFromClock();
  int seen[6] = {};
  // The 6000 reduced draws average 1000 a face, so the bound of 700 leaves ample room for chance.
  for (int i = 0; i < 6000; ++i) {
    int32_t raw = nextRandom();
    ASSERT_GE(raw, 0);
    int d = drawRandom(6);
    ASSERT_GE(d, 0);
    ASSERT_LT(d, 6);
    ++seen[d];
  }
  // Every face comes up: a source stuck on one value, or reduced wrongly, would miss some.
  for (int count : seen) EXPECT_GT(count, 700);
}
