#include "newplayers/aptitude_seed.h"

#include "growthcore/aptitude_draw.h"
#include "playercore/random_source.h"

namespace {

// Last draw of random(24) that still seeds aptitude i; the outfield (aptitude 6) takes the
// widest share so that a rookie class brings enough outfielders.
constexpr int kSeedDrawUpTo[kAptitudes] = {3, 6, 9, 12, 15, 23};

}  // namespace

void seedRookieAptitudes(FielderRecord& record) {
  record.aptitudes.fill(0);
  const int k = drawRandom(24);
  int seeded = 0;
  while (k > kSeedDrawUpTo[seeded]) ++seeded;
  record.aptitudes[seeded] = drawRandom(2) + 2;
  drawSecondaryAptitudes(record);
}
