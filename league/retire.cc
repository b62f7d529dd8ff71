// league retire: the keeper retires a player now, as a season would.
#include <memory>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "journal/journal.h"
#include "league/club_moves_run.h"
#include "league/commands.h"
#include "league/moves_report.h"
#include "league/name_match.h"
#include "league/options.h"
#include "league/roster_moves.h"
#include "leaguepage/league_data.h"
#include "playercore/roster.h"

namespace {

const CommandSyntax kSyntax = {
    "retire", "PLAYER", {},
    "Retires PLAYER, a rostered player or a prospect, as a season retires one: he\n"
    "leaves the registry for the archive and his history stays. A rostered player's\n"
    "slot is taken by the best prospect of his kind (most ability points, then the\n"
    "younger, then the newer), as 'league moves' fills a retired player's slot, by\n"
    "either kind of moves; when there is none, he stays and 'league sign' is the\n"
    "way. 'league undo' takes it back.\n"
    "Reads    league.conf, out.txt, data.txt, prospects.txt, .league/prospects.since\n"
    "Writes   out.txt, prospects.txt, .league/prospects.since, data.txt (he is\n"
    "         removed), archive.txt (appended)\n"
    "Exit status 0 when he retired, 1 when refused (nothing is changed then), 2 for a\n"
    "bad command line.\n"};

// The player a typed name means; a name that is no one's is answered with the closest names of
// both kinds of player, before anything is read for the change itself.
std::string expectPlayer(const std::vector<std::string>& readings) {
  // This snapshot serves the name lookup alone; runRetirement is later handed the name and nothing
  // else from it.
  const LeagueSnapshot s = loadLeague("league retire", kWithProspects);
  // Matches exactly, first against both squads' slots and then against the prospect list.
  auto isPlayer = [&s](const std::string& name) {
    if (!placesOf(s.league, name).empty()) return true;
    for (const Prospect& p : s.prospectList) {
      if (p.name() == name) return true;
    }
    return false;
  };
  // The name that comes back may still be no one's, so it is tested again before it is trusted
  // with the change.
  const std::string name = meantName(readings, isPlayer);
  if (isPlayer(name)) return name;
  std::vector<std::string> names;
  for (const Prospect& p : s.prospectList) names.emplace_back(p.name());
  for (const PlayerRow& row : s.players) names.push_back(row.name);
  const std::string close = didYouMean(name, names);
  // Thrown before runRetirement is reached, so a mistyped name ends the run with nothing retired.
  throw FatalError("no rostered player or prospect is named '" + name + "'" +
                   (close.empty() ? " (see 'league show' and 'league prospects')" : close));
}

// Only the command line is examined here. The files are read when the returned steps run, which is
// why the readings are captured by value: they must outlive the parsed arguments.
Steps prepareRetire(const ParsedArgs& parsed) {
  expectOperands(parsed, 1, 1);
  const std::vector<std::string> readings = argumentReadings(parsed.operands[0]);
  return [readings]() -> Outcome {
    const std::string name = expectPlayer(readings);
    const ClubMovesOutcome outcome = runRetirement("league retire", name);
    // Noted only after runRetirement has returned; a refusal throws past this line and leaves no
    // note.
    noteRunChange("retire " + name);
    auto league = std::make_unique<League>();
    // Read after the retirement, so the place is described from the roster as it stands now.
    readRoster(*league);
    // An entry here means a slot was refilled and there is a successor to name. A retired prospect
    // held no slot, so the list is empty and the last return answers.
    if (!outcome.retirements.empty()) {
      const auto& r = outcome.retirements.front();
      return {quotedName(name) + " retired; " + quotedName(r.successor) + " signed: " + describePlace(*league, r.place) +
              "\n"};
    }
    return {quotedName(name) + " retired: a prospect no more\n"};
  };
}

}  // namespace

const Command kRetireCommand = {"retire", "retire a rostered player or a prospect now", &kSyntax, prepareRetire};
