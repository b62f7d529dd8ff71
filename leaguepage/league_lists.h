// The league's player lists as the export writes them.
#pragma once

#include <string>
#include <vector>

#include "leaguepage/league_data.h"

/// A list of players drawn from the league (the prospects, the retire candidates), exported as an
/// array of objects.
struct PlayerList {
  std::string key;    // JSON key
  bool onRoster;      // columns of the player's place (club, squad, slot) rather than his list place
  std::vector<PlayerRow> rows;
};

/// The prospects and the retire candidates of a snapshot loaded with its prospects, in the order
/// `league prospects` and `league show --retire-candidates` list them.
std::vector<PlayerList> leagueLists(const LeagueSnapshot& snapshot);
