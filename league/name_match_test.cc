/*
 * Runs typed arguments through clubArgument and findClub against six clubs with Japanese names,
 * checking the index found or the full text of the refusal. The tables are written in UTF-8 and
 * converted to CP932, the encoding in which names are matched and messages built.
 */
#include "league/name_match.h"

#include <gtest/gtest.h>

#include "base/fatal.h"
#include "base/text.h"
#include "test_util/example_league.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

League namedClubs() {
  League league = exampleLeague();
  const char* names[] = {"港南シーガルズ", "北嶺ベアーズ", "東都ファルコンズ", "西海ドルフィンズ", "湖北ウルブズ",
                         "南陽サンダーバーズ"};
  for (int c = 0; c < kClubs; ++c) {
    // The name sits between 【 and 】 on the third header line; the messages expected below show it
    // without them.
    storeText(league.blocks[c].headerLines[2], cp932(std::string("【") + names[c] + "】\n"));
  }
  return league;
}

TEST(NameMatch, FindsAClubByNumberNameOrAPartOnlyOneHolds) {
  const League league = namedClubs();
  // "南" returns 5 from the prefix pass, before 港南 can count as a second holder. "ルズ" starts no
  // name, so the second pass finds it, in 港南シーガルズ alone.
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
  // "ズ" starts no name but is in all six, so the second pass refuses it. "7" and "０" are no club's
  // number, so clubArgument leaves them as names and they end in the list of clubs.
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
