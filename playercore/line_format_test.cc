/*
 * Pins the rules for reading and writing line fields with small tables of tokens and expected
 * results, where an empty optional marks a token that must be refused. The cases sit mostly at the
 * edges: the 32-bit limits, lone signs and points, lines of nothing but separators, and table
 * indexes out of range.
 */
#include "playercore/line_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(LineFormat, ReadsOnlyDecimalWholeNumbersWithin32Bits) {
  struct Case {
    const char* token;
    std::optional<int32_t> value;
  };
  const Case cases[] = {
      {"0", 0},           {"-7", -7},       {"+12", 12},      {"007", 7},        {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},           {"2147483648", {}}, {"-2147483649", {}}, {"00000000002147483647", INT32_MAX},
      {"0x10", {}},       {"1e3", {}},      {"12abc", {}},    {"", {}},          {"-", {}},
      {"+", {}},          {"1.0", {}},      {" 1", {}},       {"--1", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decimalInteger(c.token), c.value) << c.token;
}

TEST(LineFormat, ReadsOnlyFiniteDecimalReals) {
  struct Case {
    const char* token;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"1.25", 1.25}, {"-0.50", -0.5}, {"+2", 2.0},  {"3.", 3.0},   {".5", 0.5},   {"1.376", 1.376},
      {"0x10", {}},   {"1e3", {}},     {"12abc", {}}, {"inf", {}},  {"nan", {}},   {".", {}},
      {"", {}},       {"-", {}},       {"1,5", {}},   {"1.2.3", {}}, {"1E3", {}},
  };
  // The comparison has no tolerance, so a reader that rounds 1.376 differently from the literal
  // fails.
  for (const Case& c : cases) EXPECT_EQ(decimalReal(c.token), c.value) << c.token;
}

TEST(LineFormat, SplitsOnBlanksTabsAndLineEnds) {
  const std::vector<std::string_view> expected = {"F", "12", "name", "x"};
  EXPECT_EQ(lineTokens("F 12\tname  x\r"), expected);
  EXPECT_EQ(lineTokens(" \t\v\f\r\n"), std::vector<std::string_view>{});
}

TEST(LineFormat, CodeTablesReadAndWriteByIndex) {
  EXPECT_EQ(codeIndex("Rs", kDeliveryCodes), 1);
  // Case counts in a code: a lower-case spelling matches nothing.
  EXPECT_EQ(codeIndex("rs", kDeliveryCodes), std::nullopt);
  EXPECT_EQ(codeIndex("A+", kGradeCodes), 1);
  // Numbers outside the table take its nearest end, so -3 gives the first code and 9 the last.
  EXPECT_STREQ(clampedCode(-3, kGradeCodes), "A");
  EXPECT_STREQ(clampedCode(9, kGradeCodes), "D");
  EXPECT_EQ(codeList(kAptitudeCodes), "- E D C B A S");
  EXPECT_EQ(codeChoice(kBatsCodes), "R, L or B");
}

TEST(LineFormat, ShiftedRatingReadsBackAsWritten) {
  // The shown value is always even, so halving loses nothing: -9 is shown as 0 and reads back as
  // (0 - 18) / 2 = -9.
  for (int64_t rating : {-9, 0, 1, 7, 40}) EXPECT_EQ(shiftedRatingOf(shownShiftedRating(rating)), rating);
  EXPECT_EQ(shownShiftedRating(3), 24);
}

}  // namespace
