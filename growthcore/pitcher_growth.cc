#include "pitcher_growth.h"

#include "random_source.h"
#include "yearly_chance.h"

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
    int32_t& value = slotValue(record, slot);
    YearlyValues values = yearlyValues(potential + rules.potentialBonus,
                                       static_cast<double>(growthYears) + rules.yearsOffsets[slot],
                                       yearIndex);
    values = applyValueFactors(values, value, rules.valueFourFactor);
    const int roll = drawRandom(100);
    const YearlyChance chance = yearlyChance(values);
    if (!frozen) {
      const bool speed = slot == kSpeedSlot;
      stepRating(value, roll, chance, speed, speed ? kSpeedFloor : 0);
    }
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

int pitcherAbilityPoints(const PitcherRecord& record) {
  int points = record.doubledRating - 68;
  for (int32_t rating : record.ratings) points += rating;
  return points;
}
