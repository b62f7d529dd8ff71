// The summary of each season as the keeper reads it: kept with the league in seasons.txt, so that
// `league log --season K` shows it again, and wrapped to the console's width when shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Appends a season's summary (CP932 lines, its first "season K (seed S)") to seasons.txt inside
/// the caller's run, so that the undo of the season takes it back with the season.
void keepSeasonSummary(std::string_view summary);

/// Season `season`'s summary as seasons.txt keeps it, or nothing when it keeps none (a season
/// played before the file was kept, or by the programs one by one).
std::optional<std::string> keptSeasonSummary(int season);

/// The summary's lines wrapped at blanks to at most `width` columns (a CP932 byte is a column),
/// each continuation indented four blanks more than its line; a word longer than the width stays
/// whole.
std::string wrappedSummary(std::string_view summary, int width);

/// What a run of seasons played, in the order it played them, as its closing line names it:
/// "season 4", "seasons 4 to 7", or, when another run played or took back seasons between two
/// of this run's, how many this run played and between which, never a range that counts
/// another run's seasons as its own.
std::string seasonsPlayedText(const std::vector<int>& seasons);
