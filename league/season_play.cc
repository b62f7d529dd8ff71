#include "league/season_play.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "agerun/season_run.h"
#include "base/console.h"
#include "base/text.h"
#include "clubpolicy/club_order.h"
#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "importgen/import_run.h"
#include "journal/journal.h"
#include "league/club_moves_run.h"
#include "league/moves_report.h"
#include "league/season_summary.h"
#include "leaguepage/roster_view.h"
#include "leaguerecords/history.h"
#include "leaguerecords/league_settings.h"
#include "leaguerecords/season_seeds.h"
#include "playercore/league_walk.h"
#include "playercore/random_source.h"
#include "playercore/rating_codes.h"
#include "playercore/roster.h"
#include "rookiegen/rookie_run.h"
#include "teamscan/team_report.h"

namespace {

// Every rostered player's ability points as his roster line gives them, by name: the same
// measure before and after the growth, whether or not the registry knows him.
std::map<std::string, int> rosterPoints(const League& league) {
  std::map<std::string, int> points;
  forEachRosterSlot(
      [&](int, PlayerPlace at) {
        const FielderLine& line = league.blocks[at.block].fielders[at.slot];
        points[std::string(textOf(line.name))] = linePoints(line);
      },
      [&](int, PlayerPlace at) {
        const PitcherLine& line = league.blocks[at.block].pitchers[at.slot];
        points[std::string(textOf(line.name))] = linePoints(line);
      });
  return points;
}

struct Change {
  std::string name;
  int points = 0;
};

// The largest rise and the largest fall over the season among the players rostered throughout.
std::pair<std::optional<Change>, std::optional<Change>> extremes(const std::map<std::string, int>& before,
                                                                 const std::map<std::string, int>& after) {
  std::optional<Change> rose, fell;
  for (const auto& [name, points] : after) {
    auto was = before.find(name);
    if (was == before.end()) continue;
    const int change = points - was->second;
    if (change > 0 && (!rose || change > rose->points)) rose = Change{name, change};
    if (change < 0 && (!fell || change < fell->points)) fell = Change{name, change};
  }
  return {rose, fell};
}

// Items of one group, apart by semicolons since an item holds a comma: "a; b; c".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
  return text;
}

// The moves grouped by the club that made them, a line each, then the prospects who left: a
// keeper follows his clubs, and a line per club stays short enough to read.
std::string summaryText(int season, uint32_t seed, const ClubMovesOutcome& moves, const League& league,
                        const std::map<std::string, int>& before, const std::map<std::string, int>& after) {
  std::string text = formatText("season %d (seed %u)\n", season, static_cast<unsigned>(seed));
  const auto [rose, fell] = extremes(before, after);
  text += "  rose most: " + (rose ? quotedName(rose->name) + formatText(" +%d points", rose->points) : std::string("nobody")) + "\n";
  text += "  fell most: " + (fell ? quotedName(fell->name) + formatText(" %d points", fell->points) : std::string("nobody")) + "\n";

  std::vector<std::string> byClub[kClubs];
  for (const auto& r : moves.retirements) {
    std::vector<std::string>& items = byClub[clubOfBlock(r.place.block)];
    if (r.successor.empty())
      items.push_back(quotedName(r.name) + formatText(" stays at %d: no prospect of his kind", r.age));
    else
      items.push_back(quotedName(r.name) + formatText(" retired at %d, ", r.age) + quotedName(r.successor) + " signed for him");
  }
  for (const auto& s : moves.signings) {
    byClub[clubOfBlock(s.place.block)].push_back(quotedName(s.signedName) + " signed for " + quotedName(s.released) +
                                                 formatText(" (+%d)", s.pointsGained));
  }
  for (const auto& m : moves.squadMoves) byClub[clubOfBlock(m.to.block)].push_back(squadMoveItem(m));
  std::vector<std::string> prospects;
  for (const auto& d : moves.departures) {
    prospects.push_back(quotedName(d.name) + (d.retired ? formatText(" retired at %d", d.age) : std::string(" left")));
  }
  bool any = false;
  for (int c = 0; c < kClubs; ++c) {
    if (byClub[c].empty()) continue;
    text += "  " + clubName(league, c) + ": " + listed(byClub[c]) + "\n";
    any = true;
  }
  if (!prospects.empty()) text += "  prospects: " + listed(prospects) + "\n";
  if (!any && prospects.empty()) text += "  no moves: nobody retired, signed or left\n";
  return text;
}

}  // namespace

SeasonPlayed playSeason(bool newSeed) {
  SeasonPlayed played;
  played.season = recordedSeasons() + 1;
  const std::optional<uint32_t> recorded = newSeed ? std::nullopt : recordedSeasonSeed(played.season);
  played.seed = recorded ? *recorded : seedFromClock();
  if (!recorded) recordSeasonSeed(played.season, played.seed);
  // The log and the undo name each commit by the season it played.
  noteRunChange(formatText("season %d", played.season));
  // Every draw of the season, in every step, comes from this one source: the seed alone decides
  // the season, so playing it again after an undo gives the same season.
  SeededRandom random(played.seed);
  ScopedRandomSource source(random);
  const LeagueSettings settings = readLeagueSettings();
  QuietConsole quiet;

  if (settings.rookieClass) createRookieClass();
  if (settings.foreignClass) createForeignClass();
  const ClubMovesOutcome moves = runClubMoves("league season");

  auto league = std::make_unique<League>();
  readRoster(*league);
  const std::map<std::string, int> before = rosterPoints(*league);
  auto run = std::make_unique<SeasonRun>();
  playSeasonRun(*run);
  // The run ends by reading back the roster it wrote, so its league is out.txt as it now stands.
  const std::map<std::string, int> after = rosterPoints(run->league);
  run.reset();
  {
    auto scan = std::make_unique<TeamScan>();
    scanTeams(*scan);
  }
  played.summary = summaryText(played.season, played.seed, moves, *league, before, after);
  keepSeasonSummary(played.summary);
  return played;
}
