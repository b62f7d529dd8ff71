#include "newplayers/creation_history.h"

#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "leaguerecords/history.h"

namespace {

// Not every generator's career sets the points or keeps the drawn parameters in the record, so
// the history line takes both from here.
template <typename Record>
Record asCreated(const Record& record, const GrowthParameters& p) {
  Record created = record;
  created.potential = p.potential;
  created.growthYears = p.growthYears;
  created.age = p.age;
  return created;
}

}  // namespace

void recordCreatedFielder(const FielderRecord& record, const GrowthParameters& p, int block, int slot) {
  FielderRecord created = asCreated(record, p);
  created.abilityPoints = fielderAbilityPoints(created);
  appendCreatedFielder(created, block, slot);
}

void recordCreatedPitcher(const PitcherRecord& record, const GrowthParameters& p, int block, int slot) {
  PitcherRecord created = asCreated(record, p);
  created.abilityPoints = pitcherAbilityPoints(created);
  appendCreatedPitcher(created, block, slot);
}
