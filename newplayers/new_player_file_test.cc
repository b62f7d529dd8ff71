/*
 * Compares whole lines, byte for byte in CP932, for one fixed fielder and one fixed pitcher in
 * both forms, then checks the file that the writers append to. The fielder table varies only the
 * name and the pitcher table only the delivery, so a mismatch in one case points to that piece.
 */
#include "newplayers/new_player_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/text.h"
#include "test_util/generator_test_util.h"

namespace {

template <typename Record>
void setName(Record& r, const std::string& name) {
  // memcpy brings no terminator, so the zeros left behind the name end it; the name must be
  // shorter than the field.
  r.name.fill('\0');
  std::memcpy(r.name.data(), name.data(), name.size());
}

FielderRecord exampleFielder(const std::string& name) {
  FielderRecord f;
  setName(f, name);
  f.bats = 0;
  f.hitterType = 0;
  // Shown as "..C..D": 0 is a dot, 2 is D and 3 is C, each at its own position.
  f.aptitudes = {0, 0, 3, 0, 0, 2};
  // All five letters occur, from 1 as E to 5 as A, giving "DCEBADC".
  f.abilities = {2, 3, 1, 4, 5, 2, 3};
  f.modifier1 = 0;
  f.modifier2 = -1;
  f.tenfoldRating = 26;
  f.age = 20;
  f.potential = 1.25;  // peak age 28.384615
  f.growthYears = 15;
  f.abilityPoints = 36;
  return f;
}

PitcherRecord examplePitcher(int delivery) {
  PitcherRecord p;
  setName(p, "Sato");
  p.delivery = delivery;
  p.grade = 1;
  p.doubledRating = 70;
  p.ratings = {5, 4, 3, 2, 1, 3};
  // The line shows this as 24, not as the stored 3.
  p.shiftedRating = 3;
  p.age = 22;
  p.potential = 0.80;  // peak age 27
  p.growthYears = 14;
  p.abilityPoints = 20;
  return p;
}

TEST(NewFielderLine, BothFormsAsWholeLines) {
  struct Case {
    const char* form;
    const NewPlayerForm* which;
    std::string name;
    std::string line;  // UTF-8
  };
  // In the last case X takes one byte and the seven characters after it two each, 15 in all. The
  // next one would need bytes 16 and 17, so a space fills the sixteenth.
  const Case cases[] = {
      {"rookie", &kRookieForm, "Tanaka",
       "Tanaka\t20歳 RP ..C..D DCEBADC  0 -1 260 素質1.25 成長年数15年 ピーク28歳 36\n"},
      {"rookie, long name as it is", &kRookieForm, "ABCDEFGHIJKLMNOPQRS",
       "ABCDEFGHIJKLMNOPQRS\t20歳 RP ..C..D DCEBADC  0 -1 260 素質1.25 成長年数15年 ピーク28歳 36\n"},
      {"import, padded to 16 bytes", &kImportForm, "Tanaka",
       "Tanaka          \t20歳 RP ..C..D DCEBADC  0 -1 260 素質1.25 成長年数15年 ピーク28歳\n"},
      {"import, cut after 16 bytes", &kImportForm, "ABCDEFGHIJKLMNOPQRS",
       "ABCDEFGHIJKLMNOP\t20歳 RP ..C..D DCEBADC  0 -1 260 素質1.25 成長年数15年 ピーク28歳\n"},
      {"import, cut before a character that does not fit whole", &kImportForm, cp932("Xスミスジョーンズ"),
       "Xスミスジョーン \t20歳 RP ..C..D DCEBADC  0 -1 260 素質1.25 成長年数15年 ピーク28歳\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(newFielderLine(exampleFielder(c.name), *c.which), cp932(c.line)) << c.form;
  }
}

TEST(NewPitcherLine, DeliveryTextsOfBothForms) {
  struct Case {
    int delivery;
    std::string rookieLine;  // UTF-8
    std::string importLine;
  };
  // Deliveries 0 and 3 are where the forms differ: "R " plus the separating space gives two spaces
  // for a rookie, against "RO" and one space for an import.
  const Case cases[] = {
      {0, "Sato\t22歳 R  A+ 140 ABCDEC 24 素質0.80 成長年数14年 ピーク27歳 20\n",
       "Sato            \t22歳 RO A+ 140 ABCDEC 24 素質0.80 成長年数14年 ピーク27歳\n"},
      {2, "Sato\t22歳 RU A+ 140 ABCDEC 24 素質0.80 成長年数14年 ピーク27歳 20\n",
       "Sato            \t22歳 RU A+ 140 ABCDEC 24 素質0.80 成長年数14年 ピーク27歳\n"},
      {3, "Sato\t22歳 L  A+ 140 ABCDEC 24 素質0.80 成長年数14年 ピーク27歳 20\n",
       "Sato            \t22歳 LO A+ 140 ABCDEC 24 素質0.80 成長年数14年 ピーク27歳\n"},
      {4, "Sato\t22歳 LS A+ 140 ABCDEC 24 素質0.80 成長年数14年 ピーク27歳 20\n",
       "Sato            \t22歳 LS A+ 140 ABCDEC 24 素質0.80 成長年数14年 ピーク27歳\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(newPitcherLine(examplePitcher(c.delivery), kRookieForm), cp932(c.rookieLine)) << c.delivery;
    EXPECT_EQ(newPitcherLine(examplePitcher(c.delivery), kImportForm), cp932(c.importLine)) << c.delivery;
  }
}

TEST(NewPlayerFile, EachWriteAppendsOneLine) {
  // Has to exist before the writes, which append to a relative file name and would otherwise leave
  // the file in the directory the tests run from.
  ScratchWorkDir dir;
  const FielderRecord f = exampleFielder("Tanaka");
  const PitcherRecord p = examplePitcher(0);
  writeNewFielderLine(f, kRookieForm);
  writeNewPitcherLine(p, kRookieForm);
  EXPECT_EQ(dir.read("newdata.txt"), newFielderLine(f, kRookieForm) + newPitcherLine(p, kRookieForm));
}

}  // namespace
