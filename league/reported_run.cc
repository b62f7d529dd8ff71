#include "reported_run.h"

#include <cstdio>
#include <stdexcept>

#include "fatal.h"
#include "text.h"

int runReportedProgram(const char* program, const std::function<std::string()>& steps) {
  std::string report;
  const int status = runProgram(program, [&] { report = steps(); });
  if (status != 0) return status;
  consoleWrite(report);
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
