/*
 * Checks how league.conf is read, written and edited, by comparing whole LeagueSettings values and
 * exact message texts. Settings go through settingsText and back through parseSettings, which
 * stops with a FatalError at the first problem, while settingsProblems is run on bad text to
 * collect its findings. withSetting is tested on the text itself, since it must leave the keeper's
 * other lines alone. The tests share no state and pass the file name only as a label for messages,
 * so the wording and line numbers expected here are part of the contract.
 */
#include "leaguerecords/league_settings.h"

#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "base/fatal.h"
#include "base/text.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

TEST(LeagueSettings, WrittenTextReadsBackAsTheSameSettings) {
  // A setting lost in writing would read back as its default, so each value assigned below differs
  // from its default; otherwise the comparison could not notice the loss.
  LeagueSettings s;
  s.name = cp932("港南リーグ");
  s.declineRetirementAge = 30;
  s.retirementAge = 45;
  s.moves = ClubMoves::Manual;
  s.weakSlotsPerClub = 0;
  s.prospectSeasons = 7;
  s.foreignClass = false;
  // Clubs count from 0 here and from 1 in the file, so these are clubs 5 and 1. The descending
  // order matters too: vector equality fails if the list comes back sorted.
  s.keeperClubs = {4, 0};
  s.ratingNames.fielderRatings = {cp932("ミート"), cp932("パワー"), cp932("走力"), cp932("肩力"), cp932("守備"),
                                  cp932("捕球"), cp932("選球眼")};
  s.ratingNames.pitcherRatings[0] = cp932("制球");
  EXPECT_EQ(parseSettings(settingsText(s), "league.conf"), s);
  EXPECT_EQ(parseSettings(settingsText(LeagueSettings{}), "league.conf"), LeagueSettings{});
}

TEST(LeagueSettings, MissingSettingsTakeTheirDefaultsAndSpacingIsFree) {
  // Mixes both line ends and uneven blanks around '=' and after the value; none of these may end
  // up in a key or value.
  const LeagueSettings s = parseSettings("# a comment\n\n  moves=manual  \r\nprospect-seasons =2\n", "league.conf");
  LeagueSettings expected;
  expected.moves = ClubMoves::Manual;
  expected.prospectSeasons = 2;
  EXPECT_EQ(s, expected);
}

