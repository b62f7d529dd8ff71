// agerun: advances the league in the working directory by one season.
#include "history.h"
#include "program_run.h"
#include "random_source.h"
#include "season_run.h"
#include "season_undo.h"

namespace {

const char kUsage[] =
    "usage: agerun\n"
    "Advances the league in the current directory by one season. Only players on the roster\n"
    "age: each rostered player found in the registry grows one season and his entry gets one\n"
    "year older. A rostered player missing from the registry is reported and not grown;\n"
    "registered players who stand on no squad are not touched.\n"
    "Reads    out.txt (roster), data.txt (player registry)\n"
    "Writes   out.txt (the rostered players grown), data.txt (their entries one year older),\n"
    "         data2.txt (registry log, appended), out2.txt (growth log, rebuilt),\n"
    "         data.bak, out.bak and out2.bak (copies of data.txt, out.txt and out2.txt from\n"
    "         before the run; out2.bak is removed when there was no out2.txt),\n"
    "         season.undo (what 'league undo' needs to take the season back),\n"
    "         history.txt (the season, appended)\n"
    "Exit status 0 on a completed run (warnings on stderr included), 1 when an input is\n"
    "missing or malformed, the registry is missing or empty, or one name stands in two roster\n"
    "slots (nothing is changed then), 2 for a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  static SeasonRun run;
  return runProgram("agerun", argc, argv, kUsage, [] {
    seedRandomSourceFromClock();
    checkSeasonInputs(run);
    const SeasonStart start = noteSeasonStart();
    prepareSeasonFiles();
    growLeague(run);
    appendSeasonHistory(run.fielders, run.pitchers);
    writeGrowthLog(run);
    recordSeasonUndo(start);
  });
}
