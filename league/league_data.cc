#include "league_data.h"

#include "club_measures.h"
#include "fielder_growth.h"
#include "files.h"
#include "pitcher_growth.h"
#include "rating_codes.h"
#include "registry.h"
#include "registry_index.h"
#include "roster.h"
#include "roster_view.h"
#include "text.h"

namespace {

template <typename Record>
void takeRegistry(const RegistryIndex& registry, Record& record, bool& registered) {
  const RegistryEntry* entry = registry.find(textOf(record.name));
  registered = entry != nullptr;
  if (!registered) return;
  record.potential = entry->potential;
  record.age = entry->age;
  record.growthYears = entry->growthYears;
}

}  // namespace

std::string RosterPlayer::nameSjis() const {
  return std::string(isPitcher ? textOf(pitcherLine.name) : textOf(fielderLine.name));
}

LeagueSnapshot loadLeagueSnapshot() {
  LeagueSnapshot s;
  readRoster(s.league);
  const RegistryIndex registry(readRegistry(kRegistryFile));
  s.history = readHistory();
  s.seasons = s.history.empty() ? 0 : s.history.back().season;
  for (const HistoryRecord& r : s.history) s.historyByName[std::string(r.name())].push_back(&r);

  s.players.reserve(kLeagueFielders + kLeaguePitchers);
  for (int f = 0; f < kLeagueFielders; ++f) {
    RosterPlayer p;
    auto [block, slot] = fielderPlace(f);
    p.block = block;
    p.slot = slot;
    p.fielderLine = s.league.blocks[block].fielders[slot];
    parseFielder(p.fielderLine, p.fielder, Scale::Growth);
    p.fielder.abilityPoints = fielderAbilityPoints(p.fielder);
    takeRegistry(registry, p.fielder, p.registered);
    s.players.push_back(p);
  }
  for (int n = 0; n < kLeaguePitchers; ++n) {
    RosterPlayer p;
    auto [block, slot] = pitcherPlace(n);
    p.block = block;
    p.slot = slot;
    p.isPitcher = true;
    p.pitcherLine = s.league.blocks[block].pitchers[slot];
    parsePitcher(p.pitcherLine, p.pitcher, Scale::Growth);
    p.pitcher.abilityPoints = pitcherAbilityPoints(p.pitcher);
    takeRegistry(registry, p.pitcher, p.registered);
    s.players.push_back(p);
  }
  for (RosterPlayer& p : s.players) {
    auto it = s.historyByName.find(p.nameSjis());
    if (it == s.historyByName.end()) continue;
    for (const HistoryRecord* r : it->second) {
      if (r->season == s.seasons - 1 && r->event == HistoryEvent::Season) p.pointsLastSeason = r->abilityPoints();
    }
  }
  return s;
}

std::string clubTitle(const League& league, int club) { return cp932ToUtf8(clubName(league, club)); }

std::string roleText(bool isPitcher, int slot) {
  return cp932ToUtf8(roleLabel(roleOfSlot(isPitcher, slot), isPitcher));
}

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
  static std::array<PitcherRecord, kLeaguePitchers> pitchers;
  int f = 0, n = 0;
  for (const RosterPlayer& p : snapshot.players) {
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
