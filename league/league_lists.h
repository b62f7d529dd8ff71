// The league's player lists as the page and the export show them.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "league_data.h"

/// A list of players drawn from the league (the prospects, the retire candidates), shown as a
/// table on the page and exported as an array of objects, in the columns of listColumns.
struct PlayerList {
  std::string key;    // JSON key and page anchor
  std::string title;  // UTF-8 heading
  bool onRoster;      // columns of the player's place (club, squad, slot) rather than his list place
  std::vector<PlayerRow> rows;
};

/// A cell of a listed player: nothing (a value the registry cannot give), a whole number, a real
/// or a UTF-8 text.
using ListValue = std::variant<std::monostate, int, double, std::string>;

/// One column of a player list: its JSON field, its heading on the page and its cell.
struct ListColumn {
  const char* field;
  const char* heading;  // UTF-8
  ListValue (*value)(const PlayerRow& row, const League& league);
};
const std::vector<ListColumn>& listColumns(bool onRoster);

/// The prospects and the retire candidates of a snapshot loaded with its prospects, in the order
/// `league prospects` and `league show --retire-candidates` list them.
std::vector<PlayerList> leagueLists(const LeagueSnapshot& snapshot);
