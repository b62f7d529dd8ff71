// The league's player lists as the page and the export show them.
#pragma once

#include <vector>

#include "league_data.h"

/// The prospects and the retire candidates of the league, in the order the league command
/// lists them.
std::vector<PlayerList> leagueLists(const LeagueSnapshot& snapshot);
