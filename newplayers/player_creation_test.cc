#include "newplayers/player_creation.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "leaguerecords/prospects.h"
#include "newplayers/creation_history.h"
#include "newplayers/player_console.h"
#include "playercore/cards.h"
#include "playercore/random_source.h"
#include "test_util/generator_test_util.h"

namespace {

// The careers draw many values; their order is the generators' own tests' business, here only
// the steps around them count.
class ZeroRandom : public RandomSource {
 public:
  int32_t next() override { return 0; }
};

std::vector<std::string> steps;  // what the kind's own parts saw, in the order they ran

GrowthParameters fixedParameters() {
  steps.push_back("parameters");
  return {1.25, 14, 22};
}

template <typename Record>
PlayerKind<Record> loggingKind(const ScratchWorkDir& dir, bool prospect, bool scout, int block, int slot) {
  PlayerKind<Record> kind;
  kind.drawParameters = fixedParameters;
  if constexpr (std::is_same_v<Record, FielderRecord>) {
    kind.seedAptitudes = [](FielderRecord& r) {
      // The record was cleared and given the drawn parameters first.
      steps.push_back("aptitudes " + std::to_string(r.aptitudes[5]) + " " + std::to_string(r.age));
      r.aptitudes[2] = 3;
    };
    kind.career = &kFielderCareer;
  } else {
    kind.career = &kPitcherCareer;
  }
  kind.drawName = [&dir](Record& r, const std::unordered_set<std::string>&) {
    // The name is drawn before he is registered, so a registry with him would mean a second entry.
    steps.push_back(dir.exists("data.txt") ? "name after registry" : "name");
    storeText(r.name, "Kobayashi");
  };
  kind.writeLine = [&dir](const Record& r, const GrowthParameters& p) {
    steps.push_back("line " + std::to_string(p.growthYears) + (dir.exists("data.txt") ? " registered" : "") +
                    (dir.exists("prospects.txt") ? " listed" : "") + (textOf(r.name) == "Kobayashi" ? "" : " unnamed"));
  };
  kind.listedAsProspect = prospect;
  if (scout) kind.scout = [](const Record&) { steps.push_back("scout"); };
  kind.block = block;
  kind.slot = slot;
  return kind;
}

// A run that passes midnight writes two dates; the rest of the line must match.
std::string withoutDate(const std::string& history) {
  return std::regex_replace(history, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"), "DATE");
}

template <typename Record>
std::string historyOf(const Record& record, int block, int slot) {
  ScratchWorkDir dir;
  if constexpr (std::is_same_v<Record, FielderRecord>) {
    recordCreatedFielder(record, {1.25, 14, 22}, block, slot);
  } else {
    recordCreatedPitcher(record, {1.25, 14, 22}, block, slot);
  }
  return withoutDate(dir.read("history.txt"));
}

template <typename Record>
void checkCreation(bool prospect, bool scout, int block, int slot) {
  SCOPED_TRACE(testing::Message() << "prospect " << prospect << ", scout " << scout << ", block " << block);
  ScratchWorkDir dir;
  ZeroRandom zeros;
  ScopedRandomSource use(zeros);
  steps.clear();
  Record record;
  if constexpr (std::is_same_v<Record, FielderRecord>) record.aptitudes[5] = 4;  // left from a previous player
  const std::string console = captureConsole([&] { TakenNames taken(kRegistryFile);
    createPlayer(record, loggingKind<Record>(dir, prospect, scout, block, slot), taken); });

  std::vector<std::string> expected = {"parameters"};
  if (std::is_same_v<Record, FielderRecord>) expected.push_back("aptitudes 0 22");
  expected.push_back("name");
  expected.push_back("line 14 registered");
  if (scout) expected.push_back("scout");
  EXPECT_EQ(steps, expected);

  EXPECT_EQ(record.potential, 1.25);
  EXPECT_EQ(record.growthYears, 14);
  EXPECT_EQ(record.age, 22);
  EXPECT_EQ(dir.read("data.txt"), "Kobayashi 14 22 1.25\n");
  std::string card;
  if constexpr (std::is_same_v<Record, FielderRecord>) {
    card = fielderCard(record);
  } else {
    card = pitcherCard(record);
  }
  EXPECT_EQ(console, newPlayerConsoleHead("Kobayashi", 22, 1.25, 14) + card + peakAgeConsoleTail(14, 1.25));
  EXPECT_EQ(dir.exists("prospects.txt"), prospect);
  if (prospect) {
    if constexpr (std::is_same_v<Record, FielderRecord>) {
      EXPECT_EQ(dir.read("prospects.txt"), prospectLine(fielderProspect(record)));
    } else {
      EXPECT_EQ(dir.read("prospects.txt"), prospectLine(pitcherProspect(record)));
    }
  }
  EXPECT_EQ(withoutDate(dir.read("history.txt")), historyOf(record, block, slot));
}

TEST(CreatePlayer, RunsTheStepsInOrderForEveryKind) {
  struct Case {
    bool prospect;
    bool scout;
    int block;
    int slot;
  };
  // leaguegen's players (on the roster), rookiegen's (prospects) and importgen's (scouted too).
  const Case cases[] = {{false, false, 3, 5}, {true, false, -1, -1}, {true, true, -1, -1}};
  for (const Case& c : cases) {
    checkCreation<FielderRecord>(c.prospect, c.scout, c.block, c.slot);
    checkCreation<PitcherRecord>(c.prospect, c.scout, c.block, c.slot);
  }
}

}  // namespace
