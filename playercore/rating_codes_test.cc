/*
 * Checks the conversions between roster lines and numeric records in both directions, for fielders
 * and then for pitchers. Small helpers build a line from plain strings, and codes() flattens a
 * line's text codes into one string, so a whole conversion is compared with one literal; the
 * numeric columns are checked apart from it. Most tests walk a table of cases, with fields preset
 * to values that show whether a conversion touched them. The season cases run the formatter under
 * a scripted list of draws, which makes the chance of an "S" repeatable and also pins the order in
 * which fields draw.
 */
#include "playercore/rating_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "playercore/random_source.h"
#include "test_util/draw_script.h"

namespace {

// Text may be up to N bytes long, and nothing here checks that. Text of exactly N bytes leaves the
// field without a terminating NUL, as "AA" does in a two-byte code.
template <std::size_t N>
void set(TextField<N>& field, std::string_view text) {
  // Line equality compares whole buffers, so stale bytes behind a shorter text would make equal
  // codes differ.
  field.fill('\0');
  std::memcpy(field.data(), text.data(), text.size());
}

template <std::size_t N>
std::string str(const TextField<N>& field) {
  // The length is bounded by N because a completely filled field has no NUL to stop at.
  return std::string(field.data(), ::strnlen(field.data(), N));
}

// The vectors need at least six aptitudes and seven abilities, since the loops index them without
// a check.
FielderLine fielderLine(const char* bats, const char* type, std::vector<const char*> aptitudes,
                        std::vector<const char*> abilities, int32_t m1, int32_t m2, int32_t shown) {
  FielderLine line;
  set(line.mark, "*");
  set(line.name, "Yamada");
  set(line.bats, bats);
  set(line.hitterType, type);
  for (int a = 0; a < kAptitudes; ++a) set(line.aptitudes[a], aptitudes[a]);
  for (int a = 0; a < kAbilities; ++a) set(line.abilities[a], abilities[a]);
  line.modifier1 = m1;
  line.modifier2 = m2;
  line.tenfoldShown = shown;
  return line;
}

// The codes of a fielder line as one string: bats, type, aptitudes, abilities.
std::string codes(const FielderLine& line) {
  std::string out = str(line.bats) + str(line.hitterType) + " ";
  for (const auto& a : line.aptitudes) out += str(a);
  out += " ";
  for (const auto& a : line.abilities) out += str(a);
  return out;
}

// Delivery and grade can each be one or two characters, so a space keeps them apart, as in "Lu B+
// DCSAEB".
std::string codes(const PitcherLine& line) {
  std::string out = str(line.delivery) + " " + str(line.grade) + " ";
  for (const auto& r : line.ratings) out += str(r);
  return out;
}

PitcherLine pitcherLine(const char* delivery, const char* grade, int32_t doubled, std::vector<const char*> ratings,
                        int32_t shifted) {
  PitcherLine line;
  set(line.mark, "+");
  set(line.name, "Tanaka");
  set(line.delivery, delivery);
  set(line.grade, grade);
  line.doubledShown = doubled;
  for (int r = 0; r < kRatings; ++r) set(line.ratings[r], ratings[r]);
  line.shiftedShown = shifted;
  // A pitcher's record has no field for this number, so finding 31 after a format shows that the
  // formatter left the line's own value alone.
  line.carriedNumber = 31;
  return line;
}

}  // namespace

TEST(FielderCodes, ParseInBothScales) {
  FielderLine line = fielderLine("R", "P", {"A", "-", "-", "-", "-", "-"}, {"C", "B", "D", "S", "A", "E", "C"}, 1, -1, 265);
  FielderRecord record;
  // The line carries none of these five values. Setting them away from their defaults lets the
  // full comparison catch a parse that resets them.
  record.hiddenRating = 9;
  record.potential = 1.5;
  record.age = 24;
  record.growthYears = 15;
  record.abilityPoints = 33;
  FielderRecord want = record;
  set(want.name, "Yamada");
  want.bats = 0;
  want.hitterType = 0;
  want.aptitudes = {5, 0, 0, 0, 0, 0};
  want.abilities = {3, 4, 2, 5, 5, 1, 3};
  want.modifier1 = 1;
  want.modifier2 = -1;
  // The shown value is ten times the rating, and the last digit is dropped: 265 / 10 gives 26.
  want.tenfoldRating = 26;

  parseFielder(line, record, Scale::Growth);
  EXPECT_EQ(record, want);
  parseFielder(line, record, Scale::Display);
  // Only the fourth ability was written "S", so it alone moves from 5 to 6; the "A" beside it
  // stays 5 in both scales.
  want.abilities[3] = 6;
  EXPECT_EQ(record, want);
}

