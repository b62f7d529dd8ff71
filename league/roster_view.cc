/*
 * Turns roster and prospect lines into display rows and picks retirement candidates from them.
 * Each line is converted the same way: its text is cut down to the ratings, its ability points are
 * computed from a parsed record, and growth data is joined from the registry by name. The callers
 * then fill in what a line does not know, such as club, squad, slot and role. Candidates are
 * chosen from finished roster rows, whose squad averages need the complete roster.
 */
#include "roster_view.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "fielder_growth.h"
#include "pitcher_growth.h"
#include "rating_codes.h"
#include "roster.h"
#include "text.h"

namespace {

// The roster line without mark and name (and without the carried number, which is the slot's).
std::string ratingsText(std::string line, bool isPitcher) {
  // A line shorter than the ratings' start gives an empty text; without the min, substr would
  // throw.
  line = line.substr(std::min(line.size(), kRosterRatingsStart));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (isPitcher) {
    // The last word of a pitcher's line is the carried number. Cutting at the last blank drops it,
    // and the loop after it removes the padding that stood before it.
    std::size_t last = line.find_last_of(' ');
    if (last != std::string::npos) line.erase(last);
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  return line;
}

// A player without an entry keeps the row's defaults, registered false and age 0, so readers must
// check registered before using the growth fields.
void addGrowthData(PlayerRow& row, const RegistryIndex& registry) {
  if (const RegistryEntry* entry = registry.find(row.name)) {
    row.registered = true;
    row.age = entry->age;
    row.potential = entry->potential;
    row.growthYears = entry->growthYears;
    row.peakAge = peakAge(entry->growthYears, entry->potential);
  }
}

PlayerRow fielderRow(const FielderLine& line, const RegistryIndex& registry) {
  PlayerRow row;
  row.fielder = line;
  row.name = std::string(textOf(line.name));
  row.ratings = ratingsText(fielderLineText(line), false);
  FielderRecord record;
  // The points come from a record parsed on the growth scale, while the row's ratings keep the
  // codes as the line shows them.
  parseFielder(line, record, Scale::Growth);
  row.abilityPoints = fielderAbilityPoints(record);
  addGrowthData(row, registry);
  return row;
}

PlayerRow pitcherRow(const PitcherLine& line, const RegistryIndex& registry) {
  PlayerRow row;
  row.isPitcher = true;
  row.pitcher = line;
  row.name = std::string(textOf(line.name));
  row.ratings = ratingsText(pitcherLineText(line), true);
  PitcherRecord record;
  parsePitcher(line, record, Scale::Growth);
  row.abilityPoints = pitcherAbilityPoints(record);
  addGrowthData(row, registry);
  return row;
}

std::string trimmed(std::string_view text) {
  static const std::string kWideSpace = cp932("　");
  std::string s(text);
  // Repeats until a pass removes nothing, because taking off one kind of blank can uncover
  // another, as with an ASCII space outside a wide one.
  for (bool changed = true; changed;) {
    changed = false;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back(), changed = true;
    while (!s.empty() && s.front() == ' ') s.erase(0, 1), changed = true;
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, kWideSpace) == 0) s.resize(s.size() - 2), changed = true;
    if (s.size() >= 2 && s.compare(0, 2, kWideSpace) == 0) s.erase(0, 2), changed = true;
  }
  return s;
}

}  // namespace

std::string clubName(const League& league, int club) {
  static const std::string kOpen = cp932("【"), kClose = cp932("】");
  // The first squad's header names the club for both squads.
  const TeamBlock& block = league.blocks[firstSquadBlock(club)];
  std::string third(textOf(block.headerLines[2]));
  std::size_t open = third.find(kOpen);
  // A missing opening bracket makes close npos as well, so the single test below covers either
  // bracket missing.
  std::size_t close = open == std::string::npos ? open : third.find(kClose, open + kOpen.size());
  if (close != std::string::npos) return trimmed(third.substr(open + kOpen.size(), close - open - kOpen.size()));
  // CP932 lead bytes never equal an ASCII blank, so a byte search for the blank is safe.
  static const std::string kWideSpace = cp932("　");
  std::string first = trimmed(textOf(block.headerLines[0]));
  // Without an ASCII blank, cut is npos: the loop then scans the whole line, and substr returns
  // all of it if no wide space turns up.
  std::size_t cut = first.find(' ');
  for (std::size_t i = 0; i + 1 < first.size() && i < cut;) {
    if (first.compare(i, 2, kWideSpace) == 0) {
      cut = i;
      break;
    }
    // Steps over whole characters, two bytes after a CP932 lead byte. A byte-by-byte search could
    // take the trail byte 0x81 of one character and a following "@" (0x40) for the wide space 0x81
    // 0x40.
    i += (static_cast<unsigned char>(first[i]) >= 0x81 && static_cast<unsigned char>(first[i]) <= 0x9F) ||
                 (static_cast<unsigned char>(first[i]) >= 0xE0 && static_cast<unsigned char>(first[i]) <= 0xFC)
             ? 2
             : 1;
  }
  return first.substr(0, cut);
}

