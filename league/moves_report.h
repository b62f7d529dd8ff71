// What the clubs' moves did, as the keeper reads it after `league moves` or a season.
#pragma once

#include <string>
#include <string_view>

#include "growthcore/club_moves.h"
#include "playercore/records.h"

/// The outcome as CP932 lines: each retirement (and his successor, or that he stays for want of
/// a prospect), each signing, each prospect who left; one line when nothing happened.
std::string movesReport(const ClubMovesOutcome& outcome, const League& league);

/// A player's name as the move lines and the season summary quote it.
std::string quotedName(std::string_view name);
