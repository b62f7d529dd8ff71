/*
 * Runs createPlayerClass in a scratch directory with a class whose callbacks only log their calls,
 * for one run that succeeds and three that are refused. The log shows how far a run got, and the
 * files left behind show whether it had begun to change anything.
 */
#include "newplayers/player_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal.h"
#include "test_util/generator_test_util.h"

namespace {

// A class of two fielders and one pitcher whose parts say what they were asked, in order.
PlayerClass loggingClass(std::vector<std::string>& calls, bool namesLeft) {
  // The callbacks hold `calls` by reference, so the vector must outlive the returned class.
  return {
      .program = "testgen",
      .group = "a test class",
      .fielders = 2,
      .pitchers = 1,
      .rebuiltFiles = {"newdata.txt", "newdata2.txt"},
      .checkNamesLeft =
          [&calls, namesLeft](int players) {
            // Logged before the throw, so a run refused here still shows that it asked for 2 + 1 =
            // 3 names.
            calls.push_back("names for " + std::to_string(players));
            if (!namesLeft) throw FatalError("importgen.txt: no names left");
          },
      .createFielder = [&calls](FielderRecord&, TakenNames&) { calls.push_back("fielder"); },
      .createPitcher = [&calls](PitcherRecord&, TakenNames&) { calls.push_back("pitcher"); },
  };
}

// Distinct, well-formed entries, so only their number can get a run refused: 9998 of them leave
// too little room for three players.
std::string fullRegistry(int entries) {
  std::string lines;
  for (int i = 0; i < entries; ++i) lines += "P" + std::to_string(i) + " 15 20 1.00\n";
  return lines;
}

TEST(CreatePlayerClass, ChecksEverythingBeforeTheFirstChange) {
  struct Case {
    const char* what;
    std::string registry;
    bool namesLeft;
    std::vector<std::string> calls;
    bool created;
  };
  const Case cases[] = {
      {"a class that fits", "Aoki 15 20 1.00\n", true, {"names for 3", "fielder", "fielder", "pitcher"}, true},
      {"a pool without free names", "Aoki 15 20 1.00\n", false, {"names for 3"}, false},
      {"a registry with room for two", fullRegistry(9998), true, {}, false},
      {"an unreadable registry", "Aoki fifteen\n", true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchWorkDir dir;
    dir.write("data.txt", c.registry);
    dir.write("newdata.txt", "");
    dir.write("newdata2.txt", "last report\n");
    std::vector<std::string> calls;
    bool refused = false;
    try {
      createPlayerClass(loggingClass(calls, c.namesLeft));
    } catch (const FatalError&) {
      refused = true;
    }
    EXPECT_EQ(refused, !c.created);
    EXPECT_EQ(calls, c.calls);
    // The class's files are started anew only by a run that goes on to create its players.
    EXPECT_EQ(dir.exists("newdata.txt"), !c.created);
    EXPECT_EQ(dir.exists("newdata2.txt"), !c.created);
    // The logging callbacks register nobody, so the registry keeps its text even when the class is
    // created.
    EXPECT_EQ(dir.read("data.txt"), c.registry);
  }
}

}  // namespace