std::vector<PlayerRow> rosterRows(const League& league, const RegistryIndex& registry) {
  std::vector<PlayerRow> rows;
  for (int club = 0; club < kClubs; ++club) {
    for (int squad = 1; squad <= 2; ++squad) {
      const TeamBlock& block = league.blocks[squad == 1 ? firstSquadBlock(club) : secondSquadBlock(club)];
      for (int s = 0; s < kFieldersPerBlock; ++s) {
        PlayerRow row = fielderRow(block.fielders[s], registry);
        // The row's slot counts from 1 for display, while roleOfSlot takes the 0-based index.
        row.club = club, row.squad = squad, row.slot = s + 1, row.role = roleOfSlot(false, s);
        rows.push_back(std::move(row));
      }
      for (int s = 0; s < kPitchersPerBlock; ++s) {
        PlayerRow row = pitcherRow(block.pitchers[s], registry);
        row.club = club, row.squad = squad, row.slot = s + 1, row.role = roleOfSlot(true, s);
        rows.push_back(std::move(row));
      }
    }
  }
  return rows;
}

std::vector<PlayerRow> prospectRows(const std::vector<Prospect>& prospects, const League& league,
                                    const RegistryIndex& registry) {
  std::set<std::string, std::less<>> rostered;
  for (const TeamBlock& block : league.blocks) {
    for (const FielderLine& f : block.fielders) rostered.emplace(textOf(f.name));
    for (const PitcherLine& p : block.pitchers) rostered.emplace(textOf(p.name));
  }
  std::vector<PlayerRow> rows;
  std::set<std::string, std::less<>> seen;
  // Walks from the newest entry back, so the first line met for a name is his latest.
  for (auto it = prospects.rbegin(); it != prospects.rend(); ++it) {
    // A name listed again (released after a signing) shows once, with his latest line.
    if (rostered.count(it->name()) || !seen.emplace(it->name()).second) continue;
    PlayerRow row = it->isPitcher ? pitcherRow(it->pitcher, registry) : fielderRow(it->fielder, registry);
    // Numbered after the skipping, so the places shown run 1, 2, 3 without gaps.
    row.slot = static_cast<int>(rows.size()) + 1;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Takes the whole roster: with rows left out, the averages would be those of the remaining
// players.
std::vector<PlayerRow> retireCandidates(const std::vector<PlayerRow>& roster) {
  std::map<std::tuple<int, int, bool>, std::pair<long, int>> sums;  // (club, squad, kind) -> points, players
  for (const PlayerRow& row : roster) {
    auto& sum = sums[{row.club, row.squad, row.isPitcher}];
    sum.first += row.abilityPoints;
    sum.second += 1;
  }
  std::vector<PlayerRow> candidates;
  for (const PlayerRow& row : roster) {
    // The first pass made a group for every row, so the count is at least 1 here.
    const auto& sum = sums[{row.club, row.squad, row.isPitcher}];
    // The cast keeps the fraction. Players with 10 and 11 points average 10.5, which puts the
    // first below it; integer division would give 10 and miss him.
    const double average = static_cast<double>(sum.first) / sum.second;
    // Both comparisons are strict: a player exactly at his peak age or at the average is no
    // candidate, nor is the only one of his kind in a squad. Unregistered players are left out,
    // having no age to compare.
    if (row.registered && row.age > row.peakAge && row.abilityPoints < average) candidates.push_back(row);
  }
  // Stable, so players equal in age and points stay in league order.
  std::stable_sort(candidates.begin(), candidates.end(), [](const PlayerRow& a, const PlayerRow& b) {
    return a.age != b.age ? a.age > b.age : a.abilityPoints < b.abilityPoints;
  });
  return candidates;
}
