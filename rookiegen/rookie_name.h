// Rookie names: a surname followed by a given name, free in the registry.
#pragma once

#include <string>
#include <unordered_set>

#include "newplayers/family_given_pools.h"

/// The surname followed by as many whole characters of the given name as fit in 16 bytes; a
/// surname of 16 bytes or more stands alone.
std::string rookieNameCandidate(const NameSlot& surname, const NameSlot& given);

/// How many different candidates of the pools `taken` does not hold, counted up to `wanted`.
int countFreeRookieNames(const FamilyGivenPools& pools, const std::unordered_set<std::string>& taken,
                         int wanted);

/// Fills `name` with a candidate that no entry of data.txt carries, drawing surname and given
/// name anew for every taken one. When every candidate is taken it is a FatalError instead of a
/// draw without end.
void buildRookieName(const FamilyGivenPools& pools, const std::unordered_set<std::string>& taken,
                     TextField<kNameBytes>& name);

/// Checks before a run that the pools can still give `players` names that data.txt lacks.
void checkRookieNamesLeft(const FamilyGivenPools& pools, int players);
