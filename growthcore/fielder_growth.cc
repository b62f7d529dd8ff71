#include "growthcore/fielder_growth.h"

#include <algorithm>

#include "growthcore/yearly_chance.h"
#include "playercore/random_source.h"

namespace {

// Growth slot 0 is the hidden rating that drives the position step, slots 1 to 7 are the seven
// abilities, slot 8 is the tenfold rating.
constexpr int kPositionSlot = 0;
constexpr int kTypeSlot = 3;     // ability 3: its potential depends on the hitter type
constexpr int kLastFactorSlot = 5;
constexpr int kPairSlot = 6;     // moves abilities 6 and 7 together
constexpr int kPassiveSlot = 7;  // ability 7: only the pair step moves it
constexpr int kTenfoldSlot = 8;

constexpr int kHitterS = 1;
constexpr int kBatsRight = 0;
constexpr int kBatsLeft = 1;
constexpr int kBatsBoth = 2;

// Added to the growth years per slot, the same in every kind of year.
constexpr std::array<int, kFielderSlots> kYearsOffsets = {0, -2, -3, 0, 2, 0, 0, 0, 0};

int32_t& slotValue(FielderRecord& record, int slot) {
  if (slot == kPositionSlot) return record.hiddenRating;
  if (slot == kTenfoldSlot) return record.tenfoldRating;
  return record.abilities[slot - 1];
}

int32_t slotValue(const FielderRecord& record, int slot) {
  return slotValue(const_cast<FielderRecord&>(record), slot);
}

double slotPotential(const FielderRecord& record, int slot, double potential,
                     const FielderYearRules& rules) {
  const double multiplier = rules.multipliers[slot];
  // An S hitter's ability 3 grows with his whole potential. Undoing the multiplier (rather than
  // skipping it) keeps the double-precision value the growth curve has always been computed with.
  if (slot == kTypeSlot && record.hitterType == kHitterS && multiplier != 0.0) {
    return (1.0 / multiplier) * (potential * multiplier);
  }
  return potential * multiplier;
}

// The year's growth chance H and decline threshold J of one slot. The year's step and the season's
// odds both take them from here, so an explanation of a season can never drift from the season.
YearlyChance slotChance(const FielderRecord& record, int slot, double potential, int growthYears,
                        double yearIndex, const FielderYearRules& rules) {
  YearlyValues values =
      yearlyValues(slotPotential(record, slot, potential, rules),
                   static_cast<double>(growthYears) + kYearsOffsets[slot], yearIndex);
  if (slot <= kLastFactorSlot) values = applyValueFactors(values, slotValue(record, slot), rules.valueFourFactor);
  return yearlyChance(values);
}

// The share in 100 of the pair step's rises and falls that go to ability 7.
int pairSplit(const FielderRecord& record, const FielderYearRules& rules) {
  return record.hitterType == kHitterS ? rules.pairThresholdS : rules.pairThresholdP;
}

int scaledPositionChance(int growth, int aptitude, const PositionScaling& scaling) {
  if (!scaling.enabled || growth <= 0) return growth;
  if (aptitude < 4) return truncateChance(growth * scaling.belowFour);
  if (aptitude == 4) return truncateChance(growth * scaling.atFour);
  return growth;
}

// Develops one of the aptitudes the fielder already has; an aptitude of 0 is never picked, so a
// position he cannot play never appears, and a fall stops at 2 so he keeps every position he had.
void positionStep(FielderRecord& record, int roll, const YearlyChance& chance,
                  const PositionScaling& scaling) {
  std::array<int, kAptitudes> held{};
  int count = 0;
  for (int a = 0; a < kAptitudes; ++a) {
    if (record.aptitudes[a] > 0) held[count++] = a;
  }
  if (count == 0) return;
  int32_t& aptitude = record.aptitudes[held[drawRandom(count)]];
  if (chance.growth > 0) {
    // Only the raise test uses the scaled chance; the decline threshold stays as computed.
    const int growth = scaledPositionChance(chance.growth, aptitude, scaling);
    if (roll < growth && aptitude > 0 && aptitude < 5) ++aptitude;
    if (roll > chance.decline && aptitude > 2) --aptitude;
  } else if (roll > chance.growth + chance.decline && aptitude > 2) {
    --aptitude;
  }
}

// Abilities 6 and 7 share one slot: R picks which of the two a rise or a fall goes to, and a fall
// aimed at an ability already at 1 lowers its partner instead.
void pairStep(FielderRecord& record, int roll, bool towardSeven, const YearlyChance& chance,
              const FielderYearRules& rules) {
  int32_t& six = record.abilities[5];
  int32_t& seven = record.abilities[6];
  int threshold = chance.decline;
  if (chance.growth > 0) {
    if (roll < chance.growth && towardSeven && seven < 5) ++seven;
    if (roll < chance.growth && !towardSeven && six < 5) ++six;
  } else {
    threshold = truncateChance((chance.decline + chance.growth) * rules.pairDeclineFactor);
  }
  const bool falls = roll > threshold;
  // Each test sees the values the previous ones left, so the partner fall comes first: with
  // ability 6 at 2 a fall lowers it to 1 and must not then spill over to ability 7 as well.
  if (falls && towardSeven && six == 1 && seven > 1) --seven;
  if (falls && !towardSeven && seven == 1 && six > 1) --six;
  if (falls && towardSeven && six > 1) --six;
  if (falls && !towardSeven && seven > 1) --seven;
}

// One year of all nine slots. Both the career years and the season step run through here, so a
// career and a season draw their numbers in the same order.
void simulateFielderYear(FielderRecord& record, double potential, int growthYears,
                         double yearIndex, const FielderYearRules& rules) {
  const bool frozen = rules.firstYearRatingsFrozen && yearIndex == 0;
  for (int slot = 0; slot < kFielderSlots; ++slot) {
    int32_t& value = slotValue(record, slot);
    const YearlyChance chance = slotChance(record, slot, potential, growthYears, yearIndex, rules);
    const int roll = drawRandom(100);
    if (slot == kPositionSlot) {
      positionStep(record, roll, chance, rules.positionScaling);
    } else if (frozen || slot == kPassiveSlot) {
      continue;
    } else if (slot == kPairSlot) {
      const bool towardSeven = drawRandom(100) < pairSplit(record, rules);
      pairStep(record, roll, towardSeven, chance, rules);
    } else {
      stepRating(value, roll, chance, slot == kTenfoldSlot);
    }
  }
}

}  // namespace

