#include "agerun/season_run.h"

#include <algorithm>
#include <string>

#include "base/files.h"
#include "base/text.h"
#include "agerun/prospect_growth.h"
#include "growthcore/season_update.h"
#include "journal/fileio.h"
#include "leaguerecords/history.h"
#include "leaguerecords/league_check.h"
#include "playercore/cards.h"
#include "playercore/league_walk.h"
#include "playercore/rating_codes.h"
#include "playercore/registry.h"
#include "playercore/roster.h"

namespace {

// The growth log opens a club's section with its first squad's header lines but the last.
constexpr int kGrowthLogHeaderLines = kHeaderLines - 1;

template <typename Record, std::size_t N>
void sortByPoints(std::array<Record, N>& records) {
  // Stable, so players with equal points stay in league order and the log is reproducible.
  std::stable_sort(records.begin(), records.end(),
                   [](const Record& a, const Record& b) { return a.abilityPoints > b.abilityPoints; });
}

// A club's players of one kind, first squad then second, sorted by points.
template <std::size_t PerBlock, typename Record, std::size_t All>
std::array<Record, 2 * PerBlock> clubByPoints(const std::array<Record, All>& records, int club) {
  std::array<Record, 2 * PerBlock> sorted{};
  auto first = records.begin() + firstSquadBlock(club) * PerBlock;
  auto second = records.begin() + secondSquadBlock(club) * PerBlock;
  std::copy(first, first + PerBlock, sorted.begin());
  std::copy(second, second + PerBlock, sorted.begin() + PerBlock);
  sortByPoints(sorted);
  return sorted;
}

}  // namespace

void checkSeasonInputs(SeasonRun& run) {
  // Everything that would stop the run is found here, before the first file is touched.
  run.unregistered = checkRosterAndRegistry(run.league, RepeatedSlots::Refuse);
}

void prepareSeasonFiles() {
  removeFileIfExists(kGrowthLogFile);
  // The journal takes a season back; what earlier runs kept for that would only mislead.
  for (const char* retired : kRetiredFiles) removeFileIfExists(retired);
  backUpFile(kRegistryFile, kRegistryBackup, WhenMissing::Fail);
  backUpFile(kRosterFile, kRosterBackup, WhenMissing::Fail);
}

void growLeague(SeasonRun& run, RegistryBook& registry) {
  walkLeague(
      run.league,
      [&](int f, FielderLine& line) {
        parseFielder(line, run.fielders[f], Scale::Growth);
        updateFielderFromRegistry(registry, run.fielders[f]);
        formatFielder(run.fielders[f], line, Variant::Season);
      },
      [&](int p, PitcherLine& line) {
        parsePitcher(line, run.pitchers[p], Scale::Growth);
        updatePitcherFromRegistry(registry, run.pitchers[p]);
        formatPitcher(run.pitchers[p], line, Variant::Season);
      });
  writeRoster(run.league);
  warnUnregistered(run.unregistered, "not grown");
}

std::array<FielderRecord, 2 * kFieldersPerBlock> clubFieldersByPoints(const SeasonRun& run, int club) {
  return clubByPoints<kFieldersPerBlock>(run.fielders, club);
}

std::array<PitcherRecord, 2 * kPitchersPerBlock> clubPitchersByPoints(const SeasonRun& run, int club) {
  return clubByPoints<kPitchersPerBlock>(run.pitchers, club);
}

void writeGrowthLog(SeasonRun& run) {
  // Reading back what was written brings each drawn "S" into the records as 6 for the log,
  // while the registry data and points stay as the growth step left them.
  readRoster(run.league);
  forEachRosterSlot(
      [&](int f, PlayerPlace at) {
        parseFielder(run.league.blocks[at.block].fielders[at.slot], run.fielders[f], Scale::Display);
      },
      [&](int p, PlayerPlace at) {
        parsePitcher(run.league.blocks[at.block].pitchers[at.slot], run.pitchers[p], Scale::Display);
      });

  for (int club = 0; club < kClubs; ++club) {
    const TeamBlock& first = run.league.blocks[firstSquadBlock(club)];
    std::string header;
    for (int h = 0; h < kGrowthLogHeaderLines; ++h) header += first.headerLines[h].data();
    appendToFile(kGrowthLogFile, header);
    for (const FielderRecord& r : clubFieldersByPoints(run, club)) appendFielderGrowthLog(r);
    for (const PitcherRecord& r : clubPitchersByPoints(run, club)) appendPitcherGrowthLog(r);
  }
}

void playSeasonRun(SeasonRun& run) {
  checkSeasonInputs(run);
  prepareSeasonFiles();
  // One registry for the season: every rostered player's and prospect's entry is updated in it,
  // and data.txt is written once, after the backup took the registry as it was.
  RegistryBook registry(kRegistryFile);
  growLeague(run, registry);
  appendSeasonHistory(run.fielders, run.pitchers);
  growProspects(run.league, registry);
  registry.write();
  writeGrowthLog(run);
}
