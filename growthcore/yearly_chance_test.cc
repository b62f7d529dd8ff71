/*
 * Checks the yearly rule stage by stage: the real growth and decline values, the factors for a
 * slot's current value, the cut to integer percentages, and the move of a rating by one roll. Most
 * tests are tables of cases whose label is traced on failure. The stages are pure arithmetic on
 * their arguments, so no draws are scripted; the roll is simply passed in.
 */
#include "growthcore/yearly_chance.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// One row holds the inputs of yearlyValues, the two real results, and the integers yearlyChance
// makes of them.
struct ChanceCase {
  const char* what;
  double potential;  // already scaled by the slot's multiplier
  double years;      // growth years plus the slot's offset
  double yearIndex;
  double growth;     // C
  double decline;    // D
  int chance;        // H
  int threshold;     // J
};

TEST(YearlyChanceTest, WorkedNumbers) {
  const ChanceCase cases[] = {
      {"fielder ability 4, year 5", 1.2, 17, 5, 0.18270, -0.034602, 18, 96},
      {"fielder ability 4, year 0", 1.2, 17, 0, 0.25882, 0.0, 25, 100},
      {"fielder tenfold, year 20", 1.5, 15, 20, -0.11111, -0.17778, -11, 82},
      {"fielder position, season year 10", 0.7, 15, 10, 0.07556, -0.08889, 7, 91},
      {"pitcher speed, career year 6", 1.2, 13, 6, 0.18225, -0.071006, 18, 92},
      {"pitcher speed, season year 6", 1.2, 11, 6, 0.18182, -0.099174, 18, 90},
  };
  for (const ChanceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const YearlyValues values = yearlyValues(c.potential, c.years, c.yearIndex);
    EXPECT_NEAR(values.growth, c.growth, 5e-6);  // the worked numbers keep five digits
    EXPECT_NEAR(values.decline, c.decline, 5e-6);
    // The first row in full: the factor is 2.2, so C = 4.4 / 17 - 4.4 / 289 x 5 = 0.18270 and D =
    // -2 / 289 x 5 = -0.034602. That gives H = trunc(18.27) = 18 and J = trunc(96.54) = 96.
    const YearlyChance chance = yearlyChance(values);
    EXPECT_EQ(chance.growth, c.chance);
    EXPECT_EQ(chance.decline, c.threshold);
  }
}

TEST(YearlyChanceTest, GrowthAndDeclineMeetAtThePeak) {
  // With multiplier 1 and no offset the two chances meet at Y (pot + 1) / (pot + 2).
  const double potential = 1.25;
  const double years = 16;
  // For potential 1.25 and 16 years the peak is 16 x 2.25 / 3.25 = 11.077, where C and -D are both
  // about 0.0865. Before it growth outweighs decline, after it decline outweighs growth.
  const double peak = years * (potential + 1) / (potential + 2);
  const YearlyValues values = yearlyValues(potential, years, peak);
  EXPECT_NEAR(values.growth, -values.decline, 1e-12);
}

TEST(YearlyChanceTest, GrowthYearsBelowOneCountAsOne) {
  for (double years : {0.0, -1.0, -7.0, 0.5}) {
    for (double yearIndex : {-1.0, 0.0, 3.0}) {
      SCOPED_TRACE(testing::Message() << "years " << years << ", year index " << yearIndex);
      const YearlyValues values = yearlyValues(1.0, years, yearIndex);
      const YearlyValues one = yearlyValues(1.0, 1, yearIndex);
      EXPECT_TRUE(std::isfinite(values.growth));
      EXPECT_TRUE(std::isfinite(values.decline));
      // Exact equality is right here: both calls compute with the same divisor of 1, so no
      // rounding can separate them. The 0.5 case shows that fractions below 1 are raised too, not
      // just zero and negatives.
      EXPECT_EQ(values.growth, one.growth);
      EXPECT_EQ(values.decline, one.decline);
    }
  }
  // U = 1: everything grows in year 0 and falls from year 1 on.
  EXPECT_EQ(yearlyChance(yearlyValues(1.0, 0, 0)).growth, 400);
  // In year 1 D is -2, so J = (1 - 2) x 100 = -100, and C is 4 - 4 = 0. Even a roll of 0 lies
  // above that threshold.
  EXPECT_EQ(yearlyChance(yearlyValues(1.0, 0, 1)).decline, -100);
}

// The sign of `in.growth` picks the branch, and `value` is the slot's rating before the step.
struct FactorCase {
  const char* what;
  YearlyValues in;
  int value;
  double valueFourFactor;
  YearlyValues out;
};