// Constant-initialised, so the generators may build their variants from these in their own
// static initialisers without depending on the order files are initialised in.
constinit const FielderCareerRules kFielderCareer = {
    .hitterTypeRange = 2,
    .hitterTypeDivisor = 1,
    .batsLeftFrom = 65,
    .batsBothFrom = 95,
    .startBases = {0, 1, 1, 0, 0, 1, 0, 0},
    .extraStartDraws = false,
    .ability7StartBonus = 0,
    .year =
        {
            .multipliers = {0.8, 0.5, 0.45, 0.3, 1.2, 0.5, 1.05, 1.0, 1.5},
            .valueFourFactor = 0.7,
            .positionScaling = {},
            .pairThresholdP = 90,
            .pairThresholdS = 30,
            .pairDeclineFactor = 1.0,
            .firstYearRatingsFrozen = true,
        },
    .setsAbilityPoints = false,
};

constinit const FielderYearRules kFielderSeason = {
    .multipliers = {0.7, 0.5, 0.45, 0.3, 1.2, 0.5, 1.05, 1.0, 1.5},
    .valueFourFactor = 0.7,
    .positionScaling = {.enabled = true, .belowFour = 1.5, .atFour = 0.05},
    .pairThresholdP = 60,
    .pairThresholdS = 40,
    .pairDeclineFactor = 0.8,
    .firstYearRatingsFrozen = false,
};

