// The rows that show a league's players: roster slots, prospects and retirement candidates,
// with their ratings as the roster shows them and their growth data from the registry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "growthcore/projection.h"
#include "leaguerecords/prospects.h"
#include "playercore/records.h"
#include "playercore/registry_index.h"
#include "playercore/squad_roles.h"

/// One player as the league's views show him: a roster slot's player or a prospect, with his
/// roster line, his ratings as the line shows them, his numbers on the growth scale and his
/// registry data. The console tables, the page, the export and the commands all show this row.
/// Texts are CP932.
struct PlayerRow {
  int club = -1;   // 0-5; -1 for a prospect
  int squad = 0;   // 1 (first) or 2 (second); 0 for a prospect
  int slot = 0;    // 1-based among the squad's fielders or pitchers; for a prospect his place in the list, 1 = newest
  bool isPitcher = false;
  Role role = Role::Prospect;
  std::string name;
  std::string ratings;  // the codes and numbers of his roster line, as it shows them
  FielderLine fielderLine{};
  PitcherLine pitcherLine{};
  FielderRecord fielder{};  // growth scale, with his registry data and points
  PitcherRecord pitcher{};
  int abilityPoints = 0;  // counted with "S" as "A", as the growth engine counts
  bool registered = false;
  int age = 0;
  double potential = 0.0;
  int growthYears = 0;
  double peakAge = 0.0;
  std::optional<int> pointsLastSeason;  // from the history, when it holds the previous season
  std::optional<ProjectedPeak> projectedPeak;  // when a view projected him (see projectionsOf)
  // For a retire candidate: the average points of his squad's players of his kind that his fall
  // below, and his points the season after, as projected.
  std::optional<double> squadAveragePoints;
  std::optional<double> projectedNextSeason;

  /// The roster block of a rostered player (0-11).
  int block() const;
};

/// A peak age as every view of the league prints it: one decimal, so that the console, the page
/// and the exports agree on the same number.
std::string peakAgeText(double peakAge);

/// The club's name: the bracketed name of its first squad's third header line, else the first
/// word of its first header line.
std::string clubName(const League& league, int club);

/// Every rostered player as the roster's indexes count them: the fielders of blocks 0-11 in slot
/// order (fielder 0-191), then the pitchers (pitcher 0-143).
std::vector<PlayerRow> rosterRows(const League& league, const RegistryIndex& registry);

/// The rows in league order: club by club, first squad then second, fielders then pitchers, each
/// in slot order.
std::vector<PlayerRow> inLeagueOrder(std::vector<PlayerRow> rows);

/// The prospects who stand on no squad, newest first.
std::vector<PlayerRow> prospectRows(const std::vector<Prospect>& prospects, const League& league,
                                    const RegistryIndex& registry);

/// The average ability points of the rostered players of a kind in one squad: the line a retire
/// candidate falls below.
double squadAverage(const std::vector<PlayerRow>& roster, int club, int squad, bool isPitcher);

/// Rostered players past their peak age whose ability points are below the average of the
/// players of their kind in their squad, oldest first (fewer points first among equals, then in
/// league order).
std::vector<PlayerRow> retireCandidates(const std::vector<PlayerRow>& roster);
