// The league page: one self-contained HTML file with the league, its clubs and its players.
#pragma once

#include <string>
#include <vector>

#include "league_data.h"
#include "league_lists.h"

/// The whole page as UTF-8 HTML: the clubs side by side on every team measure, a page per club
/// and per player (his history and projected career from `futures` simulated futures), and the
/// extra tables (prospects, retire candidates). Reads no file and changes nothing.
std::string leaguePage(const LeagueSnapshot& snapshot, const std::vector<PlayerList>& lists, int futures);

/// The anchor of a rostered player's page: "f12" for fielder 12, "p40" for pitcher 40.
std::string playerAnchor(const PlayerRow& player);
