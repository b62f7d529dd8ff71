/*
 * Runs the prospects' growth in a scratch directory on scripted draws and compares the files it
 * leaves with expected text. The expected ratings come from calling the season step directly on
 * the same draws, so the test holds no rating results of its own. A second case checks that a
 * missing prospect list leaves the registry as it was and creates no files.
 */
#include "agerun/prospect_growth.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "base/files.h"
#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "leaguerecords/history.h"
#include "leaguerecords/prospects.h"
#include "playercore/random_source.h"
#include "playercore/rating_codes.h"
#include "playercore/registry.h"
#include "test_util/draw_script.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

using ProspectGrowth = ScratchDir;

Prospect fielderNamed(const std::string& name) {
  FielderRecord r;
  storeText(r.name, name);
  r.abilities = {3, 3, 4, 3, 2, 3, 3};
  r.aptitudes = {0, 0, 3, 0, 0, 0};
  r.tenfoldRating = 30;
  return fielderProspect(r);
}

Prospect pitcherNamed(const std::string& name) {
  PitcherRecord r;
  storeText(r.name, name);
  r.doubledRating = 70;
  r.ratings = {3, 3, 3, 4, 3, 2};
  r.shiftedRating = 3;
  return pitcherProspect(r);
}

// A draw sequence that varies, so that a draw taken out of turn changes the result.
Draws draws(std::size_t count, int32_t first) {
  Draws d(count);
  // From 11 the values run 11, 48, 85, 22; as 37 shares no factor with 100, none repeats within
  // 100 draws.
  for (std::size_t i = 0; i < count; ++i) d[i] = static_cast<int32_t>((first + 37 * i) % 100);
  return d;
}

TEST_F(ProspectGrowth, RegisteredProspectsOnNoSquadGrowInListOrderWithTheSeasonStep) {
  auto league = std::make_unique<League>();
  // Signed is in the registry too, so only his squad place can keep him from growing.
  storeText(league->blocks[0].fielders[0].name, "Signed");
  const std::vector<Prospect> listed = {fielderNamed("Rookie"), pitcherNamed("Arm"), fielderNamed("Ghost"),
                                        fielderNamed("Signed"), fielderNamed("Rookie")};
  writeProspects(listed);
  put("data.txt", "Rookie 14 18 1.20\nSigned 12 25 1.00\nArm 16 22 0.80\n");
  // One line of season 3 makes 3 the season the prospects' records must carry.
  put("history.txt", "F 3 2026-01-01 season 0 0 Signed 25 12 1.00 0 0 0 0 0 3 0 0 0 3 3 3 3 3 3 3 0 0 30\n");

  // What the season step does to each of them, on a long sequence: how many draws it takes.
  const Draws script = draws(400, 11);
  // The reference run grows Rookie, then Arm, in list order, and counts the draws they take.
  ScriptedRandom reference(script);
  FielderRecord rookie;
  PitcherRecord arm;
  Prospect rookieAfter = listed[0], armAfter = listed[1];
  {
    ScopedRandomSource scope(reference);
    parseFielder(listed[0].fielder, rookie, Scale::Growth);
    growFielderSeason(rookie, 1.20, 14, 18);
    formatFielder(rookie, rookieAfter.fielder, Variant::Season);
    parsePitcher(listed[1].pitcher, arm, Scale::Growth);
    growPitcherSeason(arm, 0.80, 16, 22);
    formatPitcher(arm, armAfter.pitcher, Variant::Season);
  }
  // Cut to the draws those two used, the script has none to spare for Ghost, Signed or the second
  // Rookie.
  const Draws exact(script.begin(), script.begin() + static_cast<long>(reference.used()));

  withDraws(exact, [&] {
    RegistryBook registry("data.txt");
    growProspects(*league, registry);
    // Growth changes only the book in memory; without this call data.txt would keep the old ages.
    registry.write();
  });

  EXPECT_EQ(contentOf("data.txt"), "Rookie 14 19 1.20\nSigned 12 25 1.00\nArm 16 23 0.80\n");
  // The log names only those who grew, in the order they did.
  EXPECT_EQ(contentOf("data2.txt"), "Rookie 14 19 1.20\nArm 16 23 0.80\n");
  // The last three lines stay as listed, the repeated Rookie included: only his first entry grows.
  EXPECT_EQ(contentOf("prospects.txt"), prospectLine(rookieAfter) + prospectLine(armAfter) + prospectLine(listed[2]) +
                                            prospectLine(listed[3]) + prospectLine(listed[4]));

  HistoryRecord r;
  r.season = 3;
  r.date = historyDate();
  r.isPitcher = false;
  r.fielder = rookie;
  // The reference run bypassed the registry, so the age, growth years and potential are set here
  // to match his entry after the run.
  r.fielder.age = 19, r.fielder.growthYears = 14, r.fielder.potential = 1.20;
  std::string expected = historyLine(r);
  r.isPitcher = true;
  r.pitcher = arm;
  r.pitcher.age = 23, r.pitcher.growthYears = 16, r.pitcher.potential = 0.80;
  expected += historyLine(r);
  const std::string history = contentOf("history.txt");
  // Stops the test before the subtraction below could wrap around on a history shorter than
  // expected.
  ASSERT_GT(history.size(), expected.size());
  EXPECT_EQ(history.substr(history.size() - expected.size()), expected);
  // Still 3: the prospects' lines join the recorded season instead of opening a fourth.
  EXPECT_EQ(recordedSeasons(), 3);
}

TEST_F(ProspectGrowth, NoProspectsChangesNothing) {
  auto league = std::make_unique<League>();
  put("data.txt", "Rookie 14 18 1.20\n");
  // The empty script offers no draws, as nobody is there to grow.
  withDraws({}, [&] {
    RegistryBook registry("data.txt");
    growProspects(*league, registry);
    registry.write();
  });
  EXPECT_EQ(contentOf("data.txt"), "Rookie 14 18 1.20\n");
  EXPECT_EQ(contentOf("prospects.txt"), "<missing>");
  EXPECT_EQ(contentOf("history.txt"), "<missing>");
}

}  // namespace
