// The league's player lists as the page and the export show them.
#pragma once

#include <vector>

#include "league_data.h"

/// The prospects and the retire candidates of the league, in the order `league prospects` and
/// `league show --retire-candidates` list them; `program` names the run in warnings.
std::vector<PlayerList> leagueLists(const LeagueSnapshot& snapshot, const char* program);
