// The league as data for other tools: JSON with a schema version, or CSV with a header row.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "growthcore/season_explanation.h"
#include "leaguepage/league_data.h"
#include "leaguepage/league_lists.h"
#include "leaguerecords/league_settings.h"

/// The version of the JSON layout; export.schema.json describes it and what changed.
inline constexpr int kExportSchemaVersion = 4;

/// Where an export goes, piece by piece, so that the history never has to be held whole.
using ExportSink = std::function<void(std::string_view)>;

/// The league as one JSON document (UTF-8): clubs (1-6), squads and slots (from 1) with every
/// player's ratings as numbers, his registry values and points, the prospects and the retire
/// candidates with the same ratings, and with `withHistory` every record of history.txt with its
/// career and every departure of archive.txt with the career it closed, each read and written
/// one at a time.
/// The ratings are labelled by `names` beside their stable keys; every season record carries the
/// change of points his age made likely and the change that happened.
void writeLeagueJson(const LeagueSnapshot& snapshot, const std::vector<PlayerList>& lists, bool withHistory,
                     const RatingNames& names, const ExportSink& sink);

/// One CSV row per rostered player, then one per prospect, under a header row (UTF-8).
void writePlayersCsv(const LeagueSnapshot& snapshot, const ExportSink& sink);

/// One CSV row per record of history.txt (every player's creation and seasons) with its career
/// and, for a season, the change of points his age made likely and the change that happened,
/// under a header row (UTF-8), read and written one at a time.
void writeHistoryCsv(const ExportSink& sink);

/// The words the export writes for a player's kind and for the role of his slot.
const char* kindWord(bool isPitcher);
const char* roleWord(Role role);

/// Where a history record's player stood, as the export counts: club 1-6, squad 1 or 2, slot
/// from 1; all 0 for a player on no roster.
struct ExportPlace {
  int club = 0;
  int squad = 0;
  int slot = 0;
};
ExportPlace placeOfRecord(const HistoryRecord& record);

/// The ratings of a roster line as the export gives them: the line decoded on the display scale.
FielderRecord shownFielder(const PlayerRow& player);
PitcherRecord shownPitcher(const PlayerRow& player);
FielderRecord shownFielder(const FielderLine& line);
PitcherRecord shownPitcher(const PitcherLine& line);

/// The numbers that the roster shows for the values a record keeps scaled down: a fielder's base
/// rating, a pitcher's speed and his modifier.
int shownBaseRating(const FielderRecord& record);
int shownSpeed(const PitcherRecord& record);
int shownModifier(const PitcherRecord& record);

/// The letters the roster writes for a fielder's bats and hitter type, and for a pitcher's
/// delivery and grade, by the roster's own conversion.
std::pair<std::string, std::string> fielderCodeLetters(const FielderRecord& record);
std::pair<std::string, std::string> pitcherCodeLetters(const PitcherRecord& record);

/// The season a history record closes, read against the growth model: the change of ability
/// points his age and curve made likely and the change that happened; none for a creation or a
/// record that does not follow one season of his career.
struct ExplainedChange {
  double expected = 0;
  int actual = 0;
};

/// Explains the records of history.txt as an export streams them, one career's latest record kept.
class ExportExplainer {
 public:
  std::optional<ExplainedChange> next(const HistoryRecord& record, int career);

 private:
  HistoryExplainer explainer_;
};
