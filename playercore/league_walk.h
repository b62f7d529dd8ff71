// The pass over every roster slot in league order, and the one agerun and teamscan make with its
// console progress.
#pragma once

#include <functional>

#include "playercore/records.h"

/// Visits every roster slot in league order, fielders before pitchers, with the player's number
/// in that order (fielder 0-191, pitcher 0-143) and his place. Prints nothing.
void forEachRosterSlot(const std::function<void(int fielder, PlayerPlace place)>& visitFielder,
                       const std::function<void(int pitcher, PlayerPlace place)>& visitPitcher);

/// Visits every rostered player in league order, fielders before pitchers, with his number in
/// that order (fielder 0-191, pitcher 0-143) and his roster line, and shows the progress on the
/// console: the loaded line, a dot per squad's fielders, the fielders-done line, a dot per
/// squad's pitchers.
void walkLeague(League& league, const std::function<void(int fielder, FielderLine& line)>& visitFielder,
                const std::function<void(int pitcher, PitcherLine& line)>& visitPitcher);
