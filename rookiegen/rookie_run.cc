/*
 * Describes rookies to the shared creation code in newplayers: parameter drawing, career rules,
 * naming and line writing are handed over as callbacks and pointers, and createPlayer and
 * createPlayerClass decide when each is used. createRookieClass loads the name pools once and
 * passes them to both player functions through its callbacks.
 */
#include "rookiegen/rookie_run.h"

#include "base/files.h"
#include "newplayers/aptitude_seed.h"
#include "newplayers/growth_parameters.h"
#include "newplayers/new_player_file.h"
#include "newplayers/player_class.h"
#include "newplayers/player_creation.h"
#include "rookiegen/rookie_careers.h"
#include "rookiegen/rookie_name.h"

// Only fielders are given a seedAptitudes step. The line writer ignores the growth parameters it
// is handed and works from the record and kRookieForm.
void createRookieFielder(FielderRecord& record, const FamilyGivenPools& pools, TakenNames& taken) {
  createPlayer(record, PlayerKind<FielderRecord>{
      .drawParameters = drawRookieParameters,
      .seedAptitudes = seedRookieAptitudes,
      .career = &kRookieFielderCareer,
      .drawName = [&](FielderRecord& r, const std::unordered_set<std::string>& names) {
        // The names to avoid come from createPlayer at the time of the draw, not from a copy made
        // here.
        buildRookieName(pools, names, r.name);
      },
      .writeLine = [](const FielderRecord& r, const GrowthParameters&) { writeNewFielderLine(r, kRookieForm); },
      .listedAsProspect = true,
  }, taken);
}

void createRookiePitcher(PitcherRecord& record, const FamilyGivenPools& pools, TakenNames& taken) {
  createPlayer(record, PlayerKind<PitcherRecord>{
      .drawParameters = drawRookieParameters,
      .career = &kRookiePitcherCareer,
      .drawName = [&](PitcherRecord& r, const std::unordered_set<std::string>& names) {
        buildRookieName(pools, names, r.name);
      },
      .writeLine = [](const PitcherRecord& r, const GrowthParameters&) { writeNewPitcherLine(r, kRookieForm); },
      .listedAsProspect = true,
  }, taken);
}

void createRookieClass() {
  // Has to outlive createPlayerClass, because the callbacks below hold the pools by reference;
  // loading them first also means that a failure here comes before any player is created.
  const FamilyGivenPools pools = loadFamilyGivenPools();
  createPlayerClass({
      .program = "rookiegen",
      .group = "a rookie class",
      .fielders = kRookieFielders,
      .pitchers = kRookiePitchers,
      .rebuiltFiles = {kNewPlayerFile},
      .checkNamesLeft = [&](int players) { checkRookieNamesLeft(pools, players); },
      .createFielder = [&](FielderRecord& record, TakenNames& taken) { createRookieFielder(record, pools, taken); },
      .createPitcher = [&](PitcherRecord& record, TakenNames& taken) { createRookiePitcher(record, pools, taken); },
  });
}
