/*
 * Pins down what the player registry's functions do to real files. Most tests put exact bytes into
 * a scratch data.txt, make one call, and compare the returned entries, the error text and the
 * bytes left on disk with literals. Reading accepts looser forms than the writer produces, an
 * update brings lines into the written form, and a removal leaves the other lines byte for byte. A
 * refused file must come out unchanged. The last test opens a transaction, because text written by
 * the current run is judged differently from text found on disk.
 */
#include "playercore/registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "base/fatal.h"
#include "base/text.h"
#include "journal/transaction.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

using Registry = ScratchDir;

// Reads up to the first zero byte, so the name field must hold a terminator; bytes after it don't
// take part in the comparisons.
std::string nameOf(const RegistryEntry& e) { return e.name.data(); }

// Runs an update that must not find `name`; returns what it printed.
std::string updateExpectingNoMatch(const std::string& name) {
  // A separate flag, because a false return alone would not show that the callback was left
  // uncalled.
  bool called = false;
  // The not-registered message goes to standard output, so the capture has to start before the
  // call and end right after it.
  testing::internal::CaptureStdout();
  bool found = updateRegistryEntry("data.txt", name, [&](RegistryEntry&) { called = true; });
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(found) << name;
  EXPECT_FALSE(called) << name;
  return printed;
}

// The smallest change that shows in the file: an entry of age 20 is written back with 21 and its
// other fields as they were.
void ageByOne(RegistryEntry& e) { ++e.age; }

}  // namespace

