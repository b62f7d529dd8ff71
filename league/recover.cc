// league recover: gets a league going again after an interrupted run whose files cannot be
// trusted, without deleting anything.
#include <cstdio>
#include <string>

#include "base/console.h"
#include "journal/league_lock.h"
#include "journal/transaction.h"
#include "league/commands.h"
#include "league/options.h"

namespace {

const CommandSyntax kSyntax = {
    "recover", "", {},
    "Finishes a run that was interrupted in the current directory, as every program\n"
    "does when it starts. When the files that run left cannot be trusted (a damaged\n"
    "commit record, something other than a file at their names), which stops every\n"
    "program, moves them unchanged into a new directory league-interrupted-run-N, so\n"
    "the league can be used as its files are now. Nothing is deleted. Exit status 0\n"
    "when the league can be used, 1 when it still cannot.\n"};

// Takes the directory's lock before looking at the run's files. Only DamagedRunFiles leads to
// moving them; any other exception leaves this function with nothing set aside.
Outcome runRecover() {
  initConsole();
  lockLeagueDirectory();
  try {
    if (!recoverInterruptedRun("league recover")) consoleWrite("no interrupted run here; nothing to do\n");
  } catch (const DamagedRunFiles& e) {
    const std::string what = e.what();
    // Drops the message's ending that nothing was changed, because the next step moves the files.
    // If the phrase is absent, find gives npos and the whole message is printed.
    std::fprintf(stderr, "league recover: %s\n", consoleText(what.substr(0, what.find("; nothing was changed"))).c_str());
    const std::string dir = setAsideRunFiles();
    consoleWrite("the interrupted run's files were moved, unchanged, to " + dir +
                 "/; the league is as its files are now ('league check' reads them)\n");
  }
  consoleFlush();
  return {};
}

// There is nothing to pass on from the command line, so the function itself serves as the step.
Steps prepareRecover(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  return runRecover;
}

}  // namespace

const Command kRecoverCommand = {"recover", "set aside an interrupted run's files that cannot be trusted", &kSyntax,
                                 prepareRecover};
