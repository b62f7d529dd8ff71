// Commands that change the league and say what they changed: the saying waits for the change.
#pragma once

#include <functional>
#include <string>

/// Runs `steps` as one transaction, as runProgram does, and prints the CP932 text they return
/// (what was changed) only once the change is committed, so that a run that fails at its commit
/// never claims a change it did not make. Exit status 0 or 1, as runProgram gives.
int runReportedProgram(const char* program, const std::function<std::string()>& steps);
