// The subcommands of `league`: each lives in its own file and is listed once in main.cc's table.
#pragma once

#include <string>
#include <vector>

/// One subcommand: its name, a line for the command list, its usage text and its entry point.
struct Command { const char* name; const char* summary; const char* usage; int (*run)(const std::vector<std::string>& args); };

extern const Command kNewCommand;
extern const Command kShowCommand;
extern const Command kProspectsCommand;
extern const Command kSignCommand;
extern const Command kSwapCommand;
extern const Command kUndoCommand;
extern const Command kCheckCommand;
extern const Command kViewCommand;
extern const Command kExportCommand;
extern const Command kRecoverCommand;
extern const Command kMovesCommand;