void simulateFielderCareer(FielderRecord& record, double potential, int growthYears, int age,
                           const FielderCareerRules& rules) {
  record.hitterType = drawRandom(rules.hitterTypeRange) / rules.hitterTypeDivisor;

  const int c = drawRandom(100);
  record.bats = c >= rules.batsBothFrom ? kBatsBoth : c >= rules.batsLeftFrom ? kBatsLeft : kBatsRight;

  const int d = drawRandom(100);
  if (record.bats == kBatsRight) {
    record.modifier2 = d <= 89 ? 0 : d <= 97 ? 1 : 2;
  } else {
    record.modifier2 = d <= 89 ? -1 : -2;
  }
  // The number is still drawn for a switch hitter so that every fielder costs the same draws.
  if (record.bats == kBatsBoth) record.modifier2 = 0;

  const int e = drawRandom(100);
  record.modifier1 = e >= 98 ? 2 : e >= 90 ? 1 : e >= 15 ? 0 : e >= 2 ? -1 : -2;

  for (int slot = 0; slot < kTenfoldSlot; ++slot) {
    slotValue(record, slot) = drawStartingValue(rules.startBases[slot], rules.extraStartDraws);
  }
  record.abilities[6] += rules.ability7StartBonus;
  record.tenfoldRating = drawRandom(3) + 25;

  // Year index g runs from 0 while g < age - 17, written so that no age can overflow it.
  for (int g = 0; g + 17 < age; ++g) simulateFielderYear(record, potential, growthYears, g, rules.year);

  if (rules.setsAbilityPoints) record.abilityPoints = fielderAbilityPoints(record);
}

void growFielderSeason(FielderRecord& record, double potential, int growthYears, int age) {
  simulateFielderYear(record, potential, growthYears, static_cast<double>(age) - 18, kFielderSeason);
  record.abilityPoints = fielderAbilityPoints(record);
}

SeasonOdds fielderSeasonOdds(const FielderRecord& record, double potential, int growthYears, int age) {
  const double yearIndex = static_cast<double>(age) - 18;
  const FielderYearRules& rules = kFielderSeason;
  SeasonOdds odds;
  // Every roll of the year is as likely as any other, so running the step on each of the 100
  // gives the exact odds; the rolls of other slots move nothing an ability's step looks at.
  for (int slot = 1; slot < kPairSlot; ++slot) {
    const YearlyChance chance = slotChance(record, slot, potential, growthYears, yearIndex, rules);
    for (int roll = 0; roll < 100; ++roll) {
      int32_t value = slotValue(record, slot);
      stepRating(value, roll, chance, false);
      odds.ratings[slot - 1].count(value - slotValue(record, slot), 0.01);
    }
  }
  const YearlyChance chance = slotChance(record, kPairSlot, potential, growthYears, yearIndex, rules);
  const int split = std::clamp(pairSplit(record, rules), 0, 100);
  for (const bool towardSeven : {true, false}) {
    const double weight = (towardSeven ? split : 100 - split) / 10000.0;
    for (int roll = 0; roll < 100; ++roll) {
      FielderRecord after = record;
      pairStep(after, roll, towardSeven, chance, rules);
      odds.ratings[5].count(after.abilities[5] - record.abilities[5], weight);
      odds.ratings[6].count(after.abilities[6] - record.abilities[6], weight);
    }
  }
  // The points are linear in the abilities: each ability's weight is what one more of it adds.
  for (int a = 0; a < kAbilities; ++a) {
    FielderRecord raised = record;
    ++raised.abilities[a];
    odds.expectedPoints += odds.ratings[a].expected * (fielderAbilityPoints(raised) - fielderAbilityPoints(record));
  }
  return odds;
}

int fielderAbilityPoints(const FielderRecord& record) {
  const auto& a = record.abilities;
  return a[0] + 2 * a[1] + 2 * a[2] + a[3] + a[4] + 2 * a[5] + 2 * a[6];
}
