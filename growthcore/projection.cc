/*
 * Plays a player's career forward many times and sums the runs up by age. Both public entry points
 * hand their own season step and points function to one template, which fills a table of points by
 * season and future, then reduces each season's row to a band, median and mean. Peak and
 * next-season queries read only those finished medians, so they draw nothing.
 */
#include "growthcore/projection.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "base/content_hash.h"
#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "playercore/random_source.h"

namespace {

class PrivateSource : public RandomSource {
 public:
  explicit PrivateSource(uint64_t seed) : engine_(seed) {}
  // The mask keeps 31 bits, so the cast never yields a negative draw.
  int32_t next() override { return static_cast<int32_t>(engine_() & 0x7fffffffu); }

 private:
  std::mt19937_64 engine_;
};

// The value below which a share p of the sorted samples lie, interpolating between neighbours.
double quantile(const std::vector<int>& sorted, double p) {
  // Needs ascending, non-empty samples. With 500 samples and p = 0.1, the position is 49.9: nine
  // tenths of the way from index 49 to 50.
  const double at = p * (sorted.size() - 1);
  const std::size_t below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (at - below) * (sorted[above] - sorted[below]);
}

// Points are whole numbers, so a plain median jumps between them; reading each value as the
// interval around it gives the median inside that interval, which moves smoothly with the
// distribution.
double groupedMedian(const std::vector<int>& sorted) {
  const double half = sorted.size() / 2.0;
  const auto first = std::lower_bound(sorted.begin(), sorted.end(), sorted[sorted.size() / 2]);
  const auto last = std::upper_bound(first, sorted.end(), *first);
  const double below = static_cast<double>(first - sorted.begin());
  const double count = static_cast<double>(last - first);
  // For 4, 4, 4, 5 this gives 3.5 + 2/3, about 4.17; when all samples agree it gives exactly their
  // value.
  return *first - 0.5 + (half - below) / count;
}

ProjectedAge summarise(int age, std::vector<int>& points) {
  std::sort(points.begin(), points.end());
  ProjectedAge a;
  a.age = age;
  a.low = quantile(points, 0.1);
  a.median = groupedMedian(points);
  a.high = quantile(points, 0.9);
  double sum = 0;
  for (int p : points) sum += p;
  a.mean = sum / points.size();
  return a;
}

template <typename Record, typename Grow, typename Points>
Projection project(const Record& record, uint64_t seed, int lastAge, int futures, Grow grow, Points pointsOf) {
  // Age 43 with a last age of 40 still gets one season.
  const int seasons = std::max(lastAge - record.age, 1);
  // points[s][k]: future k's points after s seasons; s = 0 is today.
  std::vector<std::vector<int>> points(seasons + 1, std::vector<int>(futures));
  PrivateSource source(seed);
  {
    // The step takes no source argument, so its draws are redirected for this block; the engine
    // runs on from future to future, which makes them differ.
    ScopedRandomSource scope(source);
    for (int k = 0; k < futures; ++k) {
      Record future = record;
      points[0][k] = pointsOf(record);
      for (int s = 1; s <= seasons; ++s) {
        // The age is passed explicitly because the loop never advances the copy's own.
        grow(future, record.potential, record.growthYears, record.age + s - 1);
        points[s][k] = future.abilityPoints;
      }
    }
  }
  Projection projection;
  for (int s = 0; s <= seasons; ++s) projection.ages.push_back(summarise(record.age + s, points[s]));
  return projection;
}

}  // namespace

Projection projectFielder(const FielderRecord& record, uint64_t seed, int lastAge, int futures) {
  return project(record, seed, lastAge, futures, growFielderSeason, fielderAbilityPoints);
}

Projection projectPitcher(const PitcherRecord& record, uint64_t seed, int lastAge, int futures) {
  return project(record, seed, lastAge, futures, growPitcherSeason, pitcherAbilityPoints);
}

std::optional<ProjectedPeak> projectedPeak(const Projection& projection) {
  std::optional<ProjectedPeak> peak;
  for (const ProjectedAge& a : projection.ages) {
    // The first age is taken whatever its median.
    if (!peak || a.median > peak->points) peak = ProjectedPeak{a.median, a.age};
  }
  return peak;
}

std::optional<double> nextSeasonPoints(const Projection& projection) {
  if (projection.ages.size() < 2) return std::nullopt;
  return projection.ages[1].median;
}

uint64_t projectionSeed(const char* name, int age) {
  // One name at two ages gets two different seeds.
  return contentHash(name) ^ static_cast<uint64_t>(age);
}
