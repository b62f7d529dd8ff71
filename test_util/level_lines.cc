/*
 * Both builders give every rating one level, so a club's choice between two such players turns on
 * that level.
 */
#include "test_util/level_lines.h"

FielderLine fielderAtLevel(const std::string& name, const char* level) {
  FielderLine f;
  storeText(f.mark, "-");
  storeText(f.name, name);
  storeText(f.bats, "R");
  storeText(f.hitterType, "P");
  for (auto& a : f.aptitudes) storeText(a, "-");
  storeText(f.aptitudes[2], "C");
  for (auto& a : f.abilities) storeText(a, level);
  f.tenfoldShown = 300;
  return f;
}

PitcherLine pitcherAtLevel(const std::string& name, const char* level, const char* stamina) {
  PitcherLine p;
  storeText(p.mark, "-");
  storeText(p.name, name);
  storeText(p.delivery, "R");
  storeText(p.grade, "C");
  p.doubledShown = 140;
  for (auto& r : p.ratings) storeText(r, level);
  // Must follow the loop, which sets this rating too: level "3" with stamina "5" leaves 3 3 3 3 3
  // 5.
  storeText(p.ratings[kRatings - 1], stamina);
  p.shiftedShown = 24;
  return p;
}