TEST(YearlyChanceTest, ValueFactors) {
  const FactorCase cases[] = {
      {"1 grows half as fast again", {0.2, -0.1}, 1, 0.7, {0.3, -0.1}},
      {"4 grows by the factor", {0.2, -0.1}, 4, 0.7, {0.14, -0.1}},
      {"4 with factor 1 is unchanged", {0.2, -0.1}, 4, 1.0, {0.2, -0.1}},
      {"2 falls at 0.4 while growing", {0.2, -0.1}, 2, 0.7, {0.2, -0.04}},
      {"3 is unchanged", {0.2, -0.1}, 3, 0.7, {0.2, -0.1}},
      {"5 is unchanged", {0.2, -0.1}, 5, 0.7, {0.2, -0.1}},
      {"2 past growth: both at 0.4", {-0.1, -0.2}, 2, 0.7, {-0.04, -0.08}},
      {"1 past growth is unchanged", {-0.1, -0.2}, 1, 0.7, {-0.1, -0.2}},
      {"4 past growth is unchanged", {-0.1, -0.2}, 4, 0.7, {-0.1, -0.2}},
      {"growth exactly 0 counts as past growth", {0.0, -0.2}, 2, 0.7, {0.0, -0.08}},
      {"growth exactly 0 is not sped up", {0.0, -0.2}, 1, 0.7, {0.0, -0.2}},
  };
  for (const FactorCase& c : cases) {
    SCOPED_TRACE(c.what);
    const YearlyValues out = applyValueFactors(c.in, c.value, c.valueFourFactor);
    // Products such as 0.2 x 1.5 need not be the same double as the literal 0.3, so the comparison
    // allows a few units in the last place.
    EXPECT_DOUBLE_EQ(out.growth, c.out.growth);
    EXPECT_DOUBLE_EQ(out.decline, c.out.decline);
  }
}

TEST(YearlyChanceTest, FactorsTestTheRealGrowthValueNotTheIntegerChance) {
  // C = 0.0094 is positive although H = trunc(0.94) is 0; a value of 1 lifts it to H = 1.
  const YearlyValues small{0.0094, -0.12};
  EXPECT_EQ(yearlyChance(small).growth, 0);
  // 0.0094 x 1.5 = 0.0141, which is cut to 1. Testing the integer H instead would take the
  // past-growth branch and lose this chance.
  EXPECT_EQ(yearlyChance(applyValueFactors(small, 1, 0.7)).growth, 1);
}

TEST(YearlyChanceTest, TruncatesTowardZero) {
  EXPECT_EQ(truncateChance(17.99), 17);
  EXPECT_EQ(truncateChance(-11.9), -11);
  // Rounding down would give -1 here, and a chance just below zero would then shift the decline
  // threshold by one.
  EXPECT_EQ(truncateChance(-0.5), 0);
  EXPECT_EQ(truncateChance(std::numeric_limits<double>::quiet_NaN()), 0);
  // The clamp has to come before the conversion, since converting a double that does not fit an
  // int is undefined.
  EXPECT_EQ(truncateChance(1e300), 1000000);
  EXPECT_EQ(truncateChance(-1e300), -1000000);
}

// `value` is the rating before the roll and `expected` after it; a `floor` of 0 means that there
// is none.
struct StepCase {
  const char* what;
  int32_t value;
  int roll;
  YearlyChance chance;
  bool openEnded;
  int floor;
  int32_t expected;
};

TEST(YearlyChanceTest, RatingStep) {
  const StepCase cases[] = {
      {"rises below H", 3, 17, {18, 96}, false, 0, 4},
      {"not at H", 3, 18, {18, 96}, false, 0, 3},
      {"holds at J", 3, 96, {18, 96}, false, 0, 3},
      {"falls above J", 3, 97, {18, 96}, false, 0, 2},
      {"top is 5", 5, 0, {18, 96}, false, 0, 5},
      {"bottom is 1", 1, 99, {18, 96}, false, 0, 1},
      {"H of 100 always raises", 3, 99, {100, 100}, false, 0, 4},
      {"J of 100 never lowers", 3, 99, {5, 100}, false, 0, 3},
      {"rise then fall from 1 ends at 1", 1, 60, {200, 50}, false, 0, 1},
      {"rise then fall from 5 ends at 4", 5, 60, {200, 50}, false, 0, 4},
      {"rise then fall from 3 ends at 3", 3, 60, {200, 50}, false, 0, 3},
      {"H <= 0: holds at J + H", 3, 71, {-11, 82}, false, 0, 3},
      {"H <= 0: falls above J + H", 3, 72, {-11, 82}, false, 0, 2},
      {"H <= 0: never rises", 3, 0, {-11, 82}, false, 0, 3},
      {"H = 0: threshold is J", 3, 97, {0, 96}, false, 0, 2},
      {"negative threshold always lowers", 3, 0, {-5, -1}, false, 0, 2},
      {"open-ended: two points below 5", 4, 0, {18, 96}, true, 0, 6},
      {"open-ended: one point from 5", 5, 0, {18, 96}, true, 0, 6},
      {"open-ended: no top", 80, 0, {18, 96}, true, 0, 81},
      {"open-ended: falls to 1 at least", 1, 99, {18, 96}, true, 0, 1},
      {"floor: a fall stops there", 65, 99, {18, 90}, true, 65, 65},
      {"floor: falls onto it", 66, 99, {18, 90}, true, 65, 65},
      {"floor: a fall from below lifts to it", 64, 99, {18, 90}, true, 65, 65},
      {"floor: no fall, stays below it", 64, 50, {18, 90}, true, 65, 64},
      {"floor: rises one by one", 64, 0, {18, 90}, true, 65, 65},
      {"floor: also past growth", 65, 99, {-5, 90}, true, 65, 65},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t value = c.value;
    // The step changes its argument in place, so it works on a copy of the row's value. With {200,
    // 50} and roll 60, a 3 goes to 4 and back to 3, while a 5 cannot rise and ends at 4. With
    // floor 65, a 64 falls to 63 and is then set to 65.
    stepRating(value, c.roll, c.chance, c.openEnded, c.floor);
    EXPECT_EQ(value, c.expected);
  }
}

}  // namespace
