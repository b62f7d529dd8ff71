// The league's settings file league.conf: its name and how its clubs are run between seasons.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"

#include "base/text.h"

/// How the clubs fill their slots between seasons.
enum class ClubMoves {
  Auto,    // each club signs the best prospect of the right kind for a retired or weak player
  Manual,  // the keeper signs and swaps; only a slot that a retirement empties is filled
};

/// What the league calls the ratings its files only number, in the files' order (CP932): the
/// page, the console and the exports label them so. A league that names none keeps these.
struct RatingNames {
  std::array<std::string, 7> fielderRatings = defaults<7>("能", {});
  std::array<std::string, 6> fielderAptitudes = defaults<6>("守", {});
  std::array<std::string, 6> pitcherRatings = defaults<6>("能", "スタミナ");

  bool operator==(const RatingNames&) const = default;

 private:
  // "能1", "能2", ... in CP932, the last one replaced by `last` when it is given.
  template <std::size_t N>
  static std::array<std::string, N> defaults(const char* stem, const char* last);
};

/// What league.conf says; a file that lacks a setting gets its default.
struct LeagueSettings {
  std::string name;              // CP932; empty: the league has no name yet
  int declineRetirementAge = 33;  // from this age a player retires when a season cost him points
  int retirementAge = 40;        // nobody plays a season at this age or older
  ClubMoves moves = ClubMoves::Auto;
  int weakSlotsPerClub = 1;      // weak players a club replaces each season (Auto only)
  std::vector<int> keeperClubs;  // clubs 0-5 that the keeper runs himself (Auto only), as listed
  int prospectSeasons = 3;       // seasons an unsigned prospect stays before he leaves the league
  bool rookieClass = true;       // a rookie class every season
  bool foreignClass = true;      // a foreign class every season
  RatingNames ratingNames;

  bool operator==(const LeagueSettings&) const = default;
};

/// Whether the league makes its own signings and squad changes for club 0-5: with moves = auto,
/// for every club but the keeper's own. A retirement's successor is signed for every club.
bool leagueRunsClub(const LeagueSettings& settings, int club);

template <std::size_t N>
std::array<std::string, N> RatingNames::defaults(const char* stem, const char* last) {
  std::array<std::string, N> names;
  for (std::size_t i = 0; i < N; ++i) names[i] = cp932(std::string(stem) + std::to_string(i + 1));
  if (last) names[N - 1] = cp932(last);
  return names;
}

/// The settings file's text for `settings`: every setting with a line that says what it does, so
/// that a keeper can edit the file by hand (CP932, as every league file).
std::string settingsText(const LeagueSettings& settings);

/// Reads settings from the text of a settings file. A line that is not "key = value", an unknown
/// key, a key given twice or a value out of its range is a FatalError "file:line: ...".
LeagueSettings parseSettings(std::string_view text, const std::string& file);

/// Every problem parseSettings would stop at, one finding each (all errors), in file order.
std::vector<Finding> settingsProblems(std::string_view text, const std::string& file);

/// Reads league.conf of the working directory; a league without one has the defaults.
LeagueSettings readLeagueSettings();

/// Only the settings named by `keys` from league.conf, the others left at their defaults and
/// unread: a command is not refused for a setting it does not use. A malformed line of one of
/// them is a FatalError.
LeagueSettings readLeagueSettings(std::initializer_list<std::string_view> keys);

/// The league's name from league.conf, read alone: a command that needs only the name is not
/// refused for a setting it does not use. A malformed name line is a FatalError.
std::string readLeagueName();

/// The keys of the settings, in the order the file lists them.
std::vector<std::string> settingKeys();

/// One setting as `league config` lists it.
struct SettingShown {
  std::string key;
  std::string value;  // CP932, as the file writes it
  std::string help;   // UTF-8, one or more lines
};
std::vector<SettingShown> settingsShown(const LeagueSettings& settings);

/// The settings file's `text` with `key` set to `value` (CP932): that key's line rewritten, or
/// added at the end, and every other line, comments included, kept as the keeper left it. The
/// value is validated as the seasons read it, with the other settings of the file: a value
/// refused (the message says what it may be), one that would read back differently or an
/// unknown key is a FatalError.
std::string withSetting(std::string_view text, const std::string& file, const std::string& key,
                        const std::string& value);

