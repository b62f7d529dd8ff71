#include "playercore/name_pool.h"
#include "playercore/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/text.h"
#include "playercore/random_source.h"
#include "test_util/draw_script.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

// The names of a registry file, as a generator run holds them.
std::unordered_set<std::string> namesOf(const std::string& file) {
  std::unordered_set<std::string> names;
  for (const RegistryEntry& e : readRegistry(file)) names.emplace(textOf(e.name));
  return names;
}

using NamePool = ScratchDir;

std::vector<std::string> loaded(const std::string& file, int n) {
  std::vector<NameSlot> slots;
  loadPool(file, n, slots);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(slots[i].data());
  return names;
}

}  // namespace

TEST_F(NamePool, LoadsTheFirstNamesWhateverSeparatesThem) {
  const std::string sato = cp932("佐藤");
  put("lines.txt", sato + "\nSuzuki\nTakahashi\nTanaka\nIto\n");
  put("mixed.txt", "  " + sato + " Suzuki\tTakahashi\r\n\r\nTanaka   Ito");
  const std::vector<std::string> want = {sato, "Suzuki", "Takahashi", "Tanaka"};
  EXPECT_EQ(loaded("lines.txt", 4), want);
  EXPECT_EQ(loaded("mixed.txt", 4), want);
  // Saved with CR line ends, as old Mac editors do.
  put("cr.txt", sato + "\rSuzuki\rTakahashi\rTanaka\r");
  EXPECT_EQ(loaded("cr.txt", 4), want);
  put("long.txt", "ABCDEFGHIJKLMNOPQRS tail");
  EXPECT_EQ(loaded("long.txt", 1), std::vector<std::string>{"ABCDEFGHIJKLMNOPQRS"});
}

TEST_F(NamePool, BadPoolsAreFatal) {
  put("short.txt", "A B\nC\n");
  put("long.txt", "A\nB ABCDEFGHIJKLMNOPQRST\n");
  EXPECT_EQ(fatalMessage([] { loaded("none.txt", 1); }), "none.txt: file not found");
  EXPECT_EQ(fatalMessage([] { loaded("short.txt", 4); }), "short.txt: holds only 3 names, 4 needed");
  EXPECT_EQ(fatalMessage([] { loaded("long.txt", 3); }), "long.txt:2: name 3 \"ABCDEFGHIJKLMNOPQRST\" is 20 bytes, longer than 19");
  // A pool saved as UTF-8 would give names that no other file spells that way.
  put("utf8.txt", "A\nB \xE4\xBD\x90\xE8\x97\xA4\n");
  EXPECT_EQ(fatalMessage([] { loaded("utf8.txt", 1); }).substr(0, 43), "utf8.txt:2: this line is UTF-8 text, but le");
  // Names beyond the first n are never looked at.
  EXPECT_EQ(loaded("long.txt", 2), (std::vector<std::string>{"A", "B"}));
}

TEST_F(NamePool, DrawWithEmptyRegistryTakesTheFirstCandidate) {
  put("pool.txt", "A B C D E F");
  for (bool withFile : {false, true}) {
    if (withFile) put("data.txt", "");
    NameSlot dest{};
    withDraws({13}, [&] { drawUnusedName("pool.txt", 5, namesOf("data.txt"), dest); });
    EXPECT_STREQ(dest.data(), "D");
  }
}

TEST_F(NamePool, DrawRepeatsUntilAFreeSlotComesUp) {
  put("pool.txt", "A B C D E");
  put("data.txt", "A 1 1 1.00\nB 1 1 1.00\nD 1 1 1.00\nE 1 1 1.00\nc 1 1 1.00");
  // Slots 0, 1, 3 and 0 again are taken; slot 2 (C) is the one free name among the first four.
  NameSlot dest{};
  withDraws({0, 5, 3, 8, 6}, [&] { drawUnusedName("pool.txt", 4, namesOf("data.txt"), dest); });
  EXPECT_STREQ(dest.data(), "C");
}

TEST_F(NamePool, DrawStopsWhenEveryNameIsTaken) {
  put("pool.txt", "A B C");
  // The last registry line has no line end and still counts; C lies beyond the first two names.
  put("data.txt", "A 1 1 1.00\nB 1 1 1.00");
  NameSlot dest{};
  std::string message;
  withDraws({}, [&] { message = fatalMessage([&] { drawUnusedName("pool.txt", 2, namesOf("data.txt"), dest); }); });
  EXPECT_EQ(message, "pool.txt: all of its first 2 names are already in data.txt");
}

TEST(NameWithin, CutsBeforeACharacterThatDoesNotFitWhole) {
  const std::string taro = cp932("太郎");        // two double-byte characters
  const std::string kana = cp932("ｱｲ") + taro;  // two single-byte half-width kana first
  const struct {
    std::string name;
    std::size_t bytes;
    std::string kept;
  } cases[] = {
      {"Suzuki", 4, "Suzu"},
      {"Suzuki", 10, "Suzuki"},
      {taro, 4, taro},
      {taro, 3, cp932("太")},
      {taro, 1, ""},
      {kana, 5, cp932("ｱｲ太")},
      {kana, 4, cp932("ｱｲ太")},
      {kana, 3, cp932("ｱｲ")},
      // A second byte that looks like a lead byte (0x95 in "表") is no character's start.
      {cp932("表示"), 3, cp932("表")},
      {"", 5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(nameWithin(c.name, c.bytes), c.kept) << cp932ToUtf8(c.name) << " " << c.bytes;
}

TEST_F(NamePool, CountsTheDifferentFreeNamesOfThePoolsFirstOnes) {
  put("pool.txt", "Aoki Baba Aoki Chiba Doi Endo\n");
  auto entry = [](const char* name) {
    RegistryEntry e;
    storeText(e.name, name);
    return e;
  };
  EXPECT_EQ(countFreePoolNames("pool.txt", 5, {}), 4);  // Aoki twice counts once
  EXPECT_EQ(countFreePoolNames("pool.txt", 5, {entry("Baba"), entry("Endo")}), 3);
  EXPECT_EQ(countFreePoolNames("pool.txt", 5, {entry("Aoki"), entry("Baba"), entry("Chiba"), entry("Doi")}), 0);
  EXPECT_THROW(countFreePoolNames("pool.txt", 7, {}), FatalError);
}