TEST(FielderCodes, ParseCodesOutsideTheTables) {
  struct Case {
    const char* code;
    int bats, hitterType, aptitude, ability;  // what each field reads the code as (-1: kept)
  };
  // Bats and hitter type fall back to a value, while ratings keep theirs: a code other than "R" or
  // "L" reads as bats 2, and one other than "P" as type 1. "-" is a real aptitude code, 0, but is
  // unknown as an ability, so there the old value stays.
  const Case cases[] = {
      {"R", 0, 1, -1, -1}, {"L", 1, 1, -1, -1}, {"B", 2, 1, 4, 4},  {"P", 2, 0, -1, -1},
      {"S", 2, 1, 5, 5},   {"-", 2, 1, 0, -1},  {"r", 2, 1, -1, -1}, {"a", 2, 1, -1, -1},
      {"AA", 2, 1, -1, -1}, {"", 2, 1, -1, -1},
  };
  for (const Case& c : cases) {
    FielderLine line = fielderLine(c.code, c.code, {c.code, "E", "E", "E", "E", "E"},
                                   {c.code, "E", "E", "E", "E", "E", "E"}, 0, 0, 0);
    FielderRecord record;
    // None of the known codes in the table reads as 3, so a 3 afterwards means the field was kept.
    record.aptitudes[0] = 3;
    record.abilities[0] = 3;
    parseFielder(line, record, Scale::Growth);
    EXPECT_EQ(record.bats, c.bats) << c.code;
    EXPECT_EQ(record.hitterType, c.hitterType) << c.code;
    EXPECT_EQ(record.aptitudes[0], c.aptitude < 0 ? 3 : c.aptitude) << c.code;
    EXPECT_EQ(record.abilities[0], c.ability < 0 ? 3 : c.ability) << c.code;
  }
}

TEST(FielderCodes, ShownValueTruncatesTowardZero) {
  // Negative values tell truncation from rounding down: -15 gives -1, not -2, and -9 gives 0.
  const std::pair<int32_t, int32_t> cases[] = {{265, 26}, {-15, -1}, {9, 0}, {-9, 0}, {270, 27}, {INT32_MIN, -214748364}};
  for (auto [shown, rating] : cases) {
    FielderRecord record;
    parseFielder(fielderLine("R", "P", {"-", "-", "-", "-", "-", "-"}, {"E", "E", "E", "E", "E", "E", "E"}, 0, 0, shown),
                 record, Scale::Growth);
    EXPECT_EQ(record.tenfoldRating, rating) << shown;
  }
}

TEST(FielderCodes, FormatPlainAndOutOfTableValues) {
  struct Case {
    int bats, hitterType;
    std::array<int32_t, kAptitudes> aptitudes;
    std::array<int32_t, kAbilities> abilities;
    const char* want;
  };
  // Ratings beyond the table take the nearest end: aptitude -1 shows "-", ability -3 shows "E",
  // and 7 shows "S" in both. Bats other than 0 and 1 show "B", even -1, and a hitter type other
  // than 0 shows "S".
  const Case cases[] = {
      {0, 0, {5, 0, 0, 0, 0, 0}, {3, 4, 2, 5, 5, 1, 3}, "RP A----- CBDAAEC"},
      {1, 1, {0, 1, 2, 3, 4, 6}, {1, 2, 3, 4, 5, 6, 6}, "LS -EDCBS EDCBASS"},
      {2, 7, {-1, 7, 0, 0, 0, 0}, {0, -3, 7, 1, 1, 1, 1}, "BS -S---- EESEEEE"},
      {-1, -1, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1}, "BS ------ EEEEEEE"},
  };
  for (const Case& c : cases) {
    FielderRecord record;
    set(record.name, "Suzuki");
    record.bats = c.bats;
    record.hitterType = c.hitterType;
    record.aptitudes = c.aptitudes;
    record.abilities = c.abilities;
    record.modifier1 = 2;
    record.modifier2 = -2;
    record.tenfoldRating = 27;
    FielderLine line;
    set(line.mark, "#");
    formatFielder(record, line, Variant::Plain);
    EXPECT_EQ(codes(line), c.want);
    EXPECT_EQ(str(line.mark), "#");
    EXPECT_EQ(str(line.name), "Suzuki");
    EXPECT_EQ(line.modifier1, 2);
    EXPECT_EQ(line.modifier2, -2);
    EXPECT_EQ(line.tenfoldShown, 270);
  }
}

