/*
 * Loads roster, registry and, on request, prospects and history into one snapshot, then derives
 * from it what the views show. The rows of players and prospects are built first, because the
 * history pass keeps only records whose names stand in them. That pass also sums the first squads'
 * seasons, from which the strength trend, its last change and the rank history are computed.
 * Projected peaks are added to the rows afterwards, by a separate call.
 */
#include "leaguepage/league_data.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "base/files.h"
#include "base/text.h"
#include "leaguepage/roster_view.h"
#include "playercore/club_measures.h"
#include "playercore/registry.h"
#include "playercore/registry_index.h"
#include "playercore/roster.h"

namespace {

// Streams the history, keeping the records of the players the snapshot shows and the sums of the
// first squads' seasons.
void readShownHistory(LeagueSnapshot& s) {
  // An empty entry per shown name turns the map into the stream's filter: the find below drops
  // records of any other name.
  for (const PlayerRow& p : s.players) s.historyByName[p.name];
  for (const PlayerRow& p : s.prospects) s.historyByName[p.name];
  HistoryCareers careers;
  std::map<std::string, int, std::less<>> keptCareer;
  forEachHistoryRecord([&](const HistoryRecord& r) {
    s.seasons = r.season;
    const int career = careers.careerOf(r);
    // Blocks 0 to kClubs - 1 are the first squads, so the block doubles as the club's index;
    // creations and second squads add nothing to the sums.
    if (r.event == HistoryEvent::Season && r.block >= 0 && r.block < kClubs) {
      LeagueSnapshot::SquadSeason& sums = s.firstSquadSeasons[r.block][r.season];
      (r.isPitcher ? sums.pitcherPoints : sums.fielderPoints) += r.abilityPoints();
      ++(r.isPitcher ? sums.pitchers : sums.fielders);
    }
    const auto shown = s.historyByName.find(std::string(r.name()));
    if (shown == s.historyByName.end()) return;
    // A career that begins ends the name's earlier one: only the last is the living player's.
    int& kept = keptCareer[shown->first];
    // When one name has records of careers 4, 4 and 9, the 9 empties the list and only its own
    // record remains.
    if (kept != career) shown->second.clear();
    kept = career;
    shown->second.push_back(r);
  });
  // Waits for the end of the stream, since the season count is final only then. With 12 seasons
  // recorded, the points come from season 11's record.
  for (PlayerRow& p : s.players) {
    for (const HistoryRecord& r : s.historyByName[p.name]) {
      if (r.season == s.seasons - 1 && r.event == HistoryEvent::Season) p.pointsLastSeason = r.abilityPoints();
    }
  }
}

}  // namespace

LeagueSnapshot loadLeague(const char* program, unsigned parts) {
  LeagueSnapshot s;
  readRoster(s.league);
  s.registry = RegistryIndex(readRegistry(kRegistryFile));
  s.players = rosterRows(s.league, s.registry);
  if (parts & kWithProspects) {
    s.prospectList = readAllProspects(program);
    s.prospects = prospectRows(s.prospectList, s.league, s.registry);
  }
  if (parts & kWithHistory) readShownHistory(s);
  return s;
}

