#include "growthcore/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "playercore/random_source.h"
#include "test_util/draw_script.h"

namespace {

FielderRecord youngFielder() {
  FielderRecord f;
  f.hitterType = 1;
  f.abilities = {2, 3, 2, 3, 2, 2, 3};
  f.aptitudes = {0, 3, 0, 0, 0, 2};
  f.tenfoldRating = 27;
  f.potential = 1.6;
  f.growthYears = 15;
  f.age = 21;
  return f;
}

PitcherRecord veteranPitcher() {
  PitcherRecord p;
  p.delivery = 3;
  p.grade = 2;
  p.doubledRating = 72;
  p.ratings = {4, 4, 3, 5, 3, 4};
  p.shiftedRating = 3;
  p.potential = 0.9;
  p.growthYears = 14;
  p.age = 31;
  return p;
}

/// Mean and standard error of the points after one season step, over many runs on a seeded
/// source of the test's own.
template <typename Record, typename Grow>
std::pair<double, double> oneSeasonMean(const Record& record, Grow grow) {
  constexpr int kRuns = 40000;
  std::mt19937 engine(12345);
  struct Engine : RandomSource {
    std::mt19937* e;
    int32_t next() override { return static_cast<int32_t>((*e)() & 0x7fffffff); }
  } source;
  source.e = &engine;
  ScopedRandomSource scope(source);
  double sum = 0, squares = 0;
  for (int i = 0; i < kRuns; ++i) {
    Record r = record;
    grow(r, record.potential, record.growthYears, record.age);
    sum += r.abilityPoints;
    squares += double(r.abilityPoints) * r.abilityPoints;
  }
  const double mean = sum / kRuns;
  return {mean, std::sqrt((squares / kRuns - mean * mean) / kRuns)};
}

void expectNextAgeOnTheSeasonStep(const Projection& projection, int age, int points, std::pair<double, double> direct) {
  ASSERT_GE(projection.ages.size(), 2u);
  EXPECT_EQ(projection.ages[0].age, age);
  EXPECT_EQ(projection.ages[0].median, points);
  EXPECT_EQ(projection.ages[0].low, points);
  EXPECT_EQ(projection.ages[0].high, points);
  const ProjectedAge& next = projection.ages[1];
  EXPECT_EQ(next.age, age + 1);
  // 500 futures against 40000 runs: the futures' own standard error dominates.
  const double error = std::hypot(direct.second * std::sqrt(40000.0 / kProjectedFutures), direct.second);
  EXPECT_NEAR(next.mean, direct.first, 4 * error);
  EXPECT_NEAR(next.median, direct.first, 4 * error);
  // A step that was not taken at all, or twice, would be far outside the error.
  EXPECT_GT(std::abs(direct.first - points), 8 * error);
}

}  // namespace

TEST(Projection, NextAgeMedianIsTheMeanOfOneSeasonSteps) {
  const FielderRecord f = youngFielder();
  expectNextAgeOnTheSeasonStep(projectFielder(f, 7, 40), 21, fielderAbilityPoints(f), oneSeasonMean(f, growFielderSeason));
  const PitcherRecord p = veteranPitcher();
  expectNextAgeOnTheSeasonStep(projectPitcher(p, 7, 40), 31, pitcherAbilityPoints(p), oneSeasonMean(p, growPitcherSeason));
}

TEST(Projection, RunsToTheLastAgeWithAnOrderedBand) {
  const Projection young = projectFielder(youngFielder(), 1, 40);
  ASSERT_EQ(young.ages.size(), static_cast<std::size_t>(40 - 21 + 1));
  for (std::size_t i = 0; i < young.ages.size(); ++i) {
    const ProjectedAge& a = young.ages[i];
    EXPECT_EQ(a.age, 21 + static_cast<int>(i));
    EXPECT_LE(a.low, a.median);
    EXPECT_LE(a.median, a.high);
  }
  // Growth years 15 and potential 1.6 peak at about 33: rising first, falling at the end.
  EXPECT_GT(young.ages[8].median, young.ages[0].median);
  EXPECT_LT(young.ages.back().median, young.ages[12].median);

  PitcherRecord old = veteranPitcher();
  old.age = 43;
  const Projection past = projectPitcher(old, 1, 40);
  ASSERT_EQ(past.ages.size(), 2u);
  EXPECT_EQ(past.ages[1].age, 44);

  // A league that retires its players at 35 projects them that far and no further.
  const Projection shorter = projectFielder(youngFielder(), 1, 35);
  ASSERT_EQ(shorter.ages.size(), static_cast<std::size_t>(35 - 21 + 1));
  EXPECT_EQ(shorter.ages.back().age, 35);
}

TEST(Projection, PeakIsTheHighestMedianAtItsFirstAge) {
  Projection p;
  for (auto [age, median] : {std::pair{24, 30.0}, {25, 41.5}, {26, 41.5}, {27, 38.0}}) p.ages.push_back({.age = age, .median = median});
  const std::optional<ProjectedPeak> peak = projectedPeak(p);
  ASSERT_TRUE(peak.has_value());
  EXPECT_EQ(peak->points, 41.5);
  EXPECT_EQ(peak->age, 25);
  EXPECT_FALSE(projectedPeak(Projection{}).has_value());
}

TEST(Projection, LeavesTheSharedSequenceAlone) {
  // An empty script throws on the first draw that reaches the shared source.
  Projection a, b;
  withDraws({}, [&] {
    a = projectFielder(youngFielder(), 99, 40);
    b = projectFielder(youngFielder(), 99, 40);
    projectPitcher(veteranPitcher(), 99, 40);
  });
  ASSERT_EQ(a.ages.size(), b.ages.size());
  for (std::size_t i = 0; i < a.ages.size(); ++i) EXPECT_EQ(a.ages[i].mean, b.ages[i].mean);
}
