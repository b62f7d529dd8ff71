/*
 * Passes each eligible prospect through parse, registry update and format in place, collecting one
 * history record for each who grew. Both files are written only after the whole loop, and the
 * registry changes stay in the caller's book until the caller writes it.
 */
#include "agerun/prospect_growth.h"

#include <set>
#include <string>
#include <vector>

#include "base/files.h"
#include "growthcore/season_update.h"
#include "journal/fileio.h"
#include "leaguerecords/history.h"
#include "leaguerecords/prospects.h"
#include "playercore/rating_codes.h"
#include "playercore/registry.h"
#include "playercore/roster.h"

void growProspects(const League& league, RegistryBook& registry) {
  std::vector<Prospect> prospects = readProspects();
  if (prospects.empty()) return;
  // Starts as the rostered names and gains each prospect as he grows, so one failed insert rules
  // out squad players and repeated names alike.
  std::set<std::string> skip = rosteredNames(league);
  HistoryRecord r;
  r.season = recordedSeasons();
  r.date = historyDate();
  r.event = HistoryEvent::Season;
  std::vector<HistoryRecord> season;
  for (Prospect& p : prospects) {
    const std::string name(p.name());
    // An unregistered prospect has no curve to grow along and is left as he is.
    if (!registry.holds(name) || !skip.insert(name).second) continue;
    r.isPitcher = p.isPitcher;
    if (p.isPitcher) {
      // The record is reused across the loop; clearing it keeps the previous pitcher's values out.
      r.pitcher = {};
      parsePitcher(p.pitcher, r.pitcher, Scale::Growth);
      updatePitcherFromRegistry(registry, r.pitcher);
      formatPitcher(r.pitcher, p.pitcher, Variant::Season);
    } else {
      r.fielder = {};
      parseFielder(p.fielder, r.fielder, Scale::Growth);
      updateFielderFromRegistry(registry, r.fielder);
      formatFielder(r.fielder, p.fielder, Variant::Season);
    }
    season.push_back(r);
  }
  // When nobody grew, neither file is touched.
  if (season.empty()) return;
  writeProspects(prospects);
  appendHistoryRecords(season);
}
