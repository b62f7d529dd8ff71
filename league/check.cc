// league check: lists what in the league's files would stop a program or read differently than
// it looks, without changing a file.
#include "base/console.h"
#include "base/fatal.h"
#include "base/text.h"
#include "journal/league_lock.h"
#include "journal/program_run.h"
#include "journal/transaction.h"
#include "league/commands.h"
#include "league/options.h"
#include "leaguerecords/league_check.h"

namespace {

const CommandSyntax kSyntax = {
    "check", "", {},
    "Reads the league files of the current directory (out.txt, data.txt, and\n"
    "prospects.txt, history.txt, teamdata.txt and the name pools when present) and\n"
    "lists, one line each as file:line:, what would stop a program (error) or be read\n"
    "differently than it looks (warning): a malformed line, a name in two roster\n"
    "slots, rostered players missing from the registry, several registry entries for\n"
    "one rostered name, codes the programs would read as another value, a number\n"
    "outside the range the programs use or in a form they never write, a file that\n"
    "is UTF-8 instead of Shift-JIS, a registry close to its capacity of 10000\n"
    "entries, a foreign-name pool with names for only a few more groups. Changes no\n"
    "file.\n"
    "Exit status 0 when nothing is found, 1 with the list, 2 for a bad command line.\n"};

// The GNU form with the kind after the place: "file:line: error: message".
std::string findingLine(const Finding& f) {
  Finding shown = f;
  shown.message = std::string(f.isError ? "error: " : "warning: ") + f.message;
  return findingText(shown) + "\n";
}

Outcome runCheck() {
  // A season being committed leaves run files for a moment; under the shared lock, taken as any
  // reader takes it (waiting its turn), only the files of a run that really stopped are left to
  // see, and looking at them changes nothing.
  lockLeagueDirectory(LockKind::Shared);
  // Run files no program can finish stop every program before it reads a league file, the
  // check's own run too; they are what there is to report, read before the lock's recovery
  // would stop at them, and without a change.
  if (const std::vector<RunFileProblem> stuck = runFileProblems(); !stuck.empty()) {
    initConsole();
    for (const RunFileProblem& p : stuck) consoleWrite(findingLine(Finding{p.file, 0, p.problem, true}));
    consoleWrite(formatText("%d error%s, 0 warnings\n", static_cast<int>(stuck.size()), stuck.size() == 1 ? "" : "s"));
    consoleFlush();
    return {"", 1};
  }
  bool found = false;
  // Under the lock, so that no run changes the files while they are read; the check stages no
  // change.
  const int status = runReadingProgram("league check", [&] {
    const std::vector<Finding> findings = checkLeagueDirectory();
    int errors = 0;
    for (const Finding& f : findings) {
      consoleWrite(findingLine(f));
      errors += f.isError;
    }
    found = !findings.empty();
    if (found) {
      const int warnings = static_cast<int>(findings.size()) - errors;
      consoleWrite(formatText("%d error%s, %d warning%s\n", errors, errors == 1 ? "" : "s", warnings,
                              warnings == 1 ? "" : "s"));
    } else {
      consoleWrite("no problems found\n");
    }
  });
  return {"", status != 0 ? status : found ? 1 : 0};
}

Steps prepareCheck(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  return runCheck;
}

}  // namespace

const Command kCheckCommand = {"check", "list what in the league's files would go wrong or be misread", &kSyntax,
                               prepareCheck};
