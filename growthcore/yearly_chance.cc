#include "growthcore/yearly_chance.h"

#include <algorithm>
#include <cmath>

#include "playercore/random_source.h"

namespace {

constexpr int kTopRating = 5;
constexpr int kBottomRating = 1;

}  // namespace

YearlyValues yearlyValues(double potential, double years, double yearIndex) {
  // A registry entry with growth years of 3 or less would put U at or below zero for some slots:
  // a division by zero, or a curve of the wrong sign that grows old players. Treating U as at least
  // one year keeps the curve's shape (a burst of growth in year 0, then steep decline) and keeps
  // every value finite.
  const double u = std::max(years, 1.0);
  const double factor = potential + 1;
  YearlyValues values;
  values.growth = factor * (-2) / (u * u) * yearIndex + factor * 2 / u;
  values.decline = (-2) / (u * u) * yearIndex;
  return values;
}

YearlyValues applyValueFactors(YearlyValues values, int value, double valueFourFactor) {
  if (values.growth > 0) {
    if (value == 1) values.growth *= 1.5;
    if (value == 4) values.growth *= valueFourFactor;
    if (value == 2) values.decline *= 0.4;
  } else if (value == 2) {
    values.growth *= 0.4;
    values.decline *= 0.4;
  }
  return values;
}

int truncateChance(double value) {
  // Chances far beyond 100 % all act alike (always or never), so clamping changes no outcome; it
  // only keeps the conversion defined for absurd registry values (a huge age, a potential of nan).
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -1e6, 1e6));
}

YearlyChance yearlyChance(const YearlyValues& values) {
  return {truncateChance(values.growth * 100), truncateChance((1 + values.decline) * 100)};
}

void stepRating(int32_t& value, int roll, const YearlyChance& chance, bool openEnded, int floor) {
  int threshold = chance.decline;
  if (chance.growth > 0) {
    if (roll < chance.growth && value < kTopRating) ++value;
    if (roll < chance.growth && openEnded) ++value;
  } else {
    // Once growth is over, the lost growth chance widens the decline band.
    threshold = chance.decline + chance.growth;
  }
  // The fall is tested after the rise, so a year can bring both.
  if (roll > threshold && value > kBottomRating) --value;
  if (roll > threshold && floor > 0 && value < floor) value = floor;
}

int drawStartingValue(int base, bool extraDraws) {
  int value = base + 2 - drawRandom(4) / 3;
  if (extraDraws) {
    // Both numbers are drawn whatever the first gives, so every value costs three draws.
    if (drawRandom(100) >= 98) value = 3;
    if (drawRandom(100) == 99) value = 4;
  }
  return value;
}
