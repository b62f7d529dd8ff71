// The console table of players that show, prospects and the retirement view print.
#pragma once

#include <string>
#include <vector>

#include "roster_view.h"

/// Which columns a table shows: where a rostered player stands, or a prospect's list place.
enum class TableKind { Roster, Prospects };

/// The table as CP932 text, one line per row under a header line, columns aligned by display
/// width (in CP932 a character's bytes are its columns on a terminal). With a `width`, the
/// columns a keeper can best do without (the ratings, peak age, potential, the club) are left out
/// one by one until the table fits it; 0 keeps every column.
std::string playerTable(const std::vector<PlayerRow>& rows, const League& league, TableKind kind, int width = 0);
