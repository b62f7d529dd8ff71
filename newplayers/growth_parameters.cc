#include "newplayers/growth_parameters.h"

#include "playercore/random_source.h"

double hundredthsAbove(double base, int steps) {
  // Formed in double precision the sum can end one unit off the double that the registry's
  // two-decimal text reads back as; then this run's peak age and growth would use a potential
  // that differs from the one every later run reads.
  return static_cast<double>(static_cast<long double>(base) + steps * 0.01L);
}

int drawGrowthYears() { return drawRandom(7) + 12; }

double drawRookiePotential() {
  const int first = drawRandom(75);
  const int second = drawRandom(75);
  return hundredthsAbove(0.5, first + second + 2);
}

GrowthParameters drawRookieParameters() {
  GrowthParameters p;
  p.potential = drawRookiePotential();
  p.growthYears = drawGrowthYears();
  p.age = drawRandom(7) + 18;
  return p;
}
