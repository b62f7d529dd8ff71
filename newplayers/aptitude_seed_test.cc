#include "newplayers/aptitude_seed.h"

#include <gtest/gtest.h>

#include "test_util/draw_script.h"

namespace {

TEST(SeedRookieAptitudes, DrawChoosesTheMainPositionAndItsLevel) {
  struct Case {
    int draw;     // random(24)
    int seeded;   // aptitude index 0-5
  };
  const Case cases[] = {{0, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {9, 2},
                        {10, 3}, {12, 3}, {13, 4}, {15, 4}, {16, 5}, {23, 5}};
  for (const Case& c : cases) {
    for (int level : {0, 1}) {
      FielderRecord f;
      f.aptitudes = {5, 5, 5, 5, 5, 5};  // a previous player's values must not survive
      // Six 99s: no candidate becomes a secondary aptitude.
      withDraws(drawScript({{c.draw, level}, repeatedDraws(6, 99)}), [&] { seedRookieAptitudes(f); });
      std::array<int32_t, kAptitudes> expected{};
      expected[c.seeded] = 2 + level;
      EXPECT_EQ(f.aptitudes, expected) << "draw " << c.draw;
    }
  }
}

TEST(SeedRookieAptitudes, SecondaryDrawFollowsAroundTheSeed) {
  // Main aptitude 3 at level 3: candidate 5 (chance 45) on a draw of 44 gets level 2.
  FielderRecord f;
  withDraws({7, 1, 99, 99, 0, 99, 44, 99}, [&] { seedRookieAptitudes(f); });
  EXPECT_EQ(f.aptitudes, (std::array<int32_t, kAptitudes>{0, 0, 3, 0, 2, 0}));
}

}  // namespace
