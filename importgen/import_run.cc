/*
 * Supplies what is particular to foreign players and leaves the sequence of creating them to
 * createPlayer and createPlayerClass. Each kind is described by a table of functions and career
 * rules, which createPlayer works through for one record. The class run is described the same way
 * and refers back to the two create functions. Fielders and pitchers draw names from one pool, so
 * they share the taken names and a single check of the pool.
 */
#include "importgen/import_run.h"

#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/files.h"
#include "importgen/foreign_careers.h"
#include "importgen/scouting_report.h"
#include "newplayers/aptitude_seed.h"
#include "newplayers/growth_parameters.h"
#include "newplayers/new_player_file.h"
#include "newplayers/player_class.h"
#include "newplayers/player_creation.h"
#include "playercore/name_pool.h"
#include "playercore/random_source.h"
#include "playercore/registry.h"

namespace {

// A draw of 0 gives 29 and a draw of 4 gives 33.
int drawForeignAge() { return drawRandom(5) + 29; }

template <typename Record>
void drawForeignName(Record& record, const std::unordered_set<std::string>& taken) {
  drawUnusedName(kForeignNamePool, kForeignPoolNames, taken, record.name);
}

}  // namespace

GrowthParameters drawForeignFielderParameters() {
  GrowthParameters p;
  p.potential = drawRookiePotential();
  p.growthYears = drawGrowthYears();
  p.age = drawForeignAge();
  return p;
}

GrowthParameters drawForeignPitcherParameters() {
  GrowthParameters p;
  // One even draw: 0 gives 1.01 and 99 gives 2.00, so 1.00 itself cannot occur.
  p.potential = hundredthsAbove(1.0, drawRandom(100) + 1);
  p.growthYears = drawGrowthYears();
  p.age = drawForeignAge();
  return p;
}

void checkForeignNamesLeft(int players) {
  const int free = countFreePoolNames(kForeignNamePool, kForeignPoolNames, readRegistry(kRegistryFile));
  // Exactly as many free names as players is enough: for 18 players, 18 pass and 17 fail.
  if (free < players) {
    failWith(kForeignNamePool, "only " + std::to_string(free) + " of its " + std::to_string(kForeignPoolNames) +
                                   " names are not registered in " + kRegistryFile + ", a run needs " +
                                   std::to_string(players));
  }
}

void createForeignFielder(FielderRecord& record, TakenNames& taken) {
  createPlayer(record, PlayerKind<FielderRecord>{
      .drawParameters = drawForeignFielderParameters,
      .seedAptitudes = seedRookieAptitudes,
      .career = &kForeignFielderCareer,
      .drawName = drawForeignName<FielderRecord>,
      .writeLine = [](const FielderRecord& r, const GrowthParameters&) { writeNewFielderLine(r, kImportForm); },
      .listedAsProspect = true,
      .scout = writeFielderScoutingLine,
  }, taken);
}

void createForeignPitcher(PitcherRecord& record, TakenNames& taken) {
  // No aptitude seeding is given here, unlike for a fielder, so that member keeps its default.
  createPlayer(record, PlayerKind<PitcherRecord>{
      .drawParameters = drawForeignPitcherParameters,
      .career = &kForeignPitcherCareer,
      .drawName = drawForeignName<PitcherRecord>,
      .writeLine = [](const PitcherRecord& r, const GrowthParameters&) { writeNewPitcherLine(r, kImportForm); },
      .listedAsProspect = true,
      .scout = writePitcherScoutingLine,
  }, taken);
}

void createForeignClass() {
  createPlayerClass({
      .program = "importgen",
      .group = "a foreign group",
      .fielders = kForeignFielders,
      .pitchers = kForeignPitchers,
      .rebuiltFiles = {kNewPlayerFile, kScoutingFile},
      .checkNamesLeft = checkForeignNamesLeft,
      .createFielder = createForeignFielder,
      .createPitcher = createForeignPitcher,
  });
}
