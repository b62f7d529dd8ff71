#include "growthcore/fielder_growth.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "playercore/random_source.h"
#include "test_util/draw_script.h"

namespace {

// The draws of one simulated year: slot 0's roll, the position index M (only for a fielder with
// an aptitude), the rolls of slots 1 to 6, the pair split R (only when the pair step runs), the
// rolls of slots 7 and 8.
Draws yearDraws(const std::array<int32_t, kFielderSlots>& rolls, std::optional<int32_t> position,
                std::optional<int32_t> split) {
  Draws draws{rolls[0]};
  if (position) draws.push_back(*position);
  for (int slot = 1; slot <= 6; ++slot) draws.push_back(rolls[slot]);
  if (split) draws.push_back(*split);
  draws.push_back(rolls[7]);
  draws.push_back(rolls[8]);
  return draws;
}

std::array<int32_t, kFielderSlots> allRolls(int32_t roll) {
  std::array<int32_t, kFielderSlots> rolls;
  rolls.fill(roll);
  return rolls;
}

// The draws before the first year of a career without extra start draws: hitter type, bats,
// modifier 2, modifier 1, slots 0 to 7 (0 gives base + 2, 3 gives base + 1), tenfold.
Draws startDraws(int32_t hitter, int32_t bats, int32_t modifier2, int32_t modifier1,
                 const std::array<int32_t, 8>& starts, int32_t tenfold) {
  Draws draws{hitter, bats, modifier2, modifier1};
  draws.insert(draws.end(), starts.begin(), starts.end());
  draws.push_back(tenfold);
  return draws;
}

Draws neutralStart() { return startDraws(0, 0, 0, 50, {}, 0); }

FielderRecord plainFielder() {
  FielderRecord record;
  record.abilities = {3, 3, 3, 3, 3, 3, 3};
  record.tenfoldRating = 30;
  return record;
}

bool hasAptitude(const FielderRecord& record) {
  for (int32_t a : record.aptitudes) {
    if (a > 0) return true;
  }
  return false;
}

template <int N>
int32_t& ability(FielderRecord& record) { return record.abilities[N - 1]; }
template <int N>
int32_t& aptitude(FielderRecord& record) { return record.aptitudes[N - 1]; }
int32_t& tenfold(FielderRecord& record) { return record.tenfoldRating; }

TEST(FielderGrowthTest, AbilityPoints) {
  FielderRecord record;
  record.abilities = {3, 4, 2, 5, 1, 3, 4};
  EXPECT_EQ(fielderAbilityPoints(record), 35);
  record.abilities = {3, 3, 3, 3, 3, 3, 3};
  EXPECT_EQ(fielderAbilityPoints(record), 33);
  record.abilities = {1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(fielderAbilityPoints(record), 11);
  record.abilities = {5, 5, 5, 5, 5, 5, 5};
  record.tenfoldRating = 90;  // tenfold, aptitudes and modifiers do not count
  record.aptitudes = {5, 5, 5, 5, 5, 5};
  record.modifier1 = 2;
  EXPECT_EQ(fielderAbilityPoints(record), 55);
}

TEST(FielderGrowthTest, CareerDrawsInOrder) {
  // Age 19: the start, year 0 (position step only), year 1 (everything, with the pair split).
  // Potential 1.00, growth years 15. The chances of year 1 are noted at each roll.
  const Draws draws = drawScript({
      startDraws(1, 70, 95, 92, {0, 3, 0, 0, 3, 0, 0, 3}, 1),
      // Year 0: slot 0 H 24; M = 1 picks the second held aptitude (4), which rises.
      yearDraws({5, 0, 0, 0, 0, 0, 0, 0, 0}, 1, std::nullopt),
      // Year 1: slot 0 H 22 on the aptitude 3; ability 1 (at 2) H 21; ability 2 J 98;
      // ability 3 of an S hitter H 24 (16 for P); ability 4 at 1 H 36 (24 without the factor);
      // ability 5 nothing; pair H 25 with R 29 < 30 toward ability 7; tenfold H 31.
      yearDraws({10, 20, 99, 20, 35, 50, 3, 0, 30}, 0, 29),
  });
  FielderRecord record;
  record.aptitudes = {0, 3, 0, 0, 4, 0};
  withDraws(draws, [&] { simulateFielderCareer(record, 1.0, 15, 19); });

  FielderRecord expected;
  expected.hitterType = 1;
  expected.bats = 1;
  expected.modifier2 = -2;
  expected.modifier1 = 1;
  expected.hiddenRating = 2;
  expected.abilities = {3, 2, 3, 2, 3, 2, 2};
  expected.tenfoldRating = 27;
  expected.aptitudes = {0, 4, 0, 0, 5, 0};
  EXPECT_EQ(record, expected);
}

TEST(FielderGrowthTest, CareerDrawCounts) {
  struct Case {
    int age;
    bool withAptitude;
    size_t draws;
  };
  // 13 to start; a year draws 9 rolls, M when there is an aptitude, R from year 1 on.
  const Case cases[] = {
      {0, true, 13},   {17, true, 13},  {18, true, 23},  {18, false, 22},
      {19, true, 34},  {19, false, 32}, {20, true, 45},  {20, false, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "age " << c.age << (c.withAptitude ? " with" : " without")
                                    << " an aptitude");
    FielderRecord record;
    if (c.withAptitude) record.aptitudes[5] = 3;
    withDraws(Draws(c.draws, 0), [&] { simulateFielderCareer(record, 1.2, 15, c.age); });
  }
}

TEST(FielderGrowthTest, CareerAtEighteenChangesOnlyAptitudes) {
  FielderRecord record;
  record.aptitudes = {0, 0, 3, 0, 0, 0};
  withDraws(drawScript({neutralStart(), yearDraws(allRolls(0), 0, std::nullopt)}),
            [&] { simulateFielderCareer(record, 1.0, 15, 18); });
  FielderRecord expected;
  expected.hiddenRating = 2;
  expected.abilities = {3, 3, 2, 2, 3, 2, 2};
  expected.tenfoldRating = 25;
  expected.aptitudes = {0, 0, 4, 0, 0, 0};
  EXPECT_EQ(record, expected);
}

TEST(FielderGrowthTest, BatsAndModifiers) {
  struct Case {
    int32_t c, d, e;
    int bats, modifier2, modifier1;
  };
  const Case cases[] = {
      {64, 89, 0, 0, 0, -2},   {64, 90, 1, 0, 1, -2},  {64, 97, 2, 0, 1, -1},
      {64, 98, 14, 0, 2, -1},  {65, 89, 15, 1, -1, 0}, {94, 90, 89, 1, -2, 0},
      {95, 50, 90, 2, 0, 1},   {99, 99, 97, 2, 0, 1},  {0, 0, 98, 0, 0, 2},
      {30, 199, 99, 0, 2, 2},  // draws are reduced modulo 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "c " << c.c << " d " << c.d << " e " << c.e);
    FielderRecord record;
    withDraws(startDraws(0, c.c, c.d, c.e, {}, 0), [&] { simulateFielderCareer(record, 1.0, 15, 17); });
    EXPECT_EQ(record.bats, c.bats);
    EXPECT_EQ(record.modifier2, c.modifier2);
    EXPECT_EQ(record.modifier1, c.modifier1);
  }
}

TEST(FielderGrowthTest, StartingValues) {
  FielderRecord record;
  withDraws(startDraws(3, 0, 0, 50, {3, 0, 3, 0, 3, 0, 3, 0}, 5),
            [&] { simulateFielderCareer(record, 1.0, 15, 17); });
  FielderRecord expected;
  expected.hitterType = 1;
  expected.hiddenRating = 1;
  expected.abilities = {3, 2, 2, 1, 3, 1, 2};
  expected.tenfoldRating = 27;
  EXPECT_EQ(record, expected);
}

// A career's start under rules that change it, at age 17 so that no year follows.
TEST(FielderGrowthTest, StartRules) {
  struct Case {
    const char* what;
    FielderCareerRules rules;
    Draws draws;
    FielderRecord expected;
  };
  auto rules = [](auto change) {
    FielderCareerRules r = kFielderCareer;
    change(r);
    return r;
  };
  auto fielder = [](auto change) {
    FielderRecord f;
    f.hiddenRating = 2;
    f.abilities = {3, 3, 2, 2, 3, 2, 2};
    f.tenfoldRating = 25;
    change(f);
    return f;
  };
  const FielderCareerRules thirds = rules([](auto& r) { r.hitterTypeRange = 3; r.hitterTypeDivisor = 2; });
  const FielderCareerRules rareBoth = rules([](auto& r) { r.batsBothFrom = 99; });
  const FielderCareerRules extras = rules([](auto& r) {
    r.startBases[1] = 0;
    r.extraStartDraws = true;
  });
  const FielderCareerRules bonus = rules([](auto& r) { r.ability7StartBonus = 1; });
  const FielderCareerRules points = rules([](auto& r) { r.setsAbilityPoints = true; });

  const Case cases[] = {
      {"hitter type draw 1 of 3 is P", thirds, startDraws(1, 0, 0, 50, {}, 0), fielder([](auto&) {})},
      {"hitter type draw 2 of 3 is S", thirds, startDraws(2, 0, 0, 50, {}, 0),
       fielder([](auto& f) { f.hitterType = 1; })},
      {"bats 98 is L when B starts at 99", rareBoth, startDraws(0, 98, 0, 50, {}, 0),
       fielder([](auto& f) { f.bats = 1; f.modifier2 = -1; })},
      {"bats 99 is B", rareBoth, startDraws(0, 99, 0, 50, {}, 0),
       fielder([](auto& f) { f.bats = 2; })},
      {"three draws per slot", extras,
       {0, 0, 0, 50,
        0, 97, 98,  // slot 0: base + 2
        3, 0, 0,    // slot 1 on base 0: 1
        3, 98, 0,   // slot 2: 2, forced to 3
        3, 0, 99,   // slot 3: forced to 4
        0, 98, 99,  // slot 4: 3, then 4
        3, 99, 98,  // slot 5: 99 counts as 98 or more, so 3
        0, 0, 0,    // slot 6
        0, 0, 0,    // slot 7
        0},
       fielder([](auto& f) { f.abilities = {1, 3, 4, 4, 3, 2, 2}; })},
      {"ability 7 bonus", bonus, startDraws(0, 0, 0, 50, {0, 0, 0, 0, 0, 0, 0, 3}, 0),
       fielder([](auto& f) { f.abilities[6] = 2; })},
      {"ability points set at the end", points, startDraws(0, 0, 0, 50, {}, 0),
       fielder([](auto& f) { f.abilityPoints = 3 + 6 + 4 + 2 + 3 + 4 + 4; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FielderRecord record;
    withDraws(c.draws, [&] { simulateFielderCareer(record, 1.0, 15, 17, c.rules); });
    EXPECT_EQ(record, c.expected);
  }
}

// Year rules of a career, seen in year 0 with the first-year freeze lifted (g = 0: no decline,
// H = trunc(2 (P + 1) / U x 100) before factors). Potential 1.00, growth years 15.
TEST(FielderGrowthTest, CareerYearRules) {
  struct Case {
    const char* what;
    FielderCareerRules rules;
    std::array<int32_t, kFielderSlots> rolls;
    int32_t start4;      // starting value of ability 4 (forced by the extra draws)
    int32_t aptitude;    // the fielder's only aptitude
    int32_t (*field)(const FielderRecord&);
    int32_t expected;
  };
  auto rules = [](auto change) {
    FielderCareerRules r = kFielderCareer;
    r.extraStartDraws = true;
    r.year.firstYearRatingsFrozen = false;
    change(r);
    return r;
  };
  const FielderCareerRules shared = rules([](auto&) {});
  const FielderCareerRules noFour = rules([](auto& r) { r.year.valueFourFactor = 1.0; });
  const FielderCareerRules scaled = rules([](auto& r) {
    r.year.positionScaling = {.enabled = true, .belowFour = 2.0, .atFour = 0.1};
  });
  const FielderCareerRules slow0 = rules([](auto& r) { r.year.multipliers[0] = 0.7; });
  const FielderCareerRules fast8 = rules([](auto& r) { r.year.multipliers[8] = 2.0; });
  const FielderCareerRules split70 = rules([](auto& r) { r.year.pairThresholdP = 70; });
  auto ability4 = [](const FielderRecord& f) { return f.abilities[3]; };
  auto aptitude1 = [](const FielderRecord& f) { return f.aptitudes[0]; };
  auto ability6 = [](const FielderRecord& f) { return f.abilities[5]; };
  auto tenfoldOf = [](const FielderRecord& f) { return f.tenfoldRating; };
  std::array<int32_t, kFielderSlots> quiet = allRolls(99);
  auto roll = [&](int slot, int32_t value) {
    auto rolls = quiet;
    rolls[slot] = value;
    return rolls;
  };

  const Case cases[] = {
      // Ability 4 at 4: H 25, times 0.7 is 18.
      {"value 4 slows growth", shared, roll(4, 20), 4, 3, ability4, 4},
      {"value 4 slows growth: below it", shared, roll(4, 17), 4, 3, ability4, 5},
      {"value 4 factor 1", noFour, roll(4, 20), 4, 3, ability4, 5},
      // Slot 0 (hidden rating 2): H 24 with 0.8, 22 with 0.7; scaled x2 = 48 or x0.1 = 2.
      {"position unscaled", shared, roll(0, 23), 2, 3, aptitude1, 4},
      {"position unscaled: not at H", shared, roll(0, 24), 2, 3, aptitude1, 3},
      {"slot 0 multiplier", slow0, roll(0, 23), 2, 3, aptitude1, 3},
      {"position below 4 doubled", scaled, roll(0, 47), 2, 3, aptitude1, 4},
      {"position below 4 doubled: not at it", scaled, roll(0, 48), 2, 3, aptitude1, 3},
      {"position at 4 cut to a tenth", scaled, roll(0, 2), 2, 4, aptitude1, 4},
      {"position at 4 cut to a tenth: below it", scaled, roll(0, 1), 2, 4, aptitude1, 5},
      // Tenfold 25: H 33 with 1.5, 40 with 2.0.
      {"slot 8 multiplier 1.5", shared, roll(8, 35), 2, 3, tenfoldOf, 25},
      {"slot 8 multiplier 2.0", fast8, roll(8, 35), 2, 3, tenfoldOf, 26},
      // Pair split 80 with hitter type P: below 90 the rise goes to ability 7, from 70 on to 6.
      {"pair split 90", shared, roll(6, 0), 2, 3, ability6, 2},
      {"pair split 70", split70, roll(6, 0), 2, 3, ability6, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Draws draws{0, 0, 0, 50};
    for (int slot = 0; slot < 8; ++slot) {
      const bool force4 = slot == 4 && c.start4 == 4;
      draws.insert(draws.end(), {0, 0, force4 ? 99 : 0});
    }
    draws.push_back(0);
    const Draws year = yearDraws(c.rolls, 0, 80);
    draws.insert(draws.end(), year.begin(), year.end());
    FielderRecord record;
    record.aptitudes[0] = c.aptitude;
    withDraws(draws, [&] { simulateFielderCareer(record, 1.0, 15, 18, c.rules); });
    EXPECT_EQ(c.field(record), c.expected);
  }
}

TEST(FielderGrowthTest, SeasonDrawsPositionIndexOnlyWithAnAptitude) {
  FielderRecord without = plainFielder();
  withDraws(yearDraws(allRolls(50), std::nullopt, 50), [&] { growFielderSeason(without, 1.0, 15, 25); });
  FielderRecord with = plainFielder();
  with.aptitudes = {0, 2, 0, 3, 0, 0};
  // M = 3 of 2 held aptitudes picks the second (aptitude 4), which rises on roll 0.
  withDraws(yearDraws(allRolls(0), 3, 50), [&] { growFielderSeason(with, 1.0, 15, 25); });
  EXPECT_EQ(with.aptitudes, (std::array<int32_t, kAptitudes>{0, 2, 0, 4, 0, 0}));
}

TEST(FielderGrowthTest, SeasonAtEighteenRaisesButNeverLowers) {
  FielderRecord record = plainFielder();
  record.abilities = {3, 3, 5, 3, 3, 3, 3};
  record.aptitudes = {0, 3, 0, 0, 0, 0};
  for (int age : {17, 18}) {
    SCOPED_TRACE(testing::Message() << "age " << age);
    FielderRecord untouched = record;
    withDraws(yearDraws(allRolls(99), 0, 50), [&] { growFielderSeason(untouched, 1.0, 15, age); });
    untouched.abilityPoints = 0;
    EXPECT_EQ(untouched, record);
  }
  FielderRecord grown = record;
  withDraws(yearDraws(allRolls(0), 0, 50), [&] { growFielderSeason(grown, 1.0, 15, 18); });
  FielderRecord expected = record;
  expected.abilities = {4, 4, 5, 4, 4, 3, 4};  // the pair rise goes to ability 7 (R 50 < 60)
  expected.tenfoldRating = 31;
  expected.aptitudes = {0, 4, 0, 0, 0, 0};
  expected.abilityPoints = 4 + 8 + 10 + 4 + 4 + 6 + 8;
  EXPECT_EQ(grown, expected);
}

// One slot's roll against its thresholds in a season step; the other rolls are neutral for that
// age. Potential and growth years as in the worked numbers unless stated.
TEST(FielderGrowthTest, SeasonThresholds) {
  struct Case {
    const char* what;
    double potential;
    int years;
    int age;
    int slot;
    int32_t roll;
    int32_t& (*field)(FielderRecord&);
    int32_t start;
    int32_t expected;
    int32_t neutral;
  };
  const Case cases[] = {
      // Ability 4, g = 5: H 18, J 96.
      {"ability 4 rises below H", 1.0, 15, 23, 4, 17, ability<4>, 3, 4, 50},
      {"ability 4 not at H", 1.0, 15, 23, 4, 18, ability<4>, 3, 3, 50},
      {"ability 4 holds at J", 1.0, 15, 23, 4, 96, ability<4>, 3, 3, 50},
      {"ability 4 falls above J", 1.0, 15, 23, 4, 97, ability<4>, 3, 2, 50},
      // Tenfold, g = 20: H -11, J 82, so the threshold is 71.
      {"tenfold holds at J + H", 1.0, 15, 38, 8, 71, tenfold, 30, 30, 0},
      {"tenfold falls above J + H", 1.0, 15, 38, 8, 72, tenfold, 30, 29, 0},
      // Position, g = 10: H 7, scaled by 1.5 to 10 below level 4, by 0.05 to 0 at 4; J 91.
      {"aptitude 3 rises with the scaled chance", 1.0, 15, 28, 0, 9, aptitude<3>, 3, 4, 50},
      {"aptitude 3 not at the scaled chance", 1.0, 15, 28, 0, 10, aptitude<3>, 3, 3, 50},
      {"aptitude 3 holds at J", 1.0, 15, 28, 0, 91, aptitude<3>, 3, 3, 50},
      {"aptitude 3 falls above J", 1.0, 15, 28, 0, 92, aptitude<3>, 3, 2, 50},
      {"aptitude 2 rises with the scaled chance", 1.0, 15, 28, 0, 9, aptitude<3>, 2, 3, 50},
      {"aptitude 2 is never lowered", 1.0, 15, 28, 0, 99, aptitude<3>, 2, 2, 50},
      // Position, g = 22: H -10, J 80, threshold 70.
      {"aptitude holds at J + H", 1.0, 15, 40, 0, 70, aptitude<3>, 3, 3, 0},
      {"aptitude falls above J + H", 1.0, 15, 40, 0, 71, aptitude<3>, 3, 2, 0},
      {"aptitude 2 is never lowered past growth", 1.0, 15, 40, 0, 99, aptitude<3>, 2, 2, 0},
      {"aptitude 4 cannot rise at 7 x 0.05", 1.0, 15, 28, 0, 0, aptitude<3>, 4, 4, 50},
      {"aptitude 4 still falls", 1.0, 15, 28, 0, 92, aptitude<3>, 4, 3, 50},
      {"aptitude 5 is the top", 1.0, 15, 18, 0, 0, aptitude<3>, 5, 5, 50},
      // Bounds.
      {"ability 5 is the top", 1.0, 15, 18, 1, 0, ability<1>, 5, 5, 50},
      {"ability 1 is the bottom", 1.0, 15, 40, 1, 99, ability<1>, 1, 1, 0},
      {"tenfold 1 is the bottom", 1.0, 15, 40, 8, 99, tenfold, 1, 1, 0},
      {"tenfold below 5 rises by 2", 1.0, 15, 18, 8, 0, tenfold, 4, 6, 50},
      {"tenfold from 5 rises by 1", 1.0, 15, 18, 8, 0, tenfold, 5, 6, 50},
      {"tenfold has no top", 1.0, 15, 18, 8, 0, tenfold, 80, 81, 50},
      // Value factors, g = 0: ability 1 H 23, x1.5 = 34 at 1, x0.7 = 16 at 4.
      {"ability at 1 grows faster", 1.0, 15, 18, 1, 33, ability<1>, 1, 2, 50},
      {"ability at 4 grows slower", 1.0, 15, 18, 1, 16, ability<1>, 4, 4, 50},
      {"ability at 4 grows slower: below it", 1.0, 15, 18, 1, 15, ability<1>, 4, 5, 50},
      {"tenfold gets no value factor", 1.0, 15, 18, 8, 40, tenfold, 1, 1, 50},
      // Ability 1 at 2: g = 10 J 88 becomes 95; g = 22 J + H 58 becomes 83.
      {"ability at 2 falls slower", 1.0, 15, 28, 1, 95, ability<1>, 2, 2, 50},
      {"ability at 2 falls slower: above it", 1.0, 15, 28, 1, 96, ability<1>, 2, 1, 50},
      {"ability at 2 past growth", 1.0, 15, 40, 1, 83, ability<1>, 2, 2, 0},
      {"ability at 2 past growth: above it", 1.0, 15, 40, 1, 84, ability<1>, 2, 1, 0},
      // Growth years 2, g = 1: ability 5 H 175, J 50 (80 at 2), tenfold H 425: rise, then fall.
      {"rise then fall from 1", 5.0, 2, 19, 5, 90, ability<5>, 1, 1, 90},
      {"rise then fall from 5", 5.0, 2, 19, 5, 90, ability<5>, 5, 4, 90},
      {"rise then fall of tenfold", 5.0, 2, 19, 8, 90, tenfold, 3, 4, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FielderRecord record = plainFielder();
    c.field(record) = c.start;
    auto rolls = allRolls(c.neutral);
    rolls[c.slot] = c.roll;
    const std::optional<int32_t> position = hasAptitude(record) ? std::optional<int32_t>(0) : std::nullopt;
    withDraws(yearDraws(rolls, position, 50),
              [&] { growFielderSeason(record, c.potential, c.years, c.age); });
    EXPECT_EQ(c.field(record), c.expected);
  }
}

TEST(FielderGrowthTest, SeasonAbility3FollowsHitterType) {
  // Age 18: H 17 with 0.3 of potential 1.00 for P, 26 with all of it for S.
  for (int type : {0, 1}) {
    FielderRecord record = plainFielder();
    record.hitterType = type;
    auto rolls = allRolls(50);
    rolls[3] = 20;
    withDraws(yearDraws(rolls, std::nullopt, 50), [&] { growFielderSeason(record, 1.0, 15, 18); });
    EXPECT_EQ(record.abilities[2], type == 1 ? 4 : 3) << "hitter type " << type;
  }
}

TEST(FielderGrowthTest, SeasonPairStep) {
  struct Case {
    int type;
    int age;
    int32_t roll, split;
    int32_t six, seven;
    int32_t expectedSix, expectedSeven;
  };
  // Age 28: H 9, J 91. Age 40: H -12, J 80, threshold trunc(68 x 0.8) = 54. Splits 60 (P), 40 (S).
  const Case cases[] = {
      {0, 28, 0, 59, 3, 3, 3, 4},   {0, 28, 0, 60, 3, 3, 4, 3},   {1, 28, 0, 39, 3, 3, 3, 4},
      {1, 28, 0, 40, 3, 3, 4, 3},   {0, 28, 8, 0, 3, 3, 3, 4},    {0, 28, 9, 0, 3, 3, 3, 3},
      {0, 28, 0, 0, 3, 5, 3, 5},    {0, 28, 0, 99, 5, 3, 5, 3},   {0, 28, 91, 0, 3, 3, 3, 3},
      {0, 28, 92, 0, 3, 3, 2, 3},   {0, 28, 92, 99, 3, 3, 3, 2},  {0, 28, 92, 0, 1, 3, 1, 2},
      {0, 28, 92, 99, 3, 1, 2, 1},  {0, 28, 92, 0, 1, 1, 1, 1},   {0, 28, 92, 99, 1, 1, 1, 1},
      {0, 28, 92, 0, 2, 3, 1, 3},   {0, 28, 92, 99, 3, 2, 3, 1},  {0, 40, 54, 0, 3, 3, 3, 3},
      {0, 40, 55, 0, 3, 3, 2, 3},   {0, 40, 55, 99, 3, 3, 3, 2},  {0, 40, 0, 0, 3, 3, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " age " << c.age << " roll " << c.roll
                                    << " split " << c.split << " from " << c.six << "," << c.seven);
    FielderRecord record = plainFielder();
    record.hitterType = c.type;
    record.abilities[5] = c.six;
    record.abilities[6] = c.seven;
    auto rolls = allRolls(c.age == 40 ? 0 : 50);
    rolls[6] = c.roll;
    withDraws(yearDraws(rolls, std::nullopt, c.split), [&] { growFielderSeason(record, 1.0, 15, c.age); });
    EXPECT_EQ(record.abilities[5], c.expectedSix);
    EXPECT_EQ(record.abilities[6], c.expectedSeven);
  }
}

TEST(FielderGrowthTest, SeasonAptitudeChoiceAndBounds) {
  // Age 40 (every roll of 99 falls): the picked aptitude falls, but not below 2; a 0 is never
  // picked, so it can never appear.
  struct Case {
    int32_t position;
    std::array<int32_t, kAptitudes> expected;
  };
  const Case cases[] = {
      {0, {2, 0, 3, 0, 4, 0}},
      {1, {2, 0, 2, 0, 4, 0}},
      {2, {2, 0, 3, 0, 3, 0}},
      {4, {2, 0, 2, 0, 4, 0}},  // reduced modulo the 3 held aptitudes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "M " << c.position);
    FielderRecord record = plainFielder();
    record.aptitudes = {2, 0, 3, 0, 4, 0};
    withDraws(yearDraws(allRolls(99), c.position, 50), [&] { growFielderSeason(record, 1.0, 15, 40); });
    EXPECT_EQ(record.aptitudes, c.expected);
  }
}

TEST(FielderGrowthTest, SeasonWithTooFewGrowthYears) {
  // U counts as 1 for every slot but ability 4 (U = 2): in year 0 everything grows, from year 1
  // on every such slot falls whatever the roll, while ability 4 still grows.
  FielderRecord young = plainFielder();
  withDraws(yearDraws(allRolls(99), std::nullopt, 50), [&] { growFielderSeason(young, 1.0, 0, 18); });
  EXPECT_EQ(young.abilities, (std::array<int32_t, kAbilities>{4, 4, 4, 4, 4, 3, 4}));
  EXPECT_EQ(young.tenfoldRating, 31);

  FielderRecord older = plainFielder();
  withDraws(yearDraws(allRolls(0), std::nullopt, 50), [&] { growFielderSeason(older, 1.0, 0, 19); });
  EXPECT_EQ(older.abilities, (std::array<int32_t, kAbilities>{2, 2, 2, 4, 2, 2, 3}));
  EXPECT_EQ(older.tenfoldRating, 29);

  for (int years : {-5, 1, 3}) {
    FielderRecord record = plainFielder();
    withDraws(yearDraws(allRolls(50), std::nullopt, 50), [&] { growFielderSeason(record, 1.5, years, 30); });
    for (int32_t a : record.abilities) {
      EXPECT_GE(a, 1);
      EXPECT_LE(a, 5);
    }
  }
}

}  // namespace
