// The registry's names as one set, for name draws that test many candidates.
#pragma once

#include <string>
#include <unordered_set>

/// The names of every entry of a registry file, the last line without a line end included; a
/// missing file holds none. A malformed registry is a FatalError naming the file.
std::unordered_set<std::string> registeredNames(const std::string& file);

/// Reads data.txt once, so that a malformed registry stops a run before anything is written.
void checkRegistryReadable();
