#include "leaguegen/league_run.h"

#include "base/fatal.h"
#include "base/files.h"
#include "base/text.h"
#include "growthcore/aptitude_draw.h"
#include "growthcore/pitcher_growth.h"
#include "journal/fileio.h"
#include "leaguegen/league_career.h"
#include "leaguegen/league_growth_log.h"
#include "leaguegen/league_name.h"
#include "newplayers/player_creation.h"
#include "playercore/random_source.h"
#include "playercore/rating_codes.h"
#include "playercore/registry.h"
#include "playercore/roster.h"

namespace {

// The aptitude seeded for each fielder slot of a block: three infielders at aptitude 1, two each
// at aptitudes 2 to 5, five outfielders at aptitude 6, so every squad can field every position.
constexpr int kSeededAptitudeOfSlot[kFieldersPerBlock] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5};

}  // namespace

GrowthParameters drawLeagueParameters() {
  GrowthParameters p;
  p.potential = hundredthsAbove(0.5, drawRandom(150) + 1);
  p.growthYears = drawGrowthYears();
  p.age = drawRandom(18) + 18;
  return p;
}

void seedLeagueAptitude(FielderRecord& record, int slot) {
  record.aptitudes.fill(0);
  record.aptitudes[kSeededAptitudeOfSlot[slot]] = drawRandom(2) + 2;
}

// A league player is placed on the roster as he is created: his line goes into his slot and the
// growth log, and his history entry says where he plays.
void createLeagueFielder(int number, FielderRecord& record, const FamilyGivenPools& pools, League& league,
                         TakenNames& taken) {
  const PlayerPlace place = fielderPlace(number);
  createPlayer(record, PlayerKind<FielderRecord>{
      .drawParameters = drawLeagueParameters,
      .seedAptitudes = [&](FielderRecord& r) {
        seedLeagueAptitude(r, place.slot);
        drawSecondaryAptitudes(r);
      },
      .career = &kLeagueFielderCareer,
      .drawName = [&](FielderRecord& r, const std::unordered_set<std::string>& names) {
        drawLeagueName(pools, names, r.name);
      },
      .writeLine = [&](const FielderRecord& r, const GrowthParameters& p) {
        formatFielder(r, league.blocks[place.block].fielders[place.slot], Variant::Plain);
        appendLeagueFielderGrowthLog(r, p.growthYears, p.age, p.potential);
      },
      .block = place.block,
      .slot = place.slot,
  }, taken);
}

void createLeaguePitcher(int number, PitcherRecord& record, const FamilyGivenPools& pools, League& league,
                         TakenNames& taken) {
  const PlayerPlace place = pitcherPlace(number);
  createPlayer(record, PlayerKind<PitcherRecord>{
      .drawParameters = drawLeagueParameters,
      .career = &kPitcherCareer,
      .drawName = [&](PitcherRecord& r, const std::unordered_set<std::string>& names) {
        drawLeagueName(pools, names, r.name);
      },
      .writeLine = [&](const PitcherRecord& r, const GrowthParameters& p) {
        formatPitcher(r, league.blocks[place.block].pitchers[place.slot], Variant::Plain);
        appendLeaguePitcherGrowthLog(r, p.growthYears, p.age, p.potential);
      },
      .block = place.block,
      .slot = place.slot,
  }, taken);
}

void guardExistingRoster(bool replace) {
  static League existing;
  try {
    readRosterFile(kRosterFile, existing);
  } catch (const FatalError&) {
    return;  // no roster (missing, damaged or some other file): nothing a user could want back
  }
  if (!replace) {
    failWith(kRosterFile, formatText("holds the roster of a league (%d fielders, %d pitchers), which a new league "
                                     "would replace; run 'leaguegen --replace' to replace it and keep it as %s",
                                     kLeagueFielders, kLeaguePitchers, kReplacedRoster));
  }
  const std::string error = copyFile(kRosterFile, kReplacedRoster);
  if (!error.empty()) throw FatalError(error + "; the roster was not replaced");
}