// The reference is formatText with the documented format, so registryLine must agree with it byte
// for byte even for values no registry may hold, such as infinities and NaN.
TEST(RegistryLine, MatchesPrintfForAnyPotential) {
  EXPECT_EQ(registryLine(cp932("山田"), 15, 24, 1.37), cp932("山田") + " 15 24 1.37\n");
  // 0.125, 0.375 and 1.375 are exact in binary and therefore true ties, which go to the even
  // digit: 0.12, 0.38, 1.38. 1.005 and 2.675 only look like ties; their nearest doubles lie just
  // below, giving 1.00 and 2.67. Adding 0.005 and truncating would get such values wrong.
  std::vector<double> values = {1.005, 2.675, 0.125, 0.375, 1.375, 0.005, 0.015, -0.125, -0.0, 0.0, 1e15 + 0.125,
                                1e22, 123456789.125, 1e-300, 4.35, 2.5, -2.5, 9.995, 99.995,
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
  // Runs from -20.000 to 20.000, so both signs are covered; each value ending in 5 thousandths is
  // a tie or sits right beside one.
  for (int i = -20000; i <= 20000; ++i) values.push_back(i / 1000.0);  // every three-decimal value up to 20
  // Sevenths never end in binary or decimal, which gives fractions without a pattern, up to about
  // 3107.
  for (int i = 0; i < 20000; ++i) values.push_back(i * 0.0125 + i / 7.0);
  for (double v : values) {
    // ASSERT stops at the first mismatch instead of reporting tens of thousands. The -3 and the
    // largest int show that formatting applies no range check; the ranges are enforced on reading.
    ASSERT_EQ(registryLine("A", -3, 2147483647, v), formatText("%s %d %d %1.2f\n", "A", -3, 2147483647, v)) << v;
  }
}

// The count is of line feeds, not entries: three entries without a final line end give 2, while
// readRegistry would return three. Don't use one number in place of the other.
TEST_F(Registry, CountLines) {
  const std::pair<std::string, int> cases[] = {
      {"", 0}, {"a 1 2 0.50\nb 1 2 0.50\nc 1 2 0.50", 2}, {"a\n", 1}, {"\n\n\n", 3}, {"x", 0}};
  for (const auto& [content, count] : cases) {
    put("data.txt", content);
    EXPECT_EQ(countLines("data.txt"), count) << content;
  }
  // A missing file gives the same 0 as an empty one, so a caller can't tell them apart by the
  // count.
  EXPECT_EQ(countLines("missing.txt"), 0);
}

TEST_F(Registry, ReadsEveryEntryIncludingAnUnterminatedLastLine) {
  // Covers the looser forms a reader must take: tabs, repeated blanks, a carriage return before
  // the line feed, a potential without its leading zero, and a last line without a line end.
  put("data.txt", "Yamada 15 24 1.37\nSato\t7  7 1.376\r\nKato 1 2 .0\nIto 3 4 2.5");
  std::vector<RegistryEntry> entries = readRegistry("data.txt");
  ASSERT_EQ(entries.size(), 4u);
  const struct {
    const char* name;
    int growthYears, age;
    double potential;
  } want[] = {{"Yamada", 15, 24, 1.37}, {"Sato", 7, 7, 1.376}, {"Kato", 1, 2, 0.0}, {"Ito", 3, 4, 2.5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(nameOf(entries[i]), want[i].name);
    EXPECT_EQ(entries[i].growthYears, want[i].growthYears);
    EXPECT_EQ(entries[i].age, want[i].age);
    // Exact equality is intended. 1.376 must stay 1.376 in memory; rounding to two decimals
    // happens only when a line is formatted.
    EXPECT_EQ(entries[i].potential, want[i].potential);
  }
  EXPECT_TRUE(readRegistry("missing.txt").empty());
}

// Each value is refused where it is read when no program could write it or use it, and a
// form no program writes is refused with the form to write instead; the writer's own forms,
// "-0.00" among them, read back.
TEST_F(Registry, ValuesOutsideTheirRangeOrFormAreRefusedAtTheirLine) {
  struct Case {
    const char* line;
    const char* message;  // empty: read
  };
  // The first six lines must be read, the others refused. Age 9998 is the highest accepted, since
  // 9999 could not grow a year older and has its own message. A wrong form is reported ahead of a
  // wrong range: "-05" is told to write -5, although -5 would then be out of range. "-0.00" is
  // accepted because the writer can produce it, but "-0" is not.
  const Case cases[] = {
      {"A 12 18 0.51", ""},
      {"A 1 1 0.00", ""},
      {"A 99 9998 9.99", ""},
      {"A 18 35 2.00", ""},
      {"A 15 24 -0.00", ""},
      {"A 15 24 1.376", ""},
      {"A 0 24 1.00", "growth years 0 are out of range: growth years run from 1 to 99"},
      {"A 100 24 1.00", "growth years 100 are out of range: growth years run from 1 to 99"},
      {"A -15 24 1.00", "growth years -15 are out of range: growth years run from 1 to 99"},
      {"A +5 24 1.00", "growth years \"+5\" has a '+', which no league file writes; write 5"},
      {"A 00013 24 1.00", "growth years \"00013\" has leading zeros, which no league file writes; write 13"},
      {"A 15 0 1.00", "age 0 is out of range: ages run from 1 to 9999"},
      {"A 15 -24 1.00", "age -24 is out of range: ages run from 1 to 9999"},
      {"A 15 -0 1.00", "age \"-0\" has a '-' before zero, which no league file writes; write 0"},
      {"A 15 -05 1.00", "age \"-05\" has leading zeros, which no league file writes; write -5"},
      {"A 15 10000 1.00", "age 10000 is out of range: ages run from 1 to 9999"},
      {"A 15 9999 1.00", "age 9999 cannot grow a year older: ages run from 1 to 9999"},
      {"A 15 99999999999 1.00", "age 99999999999 is out of range: ages run from 1 to 9999"},
      {"A 15 24 99999999999", "potential 99999999999 is out of range: potentials run from 0.00 to 9.99"},
      {"A 15 24 10.00", "potential 10.00 is out of range: potentials run from 0.00 to 9.99"},
      {"A 15 24 9.995", "potential 9.995 is out of range: potentials run from 0.00 to 9.99"},
      {"A 15 24 -0.01", "potential -0.01 is out of range: potentials run from 0.00 to 9.99"},
      {"A 15 24 -1.37", "potential -1.37 is out of range: potentials run from 0.00 to 9.99"},
      {"A 15 24 +1.50", "potential \"+1.50\" has a '+', which no league file writes; write 1.50"},
      {"A 15 24 01.50", "potential \"01.50\" has leading zeros, which no league file writes; write 1.50"},
      {"A 15 24 00.50", "potential \"00.50\" has leading zeros, which no league file writes; write 0.50"},
      {"A 15 24 -0", "potential \"-0\" has a '-' before zero, which no league file writes; write 0"},
      {"A 15 24 0x10", "potential \"0x10\" is not a decimal number"},
      {"A 15 24 1e3", "potential \"1e3\" is not a decimal number"},
      {"A 0x10 24 1.00", "growth years \"0x10\" are not a whole number"},
  };
  for (const Case& c : cases) {
    const std::string content = std::string(c.line) + "\n";
    put("data.txt", content);
    try {
      readRegistry("data.txt");
      // Reached only when nothing was thrown, so it fails for a case that expects a message.
      EXPECT_EQ(std::string(c.message), "") << c.line;
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), "data.txt:1: " + std::string(c.message) + "; nothing changed") << c.line;
    }
    // Reading must leave the bytes alone whether the line was accepted or refused.
    EXPECT_EQ(contentOf("data.txt"), content) << c.line;
  }
}

