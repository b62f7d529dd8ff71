// The league as an SQLite database, for a keeper who queries his league with SQL.
#pragma once

#include <string>

#include "journal/output_file.h"
#include "leaguepage/league_data.h"
#include "leaguerecords/league_settings.h"

/// The name of the log that `league log` reads, when the league keeps one.
inline constexpr const char* kLeagueLogFile = "league.log";

/// Writes the league into a new SQLite database at `file` through a temporary file beside it:
/// clubs, the living players with their registry values, the roster slots and the prospects
/// with every rating as a number, the registry as data.txt holds it, every record of
/// history.txt with its career (read one at a time), every departure of archive.txt with the
/// career it closed and, when the league keeps one, its log; each season record with the change of
/// points his age made likely and the change that happened, each living player with his projected
/// peak, and what the league calls each rating column and each code's letter. Counting is the
/// export's: clubs 1-6, squads 1-2, slots and places from 1. A failure of SQLite is a
/// FatalError naming the file, and no file is left behind.
void writeLeagueDatabase(const LeagueSnapshot& snapshot, const RatingNames& names, const OutputFile& file);
