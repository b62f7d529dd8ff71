// Files that grow line by line over the league's life: the registry and its log, the prospect
// list, the history.
#pragma once

#include <string>
#include <string_view>

/// Appends complete lines (each with its line end) to a file that grows by appending. A last
/// line without its line end, as an editor may leave one, gets it first, so that the new lines
/// are not glued onto it.
void appendLines(const std::string& path, std::string_view lines);
