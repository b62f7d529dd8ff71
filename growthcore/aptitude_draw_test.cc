#include "growthcore/aptitude_draw.h"

#include <array>

#include <gtest/gtest.h>

#include "test_util/draw_script.h"

namespace {

using Aptitudes = std::array<int32_t, kAptitudes>;

struct Case {
  const char* what;
  Aptitudes before;
  Draws draws;  // one per candidate aptitude 1 to 6
  Aptitudes after;
};

TEST(AptitudeDrawTest, SecondaryAptitudes) {
  const Case cases[] = {
      // Main aptitude 3 at 5: chances 1, 20, 0, 30, 45, 20; secondaries at 4.
      {"every draw just below its chance", {0, 0, 5, 0, 0, 0}, {0, 19, 0, 29, 44, 19}, {4, 4, 5, 4, 4, 4}},
      {"every draw at its chance", {0, 0, 5, 0, 0, 0}, {1, 20, 0, 30, 45, 20}, {0, 0, 5, 0, 0, 0}},
      {"draws reduced modulo 100", {0, 0, 5, 0, 0, 0}, {100, 120, 0, 130, 145, 120}, {4, 0, 5, 0, 0, 0}},
      // Main aptitude 6 at 2: chances 1, 30, 1, 1, 20, 0; a main of 2 still gives secondaries of 2.
      {"main below 3 gives 2", {0, 0, 0, 0, 0, 2}, {99, 29, 99, 99, 19, 0}, {0, 2, 0, 0, 2, 2}},
      {"main of 1 gives 2", {0, 0, 0, 0, 0, 1}, {0, 99, 99, 99, 99, 99}, {2, 0, 0, 0, 0, 1}},
      // Main aptitude 1 at 4: chances 0, 25, 1, 1, 1, 25; secondaries at 3.
      {"main of 4 gives 3", {4, 0, 0, 0, 0, 0}, {0, 24, 0, 99, 99, 24}, {4, 3, 3, 0, 0, 3}},
      // Aptitudes 1 (at 5) and 4 (at 3): the higher number, 4, picks the row (chance 1 for 1)
      // and the secondary value 2 overwrites aptitude 1, downward.
      {"highest number is main; others overwritten", {5, 0, 0, 3, 0, 0}, {0, 99, 99, 0, 99, 99}, {2, 0, 0, 3, 0, 0}},
      {"others kept when not drawn", {5, 0, 0, 3, 0, 0}, {1, 99, 99, 0, 99, 99}, {5, 0, 0, 3, 0, 0}},
      // Main 5 at 5 (chances 1, 20, 45, 40, 0, 20): aptitude 2 at 2 is raised to 4.
      {"overwritten upward", {0, 2, 0, 0, 5, 0}, {99, 19, 99, 99, 0, 99}, {0, 4, 0, 0, 5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FielderRecord record;
    record.aptitudes = c.before;
    withDraws(c.draws, [&] { drawSecondaryAptitudes(record); });
    EXPECT_EQ(record.aptitudes, c.after);
  }
}

TEST(AptitudeDrawTest, NoMainAptitudeDrawsNothing) {
  FielderRecord record;
  withDraws({}, [&] { drawSecondaryAptitudes(record); });
  EXPECT_EQ(record.aptitudes, Aptitudes{});
}

}  // namespace
