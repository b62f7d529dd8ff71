// league sign: a prospect takes a rostered player's slot; that player becomes a prospect.
#include <algorithm>

#include "base/fatal.h"
#include "base/text.h"
#include "journal/journal.h"
#include "league/commands.h"
#include "league/name_match.h"
#include "league/options.h"
#include "league/roster_moves.h"
#include "leaguepage/league_data.h"
#include "leaguerecords/prospects.h"
#include "playercore/roster.h"

namespace {

const OptionSpec kOptions[] = {{.name = "--for", .value = "PLAYER", .required = true}};

const CommandSyntax kSyntax = {
    "sign", "PROSPECT", kOptions,
    "Puts the prospect PROSPECT (see 'league prospects') on the roster in the slot of\n"
    "PLAYER, a rostered player of the same kind (fielder or pitcher). The slot keeps\n"
    "its mark and, for a pitcher, its number; PLAYER leaves the roster and becomes a\n"
    "prospect himself.\n"
    "Reads    out.txt, data.txt, prospects.txt\n"
    "Writes   out.txt (the slot), prospects.txt (PROSPECT out, PLAYER in)\n"
    "Exit status 0 when signed, 1 when refused (nothing is changed then), 2 for a bad\n"
    "command line.\n"};

// Splits the work in two: the command line is checked here, so a usage error comes before any
// league file is read, and the returned step loads, changes and writes. The step runs after this
// function has returned, so it holds its own copies of the readings.
Steps prepareSign(const ParsedArgs& parsed) {
  expectOperands(parsed, 1, 1);
  const std::string* player = parsed.value("--for");
  // The pointer is null when the option is absent, so this has to come before the dereference
  // below.
  if (!player) throw UsageError("whose slot the prospect takes is missing: --for PLAYER");
  const std::vector<std::string> prospectReadings = argumentReadings(parsed.operands[0]);
  const std::vector<std::string> playerReadings = argumentReadings(*player);
  return [=]() -> Outcome {
    // The list holds a class created before it was kept too, from the new player file.
    LeagueSnapshot s = loadLeague("league sign", kWithProspects);
    // Each argument is settled against the list it must come from: this one against the prospects,
    // the next against the rostered players.
    const std::string prospectName = meantName(prospectReadings, [&s](const std::string& name) {
      return std::any_of(s.prospectList.begin(), s.prospectList.end(), [&](const Prospect& p) { return p.name() == name; });
    });
    const std::string playerName =
        meantName(playerReadings, [&s](const std::string& name) { return !placesOf(s.league, name).empty(); });
    // Changes the roster and the prospect list in memory. Both writes come after it, so a refusal
    // thrown here reaches neither file.
    const RosterPlace place = signProspect(s.league, s.prospectList, s.registry, prospectName, playerName);
    writeRoster(s.league);
    // The two files have to change together: with out.txt alone written, the signed prospect would
    // stand in both and the released player in neither.
    writeProspects(s.prospectList);
    noteRunChange("sign " + prospectName + " for " + playerName);
    return {prospectName + " signed: " + describePlace(s.league, place) + "\n" + playerName +
            " released: now a prospect\n"};
  };
}

}  // namespace

const Command kSignCommand = {"sign", "put a prospect in a rostered player's slot", &kSyntax, prepareSign};
