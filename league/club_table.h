// The console table of clubs that `league clubs` prints: where each club stands now, how it got
// there and who carries it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "leaguepage/league_data.h"

/// A club's player as the table names him: his name (CP932) and ability points.
struct ClubLeader {
  std::string name;
  int points = 0;
};

/// One club as `league clubs` lists it.
struct ClubRow {
  int club = 0;                   // 0-5
  std::string name;               // CP932
  int rank = 0;                   // by strength now
  double strength = 0;            // now
  std::optional<double> change;   // since the season before, as the history recorded it
  std::vector<int> recentRanks;   // after the last seasons recorded, oldest first
  int seasonsFirst = 0;           // of the seasons ranked
  int seasonsRanked = 0;
  double fielderAverage = 0;      // the first squad's, the two terms of the strength
  double pitcherAverage = 0;
  std::optional<ClubLeader> bestFielder;  // most points of the club's fielders, both squads
  std::optional<ClubLeader> bestPitcher;
  bool keepers = false;           // the keeper runs it himself: the league makes no move for it
};

/// How many of the last ranks the table shows: enough to tell a rise from a run of luck, few
/// enough to read at a glance.
inline constexpr int kRecentRanks = 5;

/// The six clubs of a league loaded with its history, strongest first (equals in club order).
std::vector<ClubRow> clubRows(const LeagueSnapshot& snapshot);

/// The player of the club and kind with the most ability points (the first in league order among
/// equals), or none when the club has no player of that kind.
std::optional<ClubLeader> bestOf(const std::vector<PlayerRow>& players, int club, bool isPitcher);

/// Ranks as the trend column shows them: oldest to newest, one space apart ("4 3 2 2 1"); "-" for
/// none.
std::string rankTrendText(const std::vector<int>& ranks);

/// How often a club was first: the count and its share of the seasons ranked ("12 (40%)"); "-"
/// before the first season.
std::string seasonsFirstText(int first, int ranked);

/// The table as CP932 text, a line per club under a title line. With a `width`, the columns a
/// keeper can best do without (the two squad averages, then the top players, the seasons first,
/// the trend and the change) are left out until it fits; 0 keeps every column. With
/// `legend`, lines under the table say what the strength and the trend are, and what the mark of
/// a club the keeper runs himself means. That mark, "*" after the name, stands in every form.
std::string clubTable(const std::vector<ClubRow>& rows, int width = 0, bool legend = false);
