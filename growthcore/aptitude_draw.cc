#include "growthcore/aptitude_draw.h"

#include "playercore/random_source.h"

namespace {

// Chance in percent that a candidate position (column) becomes a secondary aptitude of a fielder
// whose main position is the row. The diagonal is 0, so the main aptitude is never touched.
constexpr int kSecondaryChance[kAptitudes][kAptitudes] = {
    {0, 25, 1, 1, 1, 25},   //
    {1, 0, 1, 25, 1, 30},   //
    {1, 20, 0, 30, 45, 20}, //
    {1, 30, 15, 0, 20, 25}, //
    {1, 20, 45, 40, 0, 20}, //
    {1, 30, 1, 1, 20, 0},   //
};

}  // namespace

void drawSecondaryAptitudes(FielderRecord& record) {
  int main = -1;
  for (int a = 0; a < kAptitudes; ++a) {
    if (record.aptitudes[a] > 0) main = a;
  }
  if (main < 0) return;
  int secondary = (record.aptitudes[main] < 3 ? 3 : record.aptitudes[main]) - 1;
  for (int candidate = 0; candidate < kAptitudes; ++candidate) {
    if (drawRandom(100) < kSecondaryChance[main][candidate]) record.aptitudes[candidate] = secondary;
  }
}
