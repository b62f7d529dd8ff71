/*
 * Loads the league into one snapshot and derives display texts and club figures from it. The
 * roster and registry come first because the player rows are built from both, and history and
 * prospects are added to those rows when asked for. The measures are computed later from the same
 * rows, in the order they stand in the snapshot.
 */
#include "league_data.h"

#include "club_measures.h"
#include "files.h"
#include "registry.h"
#include "registry_index.h"
#include "roster.h"
#include "roster_view.h"
#include "text.h"

LeagueSnapshot loadLeague(const char* program, unsigned parts) {
  LeagueSnapshot s;
  readRoster(s.league);
  s.registry = RegistryIndex(readRegistry(kRegistryFile));
  s.players = rosterRows(s.league, s.registry);
  // The parts argument is a set of bits; without this one the history, its name index and last
  // season's points stay empty.
  if (parts & kWithHistory) {
    s.history = readHistory();
    s.seasons = s.history.empty() ? 0 : s.history.back().season;
    // The index points into s.history, so that vector must not grow or be replaced afterwards, and
    // a copied snapshot's index would still point into the source.
    for (const HistoryRecord& r : s.history) s.historyByName[std::string(r.name())].push_back(&r);
    for (PlayerRow& p : s.players) {
      auto it = s.historyByName.find(p.name);
      if (it == s.historyByName.end()) continue;
      for (const HistoryRecord* r : it->second) {
        // If the last record is of season 12, points come from season 11. Players of one name
        // share a list, and the last match wins.
        if (r->season == s.seasons - 1 && r->event == HistoryEvent::Season) p.pointsLastSeason = r->abilityPoints();
      }
    }
  }
  if (parts & kWithProspects) {
    s.prospectList = readAllProspects(program);
    s.prospects = prospectRows(s.prospectList, s.league, s.registry);
  }
  return s;
}

std::string clubTitle(const League& league, int club) { return cp932ToUtf8(clubName(league, club)); }

std::string roleText(const PlayerRow& player) { return cp932ToUtf8(roleLabel(player.role, player.isPitcher)); }

const std::vector<ClubMeasure>& clubMeasureLabels() {
  static const std::vector<ClubMeasure> labels = [] {
    std::vector<ClubMeasure> out;
    for (int m = 0; m < kClubMeasures; ++m)
      out.push_back({cp932ToUtf8(clubMeasureLabel(m)), clubMeasureDecimals(m) == 2 ? "%.2f" : "%.1f"});
    return out;
  }();
  return labels;
}

std::vector<double> clubMeasures(const LeagueSnapshot& snapshot, int club) {
  // The measures count an unregistered player as zeros, as the team report does.
  static std::array<FielderRecord, kLeagueFielders> fielders;
  // The arrays outlive the call, so the rows must refill every slot, and must not exceed either
  // array's size.
  static std::array<PitcherRecord, kLeaguePitchers> pitchers;
  int f = 0, n = 0;
  for (const PlayerRow& p : snapshot.players) {
    if (p.isPitcher) {
      pitchers[n] = p.pitcher;
      if (!p.registered) pitchers[n].abilityPoints = 0;
      ++n;
    } else {
      fielders[f] = p.fielder;
      if (!p.registered) fielders[f].abilityPoints = 0;
      ++f;
    }
  }
  const std::array<double, kClubMeasures> m = clubMeasures(fielders, pitchers, club);
  return {m.begin(), m.end()};
}
