// league prospects: the players who were created or released and stand on no squad.
#include <algorithm>

#include "base/console.h"
#include "base/fatal.h"
#include "league/commands.h"
#include "league/console_width.h"
#include "league/options.h"
#include "league/player_table.h"
#include "leaguepage/league_data.h"
#include "leaguerecords/league_settings.h"

namespace {

const OptionSpec kOptions[] = {
    {.name = "--sort", .value = "age|points|peak|projected|name",
     .help = "youngest, most points, latest peak\n"
             "age or highest projected peak first,\n"
             "or by name; a player missing from the\n"
             "registry comes last, equals newest\n"
             "first"},
    {.name = "--wide", .help = "every column, however wide; on a terminal the table\n"
                              "otherwise leaves out the ratings, then peak age,\n"
                              "potential and the projected peak, until it fits its\n"
                              "width"},
    {.name = "--kind", .value = "fielder|pitcher", .help = "shows only the fielders or only the pitchers"},
};

const CommandSyntax kSyntax = {
    "prospects", "", kOptions,
    "Shows every player who was created by rookiegen or importgen, or released by\n"
    "'league sign', and stands on no squad, newest first, in the table of 'league\n"
    "show' with his projected peak: the median ability points of his projected\n"
    "futures at their highest, and the age he reaches them (up to the league's\n"
    "retirement-age). Any of them can be signed with\n"
    "'league sign PROSPECT --for PLAYER'.\n",
    "Reads    out.txt (roster), data.txt (player registry), prospects.txt\n"
    "         (prospects), newdata.txt (the latest class), league.conf\n"
    "Exit status 0, 1 when the league cannot be read, 2 for a bad command line.\n"};

// Newest has no word of its own for --sort; it applies when the option is absent.
enum class Order { Newest, Age, Points, Peak, Projected, Name };

Order orderOf(const std::string& word) {
  if (word == "age") return Order::Age;
  if (word == "points") return Order::Points;
  if (word == "peak") return Order::Peak;
  if (word == "projected") return Order::Projected;
  if (word == "name") return Order::Name;
  throw UsageError("--sort takes age, points, peak, projected or name, not '" + argumentShown(word) + "'");
}

// Whether `a` comes before `b`: the registry's values decide, and a player it lacks has none.
bool before(Order order, const PlayerRow& a, const PlayerRow& b) {
  // Decided before the registry is considered, since each row has a name.
  if (order == Order::Name) return a.name < b.name;
  // Registered players go ahead of the others. Two unregistered ones compare as equal, which keeps
  // this a valid ordering for the sort.
  if (a.registered != b.registered) return a.registered;
  if (!a.registered) return false;
  switch (order) {
    case Order::Age: return a.age < b.age;
    case Order::Points: return a.abilityPoints > b.abilityPoints;
    case Order::Peak: return a.peakAge > b.peakAge;
    // A player with a projected peak goes ahead of one without; if neither has one, neither comes
    // first.
    case Order::Projected: return a.projectedPeak && (!b.projectedPeak || a.projectedPeak->points > b.projectedPeak->points);
    // Newest treats all registered players as equal, so the stable sort leaves them in the order
    // they were loaded.
    default: return false;
  }
}

// Checks the command line in full before any league file is read, then returns the step that does
// the work. The step captures its choices by value, so it does not depend on `parsed` still
// existing.
Steps prepareProspects(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  const Order order = parsed.value("--sort") ? orderOf(*parsed.value("--sort")) : Order::Newest;
  int kind = -1;  // -1 both, 0 fielders, 1 pitchers
  if (const std::string* value = parsed.value("--kind")) {
    if (*value != "fielder" && *value != "pitcher")
      throw UsageError("--kind takes fielder or pitcher, not '" + argumentShown(*value) + "'");
    kind = *value == "pitcher" ? 1 : 0;
  }
  const bool wide = parsed.has("--wide");
  return [=]() -> Outcome {
    const LeagueSnapshot s = loadLeague("league prospects", kWithProspects);
    // A copy, because the snapshot is const and the rows are filtered, completed and sorted.
    std::vector<PlayerRow> rows = s.prospects;
    // Filtering comes before the projections so that none are made for players who will not be
    // listed.
    if (kind >= 0) std::erase_if(rows, [&](const PlayerRow& r) { return r.isPitcher != (kind == 1); });
    const LeagueSettings settings = readViewSettings();
    const std::vector<Projection> projected = projectionsOf(rows, settings.retirementAge);
    // projected[i] belongs to rows[i] only until the rows are sorted, so the peaks are stored
    // first; sorting by projected peak needs them as well.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].projectedPeak = projectedPeak(projected[i]);
    // Must be stable: players who compare equal keep the order of the list, which the help text
    // promises.
    std::stable_sort(rows.begin(), rows.end(), [&](const PlayerRow& a, const PlayerRow& b) { return before(order, a, b); });
    // Needed with --wide too: the table then gets width 0 and keeps each column, but a positive
    // value here still brings the legend, unwrapped.
    const int columns = tableColumns();
    // Through a pipe the table stays rows alone, for the scripts that read it.
    consoleWrite(playerTable(rows, s.league, TableKind::Prospects, wide ? 0 : columns,
                             columns > 0 ? &settings.ratingNames : nullptr));
    return {};
  };
}

}  // namespace

const Command kProspectsCommand = {"prospects", "list the players who stand on no squad", &kSyntax, prepareProspects};
