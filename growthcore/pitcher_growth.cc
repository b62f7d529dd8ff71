#include "growthcore/pitcher_growth.h"

#include "growthcore/yearly_chance.h"
#include "playercore/random_source.h"

namespace {

// Growth slot 0 is the speed (doubledRating), slots 1 to 6 the six ratings, slot 7 the shifted
// rating.
constexpr int kSpeedSlot = 0;
constexpr int kShiftedSlot = 7;
constexpr int kStartValues = 7;  // the six ratings and the shifted rating

// A decline never takes the speed below this (shown 130).
constexpr int kSpeedFloor = 65;

constexpr int kGradeA = 0;
constexpr int kGradeAPlus = 1;
constexpr int kGradeB = 2;
constexpr int kGradeBPlus = 3;
constexpr int kGradeC = 4;
constexpr int kGradeD = 5;

int32_t& slotValue(PitcherRecord& record, int slot) {
  if (slot == kSpeedSlot) return record.doubledRating;
  if (slot == kShiftedSlot) return record.shiftedRating;
  return record.ratings[slot - 1];
}

int32_t slotValue(const PitcherRecord& record, int slot) {
  return slotValue(const_cast<PitcherRecord&>(record), slot);
}

// The year's growth chance H and decline threshold J of one slot. The year's step and the season's
// odds both take them from here, so an explanation of a season can never drift from the season.
YearlyChance slotChance(const PitcherRecord& record, int slot, double potential, int growthYears,
                        double yearIndex, const PitcherYearRules& rules) {
  const YearlyValues values = yearlyValues(potential + rules.potentialBonus,
                                           static_cast<double>(growthYears) + rules.yearsOffsets[slot],
                                           yearIndex);
  return yearlyChance(applyValueFactors(values, slotValue(record, slot), rules.valueFourFactor));
}

// One slot's change step: the speed has no top and stops falling at its floor.
void stepSlot(PitcherRecord& record, int slot, int roll, const YearlyChance& chance) {
  const bool speed = slot == kSpeedSlot;
  stepRating(slotValue(record, slot), roll, chance, speed, speed ? kSpeedFloor : 0);
}

int drawDelivery(const PitcherCareerRules& rules) {
  const int d = drawRandom(100);
  for (int delivery = 0; delivery < static_cast<int>(rules.deliveryUpTo.size()); ++delivery) {
    if (d <= rules.deliveryUpTo[delivery]) return delivery;
  }
  // Only thresholds that stop short of 99 get here; the draw then falls to the last delivery.
  return static_cast<int>(rules.deliveryUpTo.size()) - 1;
}

// One year of all eight slots. Both the career years and the season step run through here, so a
// career and a season draw their numbers in the same order.
void simulatePitcherYear(PitcherRecord& record, double potential, int growthYears, double yearIndex,
                         const PitcherYearRules& rules) {
  const bool frozen = rules.firstYearFrozen && yearIndex == 0;
  for (int slot = 0; slot < kPitcherSlots; ++slot) {
    const YearlyChance chance = slotChance(record, slot, potential, growthYears, yearIndex, rules);
    const int roll = drawRandom(100);
    if (!frozen) stepSlot(record, slot, roll, chance);
    // Checked after every slot, frozen years included, so no slot ever sees a speed above it.
    if (rules.speedCap > 0 && record.doubledRating > rules.speedCap) record.doubledRating = rules.speedCap;
  }
}

}  // namespace

// Constant-initialised, so the generators may build their variants from these in their own
// static initialisers without depending on the order files are initialised in.
constinit const PitcherCareerRules kPitcherCareer = {
    .deliveryUpTo = {49, 57, 59, 94, 97, 99},
    .speedBase = 66,
    .sideSpeedBase = 65,
    .underSpeedBase = 65,
    .gradeDrawFrom = 66,
    .extraStartDraws = false,
    .year =
        {
            .yearsOffsets = {-1, 0, 1, 1, 0, 2, -1, -1},
            .potentialBonus = 0.0,
            .valueFourFactor = 1.0,
            .firstYearFrozen = true,
            .speedCap = 0,
        },
    .setsAbilityPoints = false,
};

constinit const PitcherYearRules kPitcherSeason = {
    .yearsOffsets = {-3, 0, 1, 1, 0, 2, -1, -1},
    .potentialBonus = 0.0,
    .valueFourFactor = 0.8,
    .firstYearFrozen = false,
    .speedCap = 0,
};

void simulatePitcherCareer(PitcherRecord& record, double potential, int growthYears, int age,
                           const PitcherCareerRules& rules) {
  record.delivery = drawDelivery(rules);
  record.doubledRating = drawRandom(6) + rules.speedBase;
  // Side-arm (1, 4) and underhand (2, 5) pitchers throw slower: their speed is drawn again.
  if (record.delivery == 1 || record.delivery == 4) {
    record.doubledRating = drawRandom(5) + rules.sideSpeedBase;
  }
  if (record.delivery == 2 || record.delivery == 5) {
    record.doubledRating = drawRandom(2) + rules.underSpeedBase;
  }
  record.grade = record.doubledRating >= rules.gradeDrawFrom ? drawRandom(5) : kGradeD;

  for (int slot = 1; slot <= kStartValues; ++slot) {
    slotValue(record, slot) = drawStartingValue(0, rules.extraStartDraws);
  }
  record.ratings[5] += drawRandom(2);  // stamina bonus

  switch (record.grade) {
    case kGradeA:
    case kGradeAPlus: record.ratings[0] += 1; break;
    case kGradeB:
    case kGradeBPlus: record.doubledRating += 1; break;
    case kGradeC: record.ratings[1] += 1; break;
    case kGradeD: record.ratings[4] += 1; break;
  }

  // Year index g runs from 0 while g < age - 17, written so that no age can overflow it.
  for (int g = 0; g + 17 < age; ++g) simulatePitcherYear(record, potential, growthYears, g, rules.year);

  if (rules.setsAbilityPoints) record.abilityPoints = pitcherAbilityPoints(record);
}

void growPitcherSeason(PitcherRecord& record, double potential, int growthYears, int age) {
  simulatePitcherYear(record, potential, growthYears, static_cast<double>(age) - 18, kPitcherSeason);
  record.abilityPoints = pitcherAbilityPoints(record);
}

SeasonOdds pitcherSeasonOdds(const PitcherRecord& record, double potential, int growthYears, int age) {
  const double yearIndex = static_cast<double>(age) - 18;
  SeasonOdds odds;
  // Every roll of the year is as likely as any other, so running the step on each of the 100
  // gives the exact odds; no slot's step looks at another slot's value (the season has no cap).
  for (int slot = kSpeedSlot; slot < kShiftedSlot; ++slot) {
    const YearlyChance chance = slotChance(record, slot, potential, growthYears, yearIndex, kPitcherSeason);
    for (int roll = 0; roll < 100; ++roll) {
      PitcherRecord after = record;
      stepSlot(after, slot, roll, chance);
      odds.ratings[slot].count(slotValue(after, slot) - slotValue(record, slot), 0.01);
    }
    // The points are linear in the slots: each slot's weight is what one more of it adds.
    PitcherRecord raised = record;
    ++slotValue(raised, slot);
    odds.expectedPoints += odds.ratings[slot].expected * (pitcherAbilityPoints(raised) - pitcherAbilityPoints(record));
  }
  return odds;
}

int pitcherAbilityPoints(const PitcherRecord& record) {
  int points = record.doubledRating - 68;
  for (int32_t rating : record.ratings) points += rating;
  return points;
}
