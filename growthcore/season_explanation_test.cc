#include "growthcore/season_explanation.h"

#include <gtest/gtest.h>

#include <vector>

#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "test_util/draw_script.h"

namespace {

bool holdsAptitude(const FielderRecord& record) {
  for (int32_t a : record.aptitudes) {
    if (a > 0) return true;
  }
  return false;
}

// A fielder's season with every slot rolling `roll` and the pair split drawn as `split`: slot 0,
// the position index when he has an aptitude, slots 1-6, the split, slots 7 and 8.
Draws fielderSeason(const FielderRecord& record, int32_t roll, int32_t split) {
  Draws draws{roll};
  if (holdsAptitude(record)) draws.push_back(0);
  for (int slot = 1; slot <= 6; ++slot) draws.push_back(roll);
  draws.push_back(split);
  draws.push_back(roll);
  draws.push_back(roll);
  return draws;
}

// The odds as the season step itself makes them: the step is run on every roll (and, for the
// pair, on a split toward each ability), and each outcome counts with its chance. A rating's step
// sees only its own roll, so one roll for all slots gives each its own odds, and the points'
// mean change is their expected change because points are a sum of the ratings.
SeasonOdds stepsOwnOdds(const FielderRecord& record, double potential, int growthYears, int age) {
  SeasonOdds odds;
  // An S hitter (type 1) splits his pair's moves by the S threshold.
  const double towardSeven =
      (record.hitterType == 1 ? kFielderSeason.pairThresholdS : kFielderSeason.pairThresholdP) / 100.0;
  for (int32_t roll = 0; roll < 100; ++roll) {
    for (const auto& [split, share] : {std::pair{0, towardSeven}, std::pair{99, 1 - towardSeven}}) {
      FielderRecord after = record;
      withDraws(fielderSeason(record, roll, split), [&] { growFielderSeason(after, potential, growthYears, age); });
      const double weight = share / 100;
      for (int a = 0; a < kAbilities; ++a) odds.ratings[a].count(after.abilities[a] - record.abilities[a], weight);
      odds.expectedPoints += (fielderAbilityPoints(after) - fielderAbilityPoints(record)) * weight;
    }
  }
  return odds;
}

SeasonOdds stepsOwnOdds(const PitcherRecord& record, double potential, int growthYears, int age) {
  SeasonOdds odds;
  for (int32_t roll = 0; roll < 100; ++roll) {
    PitcherRecord after = record;
    withDraws(repeatedDraws(kPitcherSlots, roll), [&] { growPitcherSeason(after, potential, growthYears, age); });
    odds.ratings[0].count(after.doubledRating - record.doubledRating, 0.01);
    for (int r = 0; r < 6; ++r) odds.ratings[r + 1].count(after.ratings[r] - record.ratings[r], 0.01);
    odds.expectedPoints += (pitcherAbilityPoints(after) - pitcherAbilityPoints(record)) * 0.01;
  }
  return odds;
}

void expectSameOdds(const SeasonOdds& actual, const SeasonOdds& expected) {
  for (int r = 0; r < 7; ++r) {
    SCOPED_TRACE(testing::Message() << "rating " << r + 1);
    EXPECT_NEAR(actual.ratings[r].rise, expected.ratings[r].rise, 1e-9);
    EXPECT_NEAR(actual.ratings[r].fall, expected.ratings[r].fall, 1e-9);
    EXPECT_NEAR(actual.ratings[r].expected, expected.ratings[r].expected, 1e-9);
  }
  EXPECT_NEAR(actual.expectedPoints, expected.expectedPoints, 1e-9);
}

HistoryRecord historyOf(const FielderRecord& record, HistoryEvent event) {
  HistoryRecord r;
  r.event = event;
  r.fielder = record;
  r.fielder.abilityPoints = fielderAbilityPoints(record);
  return r;
}

HistoryRecord historyOf(const PitcherRecord& record, HistoryEvent event) {
  HistoryRecord r;
  r.event = event;
  r.isPitcher = true;
  r.pitcher = record;
  r.pitcher.abilityPoints = pitcherAbilityPoints(record);
  return r;
}

// Runs a player through seasons on scripted rolls, writing his history as the season run does,
// and checks every season's explanation: its odds are the step's own at the age the season ran,
// its changes are what the draws did, and expected plus chance is what happened.
template <typename Record, typename Script, typename Grow, typename Points>
void expectCareerExplained(Record record, const std::vector<int32_t>& rolls, Script script, Grow grow,
                           Points points) {
  std::vector<HistoryRecord> history{historyOf(record, HistoryEvent::Created)};
  std::vector<SeasonOdds> own;
  for (int32_t roll : rolls) {
    own.push_back(stepsOwnOdds(record, record.potential, record.growthYears, record.age));
    withDraws(script(record, roll), [&] { grow(record, record.potential, record.growthYears, record.age); });
    ++record.age;
    history.push_back(historyOf(record, HistoryEvent::Season));
  }
  CareerExplanation career;
  for (std::size_t s = 1; s < history.size(); ++s) {
    SCOPED_TRACE(testing::Message() << "season " << s << ", roll " << rolls[s - 1]);
    const std::optional<SeasonExplanation> e = explainSeason(history[s - 1], history[s]);
    ASSERT_TRUE(e.has_value());
    expectSameOdds(e->odds, own[s - 1]);
    const int happened = history[s].abilityPoints() - history[s - 1].abilityPoints();
    EXPECT_EQ(e->actualPoints, happened);
    EXPECT_NEAR(e->expectedPoints + e->chancePoints(), happened, 1e-9);
    career.add(*e);
  }
  EXPECT_EQ(career.seasons, static_cast<int>(rolls.size()));
  EXPECT_EQ(career.actualPoints, points(record) - history.front().abilityPoints());
  EXPECT_NEAR(career.expectedPoints + career.chancePoints(), career.actualPoints, 1e-9);
}

// Rolls that make good, bad and middling seasons, so the chance part takes both signs.
const std::vector<int32_t> kRolls = {3, 97, 50, 12, 88, 99, 0, 64};

TEST(SeasonExplanationTest, FielderSeasonsAgainstTheStepsOwnOdds) {
  struct Case {
    const char* what;
    std::array<int32_t, kAbilities> abilities;
    int hitterType;
    double potential;
    int growthYears;
    int age;
  };
  const Case cases[] = {
      {"young and growing", {2, 2, 3, 1, 2, 2, 1}, 0, 1.89, 9, 19},
      {"an S hitter at his peak", {4, 3, 5, 2, 4, 5, 2}, 1, 1.20, 10, 26},
      {"past his curve", {3, 2, 4, 4, 1, 1, 5}, 0, 0.45, 6, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FielderRecord record;
    record.abilities = c.abilities;
    record.hitterType = c.hitterType;
    record.aptitudes = {0, 3, 0, 2, 0, 0};
    record.tenfoldRating = 30;
    record.potential = c.potential;
    record.growthYears = c.growthYears;
    record.age = c.age;
    expectCareerExplained(record, kRolls, [](const FielderRecord& r, int32_t roll) { return fielderSeason(r, roll, roll); },
                          growFielderSeason, fielderAbilityPoints);
  }
}

TEST(SeasonExplanationTest, PitcherSeasonsAgainstTheStepsOwnOdds) {
  struct Case {
    const char* what;
    int32_t speed;
    std::array<int32_t, 6> ratings;
    double potential;
    int growthYears;
    int age;
  };
  const Case cases[] = {
      {"young and growing", 66, {2, 2, 1, 2, 3, 2}, 1.50, 8, 20},
      {"near the speed floor, declining", 65, {5, 4, 2, 3, 1, 4}, 0.30, 5, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PitcherRecord record;
    record.doubledRating = c.speed;
    record.ratings = c.ratings;
    record.shiftedRating = 3;
    record.potential = c.potential;
    record.growthYears = c.growthYears;
    record.age = c.age;
    expectCareerExplained(record, kRolls, [](const PitcherRecord&, int32_t roll) { return repeatedDraws(kPitcherSlots, roll); },
                          growPitcherSeason, pitcherAbilityPoints);
  }
}

// The odds themselves, for a case whose numbers are known: at year index 0 with growth years 10
// and potential 1, H = trunc(2 x 2 / 10 x 100) = 40 for a rating at 3, and J = 100, so a rating
// rises on rolls 0-39 and never falls.
TEST(SeasonExplanationTest, OddsOfAKnownSeason) {
  PitcherRecord record;
  record.doubledRating = 70;
  record.ratings = {3, 3, 3, 3, 3, 3};
  const SeasonOdds odds = pitcherSeasonOdds(record, 1.0, 10, 18);
  EXPECT_NEAR(odds.ratings[1].rise, 0.40, 1e-9);
  EXPECT_NEAR(odds.ratings[1].fall, 0.0, 1e-9);
  EXPECT_NEAR(odds.ratings[1].expected, 0.40, 1e-9);
}

TEST(SeasonExplanationTest, OnlyTheRecordsOfOneSeasonAreExplained) {
  FielderRecord record;
  record.abilities = {3, 3, 3, 3, 3, 3, 3};
  record.age = 24;
  const HistoryRecord before = historyOf(record, HistoryEvent::Season);
  FielderRecord older = record;
  older.age = 25;
  EXPECT_TRUE(explainSeason(before, historyOf(older, HistoryEvent::Season)).has_value());
  EXPECT_FALSE(explainSeason(before, historyOf(older, HistoryEvent::Created)).has_value()) << "a creation";
  older.age = 26;
  EXPECT_FALSE(explainSeason(before, historyOf(older, HistoryEvent::Season)).has_value()) << "a season missed";
  PitcherRecord pitcher;
  pitcher.age = 25;
  EXPECT_FALSE(explainSeason(before, historyOf(pitcher, HistoryEvent::Season)).has_value()) << "another kind";
}

}  // namespace
