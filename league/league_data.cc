#include "league_data.h"

#include "fielder_growth.h"
#include "files.h"
#include "pitcher_growth.h"
#include "rating_codes.h"
#include "registry.h"
#include "roster.h"
#include "roster_view.h"
#include "text.h"

namespace {

constexpr std::array<double, 5> kGroupSizes = {9, 7, 6, 4, 2};

// The team measures' groups are the roles of the slots, in the role order.
int groupOf(const RosterPlayer& p) { return static_cast<int>(roleOfSlot(p.isPitcher, p.slot)); }

template <typename Record>
void takeRegistry(const std::map<std::string, RegistryEntry>& registry, Record& record, bool& registered) {
  auto it = registry.find(std::string(textOf(record.name)));
  registered = it != registry.end();
  if (!registered) return;
  record.potential = it->second.potential;
  record.age = it->second.age;
  record.growthYears = it->second.growthYears;
}

}  // namespace

std::string RosterPlayer::nameSjis() const {
  return std::string(isPitcher ? textOf(pitcherLine.name) : textOf(fielderLine.name));
}

LeagueSnapshot loadLeagueSnapshot() {
  LeagueSnapshot s;
  readRoster(s.league);
  // The last entry of a name is the one the season run grows, so it is the one shown.
  std::map<std::string, RegistryEntry> registry;
  for (const RegistryEntry& e : readRegistry(kRegistryFile)) registry[std::string(textOf(e.name))] = e;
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
    std::vector<ClubMeasure> out = {{"能力ポイント：１軍野手", "%.1f"},
                                    {"能力ポイント：１軍投手", "%.1f"},
                                    {"能力ポイント：２軍野手", "%.1f"},
                                    {"能力ポイント：２軍投手", "%.1f"}};
    const char* groups[5] = {"レギュラー野手", "控え野手", "先発", "中継ぎ", "抑え"};
    for (const char* measure : {"能力ポイント", "年齢", "素質"}) {
      for (const char* squad : {"１軍", "２軍"}) {
        for (const char* group : groups) {
          out.push_back({std::string(measure) + "：" + squad + group,
                         std::string(measure) == "素質" ? "%.2f" : "%.1f"});
        }
      }
    }
    return out;
  }();
  return labels;
}

std::vector<double> clubMeasures(const LeagueSnapshot& snapshot, int club) {
  // [squad][group] sums; unregistered players add their zeros, as in the team report.
  double points[2][5] = {}, ages[2][5] = {}, potentials[2][5] = {};
  double fielderPoints[2] = {}, pitcherPoints[2] = {};
  for (const RosterPlayer& p : snapshot.players) {
    if (p.club() != club) continue;
    const int squad = p.squad() - 1;
    const int group = groupOf(p);
    const int pts = p.registered ? p.abilityPoints() : 0;
    (p.isPitcher ? pitcherPoints : fielderPoints)[squad] += pts;
    points[squad][group] += pts;
    ages[squad][group] += p.age();
    potentials[squad][group] += p.potential();
  }
  std::vector<double> out = {fielderPoints[0] / kFieldersPerBlock, pitcherPoints[0] / kPitchersPerBlock,
                             fielderPoints[1] / kFieldersPerBlock, pitcherPoints[1] / kPitchersPerBlock};
  for (auto* sums : {points, ages, potentials}) {
    for (int squad = 0; squad < 2; ++squad) {
      for (int g = 0; g < 5; ++g) out.push_back(sums[squad][g] / kGroupSizes[g]);
    }
  }
  return out;
}
