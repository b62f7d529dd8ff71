// The pitcher growth model: a new pitcher's career, one season of an existing one, his points.
#pragma once

#include <array>

#include "growthcore/yearly_chance.h"
#include "playercore/records.h"

inline constexpr int kPitcherSlots = 8;

/// The yearly rule of one kind of pitcher year (a career year or a season step).
struct PitcherYearRules {
  std::array<int, kPitcherSlots> yearsOffsets{};  // added to the growth years per slot
  double potentialBonus = 0.0;    // added to the potential of every slot
  double valueFourFactor = 1.0;   // growth value of a slot at 4, when positive
  bool firstYearFrozen = false;   // no change step in year index 0
  int speedCap = 0;               // doubledRating above this is cut back after each slot; 0 = none
};

/// Everything a pitcher career simulation draws and how its years run; the generators'
/// variants are values of this struct.
struct PitcherCareerRules {
  std::array<int, 6> deliveryUpTo{};  // d = random(100): delivery i when d <= deliveryUpTo[i]
  int speedBase = 66;      // doubledRating = random(6) + speedBase
  int sideSpeedBase = 65;  // deliveries 1 and 4: random(5) + sideSpeedBase
  int underSpeedBase = 65; // deliveries 2 and 5: random(2) + underSpeedBase
  int gradeDrawFrom = 66;  // grade drawn when doubledRating >= this, else D
  bool extraStartDraws = false;  // two more draws per starting rating: 3 on >= 98, then 4 on 99
  PitcherYearRules year{};
  bool setsAbilityPoints = false;
};

/// The shared career simulation and the season step.
extern const PitcherCareerRules kPitcherCareer;
extern const PitcherYearRules kPitcherSeason;

/// Creates a new pitcher's ratings and simulates his career up to `age`.
void simulatePitcherCareer(PitcherRecord& record, double potential, int growthYears, int age,
                           const PitcherCareerRules& rules = kPitcherCareer);

/// Advances an existing pitcher by one season (age as recorded before it) and sets his points.
void growPitcherSeason(PitcherRecord& record, double potential, int growthYears, int age);

/// What one season of the season step holds for a pitcher's speed (odds.ratings[0], in the
/// record's doubled steps) and six ratings, exactly, from his record before it (growth scale, the
/// age the step is run at).
SeasonOdds pitcherSeasonOdds(const PitcherRecord& record, double potential, int growthYears, int age);

/// (doubledRating - 68) + the six ratings.
int pitcherAbilityPoints(const PitcherRecord& record);
