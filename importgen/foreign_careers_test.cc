#include "importgen/foreign_careers.h"

#include <gtest/gtest.h>

#include <optional>

#include "test_util/draw_script.h"
#include "test_util/generator_test_util.h"

namespace {

// Age 17 simulates no year: these runs show the starting draws alone.
TEST(ForeignFielderCareer, HitterTypeAndAbilitySevenStart) {
  struct Case {
    int typeDraw;   // random(3)
    int slot7Draw;  // random(4) of ability 7
    int hitterType;
    int ability7;
  };
  const Case cases[] = {{0, 0, 0, 3}, {1, 3, 0, 2}, {2, 0, 1, 3}};
  for (const Case& c : cases) {
    FielderRecord f;
    f.aptitudes = {0, 0, 3, 0, 0, 0};
    withDraws(drawScript({{c.typeDraw, 0, 0, 50}, repeatedDraws(7, 0), {c.slot7Draw, 0}}),
              [&] { simulateFielderCareer(f, 1.0, 15, 17, kForeignFielderCareer); });
    EXPECT_EQ(f.hitterType, c.hitterType) << c.typeDraw;
    EXPECT_EQ(f.abilities[6], c.ability7) << c.typeDraw;
    EXPECT_EQ(f.tenfoldRating, 25);
  }
}

// Year 1 at potential 1.00 and 15 growth years: the tenfold rating grows with twice the
// potential, chance 37, so a roll of 34 raises it (with the shared 1.5 the chance is 31).
TEST(ForeignFielderCareer, TenfoldGrowsWithDoublePotential) {
  const Draws draws = drawScript({
      {0, 0, 0, 50}, repeatedDraws(8, 0), {0},                // P, R; starting values; tenfold 25
      {50, 0}, repeatedDraws(8, 50),                          // year 0
      {50, 0}, repeatedDraws(5, 50), {50, 0}, {50}, {34},     // year 1
  });
  FielderRecord f;
  f.aptitudes = {0, 0, 3, 0, 0, 0};
  f.abilityPoints = -7;
  withDraws(draws, [&] { simulateFielderCareer(f, 1.0, 15, 19, kForeignFielderCareer); });
  EXPECT_EQ(f.tenfoldRating, 26);
  EXPECT_EQ(f.abilities, (std::array<int32_t, kAbilities>{3, 3, 2, 2, 3, 2, 3}));
  EXPECT_EQ(f.aptitudes, (std::array<int32_t, kAptitudes>{0, 0, 3, 0, 0, 0}));
  EXPECT_EQ(f.abilityPoints, -7);  // nothing that importgen writes shows the points
}

// At 18 only year 0 runs, where the position step alone acts. Slot 0 at potential 1.00 and 15
// growth years has chance 22 with the multiplier 0.7 (24 with 0.8), doubled at level 3 to 44.
TEST(ForeignFielderCareer, PositionStepOfTheVariant) {
  struct Case {
    int roll;      // F of slot 0
    int aptitude;  // aptitude 3 afterwards
  };
  const Case cases[] = {{43, 4}, {44, 3}, {45, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "roll " << c.roll);
    FielderRecord f;
    f.aptitudes = {0, 0, 3, 0, 0, 0};
    const Draws draws = drawScript({
        {0, 0, 0, 50}, repeatedDraws(8, 0), {0},  // P, R, modifiers 0 and 0; starting values; tenfold 25
        {c.roll, 0}, repeatedDraws(8, 50),        // year 0
    });
    withDraws(draws, [&] { simulateFielderCareer(f, 1.0, 15, 18, kForeignFielderCareer); });
    EXPECT_EQ(f.aptitudes, (std::array<int32_t, kAptitudes>{0, 0, c.aptitude, 0, 0, 0}));
  }
}

TEST(ForeignPitcherCareer, StartingSpeedAndGrade) {
  struct Case {
    int draw;                      // d = random(100)
    Draws speed;                   // random(6), then the replacement draw if any
    std::optional<int32_t> grade;
    int delivery;
    int doubledRating;             // after the grade bonus
    int expectedGrade;
  };
  const Case cases[] = {
      {0, {0}, 0, 0, 67, 0},
      {0, {5}, 2, 0, 73, 2},
      {50, {0, 0}, std::nullopt, 1, 65, 5},
      {58, {0, 1}, 4, 2, 66, 4},
  };
  for (const Case& c : cases) {
    Draws grade;
    if (c.grade) grade.push_back(*c.grade);
    PitcherRecord p;
    withDraws(drawScript({{c.draw}, c.speed, grade, repeatedDraws(7, 0), {0}}),
              [&] { simulatePitcherCareer(p, 1.5, 15, 17, kForeignPitcherCareer); });
    EXPECT_EQ(p.delivery, c.delivery) << c.draw;
    EXPECT_EQ(p.doubledRating, c.doubledRating) << c.draw;
    EXPECT_EQ(p.grade, c.expectedGrade) << c.draw;
  }
}

// Age 20 runs years 0 to 2. Grade A starts rating 1 at 3 and rolls of 0 in year 1 take it to 4;
// in year 2, at potential 1.00 and 15 growth years, its chance 23 is cut by 0.9 to 20.
TEST(ForeignPitcherCareer, RatingAtFourGrowsAtNineTenths) {
  struct Case {
    int roll;     // F of rating 1 in year 2
    int rating1;  // afterwards
  };
  const Case cases[] = {{19, 5}, {20, 4}, {22, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "roll " << c.roll);
    const Draws draws = drawScript({
        {0, 0, 0},                               // RO, speed 67, grade A
        repeatedDraws(7, 0), {0},                // ratings 2, shifted 2, no stamina bonus
        repeatedDraws(8, 50),                    // year 0
        repeatedDraws(8, 0),                     // year 1: every slot rises
        {50, c.roll}, repeatedDraws(6, 50),      // year 2
    });
    PitcherRecord p;
    withDraws(draws, [&] { simulatePitcherCareer(p, 1.0, 15, 20, kForeignPitcherCareer); });
    EXPECT_EQ(p.ratings, (std::array<int32_t, kRatings>{c.rating1, 3, 3, 3, 3, 3}));
    EXPECT_EQ(p.doubledRating, 68);
  }
}

}  // namespace
