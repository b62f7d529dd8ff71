#include "importgen/foreign_careers.h"

// A foreign fielder arrives as an experienced professional: ability 7 starts one higher, the
// tenfold rating grows with double the potential, and positions develop as a rookie's do.
const FielderCareerRules kForeignFielderCareer = [] {
  FielderCareerRules r = kFielderCareer;
  r.hitterTypeRange = 3;                 // hitterType = random(3) / 2: S 1 in 3
  r.hitterTypeDivisor = 2;
  r.ability7StartBonus = 1;              // ability 7 starts at 2 or 3
  r.year.multipliers[0] = 0.7;
  r.year.multipliers[8] = 2.0;
  r.year.valueFourFactor = 1.0;          // no brake on a slot at 4
  r.year.positionScaling = {.enabled = true, .belowFour = 2.0, .atFour = 0.1};
  return r;
}();

// A foreign pitcher starts one speed step faster, but no career takes him past 158 shown.
const PitcherCareerRules kForeignPitcherCareer = [] {
  PitcherCareerRules r = kPitcherCareer;
  r.speedBase = 67;
  r.year.valueFourFactor = 0.9;
  r.year.speedCap = 79;
  return r;
}();
