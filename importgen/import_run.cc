#include "import_run.h"

#include <string>
#include <vector>

#include "aptitude_seed.h"
#include "cards.h"
#include "creation_history.h"
#include "fatal.h"
#include "files.h"
#include "foreign_careers.h"
#include "growth_parameters.h"
#include "name_pool.h"
#include "new_player_file.h"
#include "player_console.h"
#include "prospects.h"
#include "random_source.h"
#include "registry.h"
#include "scouting_report.h"
#include "text.h"

namespace {

int drawForeignAge() { return drawRandom(5) + 29; }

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
  p.potential = hundredthsAbove(1.0, drawRandom(100) + 1);
  p.growthYears = drawGrowthYears();
  p.age = drawForeignAge();
  return p;
}

void checkForeignNamesLeft(int players) {
  const int free = countFreePoolNames(kForeignNamePool, kForeignPoolNames, readRegistry(kRegistryFile));
  if (free < players) {
    failWith(kForeignNamePool, "only " + std::to_string(free) + " of its " + std::to_string(kForeignPoolNames) +
                                   " names are not registered in " + kRegistryFile + ", a run needs " +
                                   std::to_string(players));
  }
}

void createForeignFielder(FielderRecord& record) {
  startRecord(record, drawForeignFielderParameters());
  seedRookieAptitudes(record);
  simulateFielderCareer(record, record.potential, record.growthYears, record.age, kForeignFielderCareer);
  drawUnusedName(kForeignNamePool, kForeignPoolNames, kRegistryFile, record.name);
  // Registered before the next name is drawn, so one run cannot give a name twice.
  appendRegistryEntry(kRegistryFile, record.name.data(), record.growthYears, record.age, record.potential);
  consoleWrite(newPlayerConsoleHead(record.name.data(), record.age, record.potential, record.growthYears));
  writeNewFielderLine(record, kImportForm);
  listFielderProspect(record);
  writeFielderScoutingLine(record);
  recordCreatedFielder(record, {record.potential, record.growthYears, record.age});
  printFielderCard(record);
  consoleWrite(peakAgeConsoleTail(record.growthYears, record.potential));
}

void createForeignPitcher(PitcherRecord& record) {
  startRecord(record, drawForeignPitcherParameters());
  simulatePitcherCareer(record, record.potential, record.growthYears, record.age, kForeignPitcherCareer);
  drawUnusedName(kForeignNamePool, kForeignPoolNames, kRegistryFile, record.name);
  appendRegistryEntry(kRegistryFile, record.name.data(), record.growthYears, record.age, record.potential);
  consoleWrite(newPlayerConsoleHead(record.name.data(), record.age, record.potential, record.growthYears));
  writeNewPitcherLine(record, kImportForm);
  listPitcherProspect(record);
  writePitcherScoutingLine(record);
  recordCreatedPitcher(record, {record.potential, record.growthYears, record.age});
  printPitcherCard(record);
  consoleWrite(peakAgeConsoleTail(record.growthYears, record.potential));
}
