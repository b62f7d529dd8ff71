// The clubs' moves and a retirement by hand on the league's files: the model of growthcore's
// club_moves applied to what the league directory holds, inside the caller's run.
#pragma once

#include <string>

#include "clubpolicy/club_moves.h"

/// The step on the league's files, inside the caller's run: reads out.txt, data.txt,
/// prospects.txt, .league/prospects.since, league.conf and the history's last seasons; writes
/// out.txt, prospects.txt and .league/prospects.since, removes the departed from data.txt and
/// appends them to archive.txt. Players of newdata.txt missing from the list count as prospects,
/// as for `league sign`; `program` names the run in a warning about that file.
ClubMovesOutcome runClubMoves(const char* program);

/// retirePlayer on the league's files, inside the caller's run, reading and writing what
/// runClubMoves does.
ClubMovesOutcome runRetirement(const char* program, const std::string& name);
