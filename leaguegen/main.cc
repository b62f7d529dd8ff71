// leaguegen: creates a whole league from the league template.
#include <array>
#include <cstring>

#include "family_given_pools.h"
#include "fileio.h"
#include "files.h"
#include "league_run.h"
#include "league_template.h"
#include "program_run.h"
#include "random_source.h"
#include "registry_names.h"
#include "roster.h"

namespace {

const char kUsage[] =
    "usage: leaguegen [--replace]\n"
    "Creates a league of 192 fielders and 144 pitchers in the current directory. An\n"
    "out.txt that holds a readable roster is refused unless --replace is given; it is\n"
    "then kept as out.old.\n"
    "Reads    teamdata.txt (league template), SEdata.txt (5000 surnames), NAdata.txt\n"
    "         (846 given names), data.txt (registry, for name checks)\n"
    "Writes   out.txt (roster, replaced), out.old (the replaced roster), data.txt\n"
    "         (one entry appended per player), out2.txt (growth log, one line\n"
    "         appended per player), history.txt (one line appended per player)\n"
    "Exit status 0 on a completed run, 1 when an input is missing or malformed\n"
    "(nothing is changed then), 2 for a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  static League league;
  static std::array<FielderRecord, kLeagueFielders> fielders;
  static std::array<PitcherRecord, kLeaguePitchers> pitchers;
  static bool replace = argc == 2 && std::strcmp(argv[1], "--replace") == 0;
  const auto steps = [] {
    seedRandomSourceFromClock();
    const FamilyGivenPools pools = loadFamilyGivenPools();
    checkRegistryReadable();
    guardExistingRoster(replace);
    readLeagueTemplate(league);
    for (int d = 0; d < kLeagueFielders; ++d) createLeagueFielder(d, fielders[d], pools, league);
    for (int p = 0; p < kLeaguePitchers; ++p) createLeaguePitcher(p, pitchers[p], pools, league);
    writeRoster(league);
  };
  // --replace is the one argument; runProgram answers --help and --version and refuses the rest.
  return replace ? runProgram("leaguegen", steps) : runProgram("leaguegen", argc, argv, kUsage, steps);
}
