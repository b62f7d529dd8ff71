#include "league/name_match.h"

#include <gtest/gtest.h>

#include "base/fatal.h"
#include "base/text.h"
#include "test_util/example_league.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

TEST(NameMatch, CountsDistanceInCp932Characters) {
  const struct {
    const char* a;
    const char* b;
    int distance;
  } cases[] = {
      {"", "", 0},
      {"港南", "港南", 0},
      {"港南", "港北", 1},       // one two-byte character replaced, not two bytes
      {"港南", "港南一郎", 2},   // two characters added
      {"abc", "港", 3},
      {"佐浦", "浦佐", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editDistance(cp932(c.a), cp932(c.b)), c.distance) << c.a << " " << c.b;
    EXPECT_EQ(editDistance(cp932(c.b), cp932(c.a)), c.distance) << c.b << " " << c.a;
  }
  EXPECT_EQ(cp932Characters(cp932("港a南")).size(), 3u);
  // A lead byte at the end stands alone rather than swallowing what is not there.
  EXPECT_EQ(cp932Characters("a\x82").size(), 2u);
}

TEST(NameMatch, OffersOnlyNamesCloseEnough) {
  const std::vector<std::string> names = {cp932("港南一郎"), cp932("港南二郎"), cp932("北嶺"), cp932("港南投手"),
                                          cp932("衣")};
  const struct {
    const char* typed;
    std::vector<const char*> offered;
  } cases[] = {
      {"港南一朗", {"港南一郎", "港南投手", "港南二郎"}},  // one slip first, then two (in CP932 order)
      {"港南投", {"港南投手"}},                            // half-typed: the name it starts
      {"港", {"港南一郎", "港南投手", "港南二郎"}},
      {"レ", {}},                              // one character typed: no single-character name offered
      {"北嶺北嶺北嶺", {}},
      {"北嶺", {}},                            // the name itself is no suggestion
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (const char* name : c.offered) expected.push_back(cp932(name));
    EXPECT_EQ(closestNames(cp932(c.typed), names), expected) << c.typed;
  }
  EXPECT_EQ(didYouMean(cp932("港"), names),
            cp932(" (did you mean '港南一郎', '港南投手' or '港南二郎'?)"));
  EXPECT_EQ(didYouMean(cp932("港南投"), names), cp932(" (did you mean '港南投手'?)"));
  EXPECT_EQ(didYouMean(cp932("x"), names), "");
}

League namedClubs() {
  League league = exampleLeague();
  const char* names[] = {"港南シーガルズ", "北嶺ベアーズ", "東都ファルコンズ", "西海ドルフィンズ", "湖北ウルブズ",
                         "南陽サンダーバーズ"};
  for (int c = 0; c < kClubs; ++c) {
    storeText(league.blocks[c].headerLines[2], cp932(std::string("【") + names[c] + "】\n"));
  }
  return league;
}

TEST(NameMatch, FindsAClubByNumberNameOrAPartOnlyOneHolds) {
  const League league = namedClubs();
  const struct {
    const char* typed;
    int club;  // 0-5
  } found[] = {
      {"1", 0}, {"６", 5}, {"港南シーガルズ", 0}, {"港", 0}, {"南陽", 5}, {"ドルフィン", 3}, {"北嶺", 1},
      // 港南 and 湖北 hold these too, but only one name starts with each.
      {"南", 5}, {"北", 1}, {"ルズ", 0},
  };
  for (const auto& f : found) EXPECT_EQ(findClub(league, clubArgument(cp932(f.typed))), f.club) << f.typed;
  const std::string clubs = "1 港南シーガルズ, 2 北嶺ベアーズ, 3 東都ファルコンズ, 4 西海ドルフィンズ, 5 湖北ウルブズ, 6 南陽サンダーバーズ";
  const struct {
    const char* typed;
    std::string message;
  } refused[] = {
      {"ズ", "'ズ' is part of the names of several clubs: " + clubs},
      {"ル", "'ル' is part of the names of several clubs: 1 港南シーガルズ, 3 東都ファルコンズ, 4 西海ドルフィンズ, 5 湖北ウルブズ"},
      {"西海ドルフィンス", "no club is named '西海ドルフィンス' (did you mean '西海ドルフィンズ'?); the clubs are " + clubs},
      {"北極", "no club is named '北極'; the clubs are " + clubs},
      {"7", "no club is named '7'; the clubs are " + clubs},
      {"０", "no club is named '０'; the clubs are " + clubs},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(fatalMessage([&] { findClub(league, clubArgument(cp932(r.typed))); }), cp932(r.message)) << r.typed;
  }
}

}  // namespace
