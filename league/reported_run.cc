#include "league/reported_run.h"

#include <cstdio>
#include <stdexcept>

#include "base/console.h"
#include "base/fatal.h"
#include "journal/league_lock.h"
#include "journal/program_run.h"

int runReportedProgram(const char* program, const std::function<std::string()>& steps) {
  std::string report;
  const int status = runProgram(program, [&] { report = steps(); });
  if (status != 0) return status;
  // The change is committed and the report needs no lock: a console slow to take it (a pager,
  // a full pipe) must not keep the league from the other programs meanwhile.
  unlockLeagueDirectory();
  // The report quotes names and clubs from the files; each line is shown as messages are.
  std::string shown;
  for (std::size_t start = 0; start < report.size();) {
    std::size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    shown += escapeControls(report.substr(start, end - start)) + (end < report.size() ? "\n" : "");
    start = end + 1;
  }
  consoleWrite(shown);
  try {
    consoleFlush();
  } catch (const std::exception& e) {
    // The change is made and stays made: a failure status would tell a script to make it again,
    // which for a swap takes it back. So the lost report is said on stderr and the run succeeds.
    std::fprintf(stderr, "%s: %s\n", program,
                 consoleText(std::string("warning: ") + e.what() + "; the change is made all the same").c_str());
  }
  return 0;
}
