// teamscan: writes the team analysis report of the league in the working directory.
#include "journal/program_run.h"
#include "teamscan/team_report.h"

namespace {

// data.txt is listed as written although no player changes, because the scan looks players up
// through the registry's update function.
const char kUsage[] =
    "usage: teamscan\n"
    "Writes the team analysis report of the league in the current directory: per club\n"
    "and squad, the average ability points, age and potential of each role. Nobody is\n"
    "aged or grown; a rostered player missing from the registry is reported and\n"
    "counts as zero.\n"
    "Reads    out.txt (roster), data.txt (player registry)\n"
    "Writes   teamscan.txt (the report, rebuilt), data.txt (rewritten with its\n"
    "         entries as read, potentials rounded to two decimals)\n"
    "Exit status 0 on a completed run (warnings on stderr included), 1 when an input\n"
    "is missing or malformed or the registry is missing or empty (nothing is changed\n"
    "then), 2 for a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  // Static storage keeps the league and player records off the stack and starts them zeroed. It
  // also lets the lambda below use scan without a capture.
  static TeamScan scan;
  return runProgram("teamscan", argc, argv, kUsage, [] { scanTeams(scan); });
}