TEST(FielderCodes, SeasonVariantDrawsOncePerFiveInFieldOrder) {
  struct Case {
    std::array<int32_t, kAptitudes> aptitudes;
    std::array<int32_t, kAbilities> abilities;
    std::vector<int32_t> draws;
    const char* want;
  };
  // In the second row the aptitudes use 4 and 5, giving "S" and "A". The abilities go on with 104
  // ("S"), skip the 4, then use 99, 0, 5, 205 and 9, giving "A", "S", "A", "A" and "S". The last 9
  // shows "S" only because of the seventh ability's higher threshold; the remaining rows test both
  // sides of it with 10 and a large draw ending in 09.
  const Case cases[] = {
      // Values 0 to 4 (and 6) draw nothing and read as in the plain variant.
      {{0, 1, 2, 3, 4, 6}, {1, 2, 3, 4, 6, 1, 6}, {}, "RP -EDCBS EDCBSES"},
      // r mod 100 below 5 shows "S"; the seventh ability's threshold is 10.
      {{5, 0, 5, 0, 0, 0}, {5, 4, 5, 5, 5, 5, 5}, {4, 5, 104, 99, 0, 5, 205, 9}, "RP S-A--- SBASAAS"},
      {{0, 0, 0, 0, 0, 0}, {4, 4, 4, 4, 4, 4, 5}, {10}, "RP ------ BBBBBBA"},
      {{0, 0, 0, 0, 0, 0}, {4, 4, 4, 4, 4, 4, 5}, {2147483609}, "RP ------ BBBBBBS"},
  };
  for (const Case& c : cases) {
    FielderRecord record;
    record.aptitudes = c.aptitudes;
    record.abilities = c.abilities;
    FielderLine line;
    withDraws(c.draws, [&] { formatFielder(record, line, Variant::Season); });
    EXPECT_EQ(codes(line), c.want);
  }
}

TEST(FielderCodes, DisplayScaleSurvivesPlainFormat) {
  FielderLine line = fielderLine("B", "S", {"S", "-", "C", "-", "-", "-"}, {"S", "A", "E", "E", "E", "E", "S"}, 0, 0, 300);
  FielderRecord record;
  parseFielder(line, record, Scale::Display);
  // Starting from a copy supplies the mark, which formatting does not write, so the whole lines
  // can be compared.
  FielderLine back = line;
  formatFielder(record, back, Variant::Plain);
  EXPECT_EQ(back, line);
  // On the growth scale "S" and "A" both become 5, and the plain variant writes 5 as "A", so the
  // distinction is lost on the way back.
  parseFielder(line, record, Scale::Growth);
  formatFielder(record, back, Variant::Plain);
  EXPECT_EQ(codes(back), "BS A-C--- AAEEEEA");
}

TEST(PitcherCodes, ParseExampleAndFormatBack) {
  PitcherLine line = pitcherLine("Lu", "B+", 147, {"D", "C", "S", "A", "E", "B"}, 24);
  PitcherRecord record;
  record.potential = 0.75;
  record.age = 30;
  record.growthYears = 12;
  record.abilityPoints = 20;
  PitcherRecord want = record;
  set(want.name, "Tanaka");
  want.delivery = 5;
  want.grade = 3;
  // Halving drops the odd unit: 147 becomes 73, which is written back below as 146.
  want.doubledRating = 73;
  want.ratings = {2, 3, 5, 5, 1, 4};
  want.shiftedRating = 3;
  parsePitcher(line, record, Scale::Growth);
  EXPECT_EQ(record, want);
  parsePitcher(line, record, Scale::Display);
  want.ratings[2] = 6;
  EXPECT_EQ(record, want);

  PitcherLine back = line;
  formatPitcher(record, back, Variant::Plain);
  EXPECT_EQ(codes(back), "Lu B+ DCSAEB");
  EXPECT_EQ(back.doubledShown, 146);
  EXPECT_EQ(back.shiftedShown, 24);
  EXPECT_EQ(str(back.mark), "+");
  EXPECT_EQ(back.carriedNumber, 31);
}

