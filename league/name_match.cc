/*
 * Resolves a typed club to its index from 0, trying the number, the exact name, a prefix and then
 * any part of the name. The first step that finds a club decides. Several clubs sharing a prefix
 * or part, or no match at all, end in a FatalError that names the candidates. meantName instead
 * picks among several readings of one typed name by asking a predicate.
 */
#include "league/name_match.h"

#include <algorithm>

#include "base/fatal.h"
#include "base/text.h"
#include "leaguepage/roster_view.h"

namespace {

std::string clubList(const League& league) {
  std::string out;
  for (int c = 0; c < kClubs; ++c) out += formatText("%s%d ", c ? ", " : "", c + 1) + clubName(league, c);
  return out;
}

}  // namespace

int findClub(const League& league, const ClubArgument& club, const std::vector<std::string>& players) {
  if (club.number >= 0) return club.number;
  std::vector<std::string> names;
  for (int c = 0; c < kClubs; ++c) names.push_back(clubName(league, c));
  // Should two clubs share a name, the lower number wins here and no ambiguity is reported.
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
      // std::search finds an empty part at the start of every name, so without the first test an
      // empty argument would match all the clubs.
      if (!part.empty() && at != chars.end() && (!prefixOnly || at == chars.begin())) holding.push_back(c);
    }
    if (holding.size() == 1) return holding[0];
    // Several prefix matches end the search at once: the wider pass would find the same clubs
    // again and perhaps more.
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

std::string meantName(const std::vector<std::string>& readings, const std::function<bool(const std::string&)>& names) {
  for (const std::string& reading : readings) {
    if (names(reading)) return reading;
  }
  // Needs at least one reading, since front() of an empty vector is undefined.
  return readings.front();
}
