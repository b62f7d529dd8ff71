/*
 * Turns roster slots and the prospect list into PlayerRow values, joining each player's line to
 * the registry by name. A row is built from its line alone; rosterRows then adds club, squad, slot
 * and role, while prospectRows adds just a list place and leaves club and squad at their defaults.
 * squadAverage and retireCandidates work on finished rows without going back to the league, so
 * they need rows that already carry their club and squad.
 */
#include "leaguepage/roster_view.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "base/text.h"
#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "playercore/league_walk.h"
#include "playercore/rating_codes.h"
#include "playercore/roster.h"

namespace {

// The roster line without mark and name (and without the carried number, which is the slot's).
std::string ratingsText(std::string line, bool isPitcher) {
  // substr throws when its start lies past the end, so a line shorter than the name columns gives
  // empty ratings instead.
  line = line.substr(std::min(line.size(), kRosterRatingsStart));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (isPitcher) {
    // The carried number is the last column: "A B  12" loses " 12" here and the leftover blank in
    // the loop below, giving "A B".
    std::size_t last = line.find_last_of(' ');
    if (last != std::string::npos) line.erase(last);
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  return line;
}

template <typename Record>
void addGrowthData(PlayerRow& row, Record& record, const RegistryIndex& registry) {
  // row.name must be set before this call. A name the registry lacks leaves registered false,
  // which makes retireCandidates pass the player over.
  if (const RegistryEntry* entry = registry.find(row.name)) {
    row.registered = true;
    record.age = row.age = entry->age;
    record.potential = row.potential = entry->potential;
    record.growthYears = row.growthYears = entry->growthYears;
    row.peakAge = peakAge(entry->growthYears, entry->potential);
  }
}

PlayerRow fielderRow(const FielderLine& line, const RegistryIndex& registry) {
  PlayerRow row;
  row.fielderLine = line;
  row.name = std::string(textOf(line.name));
  row.ratings = ratingsText(fielderLineText(line), false);
  parseFielder(line, row.fielder, Scale::Growth);
  row.abilityPoints = row.fielder.abilityPoints = fielderAbilityPoints(row.fielder);
  addGrowthData(row, row.fielder, registry);
  return row;
}

PlayerRow pitcherRow(const PitcherLine& line, const RegistryIndex& registry) {
  PlayerRow row;
  row.isPitcher = true;
  row.pitcherLine = line;
  row.name = std::string(textOf(line.name));
  row.ratings = ratingsText(pitcherLineText(line), true);
  parsePitcher(line, row.pitcher, Scale::Growth);
  row.abilityPoints = row.pitcher.abilityPoints = pitcherAbilityPoints(row.pitcher);
  addGrowthData(row, row.pitcher, registry);
  return row;
}

// The order in which league order lists rostered players.
auto leagueOrderKey(const PlayerRow& r) { return std::tuple(r.club, r.squad, r.isPitcher, r.slot); }

std::string trimmed(std::string_view text) {
  static const std::string kWideSpace = cp932("　");
  std::string s(text);
  // Each removal can uncover another kind of blank, so passes repeat until one changes nothing:
  // for "A", a blank, a wide space and a newline, the first pass takes the newline and the wide
  // space, the second the blank.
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
  const TeamBlock& block = league.blocks[firstSquadBlock(club)];
  std::string third(textOf(block.headerLines[kClubNameHeaderLine]));
  std::size_t open = third.find(kOpen);
  std::size_t close = open == std::string::npos ? open : third.find(kClose, open + kOpen.size());
  if (close != std::string::npos) return trimmed(third.substr(open + kOpen.size(), close - open - kOpen.size()));
  // CP932 lead bytes never equal an ASCII blank, so a byte search for the blank is safe.
  static const std::string kWideSpace = cp932("　");
  std::string first = trimmed(textOf(block.headerLines[0]));
  std::size_t cut = first.find(' ');
  for (std::size_t i = 0; i + 1 < first.size() && i < cut;) {
    if (first.compare(i, 2, kWideSpace) == 0) {
      cut = i;
      break;
    }
    // A lead byte steps over its trail byte, so the comparison starts at character boundaries. The
    // wide space is 81 40 in CP932, and a plain byte search would also find it inside 83 81 40,
    // which is the character 83 81 followed by '@'.
    i += (static_cast<unsigned char>(first[i]) >= 0x81 && static_cast<unsigned char>(first[i]) <= 0x9F) ||
                 (static_cast<unsigned char>(first[i]) >= 0xE0 && static_cast<unsigned char>(first[i]) <= 0xFC)
             ? 2
             : 1;
  }
  return first.substr(0, cut);
}

std::string peakAgeText(double peakAge) { return formatText("%.1f", peakAge); }

int PlayerRow::block() const { return squad == 1 ? firstSquadBlock(club) : secondSquadBlock(club); }

std::vector<PlayerRow> rosterRows(const League& league, const RegistryIndex& registry) {
  std::vector<PlayerRow> rows;
  rows.reserve(kLeagueFielders + kLeaguePitchers);
  auto place = [](PlayerRow& row, int block, int slot) {
    // The first squads' blocks come before the second squads', both in club order: with six clubs,
    // block 7, slot 0 becomes club 1, squad 2, slot 1.
    row.club = block % kClubs, row.squad = block < kClubs ? 1 : 2, row.slot = slot + 1;
    row.role = roleOfSlot(row.isPitcher, slot);
  };
  forEachRosterSlot(
      [&](int, PlayerPlace at) {
        rows.push_back(fielderRow(league.blocks[at.block].fielders[at.slot], registry));
        place(rows.back(), at.block, at.slot);
      },
      [&](int, PlayerPlace at) {
        rows.push_back(pitcherRow(league.blocks[at.block].pitchers[at.slot], registry));
        place(rows.back(), at.block, at.slot);
      });
  return rows;
}

std::vector<PlayerRow> inLeagueOrder(std::vector<PlayerRow> rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const PlayerRow& a, const PlayerRow& b) { return leagueOrderKey(a) < leagueOrderKey(b); });
  return rows;
}

