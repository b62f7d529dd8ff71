// league: the front door to a league directory; one table of subcommands, each in its own file.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "commands.h"
#include "options.h"
#include "text.h"

namespace {

const Command* const kCommands[] = {
    &kNewCommand,   &kShowCommand,  &kProspectsCommand, &kSignCommand,   &kSwapCommand,   &kMovesCommand,
    &kUndoCommand,  &kCheckCommand, &kViewCommand,      &kExportCommand, &kRecoverCommand,
};

const char kUsage[] =
    "usage: league COMMAND [ARGS]\n"
    "   or: league help [COMMAND]\n"
    "   or: league --help | --version\n"
    "Works on the league in the current directory (except 'new'), under the same lock as the\n"
    "five batch programs; a command that changes the league changes all its files or none.\n"
    "Exit status 0 on success, 1 when a command is refused or fails (nothing is changed then),\n"
    "2 for a bad command line.\n";

const Command* findCommand(const std::string& name) {
  for (const Command* command : kCommands)
    if (name == command->name) return command;
  return nullptr;
}

// A message on the error stream: built from CP932 pieces, converted here for the console.
void say(const std::string& who, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", who.c_str(), consoleText(message).c_str());
}

// Help goes to standard output; a lost answer must not look like success to a script.
int printed() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }

int printOverview(FILE* to) {
  std::fprintf(to, "%s\nCommands:\n", kUsage);
  for (const Command* command : kCommands) std::fprintf(to, "  %-12s %s\n", command->name, command->summary);
  std::fprintf(to, "\nSee 'league help COMMAND' for the usage of one command.\n");
  return 0;
}

int help(const std::vector<std::string>& args) {
  if (args.empty()) {
    printOverview(stdout);
    return printed();
  }
  const Command* command = args.size() == 1 ? findCommand(args[0]) : nullptr;
  if (command == nullptr) {
    const std::string& wrong = args.size() == 1 ? args[0] : args[1];
    say("league help", "'" + argumentShown(wrong) + "' is not a league command (see 'league --help')");
    return 2;
  }
  std::fputs(command->usage, stdout);
  return printed();
}

bool asksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

int runCommand(const Command& command, const std::vector<std::string>& args) {
  if (asksForHelp(args)) {
    std::fputs(command.usage, stdout);
    return printed();
  }
  try {
    return command.run(args);
  } catch (const UsageError& e) {
    say(std::string("league ") + command.name,
        std::string(e.what()) + " (see 'league help " + command.name + "')");
    return 2;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    say(std::string("league ") + command.name, e.what());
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
  if (const Command* command = findCommand(name)) return runCommand(*command, args);
  say("league", "'" + argumentShown(name) + "' is not a league command (see 'league --help')");
  return 2;
}
