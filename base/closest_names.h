// Finding what the user meant by a name he typed: the closest names, for "did you mean".
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The characters of a CP932 text, one or two bytes each; a lead byte at the end stands alone.
std::vector<std::string_view> cp932Characters(std::string_view text);

/// The number of characters to insert, delete or replace to turn one CP932 text into the other.
int editDistance(std::string_view a, std::string_view b);

/// The names (CP932) close enough to `typed` to be what the user meant, closest first (names
/// that start with it count as closest), at most `limit`; none when nothing is close.
std::vector<std::string> closestNames(std::string_view typed, const std::vector<std::string>& names,
                                      std::size_t limit = 3);

/// " (did you mean 'A' or 'B'?)" for the closest names, or "" when there are none (CP932).
std::string didYouMean(std::string_view typed, const std::vector<std::string>& names);