// A potential is read as the decimal number it shows, correctly rounded as strtod reads it; any
// other token (hexadecimal, an exponent, trailing text) is refused and the file left as it was.
TEST_F(Registry, PotentialIsADecimalNumber) {
  const char* accepted[] = {"1.37", "0.05", "9.99", "1.3", "1.", ".5", "-0.00", "0.125", "0"};
  for (const char* token : accepted) {
    put("data.txt", std::string("A 1 2 ") + token + "\n");
    const double got = readRegistry("data.txt").at(0).potential;
    const double want = std::strtod(token, nullptr);
    EXPECT_EQ(got, want) << token;
    // -0.0 equals 0.0, so the comparison above would miss a lost sign. The sign matters because
    // the entry is written back as "-0.00".
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << token;
  }
  // strtod alone would not do as the check: it takes "1e2", "0x10" and "inf", and reads "1.5x10"
  // as 1.5, ignoring the rest. The last six tokens are decimal numbers, refused for their form or
  // their range.
  const char* refused[] = {"1e2", "2.5e-1x", "-",   "+",      "abc",   "1.2.3",  "3,5", "2e",  "2e+",
                           "7E+1x", "0x10",  "0X1A", "-0x1p3", "1.5x10", "x10",  "0x",  "inf", ".",
                           "+1.5", "007.50", "-0.50", "12.34", "-.25", "-0"};
  for (const char* token : refused) {
    const std::string content = std::string("A 1 2 ") + token + "\n";
    put("data.txt", content);
    EXPECT_THROW(readRegistry("data.txt"), FatalError) << token;
    EXPECT_EQ(contentOf("data.txt"), content) << token;
  }
}

// Lines in the written form are copied as they stand by an update; that is only sound if
// formatting what they read as gives the same bytes.
TEST_F(Registry, WrittenFormReadsAndFormatsToItself) {
  std::vector<std::string> lines;
  // A fixed seed makes the same lines on each run, so a failure can be repeated. It must not be
  // zero, because the shifts and xors below would then yield zero forever.
  uint64_t x = 88172645463325252ull;
  for (int i = 0; i < kRegistryCapacity; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    static const uint64_t kScales[] = {1000, 100, 10, 1};
    // The four scales give potentials up to 9.99, 0.99, 0.09 and exactly 0. The last one coincides
    // with the minus sign below, so every fourth line reads "-0.00".
    uint64_t hundredths = x % kScales[i % 4];
    // The remainders keep growth years within 1 to 99 and ages within 1 to 9998, the ranges the
    // reader accepts. Hundredths of 507 print as 5 and 07, giving "5.07".
    lines.push_back(formatText("N%d %d %d %s%llu.%02llu\n", i, 1 + i % 99, 1 + i % 9998, i % 4 == 3 ? "-" : "",
                               static_cast<unsigned long long>(hundredths / 100),
                               static_cast<unsigned long long>(hundredths % 100)));
  }
  std::string content;
  for (const auto& line : lines) content += line;
  put("data.txt", content);
  std::vector<RegistryEntry> entries = readRegistry("data.txt");
  // Must stop here on a mismatch, since the loop below indexes both vectors by the same position.
  ASSERT_EQ(entries.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(registryLine(nameOf(entries[i]), entries[i].growthYears, entries[i].age, entries[i].potential), lines[i]);
    // Takes the text after the last blank, line feed included; strtod stops in front of the line
    // feed.
    std::string potential = lines[i].substr(lines[i].rfind(' ') + 1);
    // Compares the number as well, because two-decimal formatting would hide a small error in the
    // value read.
    ASSERT_EQ(entries[i].potential, std::strtod(potential.c_str(), nullptr)) << lines[i];
  }
}

