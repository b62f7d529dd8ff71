/*
 * Ranks known names by their edit distance to what was typed and words the best ones as a
 * suggestion. Text is first cut into CP932 characters, so distances and lengths count characters
 * and a two-byte character weighs no more than a letter. closestNames filters and sorts, and
 * didYouMean turns its result into the message.
 */
#include "base/closest_names.h"

#include <algorithm>

#include "base/text.h"

namespace {

// A slip of the keyboard changes at most every second character; more than that, and any
// one-character name would be offered for any one character typed.
bool closeEnough(std::size_t typedLength, int distance) { return 2 * distance <= static_cast<int>(typedLength); }

}  // namespace

std::vector<std::string_view> cp932Characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

int editDistance(std::string_view a, std::string_view b) {
  const std::vector<std::string_view> x = cp932Characters(a), y = cp932Characters(b);
  // One row of the distance table is kept: after round i, row[j] is the distance from the first i
  // characters of `a` to the first j of `b`. From "ab" to "b" the row goes 0 1, then 1 1, then 2
  // 1, giving 1.
  std::vector<int> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= x.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= y.size(); ++j) {
      // Saved before the overwrite, since the next column needs it as its diagonal.
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

std::vector<std::string> closestNames(std::string_view typed, const std::vector<std::string>& names,
                                      std::size_t limit) {
  // Four typed characters allow a distance of 2, one allows none.
  const std::size_t length = cp932Characters(typed).size();
  std::vector<std::pair<int, std::string>> scored;
  for (const std::string& name : names) {
    if (name == typed) continue;
    // A half-typed name is what the user meant however much of it is missing.
    const int distance = !typed.empty() && name.starts_with(typed) ? 0 : editDistance(typed, name);
    if (distance == 0 || closeEnough(length, distance)) scored.emplace_back(distance, name);
  }
  // Pairs compare by distance first, then by the name's bytes, which settles ties.
  std::sort(scored.begin(), scored.end());
  scored.erase(std::unique(scored.begin(), scored.end()), scored.end());
  std::vector<std::string> out;
  for (const auto& [distance, name] : scored) {
    if (out.size() == limit) break;
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  }
  return out;
}

std::string didYouMean(std::string_view typed, const std::vector<std::string>& names) {
  const std::vector<std::string> close = closestNames(typed, names);
  if (close.empty()) return "";
  std::string out = " (did you mean ";
  for (std::size_t i = 0; i < close.size(); ++i) {
    // Three names come out as 'A', 'B' or 'C', two as 'A' or 'B'.
    out += (i == 0 ? "'" : i + 1 == close.size() ? " or '" : ", '") + close[i] + "'";
  }
  return out + "?)";
}