// The pointers lead into the snapshot's own lists, so the snapshot must outlive the result and
// keep its history unchanged. A name without records gives an empty career.
std::vector<const HistoryRecord*> careerOf(const LeagueSnapshot& snapshot, const PlayerRow& player) {
  auto it = snapshot.historyByName.find(player.name);
  if (it == snapshot.historyByName.end()) return {};
  std::vector<const HistoryRecord*> career;
  for (const HistoryRecord& r : it->second) {
    if (r.isPitcher == player.isPitcher) career.push_back(&r);
  }
  return career;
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
  // The measures count an unregistered player as zeros, as the team report does. The records
  // are the call's own: the page computes clubs on several threads at once.
  const auto records = std::make_unique<LeagueRecords>();
  auto& fielders = records->fielders;
  auto& pitchers = records->pitchers;
  int f = 0, n = 0;
  // Rows stand in index order within each kind, so two plain counters restore the positions: the
  // 17th fielder row becomes fielder 16, the first of block 1.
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

std::pair<int, int> clubAndSquadOfBlock(int block) {
  if (block < 0 || block >= kBlocks) return {-1, 0};
  // Block 8 is the second squad of club 2: 8 % 6 = 2, and 8 is not below 6.
  return {block % kClubs, block < kClubs ? 1 : 2};
}

std::vector<Projection> projectionsOf(const std::vector<PlayerRow>& rows, int lastAge, int futures) {
  std::vector<Projection> out(rows.size());
  // They are the bulk of a view's work and independent of each other, so they are spread over
  // the machine's cores.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  // Each worker strides through the rows from its own start: of four, worker 1 takes rows 1, 5, 9
  // and so on. No two write the same element of the presized vector, so no lock is needed.
  auto work = [&](unsigned first) {
    for (std::size_t i = first; i < rows.size(); i += workers) {
      const PlayerRow& p = rows[i];
      if (!p.registered) continue;
      // The seed depends on the row alone, so the number of threads does not change a projection.
      const uint64_t seed = projectionSeed(p.name.c_str(), p.age);
      out[i] = p.isPitcher ? projectPitcher(p.pitcher, seed, lastAge, futures)
                           : projectFielder(p.fielder, seed, lastAge, futures);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work, w);
  // The calling thread does worker 0's share. The joins must precede the return, because the
  // workers write into this call's locals by reference.
  work(0);
  for (std::thread& t : threads) t.join();
  return out;
}

void addProjectedPeaks(LeagueSnapshot& s, int lastAge) {
  for (std::vector<PlayerRow>* rows : {&s.players, &s.prospects}) {
    const std::vector<Projection> projected = projectionsOf(*rows, lastAge);
    for (std::size_t i = 0; i < rows->size(); ++i) (*rows)[i].projectedPeak = projectedPeak(projected[i]);
  }
}

bool measureHigherIsBetter(std::size_t measure) { return clubMeasureHigherIsBetter(static_cast<int>(measure)); }

// The club measures begin with the first squad's fielders' and pitchers' average points.
double clubStrength(const std::vector<double>& measures) { return measures[0] + measures[1]; }

std::vector<ClubSeason> strengthTrend(const LeagueSnapshot& snapshot, int club) {
  std::vector<ClubSeason> out;
  for (const auto& [season, sums] : snapshot.firstSquadSeasons[firstSquadBlock(club)]) {
    // Over the squad's slots, as the club measures average, so today's strength continues the line.
    out.push_back({season, squadStrength(sums.fielderPoints, sums.pitcherPoints)});
  }
  return out;
}

std::optional<double> strengthChange(const LeagueSnapshot& snapshot, int club) {
  const std::vector<ClubSeason> trend = strengthTrend(snapshot, club);
  if (trend.size() < 2) return std::nullopt;
  // Compares the club's last two recorded seasons, even if they are not consecutive. Fielder
  // points falling from 480 to 320 over 16 slots, with pitchers level, give 20 - 30 = -10.
  return trend.back().averagePoints - trend[trend.size() - 2].averagePoints;
}

std::array<int, kClubs> strengthRanks(const std::array<double, kClubs>& strengths) {
  std::array<int, kClubs> ranks{};
  for (int c = 0; c < kClubs; ++c) {
    ranks[c] = 1;
    // Adds one for each strictly stronger club, so equals get the same rank: 50.5, 90.25, 90.25,
    // 10, 50.5, 20 rank 3, 1, 1, 6, 3, 5.
    for (int o = 0; o < kClubs; ++o) ranks[c] += strengths[o] > strengths[c];
  }
  return ranks;
}

RankHistory rankHistory(const LeagueSnapshot& snapshot) {
  RankHistory out;
  // Club 0's seasons suffice as candidates, since a season counts only when every club has it.
  for (const auto& [season, unused] : snapshot.firstSquadSeasons[0]) {
    std::array<double, kClubs> strength{};
    bool everyClub = true;
    for (int c = 0; c < kClubs && everyClub; ++c) {
      const auto& bySeason = snapshot.firstSquadSeasons[firstSquadBlock(c)];
      const auto it = bySeason.find(season);
      everyClub = it != bySeason.end();
      if (everyClub) strength[c] = squadStrength(it->second.fielderPoints, it->second.pitcherPoints);
    }
    if (!everyClub) continue;
    out.seasons.push_back(season);
    const std::array<int, kClubs> ranks = strengthRanks(strength);
    for (int c = 0; c < kClubs; ++c) {
      out.ranks[c].push_back(ranks[c]);
      // Clubs tied at the top are each credited, so these counts can add up to more than the
      // seasons listed.
      out.seasonsFirst[c] += ranks[c] == 1;
    }
  }
  return out;
}

LeagueSettings readViewSettings() {
  return readLeagueSettings({"name", "retirement-age", "fielder-ratings", "fielder-aptitudes", "pitcher-ratings"});
}
