// league log: what changed the league and when, newest first.
#include <cstdio>

#include "commands.h"
#include "journal.h"
#include "options.h"
#include "text.h"

namespace {

const CommandSyntax kSyntax = {
    "log", "", {},
    "Lists every run that changed the league, newest first: its date and time, what\n"
    "it changed, how it was asked for and the files it changed. Every program and\n"
    "every league command that changes the league writes its line in the same\n"
    "all-or-nothing run as the change.\n"
    "Reads    league.log\n"
    "Exit status 0, 1 when the log cannot be read, 2 for a bad command line.\n"};

Steps prepareLog(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  return []() -> Outcome {
    const std::vector<LogEntry> entries = readLeagueLog();
    if (entries.empty()) consoleWrite("no change is logged (a league made before the log keeps none)\n");
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      consoleWrite(it->when + "  " + it->what + "\n    " + it->command + ": " + it->files + "\n");
    }
    return {};
  };
}

}  // namespace

const Command kLogCommand = {"log", "list the changes of the league, newest first", &kSyntax, prepareLog};