TEST(LeagueSettings, AMalformedLineIsRefusedWithItsLine) {
  // Some rows pin a boundary. 0x28 would be 40, within range, but only plain decimal is accepted.
  // Decline age 40 against retirement age 40 is refused because the first must be strictly lower.
  // A lone retirement-age of 30 also fails, as it is held against the default decline age of 33.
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
      {"keeper-clubs = 7\n", "league.conf:1: keeper-clubs is 'none' or club numbers from 1 to 6 separated by spaces"},
      {"keeper-clubs =\n", "league.conf:1: keeper-clubs is 'none' or club numbers from 1 to 6 separated by spaces"},
      {"keeper-clubs = 1 none\n", "league.conf:1: keeper-clubs is 'none' or club numbers from 1 to 6 separated by spaces"},
      {"keeper-clubs = 2 5 2\n", "league.conf:1: keeper-clubs names club 2 twice"},
      {"fielder-aptitudes = C 1B 2B 3B SS\n", "league.conf:1: fielder-aptitudes holds 6 names separated by spaces, not 5"},
      {"pitcher-ratings = a b c d e f g\n", "league.conf:1: pitcher-ratings holds 6 names separated by spaces, not 7"},
      {"fielder-ratings = a b c d e f thirteen-bytes\n",
       "league.conf:1: fielder-ratings holds a name longer than 12 bytes: 'thirteen-bytes'"},
      {"decline-retirement-age = 40\nretirement-age = 40\n",
       "league.conf:2: decline-retirement-age (40) must be below retirement-age (40)"},
      {"retirement-age = 30\n", "league.conf:1: decline-retirement-age (33) must be below retirement-age (30)"},
      // A CP932 comment keeps the file from reading as UTF-8, but the name alone would not.
      {"# \x93\xec\n\nname = \xe5\x8d\x97\n", "league.conf:3: name is Shift-JIS (CP932) text, and this reads as UTF-8"},
  };
  for (const auto& c : cases) {
    try {
      parseSettings(c.text, "league.conf");
      // Reached only when no exception came; it records the failure without ending the test, so
      // the remaining rows still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(LeagueSettings, TheLeagueRunsEveryClubButTheKeepersOnlyWithAutoMoves) {
  LeagueSettings s = parseSettings("keeper-clubs = 3 1\n", "league.conf");
  EXPECT_EQ(s.keeperClubs, (std::vector<int>{2, 0}));
  std::vector<bool> runs;
  for (int club = 0; club < 6; ++club) runs.push_back(leagueRunsClub(s, club));
  EXPECT_EQ(runs, (std::vector<bool>{false, true, false, true, true, true}));
  // With the keeper's list emptied, only the manual mode can make all six answers false.
  s.moves = ClubMoves::Manual;
  s.keeperClubs.clear();
  for (int club = 0; club < 6; ++club) EXPECT_FALSE(leagueRunsClub(s, club)) << "club " << club;
  EXPECT_EQ(withSetting("moves = auto\n", "league.conf", "keeper-clubs", "none"), "moves = auto\nkeeper-clubs = none\n");
}

TEST(LeagueSettings, CheckListsEveryProblemWhereTheRunStopsAtTheFirst) {
  const std::string text = "# kept\nmoves = manul\nretirement-age = 30\nprospect-seasons = 0\nrookie-class = true\nmovse = auto\n";
  std::vector<std::string> found;
  for (const Finding& f : settingsProblems(text, "league.conf")) found.push_back(findingText(f));
  EXPECT_EQ(found, (std::vector<std::string>{
                       "league.conf:2: moves is auto or manual",
                       "league.conf:4: prospect-seasons is a whole number from 1 to 99",
                       "league.conf:5: rookie-class is yes or no",
                       "league.conf:6: 'movse' is not a setting",
                       "league.conf:3: decline-retirement-age (33) must be below retirement-age (30)",
                   }));
  EXPECT_THROW(parseSettings(text, "league.conf"), FatalError);
}

TEST(LeagueSettings, OneSettingIsChangedInPlaceAndValidatedAsTheSeasonsReadIt) {
  const std::string text = "# my league\nname = A\n\n# hands off\n  moves=auto\n";
  // The rewritten line takes the standard "key = value" spacing and loses its indent; the comments
  // and the blank line stay byte for byte.
  EXPECT_EQ(withSetting(text, "league.conf", "moves", "manual"), "# my league\nname = A\n\n# hands off\nmoves = manual\n");
  EXPECT_EQ(withSetting(text, "league.conf", "prospect-seasons", "5"), text + "prospect-seasons = 5\n");
  const struct {
    const char* key;
    const char* value;
    const char* message;
  } refused[] = {
      {"retirement-age", "30", "league.conf:2: decline-retirement-age (33) must be below retirement-age (30)"},
      {"retirement-age", "100", "retirement-age is a whole number from 19 to 99, not '100'"},
      {"rookie-class", "true", "rookie-class is yes or no, not 'true'"},
      {"name", "a\x1b[31m", "name has no control characters, not 'a\x1b[31m'"},
      {"name", "A ", "name would read back as 'A', not 'A '"},
      {"colour", "red", "'colour' is not a setting"},
  };
  for (const auto& r : refused) {
    try {
      withSetting("moves = auto\n", "league.conf", r.key, r.value);
      ADD_FAILURE() << "accepted: " << r.key << " = " << r.value;
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
    }
  }
}

}  // namespace

// league.conf reads as the lines its editor shows, whichever line ends it was saved with: a file
// of CR-only line ends is not one long comment that leaves every setting at its default, and a
// setting changed in it keeps the file's line ends.
TEST(LeagueSettings, EveryLineEndReadsAndIsKeptAlike) {
  LeagueSettings expected;
  expected.moves = ClubMoves::Manual;
  expected.prospectSeasons = 2;
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    const std::string text = "# a comment" + end + "moves = manual" + end + "prospect-seasons = 2" + end;
    EXPECT_EQ(parseSettings(text, "league.conf"), expected) << end.size();
    const std::string bad = "# a comment" + end + "moves = manul" + end;
    EXPECT_EQ(fatalMessage([&] { parseSettings(bad, "league.conf"); }), "league.conf:2: moves is auto or manual");
    std::vector<std::string> found;
    for (const Finding& f : settingsProblems(bad, "league.conf")) found.push_back(findingText(f));
    EXPECT_EQ(found, std::vector<std::string>{"league.conf:2: moves is auto or manual"});
    EXPECT_EQ(withSetting(text, "league.conf", "moves", "auto"),
              "# a comment" + end + "moves = auto" + end + "prospect-seasons = 2" + end);
    // With no line end to copy, "\n" is used, and the unfinished last line is closed first so that
    // the new setting does not run into it.
    EXPECT_EQ(withSetting("name = A", "league.conf", "moves", "auto"), "name = A\nmoves = auto\n");
    // Here the first line shows which line end the file uses, and both the closed last line and
    // the added one must follow it.
    EXPECT_EQ(withSetting("# x" + end + "name = A", "league.conf", "moves", "auto"),
              "# x" + end + "name = A" + end + "moves = auto" + end);
  }
}
