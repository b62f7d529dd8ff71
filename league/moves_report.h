// What the clubs' moves did, as the keeper reads it after `league moves` or a season.
#pragma once

#include <string>
#include <string_view>

#include "clubpolicy/club_moves.h"
#include "playercore/records.h"

/// The outcome as CP932 lines: the order the clubs signed in, each retirement (and his
/// successor, or that he stays for want of a prospect), each signing, each squad move, each
/// prospect who left; one line when nothing happened.
std::string movesReport(const ClubMovesOutcome& outcome, const League& league);

/// A squad move as the season summary lists it in its club's line: "'A' up as レギュラー",
/// "'B' down as 控え", "'C' now 先発".
std::string squadMoveItem(const SquadMove& move);

/// A player's name as the move lines and the season summary quote it.
std::string quotedName(std::string_view name);
