/*
 * Turns a PlayerKind into one finished player: draws and simulates him in the record, registers
 * him, then writes him to the lists, the history and the console. The overloads by record type let
 * the single createPlayer template serve fielders and pitchers alike.
 */
#include "newplayers/player_creation.h"

#include "base/console.h"
#include "base/files.h"
#include "leaguerecords/prospects.h"
#include "newplayers/creation_history.h"
#include "newplayers/player_console.h"
#include "playercore/cards.h"
#include "playercore/registry.h"

namespace {

void simulateCareer(FielderRecord& record, const FielderCareerRules& rules) {
  simulateFielderCareer(record, record.potential, record.growthYears, record.age, rules);
}
void simulateCareer(PitcherRecord& record, const PitcherCareerRules& rules) {
  simulatePitcherCareer(record, record.potential, record.growthYears, record.age, rules);
}

void listProspect(const FielderRecord& record) { listFielderProspect(record); }
void listProspect(const PitcherRecord& record) { listPitcherProspect(record); }

void recordCreated(const FielderRecord& record, const GrowthParameters& p, int block, int slot) {
  recordCreatedFielder(record, p, block, slot);
}
void recordCreated(const PitcherRecord& record, const GrowthParameters& p, int block, int slot) {
  recordCreatedPitcher(record, p, block, slot);
}

void printCard(const FielderRecord& record) { printFielderCard(record); }
void printCard(const PitcherRecord& record) { printPitcherCard(record); }

}  // namespace

template <typename Record>
void createPlayer(Record& record, const PlayerKind<Record>& kind, TakenNames& taken) {
  const GrowthParameters p = kind.drawParameters();
  startRecord(record, p);
  // Calling an empty std::function would throw, so the optional steps are tested first; drawName
  // and writeLine are called untested and must be set.
  if (kind.seedAptitudes) kind.seedAptitudes(record);
  simulateCareer(record, *kind.career);
  kind.drawName(record, taken.names());
  // Registered before the next name is drawn, so one run cannot give a name twice.
  appendRegistryEntry(kRegistryFile, record.name.data(), p.growthYears, p.age, p.potential);
  // The set is not read from the file again, so without this the next draw would not see the new
  // name.
  taken.add(record.name.data());
  // The console line stays open until the tail below, so console output from the steps between
  // lands inside it.
  consoleWrite(newPlayerConsoleHead(record.name.data(), p.age, p.potential, p.growthYears));
  kind.writeLine(record, p);
  if (kind.listedAsProspect) listProspect(record);
  if (kind.scout) kind.scout(record);
  recordCreated(record, p, kind.block, kind.slot);
  printCard(record);
  consoleWrite(peakAgeConsoleTail(p.growthYears, p.potential));
}

// The template's body is visible only here, so a record type without an instantiation would not
// link.
template void createPlayer(FielderRecord&, const PlayerKind<FielderRecord>&, TakenNames&);
template void createPlayer(PitcherRecord&, const PlayerKind<PitcherRecord>&, TakenNames&);
