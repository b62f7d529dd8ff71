/*
 * Builds the rows of the club table from a league snapshot and renders them as CP932 text. Control
 * runs in two steps: clubRows gathers and ranks the figures, then clubTable formats rows it is
 * given without looking anything up. Between the two a caller may set a row's keepers flag, which
 * clubRows leaves false. The small text helpers give "-" for a value that does not exist.
 */
#include "league/club_table.h"

#include <algorithm>

#include "base/console.h"
#include "base/text.h"
#include "league/console_table.h"

std::optional<ClubLeader> bestOf(const std::vector<PlayerRow>& players, int club, bool isPitcher) {
  const std::vector<PlayerRow> ordered = inLeagueOrder(players);
  const PlayerRow* best = nullptr;
  for (const PlayerRow& p : ordered) {
    if (p.club != club || p.isPitcher != isPitcher) continue;
    // The strict comparison keeps the earlier of two equals, so the league order made above
    // decides ties: of two players with 50 points the first one met stays.
    if (best == nullptr || p.abilityPoints > best->abilityPoints) best = &p;
  }
  if (best == nullptr) return std::nullopt;
  // The name is copied out here because best points into ordered, which ends with this call.
  return ClubLeader{best->name, best->abilityPoints};
}

std::vector<ClubRow> clubRows(const LeagueSnapshot& s) {
  const RankHistory history = rankHistory(s);
  std::vector<ClubRow> rows;
  std::array<double, kClubs> strengths{};
  // Strengths are collected for all clubs in this pass, since no rank can be given before the last
  // one is known.
  for (int c = 0; c < kClubs; ++c) {
    ClubRow row;
    row.club = c;
    row.name = clubName(s.league, c);
    const std::vector<double> measures = clubMeasures(s, c);
    row.strength = strengths[c] = clubStrength(measures);
    // The measures come in a fixed order, fielders at 0 and pitchers at 1.
    row.fielderAverage = measures[0];
    row.pitcherAverage = measures[1];
    row.change = strengthChange(s, c);
    const std::vector<int>& ranks = history.ranks[c];
    // Takes the tail of the history: of 8 recorded seasons the last 5, of 3 all three, of none an
    // empty list. The signed type lets the count be subtracted from the iterator.
    row.recentRanks.assign(ranks.end() - std::min<std::ptrdiff_t>(ranks.size(), kRecentRanks), ranks.end());
    row.seasonsFirst = history.seasonsFirst[c];
    row.seasonsRanked = static_cast<int>(history.seasons.size());
    row.bestFielder = bestOf(s.players, c, false);
    row.bestPitcher = bestOf(s.players, c, true);
    rows.push_back(std::move(row));
  }
  const std::array<int, kClubs> ranks = strengthRanks(strengths);
  // Ranks are indexed by club number and must be filled in before the sort, which compares them;
  // the stable sort leaves clubs of equal rank in club order.
  for (ClubRow& row : rows) row.rank = ranks[row.club];
  std::stable_sort(rows.begin(), rows.end(), [](const ClubRow& a, const ClubRow& b) { return a.rank < b.rank; });
  return rows;
}

std::string rankTrendText(const std::vector<int>& ranks) {
  if (ranks.empty()) return "-";
  std::string out;
  for (int rank : ranks) out += (out.empty() ? "" : " ") + std::to_string(rank);
  return out;
}

std::string seasonsFirstText(int first, int ranked) {
  if (ranked <= 0) return "-";
  // 100.0 comes first so that the division is not an integer one: 26 of 30 gives 86.67, shown as
  // 87%.
  return formatText("%d (%.0f%%)", first, 100.0 * first / ranked);
}

namespace {

std::string leaderText(const std::optional<ClubLeader>& leader) {
  // A name from the files may hold what would drive the terminal; it is shown escaped.
  return leader ? escapeControls(leader->name) + " " + std::to_string(leader->points) : "-";
}

}  // namespace

std::string clubTable(const std::vector<ClubRow>& rows, int width, bool legend) {
  // The cells below follow this order, and the legend asks for columns 3 and 4 by position. The
  // titles also serve as keys in the list of columns to leave out, so a title must be changed in
  // both places.
  const std::vector<TableColumn> columns = {
      {cp932("順位"), true},       {cp932("球団"), false},       {cp932("総合力"), true},
      {cp932("前季比"), true},     {cp932("順位の推移"), false}, {cp932("首位"), true},
      {cp932("1軍野手"), true},    {cp932("1軍投手"), true},     {cp932("トップ野手"), false},
      {cp932("トップ投手"), false},
  };
  std::vector<std::vector<std::string>> cells;
  for (const ClubRow& r : rows) {
    // The mark is added after the escaping and is part of the name cell, a column that is never
    // left out.
    cells.push_back({std::to_string(r.rank), escapeControls(r.name) + (r.keepers ? "*" : ""), formatText("%.1f", r.strength),
                     r.change ? formatText("%+.1f", *r.change) : "-", rankTrendText(r.recentRanks),
                     seasonsFirstText(r.seasonsFirst, r.seasonsRanked), formatText("%.1f", r.fielderAverage),
                     formatText("%.1f", r.pitcherAverage), leaderText(r.bestFielder), leaderText(r.bestPitcher)});
  }
  // The averages go first, as the strength beside them is their sum; then the top players, whom
  // `league show CLUB` lists too. What the club is now (its rank, name and strength) stays.
  const LaidOutTable table = layOutTable(columns, cells, width,
                                         {{cp932("1軍野手"), cp932("1軍投手")},
                                          {cp932("トップ野手"), cp932("トップ投手")},
                                          {cp932("首位")},
                                          {cp932("順位の推移")},
                                          {cp932("前季比")}});
  std::string out = table.text;
  if (legend) {
    out += cp932(kStrengthFormula) + "\n";
    if (std::any_of(rows.begin(), rows.end(), [](const ClubRow& r) { return r.keepers; }))
      out += cp932("*: あなたが運営する球団 (リーグは補強も入れ替えもしない)") + "\n";
    if (table.shown[3]) out += cp932("前季比: 前のシーズンからの変化") + "\n";
    if (table.shown[4])
      out += cp932("順位の推移: 直近") + std::to_string(kRecentRanks) + cp932("シーズンの順位 (古い順)") + "\n";
  }
  return out;
}
