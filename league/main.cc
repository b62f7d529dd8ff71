// league: the front door to a league directory; one table of subcommands, each in its own file,
// each entry saying whether the command changes the league.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/fatal.h"
#include "base/files.h"
#include "journal/journal.h"
#include "journal/program_run.h"
#include "league/commands.h"
#include "league/name_match.h"
#include "league/options.h"
#include "league/reported_run.h"

namespace {

/// A command of the table and what it does with the league, which decides how it is run.
struct Entry {
  const Command* command;
  LeagueAccess access;
};

// In the order 'league help' lists them.
const Entry kCommands[] = {
    {&kNewCommand, LeagueAccess::None},
    {&kShowCommand, LeagueAccess::Reads},
    {&kClubsCommand, LeagueAccess::Reads},
    {&kProspectsCommand, LeagueAccess::Reads},
    {&kSignCommand, LeagueAccess::Changes},
    {&kSwapCommand, LeagueAccess::Changes},
    {&kMovesCommand, LeagueAccess::Changes},
    {&kRetireCommand, LeagueAccess::Changes},
    // Each season is a run of its own under the lock, so that a failure takes back one season.
    {&kSeasonCommand, LeagueAccess::None},
    {&kUndoCommand, LeagueAccess::Changes},
    {&kRenameCommand, LeagueAccess::Changes},
    // Listing the settings reads the league and setting one changes it: config runs each way.
    {&kConfigCommand, LeagueAccess::None},
    {&kLogCommand, LeagueAccess::Reads},
    // The check reports run files that would stop the lock's own recovery, so it takes the lock
    // itself once it has looked for them.
    {&kCheckCommand, LeagueAccess::None},
    {&kViewCommand, LeagueAccess::Reads},
    {&kExportCommand, LeagueAccess::Reads},
    {&kRecoverCommand, LeagueAccess::None},
};

const char kUsage[] =
    "usage: league COMMAND [ARGS]\n"
    "   or: league help [COMMAND]\n"
    "   or: league --help | -h | --version\n"
    "Works on the league in the current directory (except 'new'), under the same lock\n"
    "as the five batch programs; a command that changes the league changes all its\n"
    "files or none.\n"
    "Exit status 0 on success, 1 when a command is refused or fails (nothing is\n"
    "changed then), 2 for a bad command line.\n";

const Entry* findCommand(const std::string& name) {
  for (const Entry& entry : kCommands)
    if (name == entry.command->name) return &entry;
  return nullptr;
}

// " (did you mean 'show'?)" for a command typed wrong, or "".
std::string commandMeant(const std::string& typed) {
  std::vector<std::string> names;
  for (const Entry& entry : kCommands) names.push_back(entry.command->name);
  return didYouMean(argumentShown(typed), names);
}

// A message on the error stream: built from CP932 pieces, converted here for the console.
void say(const std::string& who, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", who.c_str(), consoleText(message).c_str());
}

// Help goes to standard output; a lost answer must not look like success to a script.
int printed() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }

int printOverview(FILE* to) {
  std::fprintf(to, "%s\nCommands:\n", kUsage);
  for (const Entry& entry : kCommands)
    std::fprintf(to, "  %-12s %s\n", entry.command->name, entry.command->summary);
  std::fprintf(to, "\nSee 'league help COMMAND' for the usage of one command.\n");
  return 0;
}

const char kHelpUsage[] =
    "usage: league help [COMMAND]\n"
    "Lists the commands, or shows the usage of one. 'league COMMAND --help' (or -h)\n"
    "does the same.\n";

int help(const std::vector<std::string>& args) {
  if (args.empty()) {
    printOverview(stdout);
    return printed();
  }
  if ((args[0] == "help" || args[0] == "--help" || args[0] == "-h") && args.size() == 1) {
    std::fputs(kHelpUsage, stdout);
    return printed();
  }
  const Entry* entry = findCommand(args[0]);
  if (entry == nullptr) {
    say("league help", "'" + argumentShown(args[0]) + "' is not a league command" + commandMeant(args[0]) +
                           " (see 'league --help')");
    return 2;
  }
  if (args.size() > 1) {
    say("league help", "unexpected argument '" + argumentShown(args[1]) + "' (see 'league --help')");
    return 2;
  }
  std::fputs(usageText(*entry->command->syntax).c_str(), stdout);
  return printed();
}

bool asksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

// Runs the command's steps as its table entry says: a command that changes the league runs as
// one transaction under the lock and speaks only once the change is made; one that reads it runs
// under the lock shared with other readers, so that no run changes the files while it reads them.
int runSteps(LeagueAccess access, const std::string& program, const Steps& steps) {
  switch (access) {
    case LeagueAccess::Changes: {
      int status = 0;
      const int run = runReportedProgram(program.c_str(), [&] {
        Outcome outcome = steps();
        status = outcome.status;
        return outcome.report;
      });
      return run != 0 ? run : status;
    }
    case LeagueAccess::Reads: {
      int status = 0;
      const int run = runReadingProgram(program.c_str(), [&] { status = steps().status; });
      return run != 0 ? run : status;
    }
    case LeagueAccess::None:
      break;
  }
  return steps().status;
}

// Whether the working directory holds a league, or the start of one: a roster, a registry, the
// settings `league new` writes or the template `leaguegen` reads. Elsewhere the first file a
// command misses would be its message, which says nothing of where the user went wrong.
bool inLeagueDirectory() {
  for (const char* file : {kRosterFile, kRegistryFile, kSettingsFile, kTemplateFile})
    if (::access(file, F_OK) == 0) return true;
  return false;
}

int runCommand(const Entry& entry, const std::vector<std::string>& args) {
  const Command& command = *entry.command;
  const std::string program = std::string("league ") + command.name;
  if (asksForHelp(args)) {
    std::fputs(usageText(*command.syntax).c_str(), stdout);
    return printed();
  }
  std::string commandLine = program;
  for (const std::string& arg : args) commandLine += " " + argumentShown(arg);
  noteRunCommand(commandLine);
  try {
    const Steps steps = command.prepare(parseArgs(args, *command.syntax));
    // `new` makes a league directory and `recover` moves run files wherever they are found.
    if (&command != &kNewCommand && &command != &kRecoverCommand && !inLeagueDirectory()) {
      say(program, "not a league directory (no out.txt, data.txt or league.conf here); start one with "
                   "'league new DIR' or change to a league's directory");
      return 1;
    }
    return runSteps(entry.access, program, steps);
  } catch (const UsageError& e) {
    say(program, std::string(e.what()) + " (see 'league help " + command.name + "')");
    return 2;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    say(program, e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything reads an argument: how arguments come in and messages go out depends on it.
  initConsole();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    printOverview(stderr);
    return 2;
  }
  const std::string name = args.front();
  args.erase(args.begin());
  if (name == "--help" || name == "-h") return help({});
  if (name == "--version") {
    std::printf("league %s\n", LEAGUE_VERSION);
    return printed();
  }
  if (name == "help") return help(args);
  if (const Entry* entry = findCommand(name)) return runCommand(*entry, args);
  say("league", "'" + argumentShown(name) + "' is not a league command" + commandMeant(name) + " (see 'league --help')");
  return 2;
}