TEST(PitcherCodes, ShiftedValueRoundTrip) {
  // The rating is (shown - 18) / 2, truncated toward zero, and is written as rating * 2 + 18. The
  // subtraction must come first: 17 gives -1 / 2 = 0, whereas 17 / 2 - 9 would give -1. Odd values
  // therefore come back one step nearer to 18, such as 23 as 22 and 15 as 16.
  const std::array<int32_t, 3> cases[] = {{24, 3, 24}, {23, 2, 22}, {17, 0, 18}, {15, -1, 16}, {18, 0, 18}};
  for (const auto& [shown, rating, written] : cases) {
    PitcherRecord record;
    parsePitcher(pitcherLine("R", "A", 130, {"E", "E", "E", "E", "E", "E"}, shown), record, Scale::Growth);
    EXPECT_EQ(record.shiftedRating, rating) << shown;
    PitcherLine line;
    formatPitcher(record, line, Variant::Plain);
    EXPECT_EQ(line.shiftedShown, written) << shown;
  }
}

TEST(PitcherCodes, CodesOutsideTheTablesKeepTheField) {
  struct Case {
    const char* delivery;
    const char* grade;
    const char* rating;
    int wantDelivery, wantGrade, wantRating;
  };
  // Matching is exact and case-sensitive, so "RS" and "a" are unknown. Unlike a fielder's bats, an
  // unknown delivery has no fallback value, and "-" is not a code for a pitcher's rating.
  const Case cases[] = {
      {"R", "A", "E", 0, 0, 1},   {"Rs", "A+", "D", 1, 1, 2}, {"Ru", "B", "C", 2, 2, 3},
      {"L", "B+", "B", 3, 3, 4},  {"Ls", "C", "A", 4, 4, 5},  {"Lu", "D", "S", 5, 5, 5},
      {"RS", "a", "-", 9, 9, 9},  {"r", "B-", "s", 9, 9, 9},  {"", "", "", 9, 9, 9},
  };
  for (const Case& c : cases) {
    PitcherRecord record;
    // No code reads as 9, so it marks a field that was kept.
    record.delivery = 9;
    record.grade = 9;
    record.ratings[0] = 9;
    parsePitcher(pitcherLine(c.delivery, c.grade, 0, {c.rating, "E", "E", "E", "E", "E"}, 18), record, Scale::Growth);
    EXPECT_EQ(record.delivery, c.wantDelivery) << c.delivery;
    EXPECT_EQ(record.grade, c.wantGrade) << c.grade;
    EXPECT_EQ(record.ratings[0], c.wantRating) << c.rating;
  }
}

TEST(PitcherCodes, FormatVariantsAndOutOfTableValues) {
  struct Case {
    int delivery, grade;
    std::array<int32_t, kRatings> ratings;
    Variant variant;
    std::vector<int32_t> draws;
    const char* want;
  };
  // Delivery and grade also take the nearest end of their tables: -1 shows "R" and "A", 6 shows
  // "Lu" and "D". In the third row the draws modulo 100 are 4, 5, 0, 3, 99 and 4, and those below
  // 5 show "S", giving "SASSAS".
  const Case cases[] = {
      {0, 0, {1, 2, 3, 4, 5, 6}, Variant::Plain, {}, "R A EDCBAS"},
      {1, 1, {1, 2, 3, 4, 6, 6}, Variant::Season, {}, "Rs A+ EDCBSS"},
      {2, 2, {5, 5, 5, 5, 5, 5}, Variant::Season, {4, 5, 100, 3, 99, 1004}, "Ru B SASSAS"},
      {-1, -1, {0, -1, 7, 1, 1, 1}, Variant::Plain, {}, "R A EESEEE"},
      {6, 6, {1, 1, 1, 1, 1, 1}, Variant::Season, {}, "Lu D EEEEEE"},
  };
  for (const Case& c : cases) {
    PitcherRecord record;
    record.delivery = c.delivery;
    record.grade = c.grade;
    record.ratings = c.ratings;
    record.doubledRating = 68;
    record.shiftedRating = 3;
    // Both shown numbers start at 0, so the 136 (68 * 2) and 24 (3 * 2 + 18) expected below can
    // only come from the formatter.
    PitcherLine line = pitcherLine("R", "A", 0, {"E", "E", "E", "E", "E", "E"}, 0);
    withDraws(c.draws, [&] { formatPitcher(record, line, c.variant); });
    EXPECT_EQ(codes(line), c.want);
    EXPECT_EQ(line.doubledShown, 136);
    EXPECT_EQ(line.shiftedShown, 24);
    EXPECT_EQ(line.carriedNumber, 31);
  }
}