TEST_F(Registry, UpdateChangesTheEntryAndRoundsTheOthers) {
  // Last is not the entry being updated, yet its 1.376 comes back as 1.38: a rewrite formats anew
  // each line that is not in the written form.
  put("data.txt", "Other 10 30 0.50\nYamada 15 24 1.37\nLast 12 20 1.376\n");
  // The callback sees the values as read from the file and changes the entry in place; there is
  // nothing to return.
  bool found = updateRegistryEntry("data.txt", "Yamada", [](RegistryEntry& e) {
    EXPECT_EQ(nameOf(e), "Yamada");
    EXPECT_EQ(e.growthYears, 15);
    EXPECT_EQ(e.age, 24);
    EXPECT_EQ(e.potential, 1.37);
    ++e.age;
  });
  EXPECT_TRUE(found);
  EXPECT_EQ(contentOf("data.txt"), "Other 10 30 0.50\nYamada 15 25 1.37\nLast 12 20 1.38\n");
  // An update does not write to the log data2.txt; that takes a separate call to
  // appendRegistryLog.
  EXPECT_EQ(contentOf("data2.txt"), "<missing>");
}

TEST_F(Registry, UpdateWritesEveryOtherLineInTheLineFormat) {
  // Left is the line as found, right the line after another entry was updated. 2.675 becomes 2.67
  // because its double lies just below the tie, and "-0.00" keeps its sign.
  const std::pair<const char*, const char*> cases[] = {
      {"A 1 2 0.50", "A 1 2 0.50"},       {"A  1 2 0.50", "A 1 2 0.50"},    {"A\t1 2 0.50", "A 1 2 0.50"},
      {" A 1 2 0.50", "A 1 2 0.50"},      {"A 1 2 0.50 ", "A 1 2 0.50"},    {"A 1 2 0.50\r", "A 1 2 0.50"},
      {"A 1 2 .5", "A 1 2 0.50"},         {"A 1 2 1.5", "A 1 2 1.50"},      {"A 1 2 2.675", "A 1 2 2.67"},
      {"A 1 2 -0.00", "A 1 2 -0.00"},     {"A 1 2 9.99", "A 1 2 9.99"},
  };
  for (const auto& [line, written] : cases) {
    // Z is there to be updated: without a match nothing would be rewritten, and the line under
    // test has to be one the callback does not touch.
    put("data.txt", std::string(line) + "\nZ 1 1 1.00\n");
    ASSERT_TRUE(updateRegistryEntry("data.txt", "Z", ageByOne)) << line;
    EXPECT_EQ(contentOf("data.txt"), std::string(written) + "\nZ 1 2 1.00\n") << line;
  }
}

TEST_F(Registry, NamesCompareExactlyAndTheLastDuplicateWins) {
  const std::string registry = "Yamada 1 20 1.00\nYAMADA 2 20 1.00\nYamada 3 20 1.00\nSato 4 20 1.00\n";
  put("data.txt", registry);
  // Near misses in case, length and trailing blank. "Yamada 1" is how a line begins, so a search
  // through the raw text would wrongly match it; the comparison has to be on the parsed name.
  for (const char* name : {"yamada", "Yamada ", "Yamad", "Yamada2", "", "Yamada 1"}) {
    EXPECT_EQ(updateExpectingNoMatch(name), "\n" + std::string(name) + cp932("は登録されていません\n"));
    EXPECT_EQ(contentOf("data.txt"), registry);
  }
  // Growth years 3 identify the second Yamada. The first keeps age 20, as only the last entry of a
  // name counts.
  ASSERT_TRUE(updateRegistryEntry("data.txt", "Yamada", [](RegistryEntry& e) {
    EXPECT_EQ(e.growthYears, 3);
    ++e.age;
  }));
  EXPECT_EQ(contentOf("data.txt"), "Yamada 1 20 1.00\nYAMADA 2 20 1.00\nYamada 3 21 1.00\nSato 4 20 1.00\n");
}

