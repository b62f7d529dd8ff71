// A player's projected career: many simulated futures of the season step, summed up by age.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "playercore/records.h"

inline constexpr int kProjectedFutures = 500;

/// Ability points at one age across the simulated futures.
struct ProjectedAge {
  int age = 0;
  double low = 0;     // 10th percentile
  double median = 0;
  double high = 0;    // 90th percentile
  double mean = 0;
};

/// The ages from the player's current one (where every future agrees) up to the league's
/// retirement age, or one season on for a player already past it.
struct Projection {
  std::vector<ProjectedAge> ages;
};

/// Simulates `futures` careers of a fielder from his record (ratings in the growth scale, his
/// registry age, potential and growth years) with the season step, each season at the age it
/// starts from, up to `lastAge` (the league's retirement age). The draws come from a private
/// source seeded with `seed`: the shared random sequence and the record stay as they were.
Projection projectFielder(const FielderRecord& record, uint64_t seed, int lastAge, int futures = kProjectedFutures);

/// The same for a pitcher.
Projection projectPitcher(const PitcherRecord& record, uint64_t seed, int lastAge, int futures = kProjectedFutures);

/// The peak a keeper may expect: the highest median of the projection and the age it comes at
/// (the earliest, when several ages share it).
struct ProjectedPeak {
  double points = 0;
  int age = 0;
};
std::optional<ProjectedPeak> projectedPeak(const Projection& projection);

/// The median ability points of the season after the current one, where the projection reaches it.
std::optional<double> nextSeasonPoints(const Projection& projection);

/// A seed that stays the same for a player between runs, so the page of an unchanged league is
/// the same page.
uint64_t projectionSeed(const char* name, int age);
