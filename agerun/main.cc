// agerun: advances the league in the working directory by one season.
#include "fatal.h"
#include "random_source.h"
#include "season_run.h"

namespace {

const char kUsage[] =
    "usage: agerun\n"
    "Advances the league in the current directory by one season.\n"
    "Reads    out.txt (roster), data.txt (player registry)\n"
    "Writes   out.txt (every player grown one season), data.txt (every registered player one\n"
    "         year older), data2.txt (registry log, appended), out2.txt (growth log, rebuilt),\n"
    "         data.bak and out.bak (copies of data.txt and out.txt from before the run)\n"
    "Exit status 0 on a completed run, 1 when an input is missing or malformed (nothing is\n"
    "changed then), 2 for a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  static SeasonRun run;
  return runProgram("agerun", argc, argv, kUsage, [] {
    seedRandomSourceFromClock();
    checkSeasonInputs(run);
    prepareSeasonFiles();
    growLeague(run);
    writeGrowthLog(run);
  });
}
