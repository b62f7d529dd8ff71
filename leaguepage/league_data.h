// The league as the commands, the page and the export read it: roster, registry data, points,
// prospects and history, loaded once by one loader.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "growthcore/projection.h"
#include "leaguepage/roster_view.h"
#include "leaguerecords/history.h"
#include "leaguerecords/league_settings.h"
#include "leaguerecords/prospects.h"
#include "playercore/records.h"
#include "playercore/registry_index.h"

/// Which files besides the roster and the registry a command reads: the prospect list (with the
/// players of newdata.txt it lacks) and the history. A file not asked for is not read, so a
/// damaged one stops only the commands that show it.
enum LeagueParts : unsigned {
  kRosterAndRegistry = 0,
  kWithProspects = 1,
  kWithHistory = 2,
};

/// Everything the commands read of a league, loaded once. Changing it changes no file.
struct LeagueSnapshot {
  League league;
  RegistryIndex registry{{}};
  std::vector<PlayerRow> players;      // fielders 0-191, then pitchers 0-143 (see rosterRows)
  std::vector<Prospect> prospectList;  // with kWithProspects: the list, oldest first, then the unlisted new players
  std::vector<PlayerRow> prospects;    // with kWithProspects: who of them stands on no squad, newest first
  // With kWithHistory. The history is read as a stream and only what is shown is kept, so a
  // league of a thousand seasons is loaded in little memory.
  int seasons = 0;  // seasons recorded in the history
  // For each name on a squad or in the prospects, the records of the career the name holds now
  // (see HistoryCareers), CP932 name, file order.
  std::map<std::string, std::vector<HistoryRecord>> historyByName;
  // For each club, its first squad's season records summed: season -> its fielders and pitchers.
  struct SquadSeason {
    long fielderPoints = 0, pitcherPoints = 0;
    int fielders = 0, pitchers = 0;
  };
  std::array<std::map<int, SquadSeason>, kClubs> firstSquadSeasons;
};

/// Reads out.txt and data.txt of the working directory, and prospects.txt and newdata.txt or
/// history.txt as `parts` asks; a missing or malformed roster or registry, or a malformed file
/// asked for, is a FatalError. `program` names the run in warnings about newdata.txt.
LeagueSnapshot loadLeague(const char* program, unsigned parts);

/// The history of the living player of that name and kind, oldest first: the records of the
/// career his name holds (see HistoryCareers), so a name drawn again after its first holder left
/// shows only its living holder, as the export numbers them.
std::vector<const HistoryRecord*> careerOf(const LeagueSnapshot& snapshot, const PlayerRow& player);

/// The club's name as UTF-8.
std::string clubTitle(const League& league, int club);

/// The role of a player's slot as UTF-8: レギュラー, 控え, 先発, 中継ぎ, 抑え or the prospect's.
std::string roleText(const PlayerRow& player);

/// The 34 team measures of a club in the order of the team analysis report: points of both
/// squads' fielders and pitchers, then points, ages and potentials by role for each squad.
struct ClubMeasure {
  std::string label;   // UTF-8
  const char* format;  // "%.1f" or "%.2f"
};
const std::vector<ClubMeasure>& clubMeasureLabels();
std::vector<double> clubMeasures(const LeagueSnapshot& snapshot, int club);

/// A club's first squad after one season, as the history recorded its players (creations left
/// out): one number of its ability points.
struct ClubSeason {
  int season = 0;
  double averagePoints = 0;
};

/// Whether a larger value of the measure (in clubMeasureLabels' order) is the better one.
bool measureHigherIsBetter(std::size_t measure);

/// A club's overall strength, one number to rank the clubs by: the average ability points of its
/// first squad's fielders plus those of its first squad's pitchers (each over the squad's slots).
/// `clubStrength` of its measures now; `strengthTrend` season by season from the history.
inline constexpr const char* kStrengthFormula = "総合力 = 1軍野手の平均能力P + 1軍投手の平均能力P";
double clubStrength(const std::vector<double>& measures);
std::vector<ClubSeason> strengthTrend(const LeagueSnapshot& snapshot, int club);

/// How much a club's strength changed over the last season the history recorded, as the page and
/// `league clubs` show it beside the strength: its strength after that season less its strength
/// after the one before; none before two seasons.
std::optional<double> strengthChange(const LeagueSnapshot& snapshot, int club);

/// The clubs' ranks by their strengths (club c's at c): 1 the strongest, and clubs of equal
/// strength share the better rank, so that two clubs can both be first.
std::array<int, kClubs> strengthRanks(const std::array<double, kClubs>& strengths);

/// The clubs' ranks by strength (strengthRanks) after each season the history recorded, and how
/// many seasons each club was first.
struct RankHistory {
  std::vector<int> seasons;                    // ascending: the seasons every club's first squad was recorded in
  std::array<std::vector<int>, kClubs> ranks;  // ranks[club][i]: the club's rank after seasons[i]
  std::array<int, kClubs> seasonsFirst{};
};
RankHistory rankHistory(const LeagueSnapshot& snapshot);

/// The club and squad of a roster block: club 0-5 and squad 1 or 2; block -1 (no roster) is
/// club -1 and squad 0.
std::pair<int, int> clubAndSquadOfBlock(int block);

/// Futures per projected player wherever the league shows a projection (page, card, prospects,
/// exports), so that each shows the same projected peak: 200 keep the median within two points
/// of what 500 give (most within none), at less than half the time.
inline constexpr int kViewFutures = 200;

/// Every registered player's projection up to `lastAge` (the league's retirement age), indexed
/// like `rows`; empty for an unregistered one. Each is seeded by the player's name and age, so an
/// unchanged league shows the same projections in every view and run.
/// What the views (page, card, prospects, export) take from league.conf: the name, the rating
/// names and the age the projection runs to. A policy setting they do not use never stops them.
LeagueSettings readViewSettings();

std::vector<Projection> projectionsOf(const std::vector<PlayerRow>& rows, int lastAge, int futures = kViewFutures);

/// Sets every living player's projected peak (roster and prospects) from his projection up to
/// `lastAge`, for the views that list it beside his other numbers.
void addProjectedPeaks(LeagueSnapshot& snapshot, int lastAge);
