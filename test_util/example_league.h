// Test support: one small league that the unit tests, end-to-end tests, benchmarks and fuzz
// seeds start from.
#pragma once

#include <string>

#include "playercore/records.h"

/// A small valid league: every player named uniquely ("F<n>" / "P<n>"), header lines naming the
/// club and squad, every code one the programs read as written, and varied ratings.
League exampleLeague();

/// A registry line per player of `league` (fielders first, then pitchers), with growth data that
/// varies from player to player.
std::string exampleRegistry(const League& league);
