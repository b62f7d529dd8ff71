// The hidden growth data that every generator draws for a new player.
#pragma once

/// A new player's potential, growth years and age, as drawn for him.
struct GrowthParameters {
  double potential = 0.0;
  int growthYears = 0;
  int age = 0;
};

/// `base` plus `steps` hundredths, formed in extended precision so that the double printed with
/// two decimals is exactly the step value.
double hundredthsAbove(double base, int steps);

/// random(7) + 12: growth years 12 to 18.
int drawGrowthYears();

/// (random(75) + random(75) + 2) hundredths above 0.5: 0.52 to 2.00, most often 1.26.
double drawRookiePotential();

/// A rookie's potential, growth years and age (18 to 24), drawn in that order.
GrowthParameters drawRookieParameters();

/// Clears a generator's working record and puts the drawn parameters in it, so nothing of the
/// previous player carries over.
template <typename Record>
void startRecord(Record& record, const GrowthParameters& p) {
  record = Record{};
  record.potential = p.potential;
  record.growthYears = p.growthYears;
  record.age = p.age;
}
