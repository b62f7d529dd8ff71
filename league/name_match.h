// Finding what the user meant by a name he typed: a club by number, full-width digit, name, or a
// unique prefix or part of its name, and the closest names for "did you mean" (closest_names.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/closest_names.h"
#include "league/options.h"
#include "playercore/records.h"

/// The club (0-5) the argument names: its number, or its name, a prefix or a part of it when
/// exactly one club's name holds it. No club, or several, is a FatalError that lists the clubs;
/// with `players` (a command that takes a player's name too) it names the closest of both.
int findClub(const League& league, const ClubArgument& club, const std::vector<std::string>& players = {});

/// The reading of a typed name (argumentReadings) that `names` holds, the first when none does,
/// so that a refusal quotes the name as it was most likely meant.
std::string meantName(const std::vector<std::string>& readings, const std::function<bool(const std::string&)>& names);
