// Helpers for tests that run the built programs in fresh temporary directories.
#pragma once

#include <string>
#include <vector>

#include "scratch_directory.h"

/// What a program run left: exit status (or 128 + signal), standard output and error.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

/// Runs `exe` with `args` in `dir`, with exactly the environment `env` and no standard input.
RunResult runIn(const std::string& dir, const std::string& exe, const std::vector<std::string>& args = {},
                const std::vector<std::string>& env = {"LANG=C", "LC_ALL=C"});

/// Starts `exe` in `dir` without waiting for it, with no input and its console going to
/// /dev/null; returns its process id, or -1 when it cannot be started.
int startQuietly(const std::string& dir, const std::string& exe);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

/// Lines of a text, each without its line end.
std::vector<std::string> splitLines(const std::string& text);
