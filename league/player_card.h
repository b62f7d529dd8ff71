// One player's card on the console: where he stands, his ratings by name, his hidden growth data,
// his projected peak, every season of his career with why it went as it did, and his moves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "leaguepage/league_data.h"
#include "leaguerecords/league_settings.h"

/// The card (CP932) of the player named `name`: the living one of that name when the roster or
/// the prospect list holds him, else the last career of the name the history holds. None when
/// neither knows the name. Reads history.txt as a stream and keeps only this name's records.
std::optional<std::string> playerCard(const LeagueSnapshot& snapshot, const LeagueSettings& settings,
                                      std::string_view name);

/// Every living player's name: the roster's, then the prospects' (CP932).
std::vector<std::string> livingNames(const LeagueSnapshot& snapshot);
