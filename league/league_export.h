// The league as data for other tools: JSON with a schema version, or CSV with a header row.
#pragma once

#include <string>
#include <vector>

#include "league_data.h"
#include "league_lists.h"

/// The version of the JSON layout; export.schema.json describes it.
inline constexpr int kExportSchemaVersion = 1;

/// The league as one JSON document (UTF-8): clubs, squads and slots with every player's ratings
/// decoded to numbers as the roster shows them ("S" is 6), his registry values and points, the
/// lists, and with `withHistory` every history record.
std::string leagueJson(const LeagueSnapshot& snapshot, const std::vector<PlayerList>& lists, bool withHistory);

/// One CSV row per rostered player, under a header row (UTF-8).
std::string rosterCsv(const LeagueSnapshot& snapshot);

/// One CSV row per player per recorded season (and creation), under a header row (UTF-8).
std::string historyCsv(const LeagueSnapshot& snapshot);
