// agerun: advances the league in the working directory by one season.
#include "agerun/season_run.h"
#include "journal/program_run.h"
#include "playercore/random_source.h"

namespace {

// The file list has to follow what playSeasonRun's steps touch: prepareSeasonFiles removes the old
// growth log before the run writes a new one, hence "rebuilt", while data2.txt and history.txt are
// appended to.
const char kUsage[] =
    "usage: agerun\n"
    "Advances the league in the current directory by one season. Each rostered player\n"
    "found in the registry grows one season and his entry gets one year older; then\n"
    "each registered prospect of prospects.txt grows the same way. A rostered player\n"
    "missing from the registry is reported and not grown; an unregistered prospect is\n"
    "left as he is.\n"
    "Reads    out.txt (roster), data.txt (player registry), prospects.txt\n"
    "Writes   out.txt (the rostered players grown), data.txt (their entries one year\n"
    "         older), prospects.txt (the prospects grown), data2.txt (registry log,\n"
    "         appended), out2.txt (growth log, rebuilt), data.bak and out.bak\n"
    "         (copies of data.txt and out.txt from before the run), history.txt (the\n"
    "         season, appended), league.log and the undo levels ('league undo' takes\n"
    "         the season back)\n"
    "Exit status 0 on a completed run (warnings on stderr included), 1 when an input\n"
    "is missing or malformed, the registry is missing or empty, or one name stands in\n"
    "two roster slots (nothing is changed then), 2 for a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  // Static storage keeps the whole league's records off the stack and lets the lambda below use
  // `run` without capturing it.
  static SeasonRun run;
  return runProgram("agerun", argc, argv, kUsage, [] {
    // Seeding comes before the run because the growth steps draw from the installed random source;
    // seeded after them, the clock would have no effect on the season.
    seedRandomSourceFromClock();
    playSeasonRun(run);
  });
}
