#include "leaguegen/league_career.h"

#include <gtest/gtest.h>

#include "test_util/draw_script.h"
#include "test_util/generator_test_util.h"

namespace {

// At 18 only year 0 runs, where the position step alone acts. Slot 0 at potential 0.51 and 18
// growth years has chance 15; a level-4 aptitude uses a tenth of it, 1, so only a roll of 0
// raises it, while a level-3 one uses 1.5 times it, 22.
TEST(LeagueFielderCareer, PositionChanceScaledByLevel) {
  struct Case {
    int level;  // aptitude 3 before
    int roll;   // F of slot 0
    int after;
  };
  const Case cases[] = {{4, 0, 5}, {4, 1, 4}, {3, 21, 4}, {3, 22, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << ", roll " << c.roll);
    FielderRecord f;
    f.aptitudes = {0, 0, c.level, 0, 0, 0};
    const Draws draws = drawScript({
        {0, 0, 0, 50}, repeatedDraws(8, 0), {0},  // P, R, modifiers 0 and 0; starting values; tenfold 25
        {c.roll, 0}, repeatedDraws(8, 50),        // year 0
    });
    withDraws(draws, [&] { simulateFielderCareer(f, 0.51, 18, 18, kLeagueFielderCareer); });
    EXPECT_EQ(f.aptitudes[2], c.after);
  }
}

}  // namespace
