// season.seeds: the seed each season's draws came from, so that a season played again after
// an undo is the same season.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// The seed recorded for season `season` (the season number the history gives it), nothing when
/// none is. A line is "season N seed S". A season recorded anew ends the course the later lines
/// before it belonged to, so they no longer count. A malformed line is a FatalError
/// "season.seeds:LINE: ...".
std::optional<uint32_t> recordedSeasonSeed(int season);

/// The same, from the text of a seeds file named `file`.
std::optional<uint32_t> seasonSeedIn(std::string_view text, const char* file, int season);

/// Appends the seed of season `season` to season.seeds, inside the caller's run.
void recordSeasonSeed(int season, uint32_t seed);
