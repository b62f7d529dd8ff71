#include "leaguegen/league_career.h"

// A created league needs many fielders who can play a second position, but few who reach the
// top level in one: low levels learn faster, level 4 almost never rises in a career.
const FielderCareerRules kLeagueFielderCareer = [] {
  FielderCareerRules r = kFielderCareer;
  r.year.positionScaling = {.enabled = true, .belowFour = 1.5, .atFour = 0.1};
  return r;
}();
