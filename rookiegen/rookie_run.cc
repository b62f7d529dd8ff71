#include "rookie_run.h"

#include "aptitude_seed.h"
#include "files.h"
#include "growth_parameters.h"
#include "new_player_file.h"
#include "player_class.h"
#include "player_creation.h"
#include "rookie_careers.h"
#include "rookie_name.h"

void createRookieFielder(FielderRecord& record, const FamilyGivenPools& pools) {
  createPlayer(record, PlayerKind<FielderRecord>{
      .drawParameters = drawRookieParameters,
      .seedAptitudes = seedRookieAptitudes,
      .career = &kRookieFielderCareer,
      .drawName = [&](FielderRecord& r) { buildRookieName(pools, r.name); },
      .writeLine = [](const FielderRecord& r, const GrowthParameters&) { writeNewFielderLine(r, kRookieForm); },
      .listedAsProspect = true,
  });
}

void createRookiePitcher(PitcherRecord& record, const FamilyGivenPools& pools) {
  createPlayer(record, PlayerKind<PitcherRecord>{
      .drawParameters = drawRookieParameters,
      .career = &kRookiePitcherCareer,
      .drawName = [&](PitcherRecord& r) { buildRookieName(pools, r.name); },
      .writeLine = [](const PitcherRecord& r, const GrowthParameters&) { writeNewPitcherLine(r, kRookieForm); },
      .listedAsProspect = true,
  });
}

void createRookieClass() {
  const FamilyGivenPools pools = loadFamilyGivenPools();
  createPlayerClass({
      .program = "rookiegen",
      .group = "a rookie class",
      .fielders = kRookieFielders,
      .pitchers = kRookiePitchers,
      .rebuiltFiles = {kNewPlayerFile},
      .checkNamesLeft = [&](int players) { checkRookieNamesLeft(pools, players); },
      .createFielder = [&](FielderRecord& record) { createRookieFielder(record, pools); },
      .createPitcher = [&](PitcherRecord& record) { createRookiePitcher(record, pools); },
  });
}