TEST_F(Registry, UnterminatedLastLineIsAnEntryAndGetsItsLineEnd) {
  for (const char* name : {"A", "B"}) {
    // Written afresh for both names, since the missing line end is supplied even when A, not the
    // unterminated B, is the entry that changes.
    put("data.txt", "A 1 1 1.00\nB 2 2 2.00");
    ASSERT_TRUE(updateRegistryEntry("data.txt", name, ageByOne));
    EXPECT_EQ(contentOf("data.txt"), name[0] == 'A' ? "A 1 2 1.00\nB 2 2 2.00\n" : "A 1 1 1.00\nB 2 3 2.00\n");
  }
}

TEST_F(Registry, UpdateReadsDataTxtAndRewritesTheNamedFile) {
  put("data.txt", "A 1 1 1.00\n");
  put("other.txt", "B 9 9 9.00\n");
  // The file argument names only the output; the input is data.txt both times. The second round
  // therefore gives age 2 again, not 3, and the B entry in other.txt is replaced without being
  // read.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(updateRegistryEntry("other.txt", "A", ageByOne));
    EXPECT_EQ(contentOf("other.txt"), "A 1 2 1.00\n");
    EXPECT_EQ(contentOf("data.txt"), "A 1 1 1.00\n");
  }
}

// Successive updates see every change made to the file in between, whoever made it.
TEST_F(Registry, SuccessiveUpdatesReadTheFileAsItIsNow) {
  put("data.txt", "Ito 10 20 1.00\nKato 10 30 2.00\n");
  ASSERT_TRUE(updateRegistryEntry("data.txt", "Ito", ageByOne));
  ASSERT_TRUE(updateRegistryEntry("data.txt", "Ito", ageByOne));
  EXPECT_EQ(contentOf("data.txt"), "Ito 10 22 1.00\nKato 10 30 2.00\n");

  // With the byte count unchanged, a copy kept from the previous update and checked by file size
  // alone would wrongly find Kato.
  put("data.txt", "Ito 10 22 1.00\nSato 10 30 2.00\n");  // same length, another name
  EXPECT_EQ(updateExpectingNoMatch("Kato"), "\nKato" + cp932("は登録されていません\n"));
  ASSERT_TRUE(updateRegistryEntry("data.txt", "Sato", ageByOne));
  EXPECT_EQ(contentOf("data.txt"), "Ito 10 22 1.00\nSato 10 31 2.00\n");

  put("data.txt", "Ito 10 22 1.00\nSato 10 31\n");
  // The broken line belongs to Sato, but updating Ito fails too: the whole file is checked before
  // an entry is changed.
  EXPECT_THROW(updateRegistryEntry("data.txt", "Ito", ageByOne), FatalError);
  EXPECT_EQ(contentOf("data.txt"), "Ito 10 22 1.00\nSato 10 31\n");

  // A renamed entry whose line keeps its length is found under its new name.
  put("data.txt", "Ito 10 22 1.00\nSato 10 31 2.00\n");
  // The name grows by a letter while the age shrinks from 31 to 9, so the line stays 15 characters
  // long. The copy brings no terminator and relies on a zero byte following in the field.
  ASSERT_TRUE(updateRegistryEntry("data.txt", "Sato", [](RegistryEntry& e) {
    std::memcpy(e.name.data(), "Satoh", 5);
    e.age = 9;
  }));
  ASSERT_TRUE(updateRegistryEntry("data.txt", "Satoh", ageByOne));
  EXPECT_EQ(updateExpectingNoMatch("Sato"), "\nSato" + cp932("は登録されていません\n"));
  // An update that makes its line longer still leaves every other line alone.
  ASSERT_TRUE(updateRegistryEntry("data.txt", "Ito", [](RegistryEntry& e) { e.age = 100; }));
  ASSERT_TRUE(updateRegistryEntry("data.txt", "Satoh", ageByOne));
  // Satoh went from 9 to 11 through the two updates under the new name, one before and one after
  // Ito's line grew.
  EXPECT_EQ(contentOf("data.txt"), "Ito 10 100 1.00\nSatoh 10 11 2.00\n");
}

