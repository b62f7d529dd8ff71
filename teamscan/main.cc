// teamscan: writes the team analysis report of the league in the working directory.
#include "fatal.h"
#include "fileio.h"
#include "files.h"
#include "team_report.h"

int main() {
  static TeamScan scan;
  return runProgram("teamscan", [] {
    checkScanInputs(scan);
    removeFileIfExists(kReportFile);
    lookUpLeague(scan);
    writeTeamReport(scan);
    syncToDisk({kReportFile, kRegistryFile});
  });
}
