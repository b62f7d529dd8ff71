// How every program that reads or changes the league runs: under the directory lock, as one
// transaction, with one way to report a failure and one set of exit statuses.
#pragma once

#include <functional>
#include <span>

#include "base/command_line.h"

/// Runs a program's steps as one transaction under the league directory lock, after finishing
/// any run that was interrupted there: a FatalError (or any other exception) prints
/// "program: message" on stderr, changes no file and gives exit status 1; a completed run
/// flushes the console, commits and gives 0.
int runProgram(const char* program, const std::function<void()>& steps);

/// The same for a run that only reads the league: under the shared lock, so that readers run
/// side by side and no run changes the files while they read them; an interrupted run is
/// recovered first all the same. A change the steps stage fails the run, uncommitted.
int runReadingProgram(const char* program, const std::function<void()>& steps);

/// The same for a program's command line, read by the table of the options the program takes
/// (none but these for most): "--help" (or "-h") prints `usage` and "--version" the version,
/// each with exit status 0; an argument the table does not declare, or any operand, is an error
/// with exit status 2; a command line that fits runs the steps with it.
int runProgram(const char* program, int argc, char** argv, const char* usage, std::span<const OptionSpec> options,
               const std::function<void(const ParsedArgs&)>& steps);

/// The same for a program that takes no option but "--help", "-h" and "--version".
int runProgram(const char* program, int argc, char** argv, const char* usage,
               const std::function<void()>& steps);
