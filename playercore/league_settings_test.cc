/*
 * Pins the settings format from three sides: written text reads back equal, sparse and loosely
 * spaced text falls back to defaults, and bad text is refused with an exact message. The tests
 * work on strings in memory, and "league.conf" appears only as the name in messages.
 */
#include "league_settings.h"

#include <gtest/gtest.h>

#include "fatal.h"
#include "text.h"

namespace {

TEST(LeagueSettings, WrittenTextReadsBackAsTheSameSettings) {
  LeagueSettings s;
  s.name = cp932("港南リーグ");
  s.declineRetirementAge = 30;
  s.retirementAge = 45;
  s.moves = ClubMoves::Manual;
  // Zero is the lowest value this setting accepts.
  s.weakSlotsPerClub = 0;
  s.prospectSeasons = 7;
  s.foreignClass = false;
  s.ratingNames.fielderRatings = {cp932("ミート"), cp932("パワー"), cp932("走力"), cp932("肩力"), cp932("守備"),
                                  cp932("捕球"), cp932("選球眼")};
  // Only the first name changes, so the written row mixes it with five defaults.
  s.ratingNames.pitcherRatings[0] = cp932("制球");
  EXPECT_EQ(parseSettings(settingsText(s), "league.conf"), s);
  // The defaults have to satisfy the parser's own ranges and the order of the two ages.
  EXPECT_EQ(parseSettings(settingsText(LeagueSettings{}), "league.conf"), LeagueSettings{});
}

TEST(LeagueSettings, MissingSettingsTakeTheirDefaultsAndSpacingIsFree) {
  // The '\r' follows two blanks, so trimming has to remove both kinds in one pass. The comment and
  // the empty line set nothing.
  const LeagueSettings s = parseSettings("# a comment\n\n  moves=manual  \r\nprospect-seasons =2\n", "league.conf");
  LeagueSettings expected;
  expected.moves = ClubMoves::Manual;
  expected.prospectSeasons = 2;
  EXPECT_EQ(s, expected);
}

TEST(LeagueSettings, AMalformedLineIsRefusedWithItsLine) {
  // Each text breaks one rule. The last message carries no line number, because the two ages are
  // compared only after all lines are read.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"moves = auto\nretire\n", "league.conf:2: a setting is written as 'key = value'"},
      {"colour = red\n", "league.conf:1: 'colour' is not a setting"},
      {"moves = auto\nmoves = manual\n", "league.conf:2: 'moves' is set twice"},
      {"moves = sometimes\n", "league.conf:1: moves is auto or manual"},
      {"retirement-age = 0x28\n", "league.conf:1: retirement-age is a whole number from 19 to 99"},
      {"prospect-seasons = -1\n", "league.conf:1: prospect-seasons is a whole number from 1 to 99"},
      {"rookie-class = 1\n", "league.conf:1: rookie-class is yes or no"},
      {"fielder-aptitudes = C 1B 2B 3B SS\n", "league.conf:1: fielder-aptitudes holds 6 names separated by spaces, not 5"},
      {"pitcher-ratings = a b c d e f g\n", "league.conf:1: pitcher-ratings holds 6 names separated by spaces, not 7"},
      {"fielder-ratings = a b c d e f thirteen-bytes\n",
       "league.conf:1: fielder-ratings holds a name longer than 12 bytes: 'thirteen-bytes'"},
      {"decline-retirement-age = 40\nretirement-age = 40\n",
       "league.conf: decline-retirement-age must be below retirement-age"},
  };
  for (const auto& c : cases) {
    try {
      parseSettings(c.text, "league.conf");
      // This records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
