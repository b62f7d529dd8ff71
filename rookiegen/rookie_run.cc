#include "rookie_run.h"

#include "aptitude_seed.h"
#include "cards.h"
#include "creation_history.h"
#include "files.h"
#include "growth_parameters.h"
#include "new_player_file.h"
#include "player_console.h"
#include "prospects.h"
#include "registry.h"
#include "rookie_careers.h"
#include "rookie_name.h"
#include "text.h"

void createRookieFielder(FielderRecord& record, const FamilyGivenPools& pools) {
  startRecord(record, drawRookieParameters());
  seedRookieAptitudes(record);
  simulateFielderCareer(record, record.potential, record.growthYears, record.age, kRookieFielderCareer);
  buildRookieName(pools, record.name);
  // Registered before the next name is drawn, so the class cannot give one name twice.
  appendRegistryEntry(kRegistryFile, record.name.data(), record.growthYears, record.age, record.potential);
  consoleWrite(newPlayerConsoleHead(record.name.data(), record.age, record.potential, record.growthYears));
  writeNewFielderLine(record, kRookieForm);
  listFielderProspect(record);
  recordCreatedFielder(record, {record.potential, record.growthYears, record.age});
  printFielderCard(record);
  consoleWrite(peakAgeConsoleTail(record.growthYears, record.potential));
}

void createRookiePitcher(PitcherRecord& record, const FamilyGivenPools& pools) {
  startRecord(record, drawRookieParameters());
  simulatePitcherCareer(record, record.potential, record.growthYears, record.age, kRookiePitcherCareer);
  buildRookieName(pools, record.name);
  appendRegistryEntry(kRegistryFile, record.name.data(), record.growthYears, record.age, record.potential);
  consoleWrite(newPlayerConsoleHead(record.name.data(), record.age, record.potential, record.growthYears));
  writeNewPitcherLine(record, kRookieForm);
  listPitcherProspect(record);
  recordCreatedPitcher(record, {record.potential, record.growthYears, record.age});
  printPitcherCard(record);
  consoleWrite(peakAgeConsoleTail(record.growthYears, record.potential));
}