std::vector<PlayerRow> prospectRows(const std::vector<Prospect>& prospects, const League& league,
                                    const RegistryIndex& registry) {
  const std::set<std::string> rostered = rosteredNames(league);
  std::vector<PlayerRow> rows;
  std::set<std::string, std::less<>> seen;
  for (auto it = prospects.rbegin(); it != prospects.rend(); ++it) {
    // A name listed again (released after a signing) shows once, with his latest line.
    if (rostered.count(std::string(it->name())) || !seen.emplace(it->name()).second) continue;
    PlayerRow row = it->isPitcher ? pitcherRow(it->pitcher, registry) : fielderRow(it->fielder, registry);
    // Skipped names take no number, so the places run on without gaps.
    row.slot = static_cast<int>(rows.size()) + 1;
    rows.push_back(std::move(row));
  }
  return rows;
}

double squadAverage(const std::vector<PlayerRow>& roster, int club, int squad, bool isPitcher) {
  long sum = 0;
  int count = 0;
  for (const PlayerRow& p : roster) {
    if (p.club != club || p.squad != squad || p.isPitcher != isPitcher) continue;
    sum += p.abilityPoints;
    ++count;
  }
  // The cast keeps the fraction, and a squad without players of the kind gives 0 instead of a
  // division by zero.
  return count ? static_cast<double>(sum) / count : 0.0;
}

std::vector<PlayerRow> retireCandidates(const std::vector<PlayerRow>& roster) {
  std::vector<PlayerRow> candidates;
  for (const PlayerRow& row : roster) {
    // An age equal to the peak is not yet past it: with a peak of 27.3 a player of 27 is passed
    // over and one of 28 goes on to the points test.
    if (!row.registered || row.age <= row.peakAge) continue;
    // The average includes the player himself and unregistered teammates, so roster must hold
    // whole squads, and a player alone in his group never falls below it.
    if (row.abilityPoints < squadAverage(roster, row.club, row.squad, row.isPitcher)) candidates.push_back(row);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const PlayerRow& a, const PlayerRow& b) {
    if (a.age != b.age) return a.age > b.age;
    if (a.abilityPoints != b.abilityPoints) return a.abilityPoints < b.abilityPoints;
    // League order settles equal age and points; the stable sort leaves rows that tie even there
    // as they came.
    return leagueOrderKey(a) < leagueOrderKey(b);
  });
  return candidates;
}
