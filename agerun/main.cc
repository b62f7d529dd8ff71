// agerun: advances the league in the working directory by one season.
#include "fatal.h"
#include "fileio.h"
#include "files.h"
#include "random_source.h"
#include "season_run.h"

int main() {
  static SeasonRun run;
  return runProgram("agerun", [] {
    seedRandomSourceFromClock();
    checkSeasonInputs(run);
    prepareSeasonFiles();
    growLeague(run);
    writeGrowthLog(run);
    syncToDisk({kRosterFile, kRegistryFile, kRegistryLogFile, kGrowthLogFile, kRegistryBackup, kRosterBackup});
  });
}
