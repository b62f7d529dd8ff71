// league show: the roster, one club or squad of it, or the players who might retire.
#include <algorithm>

#include "base/console.h"
#include "base/fatal.h"
#include "league/commands.h"
#include "league/console_width.h"
#include "league/name_match.h"
#include "league/options.h"
#include "league/player_card.h"
#include "league/player_table.h"
#include "leaguepage/league_data.h"
#include "leaguerecords/league_settings.h"
#include "playercore/roster.h"

namespace {

const OptionSpec kOptions[] = {
    {.name = "--squad", .value = "1|2"},
    {.name = "--wide", .help = "every column, however wide; on a terminal the table\n"
                              "otherwise leaves out the ratings, then peak age,\n"
                              "potential and club, until it fits its width"},
    {.name = "--retire-candidates",
     .help = "shows only the players past their peak whose\n"
             "ability points are below the average of their\n"
             "squad's players of their kind, oldest first,\n"
             "with that average and his projected points of\n"
             "next season."},
};

const CommandSyntax kSyntax = {
    "show", "[CLUB|PLAYER]", kOptions,
    "Shows the roster as a table: club, squad, slot, role, name, age, ratings as the\n"
    "roster shows them, ability points, potential and peak age from the registry. A\n"
    "player missing from the registry is marked. On a terminal, lines under the\n"
    "table name the ratings' places by the league's names. CLUB is a number from 1\n"
    "to 6 (full-width digits too) or the club's name, or a part of it that only one\n"
    "club's name holds; --squad 1 or 2 limits the table to the first or second\n"
    "squads.\n"
    "PLAYER, a name that is no club's, shows that player's card: where he stands,\n"
    "his ratings by name, growth data, projected peak, every season with what his\n"
    "age made likely against what happened, and his moves.\n",
    "Exit status 0, 1 when the league cannot be read or CLUB names no club and no\n"
    "player, 2 for a bad command line.\n"};

// A name that is no club's but a player's asks for his card. A club's exact name stays the
// club's, and so does a part of one club's name unless a rostered player bears exactly that name;
// a name that is neither gets the club's answer, with the closest players' names when one is
// close, and the clubs. The prospect list is read only for a name that is no club's.
std::optional<std::string> cardFor(const LeagueSnapshot& roster, const ClubArgument& club) {
  if (club.number >= 0) return std::nullopt;
  for (int c = 0; c < kClubs; ++c)
    if (clubName(roster.league, c) == club.name) return std::nullopt;
  try {
    findClub(roster.league, club);
    const std::vector<std::string> names = livingNames(roster);
    if (std::find(names.begin(), names.end(), club.name) == names.end()) return std::nullopt;
  } catch (const FatalError&) {
    const LeagueSnapshot s = loadLeague("league show", kWithProspects);
    if (std::optional<std::string> card = playerCard(s, readViewSettings(), club.name)) return card;
    findClub(s.league, club, livingNames(s));
    throw;
  }
  return playerCard(roster, readViewSettings(), club.name);
}

Steps prepareShow(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 1);
  int squad = 0;
  if (const std::string* value = parsed.value("--squad")) {
    if (*value != "1" && *value != "2") throw UsageError("--squad takes 1 or 2, not '" + argumentShown(*value) + "'");
    squad = *value == "1" ? 1 : 2;
  }
  const bool candidates = parsed.has("--retire-candidates");
  std::optional<ClubArgument> typed;
  std::vector<std::string> readings;
  if (!parsed.operands.empty()) {
    typed = clubArgument(parsed.operands[0]);
    readings = argumentReadings(parsed.operands[0]);
  }
  const bool wide = parsed.has("--wide");
  return [=]() -> Outcome {
    const LeagueSnapshot s = loadLeague("league show", kRosterAndRegistry);
    std::optional<ClubArgument> club = typed;
    if (club && readings.size() > 1) {
      club->name = meantName(readings, [&s](const std::string& name) {
        try {
          findClub(s.league, ClubArgument{-1, name});
          return true;
        } catch (const FatalError&) {
          const std::vector<std::string> names = livingNames(s);
          return std::find(names.begin(), names.end(), name) != names.end();
        }
      });
    }
    if (club) {
      if (const std::optional<std::string> card = cardFor(s, *club)) {
        if (candidates || squad) throw FatalError("--squad and --retire-candidates show a roster, not a player's card");
        consoleWrite(*card);
        return {};
      }
    }
    const int only = club ? findClub(s.league, *club) : -1;
    std::vector<PlayerRow> rows = candidates ? retireCandidates(s.players) : inLeagueOrder(s.players);
    std::erase_if(rows, [&](const PlayerRow& r) { return (only >= 0 && r.club != only) || (squad && r.squad != squad); });
    const int columns = tableColumns();
    // The rating names are read only where they are shown: a script reading the table through a
    // pipe gets its rows alone, as it always did.
    const bool onTerminal = columns > 0;
    const LeagueSettings settings = onTerminal || candidates ? readViewSettings() : LeagueSettings{};
    if (candidates) {
      const std::vector<Projection> projected = projectionsOf(rows, settings.retirementAge);
      for (std::size_t i = 0; i < rows.size(); ++i) {
        PlayerRow& r = rows[i];
        r.squadAveragePoints = squadAverage(s.players, r.club, r.squad, r.isPitcher);
        r.projectedNextSeason = nextSeasonPoints(projected[i]);
      }
    }
    consoleWrite(playerTable(rows, s.league, candidates ? TableKind::RetireCandidates : TableKind::Roster,
                             wide ? 0 : columns, onTerminal ? &settings.ratingNames : nullptr));
    return {};
  };
}

}  // namespace

const Command kShowCommand = {"show", "show the roster, a club or a squad as a table", &kSyntax, prepareShow};