TEST_F(Registry, MissingRegistryFindsNobodyAndWritesNothing) {
  EXPECT_EQ(updateExpectingNoMatch("A"), "\nA" + cp932("は登録されていません\n"));
  // An absent registry counts as empty, and a failed lookup must not create the file.
  EXPECT_EQ(contentOf("data.txt"), "<missing>");
}

TEST_F(Registry, MalformedRegistryIsFatalAndLeftAlone) {
  std::string full;
  for (int i = 0; i < kRegistryCapacity; ++i) full += formatText("N%d 1 1 1.00\n", i);
  struct Case {
    std::string content;
    std::string message;
  };
  const std::string sato = cp932("佐藤");
  const std::string fullWidthSpace = cp932("　");
  const std::string iconvBack = "iconv -f UTF-8 -t CP932 data.txt > data.txt.cp932 && mv data.txt.cp932 data.txt";
  // The full-width space does not split fields, so name and growth years run together and only 3
  // fields are counted. The text with a NUL gives its length, 24, because a plain literal would
  // end at that byte. The byte-order mark is a literal of its own, since a following A would be
  // taken as part of the hex escape. The advised tail -c +4 starts at the fourth byte, just past
  // the three-byte mark.
  const Case cases[] = {
      {"A 1 1 1.00\n\nB 1 1 1.00\n",
       "data.txt:2: blank line; every line holds one entry (name, growth years, age, potential); nothing changed"},
      {"A 1 1 1.00\n \t\r\n",
       "data.txt:2: blank line; every line holds one entry (name, growth years, age, potential); nothing changed"},
      {"A 1 1 1.00\nB 1 1.00\n",
       "data.txt:2: the entry ends after 3 of its 4 fields (name, growth years, age, potential); nothing changed"},
      {"A 1 1 1.00 x\n",
       "data.txt:1: the entry has more than its 4 fields (name, growth years, age, potential); nothing changed"},
      {"A 1 1 1.00\n" + sato + fullWidthSpace + "15 24 1.37\n",
       "data.txt:2: the entry ends after 3 of its 4 fields (name, growth years, age, potential); the full-width "
       "space (" + fullWidthSpace + ") in it does not separate fields: use a blank; nothing changed"},
      {"A 1 1 1.00\nB x 1 1.00\n", "data.txt:2: growth years \"x\" are not a whole number; nothing changed"},
      {"A 1 2147483648 1.00\n", "data.txt:1: age 2147483648 is out of range: ages run from 1 to 9999; nothing changed"},
      {"A 1 1- 1.00\n", "data.txt:1: age \"1-\" is not a whole number; nothing changed"},
      {"A 1 1 1.00\nB 1 9999 1.00\n",
       "data.txt:2: age 9999 cannot grow a year older: ages run from 1 to 9999; nothing changed"},
      {"A 1 1 nan\n", "data.txt:1: potential \"nan\" is not a decimal number; nothing changed"},
      {"A 1 1 1.00\nB 1 1 -INFINITY\n", "data.txt:2: potential \"-INFINITY\" is not a decimal number; nothing changed"},
      {"A 1 1 0x10\n", "data.txt:1: potential \"0x10\" is not a decimal number; nothing changed"},
      {"A 1 1 1.00\nB 1 1 2e-1\n", "data.txt:2: potential \"2e-1\" is not a decimal number; nothing changed"},
      {"A 1 1 12abc\n", "data.txt:1: potential \"12abc\" is not a decimal number; nothing changed"},
      {"A 1 1 1.00\nABCDEFGHIJKLMNOPQRST 1 1 1.00\n",
       "data.txt:2: the name \"ABCDEFGHIJKLMNOPQRST\" is 20 bytes, longer than 19; nothing changed"},
      {"A 1 1 1.0000000000000000000\n",
       "data.txt:1: the potential \"1.0000000000000000000\" is 21 bytes, longer than 19; nothing changed"},
      {full + "A 1 1 1.00\n", "data.txt:10001: the registry holds more than 10000 entries; nothing changed"},
      {std::string("A 1 1 1.00\nB\0C 1 1 1.00\n", 24), "data.txt:2: a NUL byte is not text; nothing changed"},
      {"A 1 1 9999999999999999\n",
       "data.txt:1: potential 9999999999999999 is out of range: potentials run from 0.00 to 9.99; nothing changed"},
      // A registry converted to UTF-8 for editing and not back: its names would match nobody.
      {"A 1 1 1.00\n\xE4\xBD\x90\xE8\x97\xA4 15 24 1.37\n",
       "data.txt:2: this line is UTF-8 text, but league files are Shift-JIS (CP932); convert the file back with: " +
           iconvBack},
      {"\xEF\xBB\xBF" "A 1 1 1.00\n",
       "data.txt:1: the file starts with a UTF-8 byte-order mark, but league files are Shift-JIS (CP932); convert it "
       "back with: tail -c +4 data.txt | iconv -f UTF-8 -t CP932 > data.txt.cp932 && mv data.txt.cp932 data.txt"},
      // The mark before names in CP932: converting them as UTF-8 would fail, removing it is all.
      {"\xEF\xBB\xBF" "A 1 1 1.00\n\x8D\xB2\x93\xA1 15 24 1.37\n",
       "data.txt:1: the file starts with a UTF-8 byte-order mark, but league files are Shift-JIS (CP932); remove the "
       "mark with: tail -c +4 data.txt > data.txt.cp932 && mv data.txt.cp932 data.txt"},
      {"\xEF\xBB\xBF" "A 1 1 1.00\n\xE4\xBD\x90\xE8\x97\xA4 15 24 1.37\n",
       "data.txt:1: the file starts with a UTF-8 byte-order mark, but league files are Shift-JIS (CP932); convert it "
       "back with: tail -c +4 data.txt | iconv -f UTF-8 -t CP932 > data.txt.cp932 && mv data.txt.cp932 data.txt"},
  };
  for (const Case& c : cases) {
    put("data.txt", c.content);
    bool called = false;
    try {
      updateRegistryEntry("data.txt", "A", [&](RegistryEntry&) { called = true; });
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_FALSE(called) << c.message;
    EXPECT_EQ(contentOf("data.txt"), c.content) << c.message;
    // Reading alone must refuse the same content, so the check does not depend on an update being
    // made.
    EXPECT_THROW(readRegistry("data.txt"), FatalError) << c.message;
  }
  // Exactly the capacity is fine.
  put("data.txt", full);
  EXPECT_EQ(readRegistry("data.txt").size(), static_cast<std::size_t>(kRegistryCapacity));
}

TEST_F(Registry, AppendsCompleteLines) {
  appendRegistryEntry("data.txt", "A", 15, 22, 1.376);
  // The missing line end is deliberate: the append has to supply it first, or the two entries
  // would merge into "1.00B 3 4 0.50".
  put("log.txt", "X 1 1 1.00");
  appendRegistryEntry("log.txt", "B", 3, 4, 0.5);
  appendRegistryLog("C", 1, 2, 2.0);
  // -0.125 is a tie and goes to the even digit, -0.12. The log accepts it, though readRegistry
  // refuses a potential below zero.
  appendRegistryLog("D", 3, 4, -0.125);
  EXPECT_EQ(contentOf("data.txt"), "A 15 22 1.38\n");
  EXPECT_EQ(contentOf("log.txt"), "X 1 1 1.00\nB 3 4 0.50\n");
  EXPECT_EQ(contentOf("data2.txt"), "C 1 2 2.00\nD 3 4 -0.12\n");
}

TEST_F(Registry, RoomIsCheckedForAWholeGroupBeforeAnyoneIsMade) {
  // 9958 and 42 make exactly 10000 and fit; one more entry leaves room for 41. The last case
  // checks the singular "player".
  const struct {
    int entries;
    int players;
    std::string message;
  } cases[] = {
      {0, 42, "no error"},
      {9958, 42, "no error"},
      {9959, 42,
       "data.txt: the registry holds 9959 of at most 10000 entries: room for 41 more players, but a rookie class "
       "needs 42; nothing changed"},
      {9999, 42,
       "data.txt: the registry holds 9999 of at most 10000 entries: room for 1 more player, but a rookie class "
       "needs 42; nothing changed"},
  };
  for (const auto& c : cases) {
    std::string text;
    for (int i = 0; i < c.entries; ++i) text += formatText("N%d 1 2 1.00\n", i);
    put("data.txt", text);
    // The text "no error" stands for a call that threw nothing, so both outcomes can share one
    // comparison.
    EXPECT_EQ(fatalMessage([&] { checkRegistryRoom(c.players, "a rookie class"); }), c.message) << c.entries;
  }
}

TEST_F(Registry, RemovingEntriesTakesTheOneThatCountsAndKeepsEveryOtherByte) {
  // Hand-written forms (tabs, an unrounded potential, no last line end) survive byte for byte.
  const std::string head = "Dup 10 20 1.00\nA\t12  30 0.5\n";
  // After the later Dup is removed, the earlier one stays and becomes the entry that counts.
  // Asking for Dup twice when there is one entry returns it once. B is returned before A because
  // the result follows the names asked for, not the file.
  const struct {
    const char* what;
    std::string registry;
    std::vector<std::string> names;
    std::string after;
    std::vector<std::string> removed;  // "name age"
  } cases[] = {
      {"the last entry of a name counts", head + "Dup 11 21 1.10\nB 1 2 0.30", {"Dup"},
       head + "B 1 2 0.30", {"Dup 21"}},
      {"two names in one rewrite, a missing one skipped", head + "B 1 2 0.30", {"B", "Nobody", "A"},
       "Dup 10 20 1.00\n", {"B 2", "A 30"}},
      {"a name given twice with one entry loses just that one", head, {"Dup", "Dup"}, "A\t12  30 0.5\n", {"Dup 20"}},
      {"nothing to remove leaves the file alone", head, {"Nobody"}, head, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("data.txt", c.registry);
    std::vector<std::string> removed;
    for (const RegistryEntry& e : removeRegistryEntries("data.txt", c.names))
      removed.push_back(nameOf(e) + " " + std::to_string(e.age));
    // Unlike an update, a removal does not tidy the rest: the tab, the double blank, "0.5" and the
    // missing final line end must all survive.
    EXPECT_EQ(contentOf("data.txt"), c.after);
    EXPECT_EQ(removed, c.removed);
  }
}

TEST_F(Registry, RemovingFromAMalformedRegistryIsRefusedAndChangesNothing) {
  // A is well formed and stands first, yet the short line after it must stop the removal before
  // anything is written.
  put("data.txt", "A 1 2 0.50\nB 1\n");
  EXPECT_EQ(fatalMessage([] { removeRegistryEntries("data.txt", {"A"}); }),
            "data.txt:2: the entry ends after 2 of its 4 fields (name, growth years, age, potential); nothing changed");
  EXPECT_EQ(contentOf("data.txt"), "A 1 2 0.50\nB 1\n");
}

// A run reads back the registry it is writing (a generator checks each drawn name against it).
// The names it wrote are Shift-JIS whatever they look like; a young registry's few names can all
// be valid UTF-8 by chance, as 凜三's bytes are, and that must not stop the run.
TEST_F(Registry, NamesARunWroteItselfAreNoEvidenceOfUtf8) {
  const std::string name = cp932("凜三");
  bool hasMark = false;
  // Guards the example itself: if these bytes were not taken for UTF-8, the read below would
  // succeed for the wrong reason and prove nothing.
  ASSERT_EQ(utf8EvidenceLine(name, hasMark), 1) << "the example must be valid UTF-8 too";
  // The append and the read have to fall inside the same transaction, which is what marks the
  // names as this run's own output.
  beginTransaction("test");
  appendRegistryEntry("data.txt", name, 10, 18, 1.5);
  std::vector<RegistryEntry> read;
  EXPECT_NO_THROW(read = readRegistry("data.txt"));
  // Ends the transaction before the first ASSERT, which returns from the test on failure and would
  // otherwise leave it open.
  abortTransaction();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(nameOf(read[0]), name);

  // The same bytes on disk, from no run of the programs, are refused as before.
  put("data.txt", name + " 10 18 1.50\n");
  // Same line, opposite result: with no transaction open, bytes that pass as UTF-8 are taken as a
  // sign of a converted file.
  EXPECT_THROW(readRegistry("data.txt"), FatalError);
}
