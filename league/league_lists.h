// The league's player lists as the page and the export show them.
#pragma once

#include <string>
#include <vector>

#include "league_data.h"

/// A list of players drawn from the league (the prospects, the retire candidates), shown as a
/// table on the page and exported as an array of objects.
struct PlayerList {
  std::string key;    // JSON key and page anchor
  std::string title;  // UTF-8 heading
  bool onRoster;      // columns of the player's place (club, squad, slot) rather than his list place
  std::vector<PlayerRow> rows;
};

/// The prospects and the retire candidates of a snapshot loaded with its prospects, in the order
/// `league prospects` and `league show --retire-candidates` list them.
std::vector<PlayerList> leagueLists(const LeagueSnapshot& snapshot);
