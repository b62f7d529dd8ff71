// The league page: one self-contained HTML file with the league, its clubs and its players.
#pragma once

#include <string>
#include <vector>

#include "leaguepage/league_data.h"
#include "leaguerecords/league_settings.h"

/// The whole page as UTF-8 HTML under the league's name (CP932; empty for an unnamed league),
/// its ratings named as the settings name them, its projections up to its retirement age:
/// the clubs ranked on every team measure, how often each was first and how their ranks and
/// strength moved over the seasons, a page per club, a page per player and prospect (his history
/// and projected career from `futures` simulated futures, drawn when opened), the prospects and
/// the retire candidates. Needs a snapshot loaded with its history and prospects. Reads no file
/// and changes nothing.
std::string leaguePage(const LeagueSnapshot& snapshot, const LeagueSettings& settings, int futures);

/// The anchor of a rostered player's page: "f12" for fielder 12, "p40" for pitcher 40.
std::string playerAnchor(const PlayerRow& player);
