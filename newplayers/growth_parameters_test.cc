#include "newplayers/growth_parameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/text.h"
#include "test_util/parameter_draws.h"

namespace {

// Every step value must be the very double that its two-decimal text reads back as, so that
// the registry and this run agree on a player's potential.
TEST(HundredthsAbove, IsTheDoubleOfTheDecimalForEveryStep) {
  for (int base100 : {50, 100}) {
    for (int steps = 0; steps <= 150; ++steps) {
      const int total = base100 + steps;
      const std::string decimal = std::to_string(total / 100) + "." + (total % 100 < 10 ? "0" : "") +
                                  std::to_string(total % 100);
      const double value = hundredthsAbove(base100 / 100.0, steps);
      EXPECT_EQ(value, std::strtod(decimal.c_str(), nullptr)) << decimal;
      EXPECT_EQ(formatText("%1.2f", value), decimal);
    }
  }
}

TEST(RookieParameters, DrawPotentialGrowthYearsAndAgeInOrder) {
  const ParameterCase cases[] = {
      {{0, 0, 0, 0}, "0.52", 12, 18},
      {{74, 74, 6, 6}, "2.00", 18, 24},
      {{24, 24, 3, 2}, "1.00", 15, 20},
      {{75 + 10, 3, 7 + 1, 7 * 3 + 5}, "0.65", 13, 23},  // draws reduced modulo 75, 7 and 7
  };
  expectParameterDraws(drawRookieParameters, cases);
}

}  // namespace
