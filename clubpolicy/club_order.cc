/*
 * Measures each club's first squad by parsing its roster lines into ability points, and sorts the
 * clubs from weakest to strongest.
 */
#include "clubpolicy/club_order.h"

#include <algorithm>

#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "playercore/club_measures.h"
#include "playercore/rating_codes.h"

int linePoints(const FielderLine& line) {
  FielderRecord r;
  parseFielder(line, r, Scale::Growth);
  return fielderAbilityPoints(r);
}

int linePoints(const PitcherLine& line) {
  PitcherRecord r;
  parsePitcher(line, r, Scale::Growth);
  return pitcherAbilityPoints(r);
}

double clubStrengthNow(const League& league, int club) {
  const TeamBlock& first = league.blocks[firstSquadBlock(club)];
  long fielders = 0, pitchers = 0;
  for (const FielderLine& f : first.fielders) fielders += linePoints(f);
  for (const PitcherLine& p : first.pitchers) pitchers += linePoints(p);
  return squadStrength(fielders, pitchers);
}

std::array<int, kClubs> signingOrder(const League& league) {
  std::array<double, kClubs> strength{};
  std::array<int, kClubs> order{};
  for (int c = 0; c < kClubs; ++c) {
    // Each strength is worked out once before the sort, since it means parsing the whole first
    // squad.
    strength[c] = clubStrengthNow(league, c);
    order[c] = c;
  }
  // Stable, so clubs of equal strength keep the ascending club order filled in above.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return strength[a] < strength[b]; });
  return order;
}
