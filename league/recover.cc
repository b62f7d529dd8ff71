// league recover: gets a league going again after an interrupted run whose files cannot be
// trusted, without deleting anything.
#include <cstdio>
#include <string>

#include "commands.h"
#include "league_lock.h"
#include "options.h"
#include "text.h"
#include "transaction.h"

namespace {

const CommandSyntax kSyntax = {
    "recover", "", {},
    "Finishes a run that was interrupted in the current directory, as every program does when it\n"
    "starts. When the files that run left cannot be trusted (a damaged commit record, something\n"
    "other than a file at their names), which stops every program, moves them unchanged into a\n"
    "new directory league-interrupted-run-N, so the league can be used as its files are now.\n"
    "Nothing is deleted. Exit status 0 when the league can be used, 1 when it still cannot.\n"};

Outcome runRecover() {
  initConsole();
  lockLeagueDirectory();
  try {
    if (!recoverInterruptedRun("league recover")) consoleWrite("no interrupted run here; nothing to do\n");
  } catch (const DamagedRunFiles& e) {
    const std::string what = e.what();
    std::fprintf(stderr, "league recover: %s\n", consoleText(what.substr(0, what.find("; nothing was changed"))).c_str());
    const std::string dir = setAsideRunFiles();
    consoleWrite("the interrupted run's files were moved, unchanged, to " + dir +
                 "/; the league is as its files are now ('league check' reads them)\n");
  }
  consoleFlush();
  return {};
}

Steps prepareRecover(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  return runRecover;
}

}  // namespace

const Command kRecoverCommand = {"recover", "set aside an interrupted run's files that cannot be trusted", &kSyntax,
                                 prepareRecover};
