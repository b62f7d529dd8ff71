/*
 * Reads the history in one pass, adding each season's records into a SeasonSums, which `close`
 * turns into ranks, streaks and counts once a record of another season appears. The tallies stay
 * raw until the pass ends and are then divided into shares and means. This relies on the history
 * keeping a season's records together, since a season number that came back later would be closed
 * as a season of its own. Blocks below kClubs are first squads, and a club's second squad is its
 * first-squad block plus kClubs.
 */
#include "test_util/parity_figures.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "leaguerecords/history.h"
#include "playercore/club_measures.h"

namespace {

struct SeasonSums {
  std::array<long, kBlocks> fielderPoints{}, pitcherPoints{};
  std::vector<std::pair<int, int>> fielders, pitchers;  // points, block
  std::set<std::string> names;                           // everyone with a record of the season
  // Who held each slot of the club left out, keyed by block, slot and whether he is a pitcher.
  std::map<std::tuple<int, int, bool>, std::string> leftOutSlots;
};

// Players level on points keep their history order, which settles who makes the cut at 20; a
// shorter list is counted whole.
int secondSquadsAmongBest(std::vector<std::pair<int, int>> players) {
  std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  int count = 0;
  for (std::size_t i = 0; i < players.size() && i < 20; ++i) count += players[i].second >= kClubs;
  return count;
}

}  // namespace

ParityFigures parityFigures(const std::string& historyFile, int fromSeason, int leftOut) {
  ParityFigures f;
  std::array<int, kClubs> first{}, run{}, rankSum{};
  long clubSeasons = 0, fieldersAhead = 0, pitchersAhead = 0, topFielders = 0, topPitchers = 0;
  const auto measured = [&](int club) { return club != leftOut; };
  SeasonSums before;
  const auto close = [&](const SeasonSums& s) {
    ++f.seasons;
    std::array<double, kClubs> strength{};
    for (int c = 0; c < kClubs; ++c) strength[c] = squadStrength(s.fielderPoints[c], s.pitcherPoints[c]);
    for (int c = 0; c < kClubs; ++c) {
      if (!measured(c)) continue;
      int rank = 1;
      // Counts the measured clubs that are strictly stronger, so equals share a rank: strengths
      // 50, 50 and 40 rank 1, 1 and 3, and both leaders extend their runs.
      for (int o = 0; o < kClubs; ++o) rank += measured(o) && strength[o] > strength[c];
      rankSum[c] += rank;
      run[c] = rank == 1 ? run[c] + 1 : 0;
      first[c] += rank == 1;
      f.longestRun[c] = std::max(f.longestRun[c], run[c]);
      ++clubSeasons;
      // Compares sums, which order the squads as averages do while both have equally many players.
      fieldersAhead += s.fielderPoints[c] >= s.fielderPoints[c + kClubs];
      pitchersAhead += s.pitcherPoints[c] >= s.pitcherPoints[c + kClubs];
    }
    std::vector<std::pair<int, int>> fielders, pitchers;
    for (const auto& p : s.fielders)
      if (measured(p.second % kClubs)) fielders.push_back(p);
    for (const auto& p : s.pitchers)
      if (measured(p.second % kClubs)) pitchers.push_back(p);
    topFielders += secondSquadsAmongBest(fielders);
    topPitchers += secondSquadsAmongBest(pitchers);
    for (const auto& [slot, name] : s.leftOutSlots) {
      const auto was = before.leftOutSlots.find(slot);
      // A holds a slot one season and B the next: this counts if A still has a record in the later
      // season, and not if he has none.
      if (was != before.leftOutSlots.end() && was->second != name && s.names.count(was->second)) ++f.leftOutMoves;
    }
    before = s;
  };
  SeasonSums sums;
  int season = -1;
  forEachHistoryRecord(
      [&](const HistoryRecord& r) {
        if (r.event != HistoryEvent::Season || r.season < fromSeason) return;
        if (r.season != season) {
          if (season >= 0) close(sums);
          sums = SeasonSums{};
          season = r.season;
        }
        // Comes before the block check so that players outside the squads also count as still
        // playing.
        sums.names.emplace(r.name());
        // Guards the array indexes, and the next line too: -1 % kClubs is -1, which would match a
        // `leftOut` of -1.
        if (r.block < 0 || r.block >= kBlocks) return;
        if (r.block % kClubs == leftOut) sums.leftOutSlots[{r.block, r.slot, r.isPitcher}] = std::string(r.name());
        (r.isPitcher ? sums.pitcherPoints : sums.fielderPoints)[r.block] += r.abilityPoints();
        (r.isPitcher ? sums.pitchers : sums.fielders).push_back({r.abilityPoints(), r.block});
      },
      historyFile);
  // No later record follows the last season to close it.
  if (season >= 0) close(sums);
  if (f.seasons == 0) return f;
  for (int c = 0; c < kClubs; ++c) {
    f.shareFirst[c] = static_cast<double>(first[c]) / f.seasons;
    f.meanRank[c] = static_cast<double>(rankSum[c]) / f.seasons;
  }
  f.firstSquadFieldersAhead = static_cast<double>(fieldersAhead) / clubSeasons;
  f.firstSquadPitchersAhead = static_cast<double>(pitchersAhead) / clubSeasons;
  f.topFieldersOnSecond = static_cast<double>(topFielders) / f.seasons;
  f.topPitchersOnSecond = static_cast<double>(topPitchers) / f.seasons;
  return f;
}

std::string parityReport(const ParityFigures& f) {
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line, "  %d seasons measured\n  club        first  longest run  mean rank\n", f.seasons);
  out += line;
  for (int c = 0; c < kClubs; ++c) {
    // A measured club's mean rank is at least 1, so 0 can stand for a club without one.
    if (f.meanRank[c] == 0) {
      std::snprintf(line, sizeof line, "  club %d      (left out)\n", c + 1);
    } else {
      std::snprintf(line, sizeof line, "  club %d   %6.1f%%  %11d  %9.2f\n", c + 1, 100 * f.shareFirst[c], f.longestRun[c],
                    f.meanRank[c]);
    }
    out += line;
  }
  std::snprintf(line, sizeof line,
                "  first squad at least as strong as the second: fielders %.1f%%, pitchers %.1f%% of club-seasons\n"
                "  of the league's 20 best on a second squad, per season: fielders %.2f, pitchers %.2f\n",
                100 * f.firstSquadFieldersAhead, 100 * f.firstSquadPitchersAhead, f.topFieldersOnSecond,
                f.topPitchersOnSecond);
  out += line;
  if (f.leftOutMoves > 0 || std::count(f.meanRank.begin(), f.meanRank.end(), 0.0) > 0) {
    std::snprintf(line, sizeof line, "  slots of the club left out that changed for another reason than a retirement: %d\n",
                  f.leftOutMoves);
    out += line;
  }
  return out;
}
