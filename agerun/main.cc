// agerun: advances the league in the working directory by one season.
#include "program_run.h"
#include "random_source.h"
#include "season_run.h"

namespace {

const char kUsage[] =
    "usage: agerun\n"
    "Advances the league in the current directory by one season. Each rostered player found in\n"
    "the registry grows one season and his entry gets one year older; then each registered\n"
    "prospect of prospects.txt grows the same way. A rostered player missing from the registry\n"
    "is reported and not grown; an unregistered prospect is left as he is.\n"
    "Reads    out.txt (roster), data.txt (player registry), prospects.txt\n"
    "Writes   out.txt (the rostered players grown), data.txt (their entries one year older),\n"
    "         prospects.txt (the prospects grown),\n"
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
    playSeasonRun(run);
  });
}
