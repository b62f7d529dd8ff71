/*
 * Replays scripted random draws through the pitcher growth model and compares the resulting
 * record, so the expectations depend on the order of draws as much as on the rules. A career
 * script holds the delivery, the speed, a second speed draw for deliveries 1, 2, 4 and 5, the
 * grade when the speed is high enough, the starting values, the stamina bonus and then eight rolls
 * per simulated year; a season script is just eight rolls. The helpers build these pieces,
 * drawScript joins them and withDraws runs the model on them. A draw added, dropped or moved in
 * the model shifts the meaning of what follows it in a script.
 */
#include "growthcore/pitcher_growth.h"

#include <array>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "playercore/random_source.h"
#include "test_util/draw_script.h"

namespace {

// The seven starting values (0 gives 2, 3 gives 1) and the stamina bonus.
Draws ratingDraws(const std::array<int32_t, 7>& starts = {}, int32_t stamina = 0) {
  // The first six values go to ratings 1 to 6 and the seventh to the shifted rating, the slot
  // order in which the career start draws them. This fits only rules without extraStartDraws,
  // which take three draws per value.
  Draws draws(starts.begin(), starts.end());
  draws.push_back(stamina);
  return draws;
}

// The parentheses matter: they ask for kPitcherSlots copies of the roll, while braces would make a
// two-element list of 8 and the roll.
Draws sameRolls(int32_t roll) { return Draws(kPitcherSlots, roll); }

// A year draws one roll per slot in slot order, so the index into the rolls is the slot number
// itself: 0 is the speed, 1 to 6 the ratings and 7 the shifted rating.
Draws rollsWith(int32_t neutral, int slot, int32_t roll) {
  Draws rolls = sameRolls(neutral);
  rolls[slot] = roll;
  return rolls;
}

// Every value has room to move both ways: the ratings sit between the bottom of 1 and the top of
// 5, and the speed is above its floor of 65. The points of this record are 70 - 68 + 18 = 20.
PitcherRecord plainPitcher() {
  PitcherRecord record;
  record.doubledRating = 70;
  record.ratings = {3, 3, 3, 3, 3, 3};
  record.shiftedRating = 3;
  return record;
}

// A pitcher as a start of delivery 0 with speed 66 and no bonus draws leaves him.
PitcherRecord startedPitcher() {
  // Delivery and grade keep the record's defaults, and the cases for delivery 0 and grade A
  // compare against those. Cases with another grade set it and add that grade's bonus themselves.
  PitcherRecord record;
  record.doubledRating = 66;
  record.ratings = {2, 2, 2, 2, 2, 2};
  record.shiftedRating = 2;
  return record;
}

// The speed counts relative to 68 and may take points away: 72 gives 4 + 20 = 24, while 65 gives
// -3 + 6 = 3.
TEST(PitcherGrowthTest, AbilityPoints) {
  PitcherRecord record;
  record.doubledRating = 72;
  record.ratings = {3, 3, 4, 2, 5, 3};
  record.shiftedRating = 5;  // does not count
  EXPECT_EQ(pitcherAbilityPoints(record), 24);
  record.doubledRating = 70;
  record.ratings = {3, 3, 3, 3, 3, 3};
  EXPECT_EQ(pitcherAbilityPoints(record), 20);
  record.doubledRating = 65;
  record.ratings = {1, 1, 1, 1, 1, 1};
  EXPECT_EQ(pitcherAbilityPoints(record), 3);
}

TEST(PitcherGrowthTest, CareerDrawsInOrder) {
  // Age 19, potential 1.00, growth years 15: the start, year 0 (no change), year 1.
  const Draws draws = drawScript({
      // Delivery 55 is Rs: speed 71 replaced by 66; grade draw 2 is B, +1 speed.
      {55, 5, 1, 2},
      ratingDraws({0, 3, 0, 0, 3, 0, 0}, 1),
      sameRolls(0),
      // Year 1: speed H 26 J 98; rating 1 (at 2) H 24; rating 2 (at 1) H 35; rating 6 J 98;
      // shifted H 26.
      {99, 23, 34, 50, 50, 50, 99, 0},
  });
  // The year loop runs for g = 0 and g = 1 at age 19. Year 0 consumes its eight rolls of 0 without
  // effect, though they would raise the slots if the year were open; were they not drawn, year 1
  // would read them instead of its own.
  PitcherRecord record;
  withDraws(draws, [&] { simulatePitcherCareer(record, 1.0, 15, 19); });
  // The speed goes from 66 to 67 with the grade B bonus and back to 66 on roll 99, above J 98.
  // Rating 6 likewise goes from 2 to 3 with the stamina bonus and back to 2. Rating 2 starts at 1
  // and rises on 34, just below its H of 35.
  PitcherRecord expected;
  expected.delivery = 1;
  expected.grade = 2;
  expected.doubledRating = 66;
  expected.ratings = {3, 2, 2, 2, 1, 2};
  expected.shiftedRating = 3;
  EXPECT_EQ(record, expected);
}

// Ages up to 17 simulate no year, and each year beyond that costs eight rolls. Age 20 with a
// three-draw start therefore needs 3 + 8 + 24 = 35 draws.
TEST(PitcherGrowthTest, CareerDrawCounts) {
  struct Case {
    int age;
    Draws start;  // delivery, speed draws and grade draw
  };
  const Case cases[] = {
      {17, {0, 0, 0}},     {0, {0, 0, 0}},   {18, {0, 0, 0}}, {20, {0, 0, 0}},
      {19, {50, 0, 0}},    // Rs at 65: no grade draw
      {19, {58, 0, 1, 0}}, // Ru at 66: grade drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "age " << c.age << " delivery draw " << c.start[0]);
    const int years = c.age > 17 ? c.age - 17 : 0;
    const Draws draws = drawScript({c.start, ratingDraws(), Draws(years * kPitcherSlots, 50)});
    PitcherRecord record;
    // The body has no expectation of its own: the length of the script is what is under test, and
    // the resulting record is ignored.
    withDraws(draws, [&] { simulatePitcherCareer(record, 1.0, 15, c.age); });
  }
}

// The delivery draws sit on both sides of each threshold, such as 49 and 50 or 57 and 58. Starts
// for deliveries 0 and 3 have one speed draw and the others two, where the second replaces the
// first; the grade follows only if the final speed is at least 66.
TEST(PitcherGrowthTest, DeliverySpeedAndGrade) {
  struct Case {
    Draws start;
    // The expected speed includes the bonus of grades 2 and 3: the start 0, 2, 3 gives 68 from the
    // draw and 69 after grade 3.
    int delivery, doubled, grade;
  };
  const Case cases[] = {
      {{49, 5, 0}, 0, 71, 0},     {{50, 0, 4, 4}, 1, 69, 4}, {{57, 0, 0}, 1, 65, 5},
      {{58, 0, 1, 1}, 2, 66, 1},  {{59, 0, 0}, 2, 65, 5},    {{60, 0, 1}, 3, 66, 1},
      {{94, 3, 4}, 3, 69, 4},     {{95, 0, 0}, 4, 65, 5},    {{97, 0, 4, 0}, 4, 69, 0},
      {{98, 0, 1, 4}, 5, 66, 4},  {{99, 5, 1, 0}, 5, 66, 0}, {{0, 2, 3}, 0, 69, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delivery draw " << c.start[0]);
    PitcherRecord record;
    withDraws(drawScript({c.start, ratingDraws()}), [&] { simulatePitcherCareer(record, 1.0, 15, 17); });
    EXPECT_EQ(record.delivery, c.delivery);
    EXPECT_EQ(record.doubledRating, c.doubled);
    EXPECT_EQ(record.grade, c.grade);
  }
}

// Most cases change one thing against the plain start, but a grade bonus is always present: grades
// 0 and 1 raise rating 1, 2 and 3 the speed, 4 rating 2, and 5 rating 5. Grade 5 is never drawn,
// so its case needs a speed of 65, reached through delivery 1.
TEST(PitcherGrowthTest, StartingRatingsAndBonuses) {
  struct Case {
    const char* what;
    Draws draws;
    PitcherRecord expected;
  };
  auto pitcher = [](auto change) {
    PitcherRecord p = startedPitcher();
    change(p);
    return p;
  };
  const Case cases[] = {
      {"draws of 3 start at 1", drawScript({{0, 0, 4}, ratingDraws({3, 0, 3, 0, 0, 0, 3})}),
       pitcher([](auto& p) { p.grade = 4; p.ratings = {1, 3, 1, 2, 2, 2}; p.shiftedRating = 1; })},
      {"stamina bonus", drawScript({{0, 0, 4}, ratingDraws({}, 1)}),
       pitcher([](auto& p) { p.grade = 4; p.ratings = {2, 3, 2, 2, 2, 3}; })},
      {"grade A", drawScript({{0, 0, 0}, ratingDraws()}), pitcher([](auto& p) { p.ratings[0] = 3; })},
      {"grade A+", drawScript({{0, 0, 1}, ratingDraws()}),
       pitcher([](auto& p) { p.grade = 1; p.ratings[0] = 3; })},
      {"grade B", drawScript({{0, 0, 2}, ratingDraws()}),
       pitcher([](auto& p) { p.grade = 2; p.doubledRating = 67; })},
      {"grade B+ reaches 72", drawScript({{0, 5, 3}, ratingDraws()}),
       pitcher([](auto& p) { p.grade = 3; p.doubledRating = 72; })},
      {"grade C", drawScript({{0, 0, 4}, ratingDraws()}),
       pitcher([](auto& p) { p.grade = 4; p.ratings[1] = 3; })},
      {"grade D", drawScript({{50, 0, 0}, ratingDraws()}),
       pitcher([](auto& p) { p.delivery = 1; p.doubledRating = 65; p.grade = 5; p.ratings[4] = 3; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PitcherRecord record;
    withDraws(c.draws, [&] { simulatePitcherCareer(record, 1.0, 15, 17); });
    EXPECT_EQ(record, c.expected);
  }
}

// Rolls of 0 would raise the slots in an open year, so an unchanged record shows the freeze.
// Rating 2 stands at 3 only because of the grade C bonus given at the start.
TEST(PitcherGrowthTest, CareerYearZeroChangesNothing) {
  PitcherRecord record;
  withDraws(drawScript({{0, 0, 4}, ratingDraws(), sameRolls(0)}),
            [&] { simulatePitcherCareer(record, 1.0, 15, 18); });
  PitcherRecord expected = startedPitcher();
  expected.grade = 4;
  expected.ratings[1] = 3;
  EXPECT_EQ(record, expected);
}

// A career's start under rules that change it, at age 17 so that no year follows.
TEST(PitcherGrowthTest, StartRules) {
  struct Case {
    const char* what;
    PitcherCareerRules rules;
    Draws draws;
    PitcherRecord expected;
  };
  // Each variant is a copy of the shared career rules with a few fields replaced. The moved
  // delivery thresholds show at the edges: a draw of 57 is delivery 1 under the shared rules but
  // delivery 0 here.
  PitcherCareerRules rookie = kPitcherCareer;
  rookie.deliveryUpTo = {57, 66, 69, 95, 97, 99};
  rookie.speedBase = 65;
  rookie.sideSpeedBase = 64;
  rookie.underSpeedBase = 64;
  rookie.gradeDrawFrom = 65;
  PitcherCareerRules extras = kPitcherCareer;
  extras.extraStartDraws = true;
  PitcherCareerRules foreign = kPitcherCareer;
  foreign.speedBase = 67;
  PitcherCareerRules points = kPitcherCareer;
  points.setsAbilityPoints = true;
  auto pitcher = [](auto change) {
    PitcherRecord p = startedPitcher();
    change(p);
    return p;
  };
  // Supplies eight draws after the head, so it suits only variants with single starting draws. The
  // case with extra draws writes out its 3 + 21 + 1 draws by hand.
  auto plainStart = [](Draws head) { return drawScript({head, ratingDraws()}); };

  const Case cases[] = {
      {"rookie: 57 is R at 65, graded", rookie, plainStart({57, 0, 4}),
       pitcher([](auto& p) { p.doubledRating = 65; p.grade = 4; p.ratings[1] = 3; })},
      {"rookie: 58 is Rs at 64, grade D", rookie, plainStart({58, 0, 0}),
       pitcher([](auto& p) { p.delivery = 1; p.doubledRating = 64; p.grade = 5; p.ratings[4] = 3; })},
      {"rookie: 66 is Rs", rookie, plainStart({66, 0, 1, 4}),
       pitcher([](auto& p) { p.delivery = 1; p.doubledRating = 65; p.grade = 4; p.ratings[1] = 3; })},
      {"rookie: 67 is Ru at 64", rookie, plainStart({67, 0, 0}),
       pitcher([](auto& p) { p.delivery = 2; p.doubledRating = 64; p.grade = 5; p.ratings[4] = 3; })},
      {"rookie: 70 is L", rookie, plainStart({70, 5, 4}),
       pitcher([](auto& p) { p.delivery = 3; p.doubledRating = 70; p.grade = 4; p.ratings[1] = 3; })},
      {"rookie: 96 is Ls", rookie, plainStart({96, 0, 4, 4}),
       pitcher([](auto& p) { p.delivery = 4; p.doubledRating = 68; p.grade = 4; p.ratings[1] = 3; })},
      {"foreign speed 67 to 72", foreign, plainStart({0, 5, 2}),
       pitcher([](auto& p) { p.doubledRating = 73; p.grade = 2; })},
      {"three draws per starting value, then both bonuses", extras,
       {0, 0, 0,
        0, 0, 99,   // rating 1 forced to 4, then grade A: 5
        0, 98, 0,   // rating 2: 3
        3, 97, 98,  // rating 3: 1
        0, 0, 0,    // rating 4
        3, 99, 0,   // rating 5: 3
        0, 0, 99,   // rating 6 forced to 4, then stamina: 5
        0, 98, 99,  // shifted: 4
        1},
       pitcher([](auto& p) { p.ratings = {5, 3, 1, 2, 3, 5}; p.shiftedRating = 4; })},
      {"ability points set at the end", points, plainStart({0, 0, 4}),
       pitcher([](auto& p) { p.grade = 4; p.ratings[1] = 3; p.abilityPoints = 66 - 68 + 13; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PitcherRecord record;
    withDraws(c.draws, [&] { simulatePitcherCareer(record, 1.0, 15, 17, c.rules); });
    // Whole records are compared, so abilityPoints is covered too: it must keep its default unless
    // the rules ask for it, and the last case expects 66 - 68 + 13 = 11.
    EXPECT_EQ(record, c.expected);
  }
}

// Year rules of a career, at age 18 (year 0, where nothing declines). Potential 1.00, growth
// years 15. Ratings start at 2 except rating 1, which the extra draws force to 4 (5 with grade
// A, so the grade draw is C).
TEST(PitcherGrowthTest, CareerYearRules) {
  struct Case {
    const char* what;
    PitcherCareerRules rules;
    int32_t speedDraw;
    Draws rolls;
    PitcherRecord expected;
  };
  // Takes a fresh copy for every variant, so no change leaks into the next one, and turns on the
  // extra starting draws that the shared script below relies on.
  auto rules = [](auto change) {
    PitcherCareerRules r = kPitcherCareer;
    r.extraStartDraws = true;
    change(r);
    return r;
  };
  const PitcherCareerRules frozen = rules([](auto&) {});
  const PitcherCareerRules open = rules([](auto& r) { r.year.firstYearFrozen = false; });
  const PitcherCareerRules bonus = rules([](auto& r) {
    r.year.firstYearFrozen = false;
    r.year.potentialBonus = 1.0;
  });
  const PitcherCareerRules slowFour = rules([](auto& r) {
    r.year.firstYearFrozen = false;
    r.year.valueFourFactor = 0.7;
  });
  const PitcherCareerRules capped = rules([](auto& r) {
    r.year.firstYearFrozen = false;
    r.year.speedCap = 67;
  });
  // The start speed of 80 is already above the cap and the first year stays frozen, so the cut to
  // 79 can come only from the cap check, which runs even when the change step is skipped.
  const PitcherCareerRules cappedFrozen = rules([](auto& r) {
    r.speedBase = 80;
    r.year.speedCap = 79;
  });
  auto pitcher = [](auto change) {
    PitcherRecord p = startedPitcher();
    p.grade = 4;
    p.ratings = {4, 3, 2, 2, 2, 2};
    change(p);
    return p;
  };
  // A neutral roll of 99 leaves the other slots alone because nothing declines in year 0, which
  // isolates the slot under test. For the slowed value, 26 times 0.7 gives an H of 18, so roll 17
  // rises while 20 does not.
  const Case cases[] = {
      {"first year frozen", frozen, 0, sameRolls(0), pitcher([](auto&) {})},
      {"first year open", open, 0, sameRolls(0),
       pitcher([](auto& p) { p.doubledRating = 67; p.ratings = {5, 4, 3, 3, 3, 3}; p.shiftedRating = 3; })},
      // Rating 2 (at 3): U 16, H 25; with potential + 1, H 37.
      {"potential as given", open, 0, rollsWith(99, 2, 30), pitcher([](auto&) {})},
      {"potential plus one", bonus, 0, rollsWith(99, 2, 30), pitcher([](auto& p) { p.ratings[1] = 4; })},
      // Rating 1 (at 4): H 26, times 0.7 is 18.
      {"value 4 at full chance", open, 0, rollsWith(99, 1, 20), pitcher([](auto& p) { p.ratings[0] = 5; })},
      {"value 4 slowed", slowFour, 0, rollsWith(99, 1, 20), pitcher([](auto&) {})},
      {"value 4 slowed: below it", slowFour, 0, rollsWith(99, 1, 17), pitcher([](auto& p) { p.ratings[0] = 5; })},
      // Speed 67 rises to 68 and is cut back to the cap; at 66 it rises to it.
      {"cap after a rise", capped, 1, rollsWith(99, 0, 0), pitcher([](auto& p) { p.doubledRating = 67; })},
      {"rise up to the cap", capped, 0, rollsWith(99, 0, 0), pitcher([](auto& p) { p.doubledRating = 67; })},
      {"uncapped rise", open, 1, rollsWith(99, 0, 0), pitcher([](auto& p) { p.doubledRating = 68; })},
      {"cap in a frozen year", cappedFrozen, 0, sameRolls(99), pitcher([](auto& p) { p.doubledRating = 79; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second list is seven triples and the stamina draw, 22 in all. Rating 1 is forced to 4 by
    // the 99 in third place; rating 2 has 98 there, which is not enough, so it starts at 2 and
    // gets to 3 through grade C.
    const Draws draws = drawScript({
        {0, c.speedDraw, 4},
        {0, 0, 99, 0, 0, 98, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 4, 3 and 2s
        c.rolls,
    });
    PitcherRecord record;
    withDraws(draws, [&] { simulatePitcherCareer(record, 1.0, 15, 18, c.rules); });
    EXPECT_EQ(record, c.expected);
  }
}

// The cap is applied inside the yearly loop, not when the start speed is drawn. At age 17 no year
// runs, so a speed of 80 stays above a cap of 79.
TEST(PitcherGrowthTest, CapOnlyActsInSimulatedYears) {
  PitcherCareerRules rules = kPitcherCareer;
  rules.speedBase = 80;
  rules.year.speedCap = 79;
  PitcherRecord record;
  withDraws(drawScript({{0, 0, 0}, ratingDraws()}), [&] { simulatePitcherCareer(record, 1.0, 15, 17, rules); });
  EXPECT_EQ(record.doubledRating, 80);
}

TEST(PitcherGrowthTest, SeasonThresholds) {
  struct Case {
    const char* what;
    double potential;
    int years;
    int age;
    int slot;
    int32_t roll;
    int32_t start;
    int32_t expected;
    // Roll for the seven slots not under test. Their results are not checked, and they cannot
    // disturb the tested slot, since each slot steps from its own value and the season has no
    // speed cap.
    int32_t neutral;
  };
  // Mirrors the slot numbering of the model, whose own accessor is local to its source file; the
  // two mappings must stay in step.
  auto field = [](PitcherRecord& p, int slot) -> int32_t& {
    if (slot == 0) return p.doubledRating;
    if (slot == 7) return p.shiftedRating;
    return p.ratings[slot - 1];
  };
  // A slot rises when its roll is below H and falls when it is above J, so each threshold is tried
  // at the value itself and one step beyond. The season's year index is age - 18, which makes age
  // 24 g = 6, and the speed's U is 14 - 3 = 11.
  const Case cases[] = {
      // Speed, potential 1.20, growth years 14, g = 6: U 11, H 18, J 90.
      {"speed rises below H", 1.2, 14, 24, 0, 17, 70, 71, 50},
      {"speed not at H", 1.2, 14, 24, 0, 18, 70, 70, 50},
      {"speed holds at J", 1.2, 14, 24, 0, 90, 70, 70, 50},
      {"speed falls above J", 1.2, 14, 24, 0, 91, 70, 69, 50},
      {"speed floor", 1.2, 14, 24, 0, 91, 65, 65, 50},
      {"speed floor past growth", 1.0, 15, 40, 0, 99, 65, 65, 0},
      {"speed has no top", 1.0, 15, 18, 0, 0, 90, 91, 50},
      // Rating 1, g = 0: H 26, times 0.8 is 21 at 4.
      {"rating at 3 rises", 1.0, 15, 18, 1, 21, 3, 4, 50},
      {"rating at 4 slowed", 1.0, 15, 18, 1, 21, 4, 4, 50},
      {"rating at 4 slowed: below it", 1.0, 15, 18, 1, 20, 4, 5, 50},
      {"rating 5 is the top", 1.0, 15, 18, 1, 0, 5, 5, 50},
      {"rating 1 is the bottom", 1.0, 15, 40, 1, 99, 1, 1, 0},
      {"shifted 5 is the top", 1.0, 15, 18, 7, 0, 5, 5, 50},
      {"shifted falls", 1.0, 15, 40, 7, 99, 2, 1, 0},
      {"stamina rises", 1.0, 15, 18, 6, 0, 3, 4, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PitcherRecord record = plainPitcher();
    field(record, c.slot) = c.start;
    withDraws(rollsWith(c.neutral, c.slot, c.roll), [&] { growPitcherSeason(record, c.potential, c.years, c.age); });
    EXPECT_EQ(field(record, c.slot), c.expected);
  }
}

// Ages 17 and 18 give year indexes -1 and 0, and even the highest roll causes no decline there.
// Unlike a career's year 0, the season's is not frozen, so rolls of 0 raise every slot. The points
// are set in both cases, changed or not.
TEST(PitcherGrowthTest, SeasonAtEighteenRaisesButNeverLowers) {
  for (int age : {17, 18}) {
    SCOPED_TRACE(testing::Message() << "age " << age);
    PitcherRecord record = plainPitcher();
    withDraws(sameRolls(99), [&] { growPitcherSeason(record, 1.0, 15, age); });
    PitcherRecord expected = plainPitcher();
    expected.abilityPoints = 2 + 18;
    EXPECT_EQ(record, expected);
  }
  PitcherRecord record = plainPitcher();
  withDraws(sameRolls(0), [&] { growPitcherSeason(record, 1.0, 15, 18); });
  PitcherRecord expected = plainPitcher();
  expected.doubledRating = 71;
  expected.ratings = {4, 4, 4, 4, 4, 4};
  expected.shiftedRating = 4;
  expected.abilityPoints = 3 + 24;
  EXPECT_EQ(record, expected);
}

TEST(PitcherGrowthTest, SeasonWithTooFewGrowthYears) {
  // Year 1 with growth years 0: every slot's U counts as 1 (falls whatever the roll) except
  // rating 5, whose offset of 2 leaves U = 2 (H 100, J 50).
  PitcherRecord record = plainPitcher();
  // A roll of 0 is the most favourable one, so the slots that drop here would drop on any roll.
  // Rating 5 takes the same roll as a rise, to 4, and the points become 69 - 68 + 5 * 2 + 4 = 15.
  withDraws(sameRolls(0), [&] { growPitcherSeason(record, 1.0, 0, 19); });
  PitcherRecord expected = plainPitcher();
  expected.doubledRating = 69;
  expected.ratings = {2, 2, 2, 2, 4, 2};
  expected.shiftedRating = 2;
  expected.abilityPoints = 1 + 14;
  EXPECT_EQ(record, expected);
}

}  // namespace
