// A generator run that adds a class of new players to the league, as rookiegen and importgen do.
#pragma once

#include <functional>
#include <vector>

#include "newplayers/registry_names.h"
#include "playercore/records.h"

/// What one generator's class is: its size, the files it rebuilds and how its players are made.
struct PlayerClass {
  const char* program;                           // for the messages about kept players
  const char* group;                             // "a rookie class", for the registry-room message
  int fielders;
  int pitchers;
  std::vector<const char*> rebuiltFiles;         // the class's lists, started anew each run
  std::function<void(int players)> checkNamesLeft;  // refuses a run the pool cannot name
  std::function<void(FielderRecord&, TakenNames&)> createFielder;
  std::function<void(PitcherRecord&, TakenNames&)> createPitcher;
};

/// Checks that the registry can be read and has room and that enough names are free, keeps the
/// unlisted players of the last class as prospects, then creates the class: fielders first.
/// Every check comes before the first change, so a refused run leaves the league as it was.
void createPlayerClass(const PlayerClass& playerClass);
