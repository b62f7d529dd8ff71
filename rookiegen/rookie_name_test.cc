/*
 * Tests the three layers of rookie naming in turn: the byte-limited join, the draw loop against a
 * registry, and the count that stops a run short of names. Draws are scripted as zero-based pool
 * indexes, surname then given name, and the registry is a data.txt written to a scratch directory.
 */
#include "rookiegen/rookie_name.h"

#include "newplayers/registry_names.h"

#include <gtest/gtest.h>

#include "base/fatal.h"
#include "base/text.h"
#include "test_util/draw_script.h"
#include "test_util/generator_test_util.h"

namespace {

// Goes through a one-surname pool, so the text becomes a slot in the same way as in the pools of
// the other tests.
NameSlot slotOf(const std::string& text) { return poolsOf({text}, {}).surnames[0]; }

TEST(RookieNameCandidate, SurnameThenGivenNameWithinSixteenBytes) {
  struct Case {
    std::string surname, given, name;
  };
  // In the last two cases the surname takes 5 bytes and leaves 11: five two-byte characters fill
  // 10 of them, the sixth is dropped whole, and the name ends at 15 bytes.
  const Case cases[] = {
      {"ABCDEFGHIJ", "abcdefgh", "ABCDEFGHIJabcdef"},                   // 10 + first 6 of 8
      {"ABCDEFGHIJKLMNOP", "xy", "ABCDEFGHIJKLMNOP"},                   // 16: surname alone
      {"ABCDEFGHIJKLMNOPQR", "xy", "ABCDEFGHIJKLMNOPQR"},               // longer surname stays whole
      {cp932("山田"), cp932("太郎"), cp932("山田太郎")},
      // An odd number of bytes left: the character that would not fit whole is left out.
      {"ABCDE", cp932("太郎次郎三郎"), "ABCDE" + cp932("太郎次郎三")},
      {cp932("ｱ山田"), cp932("太郎次郎三郎四郎"), cp932("ｱ山田太郎次郎三")},
  };
  for (const Case& c : cases) EXPECT_EQ(rookieNameCandidate(slotOf(c.surname), slotOf(c.given)), c.name);
}

struct DrawCase {
  const char* what;
  // Content of data.txt; when empty, no file is written at all, so that case also covers a missing
  // registry.
  std::string registry;
  Draws draws;
  std::string name;  // empty: the draw must stop with a FatalError
};

TEST(BuildRookieName, DrawsUntilTheRegistryLacksTheName) {
  const FamilyGivenPools pools = poolsOf({"Aoki", "Baba", "Chiba"}, {"Ken", "Jo"});
  // In the second case 2, 1 gives ChibaJo, which is taken, and 0, 0 then gives AokiKen. The last
  // case would wrongly return ChibaJo if a final line without line end were not read.
  const DrawCase cases[] = {
      {"no registry: first candidate", "", {2, 1}, "ChibaJo"},
      {"taken: surname and given name both drawn again", "ChibaJo 15 20 1.00\n", {2, 1, 0, 0}, "AokiKen"},
      {"same surname, other given name", "ChibaJo 15 20 1.00\n", {2, 1, 2, 0}, "ChibaKen"},
      {"last registry line without line end", "X 1 1 1.00\nChibaJo 15 20 1.00", {2, 1, 1, 1}, "BabaJo"},
  };
  for (const DrawCase& c : cases) {
    ScratchWorkDir dir;
    if (!c.registry.empty()) dir.write("data.txt", c.registry);
    SCOPED_TRACE(c.what);
    TextField<kNameBytes> name{};
    withDraws(c.draws, [&] { buildRookieName(pools, registeredNames(kRegistryFile), name); });
    EXPECT_EQ(std::string(name.data()), c.name);
  }
}

TEST(BuildRookieName, StopsWhenEveryCombinationIsRegistered) {
  ScratchWorkDir dir;
  dir.write("data.txt", "AokiKen 15 20 1.00\nAokiJo 15 20 1.00\nBabaKen 12 18 0.80\nBabaJo 12 18 0.80\n");
  const FamilyGivenPools pools = poolsOf({"Aoki", "Baba"}, {"Ken", "Jo"});
  TextField<kNameBytes> name{};
  // No draws are scripted, since the count has to stop the run before the first drawRandom.
  withDraws({}, [&] {
    try {
      buildRookieName(pools, registeredNames(kRegistryFile), name);
      FAIL() << "no FatalError";
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find("data.txt"), std::string::npos) << e.what();
    }
  });
}

TEST(CheckRookieNamesLeft, CountsDifferentFreeNames) {
  ScratchWorkDir dir;
  dir.write("data.txt", "AokiKen 15 20 1.00\nBabaKen 12 18 0.80\n");
  // Two surnames of 16 bytes give one name each, whatever the given name.
  const FamilyGivenPools pools = poolsOf({"Aoki", "Baba", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"}, {"Ken", "Jo"});
  // The pools give five different names: four short joins and the 16-byte surname once. Two are
  // taken, so 3 remain; the limit of 100 lies above that and does not cap the result.
  EXPECT_EQ(countFreeRookieNames(pools, {"AokiKen", "BabaKen"}, 100), 3);
  EXPECT_NO_THROW(checkRookieNamesLeft(pools, 3));
  EXPECT_THROW(checkRookieNamesLeft(pools, 4), FatalError);
}

}  // namespace
