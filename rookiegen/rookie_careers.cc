#include "rookiegen/rookie_careers.h"

// Rookies come out of school: switch hitters are rare, starting values vary more (an odd 3 or
// 4), and a young fielder learns new positions faster but rarely masters one.
const FielderCareerRules kRookieFielderCareer = [] {
  FielderCareerRules r = kFielderCareer;
  r.batsBothFrom = 99;                   // B 1 in 100, L 65 to 98
  r.startBases[1] = 0;                   // ability 1 starts one lower
  r.extraStartDraws = true;              // 3 on >= 98, then 4 on 99, per slot
  r.year.multipliers[0] = 0.7;           // position slot as in a season
  r.year.valueFourFactor = 1.0;          // no brake on a slot at 4
  r.year.positionScaling = {.enabled = true, .belowFour = 2.0, .atFour = 0.1};
  r.year.pairThresholdP = 70;            // power hitters grow ability 6 more often
  r.setsAbilityPoints = true;
  return r;
}();

// Rookie pitchers throw a little slower and grow as if their potential were one higher.
const PitcherCareerRules kRookiePitcherCareer = [] {
  PitcherCareerRules r = kPitcherCareer;
  r.deliveryUpTo = {57, 66, 69, 95, 97, 99};  // chances 58, 9, 3, 26, 2, 2 in 100
  r.speedBase = 65;
  r.sideSpeedBase = 64;
  r.underSpeedBase = 64;
  r.gradeDrawFrom = 65;
  r.extraStartDraws = true;
  r.year.potentialBonus = 1.0;
  r.year.valueFourFactor = 0.7;
  r.setsAbilityPoints = true;
  return r;
}();
