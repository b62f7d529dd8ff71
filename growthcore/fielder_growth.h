// The fielder growth model: a new fielder's career, one season of an existing one, his points.
#pragma once

#include <array>

#include "growthcore/yearly_chance.h"
#include "playercore/records.h"

inline constexpr int kFielderSlots = 9;

/// How the position step scales a positive growth chance by the picked aptitude's level.
struct PositionScaling {
  bool enabled = false;
  double belowFour = 1.0;  // levels 1 to 3
  double atFour = 1.0;     // level 4; level 5 is never scaled
};

/// The yearly rule of one kind of fielder year (a career year or a season step).
struct FielderYearRules {
  std::array<double, kFielderSlots> multipliers{};  // scale the potential per slot
  double valueFourFactor = 1.0;  // growth value of a slot at 4 (slots 0-5), when positive
  PositionScaling positionScaling{};
  int pairThresholdP = 0;        // split threshold of the pair step, hitterType P
  int pairThresholdS = 0;        // and S
  double pairDeclineFactor = 1.0;  // H <= 0: threshold trunc((J + H) * factor)
  bool firstYearRatingsFrozen = false;  // no rating or pair step in year index 0
};

/// Everything a fielder career simulation draws and how its years run; the generators'
/// variants are values of this struct.
struct FielderCareerRules {
  int hitterTypeRange = 2;    // hitterType = random(range) / divisor
  int hitterTypeDivisor = 1;
  int batsLeftFrom = 65;      // c = random(100): L from here, B from batsBothFrom
  int batsBothFrom = 95;
  std::array<int, 8> startBases{};  // starting base of growth slots 0-7
  bool extraStartDraws = false;     // two more draws per slot: 3 on >= 98, then 4 on 99
  int ability7StartBonus = 0;       // added to ability 7 after the starting values
  FielderYearRules year{};
  bool setsAbilityPoints = false;   // store fielderAbilityPoints at the end
};

/// The shared career simulation and the season step.
extern const FielderCareerRules kFielderCareer;
extern const FielderYearRules kFielderSeason;

/// Creates a new fielder's ratings and simulates his career up to `age`. The caller has set his
/// aptitudes (at least one above 0).
void simulateFielderCareer(FielderRecord& record, double potential, int growthYears, int age,
                           const FielderCareerRules& rules = kFielderCareer);

/// Advances an existing fielder by one season (age as recorded before it) and sets his points.
void growFielderSeason(FielderRecord& record, double potential, int growthYears, int age);

/// What one season of the season step holds for a fielder's seven abilities, exactly, from his
/// record before it (growth scale, the age the step is run at).
SeasonOdds fielderSeasonOdds(const FielderRecord& record, double potential, int growthYears, int age);

/// Ability 1 + 2x ability 2 + 2x ability 3 + ability 4 + ability 5 + 2x ability 6 + 2x ability 7.
int fielderAbilityPoints(const FielderRecord& record);
