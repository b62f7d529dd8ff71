/*
 * Checks drawLeagueName against scripted random numbers, so that each case fixes both the path of
 * the draw and its result. A case writes its registry text to data.txt in a scratch directory,
 * reads the taken names back from that file and runs the draw on its own small pools. One test
 * compares the name that comes out; the other expects a FatalError when no free name can be
 * reached.
 */
#include "leaguegen/league_name.h"

#include "newplayers/registry_names.h"

#include <gtest/gtest.h>

#include "base/fatal.h"
#include "base/text.h"
#include "test_util/draw_script.h"
#include "test_util/generator_test_util.h"

namespace {

std::string entries(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + " 15 20 1.00\n";
  return text;
}

struct Case {
  const char* what;
  std::vector<std::string> surnames;
  std::vector<std::string> givenNames;
  std::string registry;  // empty: no data.txt
  // In the order the draw asks: a surname index, then, while the candidate is taken, a roll below
  // 100, followed by a given-name index if the roll is under 10 or a new surname index if not.
  Draws draws;
  std::string name;
};

const std::vector<std::string> kSurnames = {"Aoki", "Baba", "Chiba"};
// Only the first two bytes of a given name are used, so these add "Ta", "Ji" and "K".
const std::vector<std::string> kGivens = {"Taro", "Jiro", "K"};

TEST(DrawLeagueName, DrawsInOrderUntilTheNameIsFree) {
  std::string bigRegistry;
  // Baba comes after 6000 other entries, so the case reaches Aoki only if the registry is read to
  // its end.
  for (int i = 0; i < 6000; ++i) bigRegistry += "X" + std::to_string(i) + " 15 20 1.00\n";
  bigRegistry += "Baba 15 20 1.00\n";
  const Case cases[] = {
      {"no registry: the first surname", kSurnames, kGivens, "", {1}, "Baba"},
      {"taken, r >= 10: a fresh surname", kSurnames, kGivens, entries({"Baba"}), {1, 10, 2}, "Chiba"},
      {"taken, r < 10: lengthened by two bytes", kSurnames, kGivens, entries({"Baba"}), {1, 9, 1}, "BabaJi"},
      {"a one-byte given name adds one byte", kSurnames, kGivens, entries({"Baba"}), {1, 9, 2}, "BabaK"},
      {"lengthened and still taken: lengthened again", kSurnames, kGivens, entries({"Baba", "BabaJi"}),
       {1, 9, 1, 9, 0}, "BabaJiTa"},
      {"the lengthened slot keeps its text after a fresh draw", kSurnames, kGivens, entries({"Baba", "BabaJi"}),
       {1, 9, 1, 10, 1, 9, 0}, "BabaJiTa"},
      {"the last registry line without a line end", kSurnames, kGivens, "Baba 15 20 1.00", {1, 10, 0}, "Aoki"},
      {"every registry entry counts, beyond 5000", kSurnames, kGivens, bigRegistry, {1, 10, 0}, "Aoki"},
      {"a registry name with one more character does not take the shorter", kSurnames, kGivens,
       entries({"BabaJi"}), {1}, "Baba"},
      {"a surname longer than 16 bytes counts as taken", {"Aoki", "ABCDEFGHIJKLMNOPQ"}, kGivens, "",
       {1, 10, 0}, "Aoki"},
      {"a lengthening to 17 bytes counts as taken", {"Aoki", "ABCDEFGHIJKLMNO"}, kGivens,
       entries({"ABCDEFGHIJKLMNO"}), {1, 9, 0, 10, 0}, "Aoki"},
      {"double-byte names gain one character", {cp932("田中")}, {cp932("太郎")}, entries({cp932("田中")}),
       {0, 9, 0}, cp932("田中太")},
  };
  for (const Case& c : cases) {
    ScratchWorkDir dir;
    if (!c.registry.empty()) dir.write("data.txt", c.registry);
    SCOPED_TRACE(c.what);
    TextField<kNameBytes> name{};
    withDraws(c.draws, [&] { drawLeagueName(poolsOf(c.surnames, c.givenNames), registeredNames(kRegistryFile), name); });
    // A drawn name has at most 16 bytes and the rest of the field is zeroed, so it reads as a C
    // string.
    EXPECT_EQ(std::string(name.data()), c.name);
  }
}

TEST(DrawLeagueName, StopsWhenNoFreeNameCanCome) {
  const std::string thirteen = "ABCDEFGHIJKLM";
  // The first script is empty because the search for a reachable free name fails before any number
  // is drawn. In the second, 13 bytes plus "xx" make 15, which is taken, and any further piece
  // makes 17, over the limit of 16.
  const Case cases[] = {
      // 15 bytes + 2 is too long, so a registered 15-byte surname is a dead end from the start.
      {"every surname taken, every lengthening too long", {"ABCDEFGHIJKLMNO", "Baba"}, {"xx"},
       entries({"ABCDEFGHIJKLMNO", "Baba", "Babaxx", "Babaxxxx", "Babaxxxxxx", "Babaxxxxxxxx", "Babaxxxxxxxxxx", "Babaxxxxxxxxxxxx"}),
       {}, ""},
      // Free only through "yy"; once "xx" is appended the slot reaches 15 bytes and is dead.
      {"the last free path is lost during the draw", {thirteen}, {"xx", "yy"},
       entries({thirteen, thirteen + "xx"}), {0, 9, 0}, ""},
  };
  for (const Case& c : cases) {
    ScratchWorkDir dir;
    dir.write("data.txt", c.registry);
    SCOPED_TRACE(c.what);
    TextField<kNameBytes> name{};
    withDraws(c.draws, [&] {
      try {
        drawLeagueName(poolsOf(c.surnames, c.givenNames), registeredNames(kRegistryFile), name);
        ADD_FAILURE() << "no FatalError, name " << name.data();
      } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("data.txt"), std::string::npos) << e.what();
      }
    });
  }
}

}  // namespace
