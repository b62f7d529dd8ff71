/*
 * Checks the season update against the growth step it wraps. The two growth tests replay one draw
 * script twice: first straight through the growth function to get the expected record, then
 * through the update. They then compare the record, data.txt and data2.txt. The last test shows
 * that a player who is not found leaves all three as they were.
 */
#include "growthcore/season_update.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/text.h"
#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "journal/fileio.h"
#include "test_util/draw_script.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

// Each test runs in a fresh directory, since the registry and its log have fixed names.
using SeasonUpdateTest = ScratchDir;

template <typename Record>
void nameRecord(Record& record, const std::string& name) {
  // The copy takes its length from `name` alone and adds no terminator, so the name must fit the
  // field.
  std::memcpy(record.name.data(), name.data(), name.size());
}

FielderRecord fielderNamed(const std::string& name) {
  FielderRecord record;
  nameRecord(record, name);
  record.abilities = {3, 3, 3, 3, 3, 3, 3};
  record.tenfoldRating = 30;
  record.aptitudes = {0, 0, 3, 0, 0, 0};
  return record;
}

// Takes the record by value, so one starting record can be grown repeatedly with the same draws
// and different entry values.
FielderRecord grownFielder(FielderRecord record, const Draws& draws, double potential, int years, int age) {
  withDraws(draws, [&] { growFielderSeason(record, potential, years, age); });
  return record;
}

TEST_F(SeasonUpdateTest, FielderGrowsWithTheEntryAsReadAndTheEntryAges) {
  const std::string name = cp932("山田太郎");
  replaceFile("data.txt", "Other 14 20 0.88\n" + name + " 15 24 1.37\nLast 12 30 2.00\n");
  replaceFile("data2.txt", "Older 1 2 0.50\n");
  // A season step with an aptitude draws 11 numbers. At potential 1.37 and age 24 the aptitude
  // (chance 22), ability 1 (13), the pair (19) and tenfold (24) rise and ability 2 holds at its
  // threshold 91; at age 25 or potential 1.00 these chances are lower and the threshold is 90.
  const Draws draws = {20, 0, 12, 91, 50, 50, 50, 18, 50, 50, 22};
  FielderRecord record = fielderNamed(name);

  FielderRecord expected = grownFielder(record, draws, 1.37, 15, 24);
  // These two checks prove that the script tells the cases apart: an update that aged the entry
  // before growing, or passed on another potential, would end in a different record.
  ASSERT_NE(expected, grownFielder(record, draws, 1.37, 15, 25));
  ASSERT_NE(expected, grownFielder(record, draws, 1.0, 15, 24));
  // The growth step is not what sets these three; the update copies them from the entry after
  // adding the year, hence 25 from 24.
  expected.potential = 1.37;
  expected.age = 25;
  expected.growthYears = 15;

  withDraws(draws, [&] {
    RegistryBook registry("data.txt");
    updateFielderFromRegistry(registry, record);
    registry.write();
  });
  EXPECT_EQ(record, expected);
  EXPECT_EQ(contentOf("data.txt"), "Other 14 20 0.88\n" + name + " 15 25 1.37\nLast 12 30 2.00\n");
  EXPECT_EQ(contentOf("data2.txt"), "Older 1 2 0.50\n" + name + " 15 25 1.37\n");
}

TEST_F(SeasonUpdateTest, PitcherKeepsThePotentialAsReadWhileTheFilesRoundIt) {
  replaceFile("data.txt", "Ace 16 30 1.376\n");
  PitcherRecord record;
  nameRecord(record, "Ace");
  record.doubledRating = 70;
  record.ratings = {3, 3, 3, 3, 3, 3};
  record.shiftedRating = 3;
  const Draws draws = repeatedDraws(8, 10);

  PitcherRecord expected = record;
  // Grown at age 30, the age as read, although the record ends at 31.
  withDraws(draws, [&] { growPitcherSeason(expected, 1.376, 16, 30); });
  expected.potential = 1.376;
  expected.age = 31;
  expected.growthYears = 16;

  withDraws(draws, [&] {
    RegistryBook registry("data.txt");
    updatePitcherFromRegistry(registry, record);
    registry.write();
  });
  EXPECT_EQ(record, expected);
  EXPECT_EQ(contentOf("data.txt"), "Ace 16 31 1.38\n");
  EXPECT_EQ(contentOf("data2.txt"), "Ace 16 31 1.38\n");
}

TEST_F(SeasonUpdateTest, UnregisteredPlayerChangesNothing) {
  const std::string registry = "Other 14 20 0.88\n";
  // The pass without a registry must come first, since both share one directory and the second
  // creates data.txt.
  for (bool withRegistry : {false, true}) {
    SCOPED_TRACE(withRegistry ? "name not in the registry" : "no registry at all");
    if (withRegistry) replaceFile("data.txt", registry);
    FielderRecord record = fielderNamed("Othe");  // a prefix of a registered name is no match
    const FielderRecord before = record;
    // The script is empty because a player who is not found is never grown.
    withDraws({}, [&] {
    RegistryBook registry("data.txt");
    updateFielderFromRegistry(registry, record);
    registry.write();
  });
    EXPECT_EQ(record, before);
    // In the first pass write() must not create a registry either.
    EXPECT_EQ(contentOf("data.txt"), withRegistry ? registry : "<missing>");
    EXPECT_EQ(contentOf("data2.txt"), "<missing>");
  }
}

}  // namespace
