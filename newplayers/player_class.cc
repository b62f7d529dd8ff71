#include "newplayers/player_class.h"

#include "base/files.h"
#include "journal/fileio.h"
#include "leaguerecords/prospects.h"
#include "newplayers/registry_names.h"
#include "playercore/random_source.h"
#include "playercore/registry.h"

void createPlayerClass(const PlayerClass& playerClass) {
  const int players = playerClass.fielders + playerClass.pitchers;
  // The registry's names, read once for the class, which also stops a malformed registry before
  // anything is written: each player's name is added as he is registered, so every draw sees the
  // registry as it stands.
  TakenNames taken(kRegistryFile);
  checkRegistryRoom(players, playerClass.group);
  playerClass.checkNamesLeft(players);
  // Before the class's files are started anew, so no earlier player who is on no list is lost.
  keepUnlistedNewPlayers(playerClass.program);
  for (const char* file : playerClass.rebuiltFiles) removeFileIfExists(file);
  seedRandomSourceFromClock();
  FielderRecord fielder;
  PitcherRecord pitcher;
  for (int i = 0; i < playerClass.fielders; ++i) playerClass.createFielder(fielder, taken);
  for (int i = 0; i < playerClass.pitchers; ++i) playerClass.createPitcher(pitcher, taken);
}
