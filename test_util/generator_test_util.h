// Test helpers for code that works on the league's fixed file names in the working directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "newplayers/family_given_pools.h"
#include "test_util/scratch_directory.h"

/// The bytes that `body` writes to standard output.
std::string captureConsole(const std::function<void()>& body);

/// Pools holding exactly the given names (CP932 bytes), for draws over a handful of names.
FamilyGivenPools poolsOf(const std::vector<std::string>& surnames, const std::vector<std::string>& givenNames);
