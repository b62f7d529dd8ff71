/*
 * Runs seasonSeedIn over literal texts, so neither test needs a seeds file on disk. One table
 * pairs a text and a season with the seed expected, or with nothing; the other pairs a malformed
 * text with the start its error message must have.
 */
#include "leaguerecords/season_seeds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/fatal.h"

namespace {

TEST(SeasonSeeds, TheLastRecordOfASeasonCountsAndEndsTheCourseAfterIt) {
  const struct {
    const char* text;
    int season;
    std::optional<uint32_t> seed;
  } cases[] = {
      {"", 1, std::nullopt},
      {"season 1 seed 5\n", 1, 5u},
      {"season 1 seed 5\n", 2, std::nullopt},
      {"season 1 seed 5\nseason 2 seed 4294967295\n", 2, 4294967295u},
      {"season 1 seed 5\r\nseason 2 seed 6", 2, 6u},  // a line end an editor changed, a last one missing
      // Season 1 played anew after an undo: its new seed counts, and season 2's old one is gone.
      {"season 1 seed 5\nseason 2 seed 6\nseason 1 seed 7\n", 1, 7u},
      {"season 1 seed 5\nseason 2 seed 6\nseason 1 seed 7\n", 2, std::nullopt},
      {"season 1 seed 5\nseason 2 seed 6\nseason 2 seed 8\nseason 3 seed 9\n", 3, 9u},
      {"season 1 seed 5\n\nseason 2 seed 6\n", 2, 6u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(seasonSeedIn(c.text, "season.seeds", c.season), c.seed) << c.text << " season " << c.season;
  }
}

TEST(SeasonSeeds, AMalformedLineNamesFileAndLine) {
  const struct {
    const char* text;
    const char* where;
  } cases[] = {
      {"season one seed 5\n", "season.seeds:1: "},
      {"season 1 seed 5\nseason 0 seed 5\n", "season.seeds:2: "},
      {"season 1 seed -5\n", "season.seeds:1: "},
      {"season 1 seed 4294967296\n", "season.seeds:1: "},
      {"season 1 seed 5 \n", "season.seeds:1: "},
      {"season 1 seed 5\nseed 5\n", "season.seeds:2: "},
  };
  for (const auto& c : cases) {
    try {
      seasonSeedIn(c.text, "season.seeds", 1);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const FatalError& e) {
      // Searching backwards from position 0 can match only at the very start, so a result of 0
      // means the message begins with that file and line.
      EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
    }
  }
}

}  // namespace
