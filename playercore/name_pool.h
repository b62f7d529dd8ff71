// Name pools: the files that new players' names are drawn from.
#pragma once

#include <string>
#include <unordered_set>
#include <string_view>
#include <vector>

#include "base/text.h"  // nameWithin, which nameInColumn cuts with
#include "playercore/records.h"
#include "playercore/registry.h"

using NameSlot = TextField<kNameBytes>;

/// Reads the first n names of a pool file into slots 0 to n - 1. A missing file, a UTF-8 one,
/// fewer than n names or a name longer than 19 bytes is a FatalError naming the file (and line).
void loadPool(const std::string& file, int n, std::vector<NameSlot>& slots);

/// Reads every name of a pool file with the same checks; returns how many it holds.
int checkPool(const std::string& file);

/// How many different names among the first n of a pool file no entry of `registry` carries.
/// The pool is read as loadPool reads it.
int countFreePoolNames(const std::string& poolFile, int n, const std::vector<RegistryEntry>& registry);

/// Copies into `dest` one of the first n names of the pool that `taken` (the registry's names)
/// does not hold. A pool whose n names are all registered is a FatalError instead of an endless
/// draw.
void drawUnusedName(const std::string& poolFile, int n, const std::unordered_set<std::string>& taken, NameSlot& dest);

/// The name in exactly `bytes` bytes, as a fixed-width column shows it: cut before a character
/// that does not fit whole, padded with blanks.
std::string nameInColumn(std::string_view name, std::size_t bytes);
