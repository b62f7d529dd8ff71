// The console table of players that show, prospects and the retirement view print.
#pragma once

#include <string>
#include <vector>

#include "leaguepage/roster_view.h"
#include "leaguerecords/league_settings.h"

/// Which columns a table shows: where a rostered player stands, a prospect's list place, or where
/// a retire candidate stands with the squad average he falls below and his next season projected.
enum class TableKind { Roster, Prospects, RetireCandidates };

/// The table as CP932 text, one line per row under a header line, columns aligned by display
/// width (in CP932 a character's bytes are its columns on a terminal). With a `width`, the
/// columns a keeper can best do without (the ratings, peak age, potential, the club, a
/// prospect's projected peak) are left out one by one until the table fits it; 0 keeps every
/// column. With `legend`, and the ratings shown, lines under the table name the ratings' places
/// in the league's names for each kind listed, wrapped to `width`.
std::string playerTable(const std::vector<PlayerRow>& rows, const League& league, TableKind kind, int width = 0,
                        const RatingNames* legend = nullptr);
