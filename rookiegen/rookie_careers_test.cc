#include "rookiegen/rookie_careers.h"

#include <gtest/gtest.h>

#include <optional>

#include "test_util/draw_script.h"
#include "test_util/generator_test_util.h"

namespace {

using Values7 = std::array<int32_t, kAbilities>;

// Age 17 simulates no year: these runs show the starting draws alone.
TEST(RookieFielderCareer, BatsAndPlainStartingValues) {
  struct Case {
    int draw;  // c = random(100)
    int bats;
    int modifier2;
  };
  const Case cases[] = {{99, 2, 0}, {98, 1, -1}, {65, 1, -1}, {64, 0, 0}};
  for (const Case& c : cases) {
    FielderRecord f;
    f.aptitudes = {0, 0, 3, 0, 0, 0};
    withDraws(drawScript({{0, c.draw, 0, 50}, repeatedDraws(24, 0), {0}}),
              [&] { simulateFielderCareer(f, 1.0, 15, 17, kRookieFielderCareer); });
    EXPECT_EQ(f.bats, c.bats) << c.draw;
    EXPECT_EQ(f.modifier2, c.modifier2) << c.draw;
    EXPECT_EQ(f.hiddenRating, 2);
    EXPECT_EQ(f.abilities, (Values7{2, 3, 2, 2, 3, 2, 2}));  // ability 1 from base 0
    EXPECT_EQ(f.tenfoldRating, 25);
    EXPECT_EQ(f.abilityPoints, 25);
  }
}

TEST(RookieFielderCareer, TwoMoreStartingDrawsPerSlot) {
  struct Case {
    Draws slotDraws;  // random(4), then the two random(100)
    int ability1;
  };
  const Case cases[] = {
      {{0, 0, 0}, 2}, {{3, 0, 0}, 1}, {{3, 98, 0}, 3}, {{0, 97, 0}, 2},
      {{0, 0, 99}, 4}, {{3, 98, 99}, 4}, {{0, 99, 98}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.slotDraws));
    FielderRecord f;
    f.aptitudes = {1, 0, 0, 0, 0, 0};
    withDraws(drawScript({{0, 0, 0, 50}, repeatedDraws(3, 0), c.slotDraws, repeatedDraws(18, 0), {0}}),
              [&] { simulateFielderCareer(f, 1.0, 15, 17, kRookieFielderCareer); });
    EXPECT_EQ(f.abilities[0], c.ability1);
  }
}

// One year after the first, at potential 1.00 and 15 growth years: ability 4 at level 4 grows
// with its full chance 24 (a roll of 20 raises it), the pair step of a P hitter splits at 70
// (a roll of 80 raises ability 6, not 7), and aptitude 4 scales its chance 22, then 21, to 2.
TEST(RookieFielderCareer, YearRulesOfTheVariant) {
  const Draws draws = drawScript({
      {0, 0, 0, 50},                                         // P, R, modifiers 0 and 0
      {0, 0, 0}, {0, 0, 0}, {3, 0, 0}, {0, 0, 0}, {0, 0, 99}, {3, 0, 0}, {0, 0, 0}, {0, 0, 0},
      {0},                                                   // tenfold 25
      {5, 0}, repeatedDraws(8, 50),                          // year 0
      {5, 0, 50, 50, 50, 20, 50, 10, 80, 50, 50},            // year 1
  });
  FielderRecord f;
  f.aptitudes = {0, 0, 4, 0, 0, 0};
  withDraws(draws, [&] { simulateFielderCareer(f, 1.0, 15, 19, kRookieFielderCareer); });
  EXPECT_EQ(f.abilities, (Values7{2, 2, 2, 5, 2, 3, 2}));
  EXPECT_EQ(f.aptitudes, (std::array<int32_t, kAptitudes>{0, 0, 4, 0, 0, 0}));
  EXPECT_EQ(f.tenfoldRating, 25);
  EXPECT_EQ(f.abilityPoints, 27);
}

TEST(RookiePitcherCareer, DeliverySpeedAndGrade) {
  struct Case {
    int draw;                      // d = random(100)
    Draws speed;                   // random(6), then the replacement draw if any
    std::optional<int32_t> grade;  // random(5) when drawn
    int delivery;
    int doubledRating;             // after the grade bonus
    int expectedGrade;
  };
  const Case cases[] = {
      {57, {0}, 0, 0, 65, 0},        {58, {5, 0}, std::nullopt, 1, 64, 5}, {66, {0, 4}, 2, 1, 69, 2},
      {67, {0, 1}, 4, 2, 65, 4},     {69, {0, 0}, std::nullopt, 2, 64, 5}, {70, {5}, 1, 3, 70, 1},
      {95, {0}, 3, 3, 66, 3},        {96, {0, 4}, 0, 4, 68, 0},            {97, {0, 0}, std::nullopt, 4, 64, 5},
      {98, {0, 1}, 4, 5, 65, 4},
  };
  for (const Case& c : cases) {
    Draws grade;
    if (c.grade) grade.push_back(*c.grade);
    PitcherRecord p;
    withDraws(drawScript({{c.draw}, c.speed, grade, repeatedDraws(21, 0), {0}}),
              [&] { simulatePitcherCareer(p, 1.0, 15, 17, kRookiePitcherCareer); });
    EXPECT_EQ(p.delivery, c.delivery) << c.draw;
    EXPECT_EQ(p.doubledRating, c.doubledRating) << c.draw;
    EXPECT_EQ(p.grade, c.expectedGrade) << c.draw;
  }
}

// Year 1 at potential 0.52 and 18 growth years: rating 1 (level 3) grows with potential + 1,
// chance 26, so a roll of 20 raises it; rating 4 (level 4) has that chance times 0.7, 18, so the
// same roll does not.
TEST(RookiePitcherCareer, YearRulesOfTheVariant) {
  const Draws draws = drawScript({
      {0, 0, 4},                                                            // RO, 65, grade C
      {0, 98, 0}, {3, 0, 0}, {0, 0, 0}, {0, 0, 99}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},  // 3 1 2 4 2 2, 2
      {0},                                                                  // no stamina bonus
      repeatedDraws(8, 99),                                                 // year 0
      {99, 20, 99, 99, 20, 99, 99, 99},                                     // year 1
  });
  PitcherRecord p;
  withDraws(draws, [&] { simulatePitcherCareer(p, 0.52, 18, 19, kRookiePitcherCareer); });
  EXPECT_EQ(p.ratings, (std::array<int32_t, kRatings>{4, 2, 2, 4, 2, 2}));  // rating 2 got grade C's bonus
  EXPECT_EQ(p.shiftedRating, 2);
  EXPECT_EQ(p.doubledRating, 65);
  EXPECT_EQ(p.abilityPoints, 13);
}

}  // namespace
