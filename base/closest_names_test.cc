#include "base/closest_names.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace {

TEST(ClosestNames, CountsDistanceInCp932Characters) {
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

TEST(ClosestNames, OffersOnlyNamesCloseEnough) {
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

}  // namespace
