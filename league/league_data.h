// The league as the page and the export show it: roster, registry data, points and history.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "history.h"
#include "records.h"

/// One rostered player with his codes as the roster shows them and his numbers.
struct RosterPlayer {
  int block = 0;
  int slot = 0;
  bool isPitcher = false;
  FielderLine fielderLine{};
  PitcherLine pitcherLine{};
  FielderRecord fielder{};  // growth scale, with his registry data and points
  PitcherRecord pitcher{};
  bool registered = false;
  std::optional<int> pointsLastSeason;  // from the history, when it holds the previous season

  int club() const { return block % kClubs; }
  int squad() const { return block < kClubs ? 1 : 2; }
  std::string nameSjis() const;
  int abilityPoints() const { return isPitcher ? pitcher.abilityPoints : fielder.abilityPoints; }
  int age() const { return isPitcher ? pitcher.age : fielder.age; }
  double potential() const { return isPitcher ? pitcher.potential : fielder.potential; }
  int growthYears() const { return isPitcher ? pitcher.growthYears : fielder.growthYears; }
};

/// Everything the page and the export read, loaded once and never written back.
struct LeagueSnapshot {
  League league;
  std::vector<RosterPlayer> players;  // fielders 0-191, then pitchers 0-143
  std::vector<HistoryRecord> history;
  int seasons = 0;                    // seasons recorded in the history
  std::map<std::string, std::vector<const HistoryRecord*>> historyByName;  // CP932 name, file order
};

/// Reads out.txt, data.txt and history.txt of the working directory; a missing or malformed
/// roster or registry is a FatalError. Changes no file.
LeagueSnapshot loadLeagueSnapshot();

/// The club's name as UTF-8.
std::string clubTitle(const League& league, int club);

/// The role of a roster slot (0-based) as UTF-8: レギュラー, 控え, 先発, 中継ぎ or 抑え.
std::string roleText(bool isPitcher, int slot);

/// The 34 team measures of a club in the order of the team analysis report: points of both
/// squads' fielders and pitchers, then points, ages and potentials by role for each squad.
struct ClubMeasure {
  std::string label;   // UTF-8
  const char* format;  // "%.1f" or "%.2f"
};
const std::vector<ClubMeasure>& clubMeasureLabels();
std::vector<double> clubMeasures(const LeagueSnapshot& snapshot, int club);

/// A value of a listed row: nothing (a value the registry cannot give), a whole number, a real
/// or a UTF-8 text.
using ListValue = std::variant<std::monostate, int, double, std::string>;

/// A list of players drawn from the league (the prospects, the retire candidates), shown as a
/// table on the page and exported as an array of objects.
struct PlayerList {
  std::string key;                    // JSON key and page anchor
  std::string title;                  // UTF-8 heading
  std::vector<std::string> fields;    // JSON field names
  std::vector<std::string> headings;  // UTF-8 column headings, one per field
  std::vector<std::vector<ListValue>> rows;
};
