// leaguegen: creates a whole league from the league template.
#include <array>

#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "journal/program_run.h"
#include "leaguegen/league_run.h"
#include "leaguegen/league_template.h"
#include "newplayers/family_given_pools.h"
#include "newplayers/registry_names.h"
#include "playercore/random_source.h"
#include "playercore/roster.h"

namespace {

const std::string kUsage = formatText(
    "usage: leaguegen [--replace]\n"
    "Creates a league of %d fielders and %d pitchers in the current directory. An\n"
    "out.txt that holds a readable roster is refused unless --replace is given; it is\n"
    "then kept as out.old.\n"
    "Reads    teamdata.txt (league template), SEdata.txt (%d surnames), NAdata.txt\n"
    "         (%d given names), data.txt (registry, for name checks)\n"
    "Writes   out.txt (roster, replaced), out.old (the replaced roster), data.txt\n"
    "         (one entry appended per player), out2.txt (growth log, one line\n"
    "         appended per player), history.txt (one line appended per player)\n"
    "Exit status 0 on a completed run, 1 when an input is missing or malformed\n"
    "(nothing is changed then), 2 for a bad command line.\n",
    kLeagueFielders, kLeaguePitchers, kSurnamePoolNames, kGivenNamePoolNames);

const OptionSpec kOptions[] = {{.name = "--replace"}};

}  // namespace

int main(int argc, char** argv) {
  // Static storage lets the captureless lambda below use the records and keeps a whole league of
  // them off the stack.
  static LeagueRecords run;
  return runProgram("leaguegen", argc, argv, kUsage.c_str(), kOptions, [](const ParsedArgs& args) {
    seedRandomSourceFromClock();
    // The inputs are read ahead of the player loops because creating a player appends to data.txt
    // and out2.txt at once; a bad input has to stop the run before that.
    const FamilyGivenPools pools = loadFamilyGivenPools();
    checkRegistryReadable();
    guardExistingRoster(args.has("--replace"));
    readLeagueTemplate(run.league);
    // One object serves both loops, so a name registered for a fielder also counts as taken when
    // the pitchers draw theirs.
    TakenNames taken(kRegistryFile);
    // The index fixes block and slot: with 16 fielders to a block, fielder 19 goes to block 1,
    // slot 3.
    for (int d = 0; d < kLeagueFielders; ++d) createLeagueFielder(d, run.fielders[d], pools, run.league, taken);
    for (int p = 0; p < kLeaguePitchers; ++p) createLeaguePitcher(p, run.pitchers[p], pools, run.league, taken);
    // Written after the loops have filled the template's lines, so its marks and carried numbers
    // reach out.txt too.
    writeRoster(run.league);
  });
}
