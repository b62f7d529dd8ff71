#include "league/name_match.h"

#include <algorithm>

#include "base/fatal.h"
#include "base/text.h"
#include "leaguepage/roster_view.h"

namespace {

// A slip of the keyboard changes at most every second character; more than that, and any
// one-character name would be offered for any one character typed.
bool closeEnough(std::size_t typedLength, int distance) { return 2 * distance <= static_cast<int>(typedLength); }

std::string clubList(const League& league) {
  std::string out;
  for (int c = 0; c < kClubs; ++c) out += formatText("%s%d ", c ? ", " : "", c + 1) + clubName(league, c);
  return out;
}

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
  std::vector<int> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= x.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

std::vector<std::string> closestNames(std::string_view typed, const std::vector<std::string>& names,
                                      std::size_t limit) {
  const std::size_t length = cp932Characters(typed).size();
  std::vector<std::pair<int, std::string>> scored;
  for (const std::string& name : names) {
    if (name == typed) continue;
    // A half-typed name is what the user meant however much of it is missing.
    const int distance = !typed.empty() && name.starts_with(typed) ? 0 : editDistance(typed, name);
    if (distance == 0 || closeEnough(length, distance)) scored.emplace_back(distance, name);
  }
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
    out += (i == 0 ? "'" : i + 1 == close.size() ? " or '" : ", '") + close[i] + "'";
  }
  return out + "?)";
}

int findClub(const League& league, const ClubArgument& club, const std::vector<std::string>& players) {
  if (club.number >= 0) return club.number;
  std::vector<std::string> names;
  for (int c = 0; c < kClubs; ++c) names.push_back(clubName(league, c));
  for (int c = 0; c < kClubs; ++c)
    if (names[c] == club.name) return c;
  // A prefix first, so that a club whose whole name starts another's is still reached.
  for (const bool prefixOnly : {true, false}) {
    std::vector<int> holding;
    for (int c = 0; c < kClubs; ++c) {
      const std::vector<std::string_view> chars = cp932Characters(names[c]);
      const std::vector<std::string_view> part = cp932Characters(club.name);
      // Matched by characters, so that a trail byte never starts a match in the middle of one.
      auto at = std::search(chars.begin(), chars.end(), part.begin(), part.end());
      if (!part.empty() && at != chars.end() && (!prefixOnly || at == chars.begin())) holding.push_back(c);
    }
    if (holding.size() == 1) return holding[0];
    if (holding.size() > 1) {
      std::string which;
      for (int c : holding) which += formatText("%s%d ", which.empty() ? "" : ", ", c + 1) + names[c];
      throw FatalError("'" + club.name + "' is part of the names of several clubs: " + which);
    }
  }
  std::vector<std::string> close = names;
  close.insert(close.end(), players.begin(), players.end());
  throw FatalError(std::string(players.empty() ? "no club is named '" : "no club or player is named '") + club.name +
                   "'" + didYouMean(club.name, close) + "; the clubs are " + clubList(league));
}
