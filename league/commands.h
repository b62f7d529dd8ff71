// The subcommands of `league`: each lives in its own file and is listed once in main.cc's table.
#pragma once

#include <functional>
#include <string>

#include "league/options.h"

/// What a command does with the league, which decides how main runs its steps.
enum class LeagueAccess {
  None,     // runs outside the league's lock (new, recover) or takes it itself (check)
  Reads,    // runs under the lock shared with other readers, staging no change; its output fails the run if lost
  Changes,  // runs as one transaction under the lock; its report is printed once the change is made
};

/// How a command's steps ended: the report that a command that changes the league prints after
/// the commit, and the exit status for one that succeeded (check's 1 for a list of problems).
struct Outcome {
  std::string report;
  int status = 0;
};

/// The steps of one run of a command, its command line already checked.
using Steps = std::function<Outcome()>;

/// One subcommand: its name, a line for the command list, its syntax (usage and options) and the
/// function that checks its command line (a UsageError is exit status 2) and returns its steps.
/// What it does with the league is said in main.cc's table, where every command is listed.
struct Command {
  const char* name;
  const char* summary;
  const CommandSyntax* syntax;
  Steps (*prepare)(const ParsedArgs& args);
};

extern const Command kNewCommand;
extern const Command kShowCommand;
extern const Command kClubsCommand;
extern const Command kProspectsCommand;
extern const Command kSignCommand;
extern const Command kSwapCommand;
extern const Command kUndoCommand;
extern const Command kLogCommand;
extern const Command kCheckCommand;
extern const Command kViewCommand;
extern const Command kExportCommand;
extern const Command kRecoverCommand;
extern const Command kMovesCommand;
extern const Command kRetireCommand;
extern const Command kRenameCommand;
extern const Command kConfigCommand;
extern const Command kSeasonCommand;
