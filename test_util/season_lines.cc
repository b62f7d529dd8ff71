/*
 * Formats one made-up season record as a history line.
 */
#include "test_util/season_lines.h"

#include "leaguerecords/history.h"

std::string squadSeasonLine(const FielderRecord& model, int season, int block, int points) {
  HistoryRecord r;
  r.date = "2026-01-01";
  r.season = season;
  r.event = HistoryEvent::Season;
  r.block = block;
  r.slot = 0;
  r.fielder = model;
  // Set after the model is copied in, which would overwrite it.
  r.fielder.abilityPoints = points;
  return historyLine(r);
}
