/*
 * Pins the roster format from both sides: the exact bytes of single player lines, the round trip
 * of a whole league through out.txt, and the full text of the errors for files or records that are
 * refused. The file tests start from one generated league, turn it into text with rosterText,
 * damage or loosen that text line by line, and read it back from a scratch directory. Expected
 * line numbers therefore depend on the 42-line block layout and on the values the sample league
 * puts in each slot.
 */
#include "playercore/roster.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/text.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

// Callers must pass text shorter than N: nothing here checks the length, and the byte after the
// text has to stay NUL, since tests read fields back as C strings.
template <std::size_t N>
void set(TextField<N>& field, std::string_view text) {
  // Clearing the whole field first supplies the terminating NUL and removes the rest of a longer
  // earlier value, which matters because sampleLeague sets several fields a second time.
  field.fill('\0');
  std::memcpy(field.data(), text.data(), text.size());
}

// The fixed codes are repeated literally in the expected strings of the column tests, so a change
// here has to be made there too.
FielderLine fielder(std::string_view name, int32_t modifier1, int32_t modifier2, int32_t shown) {
  FielderLine f;
  set(f.mark, "*");
  set(f.name, name);
  set(f.bats, "R");
  set(f.hitterType, "P");
  const char* aptitudes[] = {"A", "-", "-", "-", "-", "-"};
  for (int a = 0; a < kAptitudes; ++a) set(f.aptitudes[a], aptitudes[a]);
  const char* abilities[] = {"C", "B", "D", "S", "A", "E", "C"};
  for (int a = 0; a < kAbilities; ++a) set(f.abilities[a], abilities[a]);
  f.modifier1 = modifier1;
  f.modifier2 = modifier2;
  f.tenfoldShown = shown;
  return f;
}

// All six ratings differ, so a swapped or shifted rating column shows up as a wrong letter order.
PitcherLine pitcher(std::string_view name, int32_t doubled, int32_t shifted, int32_t carried) {
  PitcherLine p;
  set(p.mark, "*");
  set(p.name, name);
  set(p.delivery, "Rs");
  set(p.grade, "A+");
  p.doubledShown = doubled;
  const char* ratings[] = {"E", "D", "C", "B", "A", "S"};
  for (int r = 0; r < kRatings; ++r) set(p.ratings[r], ratings[r]);
  p.shiftedShown = shifted;
  p.carriedNumber = carried;
  return p;
}

// A full league with varied codes and numbers, header lines with leading blanks and blank
// header lines where the layout allows them.
League sampleLeague() {
  static const char* const kMarks = "*-+#";
  static const char* const kCodes[] = {"-", "E", "D", "C", "B", "A", "S"};
  static const char* const kDeliveries[] = {"R", "Rs", "Ru", "L", "Ls", "Lu"};
  static const char* const kGrades[] = {"A", "A+", "B", "B+", "C", "D"};
  League league;
  for (int b = 0; b < kBlocks; ++b) {
    TeamBlock& block = league.blocks[b];
    // Each text carries its own line end because rosterText adds none to free text. Only block 0
    // may open with blanks: the reader skips white space after every player, so blanks in front of
    // a later block's first header line, or of a separator, would be lost and the round trip would
    // not compare equal.
    for (int h = 0; h < kHeaderLines; ++h) set(block.headerLines[h], formatText("Club %d line %d\n", b, h));
    set(block.headerLines[0], b == 0 ? "   Title keeps its blanks\n" : cp932("チーム") + formatText("%d\n", b));
    set(block.headerLines[3], "   indented\n");
    set(block.headerLines[5], "\n");
    set(block.separatorLine, cp932("投手") + formatText(" %d\n", b));
    for (int s = 0; s < kFieldersPerBlock; ++s) {
      FielderLine& f = block.fielders[s];
      // A running number over the whole league: slot 0 of block 1 has k = 16, and the last fielder
      // has k = 191.
      int k = b * kFieldersPerBlock + s;
      // The modifiers run from -2 to 2 and from -3 to 3, so both the signed "+" form and the plain
      // form are written. The shown rating runs from -300 to 1610.
      f = fielder(formatText("F%d", k), k % 5 - 2, (k / 5) % 7 - 3, k * 10 - 300);
      set(f.mark, std::string(1, kMarks[k % 4]));
      set(f.bats, std::string(1, "RLB"[k % 3]));
      set(f.hitterType, k % 2 ? "S" : "P");
      // Aptitudes cycle through all seven codes, "-" included; abilities start at index 1 and so
      // never get "-".
      for (int a = 0; a < kAptitudes; ++a) set(f.aptitudes[a], kCodes[(k + a) % 7]);
      for (int a = 0; a < kAbilities; ++a) set(f.abilities[a], kCodes[1 + (k + a) % 6]);
    }
    set(block.fielders[0].name, cp932("山田太郎"));
    set(block.fielders[1].name, "SixteenBytesName");
    for (int s = 0; s < kPitchersPerBlock; ++s) {
      PitcherLine& p = block.pitchers[s];
      // Delivery changes with every pitcher and grade with every sixth, so the 144 pitchers cover
      // all 36 pairs of the two codes.
      int k = b * kPitchersPerBlock + s;
      p = pitcher(formatText("P%d", k), 120 + k, 16 + k % 9, k * 7);
      set(p.mark, std::string(1, kMarks[k % 4]));
      set(p.delivery, kDeliveries[k % 6]);
      set(p.grade, kGrades[(k / 6) % 6]);
      for (int r = 0; r < kRatings; ++r) set(p.ratings[r], kCodes[1 + (k + r) % 6]);
    }
  }
  return league;
}

// The text must end in a line end, as rosterText guarantees: the loop relies on find succeeding
// for every line, the last one included.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

// Undoes splitLines. An element that itself contains a line end becomes several file lines, which
// the spacing test uses.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// 1-based file line of a block's first line: every block takes 42 lines.
int blockLine(int block) { return block * 42 + 1; }

using RosterFile = ScratchDir;

}  // namespace

TEST(RosterLine, FielderColumns) {
  struct Case {
    int32_t modifier1, modifier2, shown;
    const char* tail;  // from column 59 on
  };
  // Positive modifiers get a plus sign, others are padded to two bytes, so 0 gives " 0" and -10
  // takes three. The tail starts at column 59 because 2 mark, 17 name, 6 bats and type, 12
  // aptitude and 21 ability bytes precede it. 10000 shows that a number too wide for its column
  // grows to the right and is not cut.
  const Case cases[] = {
      {2, 0, 270, "+2  0  270\n"},
      {-1, 0, 265, "-1  0  265\n"},
      {10, -10, 10000, "+10 -10 10000\n"},
      {0, 1, -5, " 0 +1   -5\n"},
  };
  for (const Case& c : cases) {
    std::string line = fielderLineText(fielder("Yamada", c.modifier1, c.modifier2, c.shown));
    EXPECT_EQ(line, std::string("* Yamada           R  P  A - - - - -  C  B  D  S  A  E  C ") + c.tail);
  }
  // Widths count bytes: an eight-byte name leaves nine blanks.
  EXPECT_EQ(fielderLineText(fielder(cp932("山田太郎"), 1, -1, 260)),
            "* " + cp932("山田太郎") + "         R  P  A - - - - -  C  B  D  S  A  E  C +1 -1  260\n");
}

TEST(RosterLine, PitcherColumns) {
  std::string line = pitcherLineText(pitcher("Tanaka", 146, 22, 0));
  EXPECT_EQ(line, "* Tanaka           Rs A+  146  E  D  C  B  A  S  22    0\n");
  // Mark and name take 19 bytes, delivery and grade 6, so the four-byte speed column starts at
  // offset 25 and a three-digit number at 26.
  EXPECT_EQ(line.substr(26, 3), "146");
  std::string letters;
  // These columns count from 1, hence the minus one. Each rating takes three bytes with the letter
  // right-aligned in the first two.
  for (int column : {32, 35, 38, 41, 44, 47}) letters += line[column - 1];
  EXPECT_EQ(letters, "EDCBAS");
  EXPECT_EQ(line.substr(49, 2), "22");
  EXPECT_EQ(line.substr(55, 1), "0");
  EXPECT_EQ(pitcherLineText(pitcher("Long", 12345, -4, 99999)),
            "* Long             Rs A+ 12345  E  D  C  B  A  S  -4 99999\n");
}

TEST_F(RosterFile, WriteThenReadGivesTheSameLeague) {
  const League league = sampleLeague();
  writeRoster(league);
  const std::string text = contentOf("out.txt");
  League back;
  readRoster(back);
  EXPECT_EQ(back, league);
  // Comparing the text as well proves that a second write changes nothing in the file.
  EXPECT_EQ(rosterText(back), text);

  // Block layout: 11 header lines, 16 fielders, a blank line, the separator, 12 pitchers, a blank.
  std::vector<std::string> lines = splitLines(text);
  ASSERT_EQ(lines.size(), 12u * 42u);
  EXPECT_EQ(lines[0], "   Title keeps its blanks");
  EXPECT_EQ(lines[27], "");
  EXPECT_EQ(lines[28], cp932("投手") + " 0");
  EXPECT_EQ(lines[41], "");
  EXPECT_EQ(lines[42], cp932("チーム") + "1");
}

TEST_F(RosterFile, LooseSpacingAndLeadingBlanksAreTolerated) {
  const League league = sampleLeague();
  std::vector<std::string> lines = splitLines(rosterText(league));
  const int sep0 = blockLine(0) + 27;  // the separator of block 0, 0-based index 28
  lines[sep0] = "   " + lines[sep0];
  lines[blockLine(1) - 1] = "  \t" + lines[blockLine(1) - 1];
  // With the line end joinLines adds, this makes three blank lines where the layout writes one.
  lines[sep0 - 1] = "\n  \n";                         // more blank lines before the separator
  lines[12] = "  " + lines[12] + "   ";                // extra spaces around a fielder line
  // Offset 18 is the last blank of the name column, so the break falls just before the bats code
  // and splits no token.
  lines[13].insert(18, "\n\t");                    // a fielder line broken between tokens
  lines[30] += " " + lines[31];                       // two pitcher lines joined
  // Done last, because the edits above address lines by their original index.
  lines.erase(lines.begin() + 31);
  put("out.txt", joinLines(lines));

  League back;
  readRoster(back);
  EXPECT_EQ(back, league);
  writeRoster(back);
  // Spacing around players is not stored, so writing restores the exact column layout.
  EXPECT_EQ(contentOf("out.txt"), rosterText(league));
}

TEST_F(RosterFile, CrLfLinesReadLikeLfLines) {
  const League league = sampleLeague();
  std::string text = rosterText(league);
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  put("out.txt", crlf);

  League back;
  readRoster(back);
  for (int b = 0; b < kBlocks; ++b) {
    // Players must compare equal although a CR now follows the last number of each line: it has to
    // separate fields like a blank.
    EXPECT_EQ(back.blocks[b].fielders, league.blocks[b].fielders);
    EXPECT_EQ(back.blocks[b].pitchers, league.blocks[b].pitchers);
    // Free text keeps the line end it came with and is written back the same way.
    for (int h = 0; h < kHeaderLines; ++h) {
      std::string want(league.blocks[b].headerLines[h].data());
      // Puts the CR before the final LF; the blank header line "\n" becomes "\r\n".
      want.insert(want.size() - 1, "\r");
      EXPECT_EQ(std::string(back.blocks[b].headerLines[h].data()), want);
    }
  }
  EXPECT_EQ(std::string(back.blocks[3].separatorLine.data()), cp932("投手") + " 3\r\n");
}

TEST_F(RosterFile, CrLfHeaderOfFullLengthStaysOneLine) {
  const League league = sampleLeague();
  std::vector<std::string> lines = splitLines(rosterText(league));
  lines[1] = std::string(198, 'x');  // the longest header text a line may hold
  std::string crlf;
  for (const auto& line : lines) crlf += line + "\r\n";
  put("out.txt", crlf);

  League back;
  readRoster(back);
  // Text, CR and LF need 201 bytes with the NUL; the CR gives way so the line stays whole.
  EXPECT_EQ(std::string(back.blocks[0].headerLines[1].data()), std::string(198, 'x') + "\n");
  // The next header line arrives intact, so the LF after the dropped CR was consumed with its own
  // line.
  EXPECT_EQ(std::string(back.blocks[0].headerLines[2].data()), "Club 0 line 2\r\n");
  EXPECT_EQ(back.blocks[0].fielders, league.blocks[0].fielders);
  // The last block would differ if even one line had shifted the layout.
  EXPECT_EQ(back.blocks[11].pitchers, league.blocks[11].pitchers);
}

TEST_F(RosterFile, HeaderLineOverLimitIsSplitAndRejoinedOnWrite) {
  League league = sampleLeague();
  std::vector<std::string> lines = splitLines(rosterText(league));
  lines[1] = std::string(250, 'x');  // header 1 of block 0 becomes two stored lines ...
  // The 250 bytes are read as 199 and 51, so ten physical lines fill the eleven header slots.
  lines.erase(lines.begin() + 10);   // ... so one header line fewer keeps the layout
  put("out.txt", joinLines(lines));

  League back;
  readRoster(back);
  EXPECT_EQ(std::string(back.blocks[0].headerLines[1].data()), std::string(199, 'x'));
  EXPECT_EQ(std::string(back.blocks[0].headerLines[2].data()), std::string(51, 'x') + "\n");
  EXPECT_EQ(back.blocks[0].fielders, league.blocks[0].fielders);
  writeRoster(back);
  // The first piece is stored without a line end and the writer adds none, so both pieces join
  // into the original line.
  EXPECT_EQ(contentOf("out.txt"), joinLines(lines));
}

TEST_F(RosterFile, MalformedFilesNameTheFileAndLine) {
  const std::string good = rosterText(sampleLeague());
  const std::vector<std::string> lines = splitLines(good);
  // These helpers take line numbers counted from 1, so the argument can be compared directly with
  // the number in the expected message.
  auto withLine = [&](int lineNo, const std::string& text) {
    std::vector<std::string> copy = lines;
    copy[lineNo - 1] = text;
    return joinLines(copy);
  };
  auto without = [&](int lineNo) {
    std::vector<std::string> copy = lines;
    copy.erase(copy.begin() + (lineNo - 1));
    return joinLines(copy);
  };
  auto inserted = [&](int lineNo, const std::string& text) {  // `text` becomes line `lineNo`
    std::vector<std::string> copy = lines;
    copy.insert(copy.begin() + (lineNo - 1), text);
    return joinLines(copy);
  };
  auto firstLines = [&](int count) {
    return joinLines(std::vector<std::string>(lines.begin(), lines.begin() + count));
  };
  // The 18 fields after mark and name. The leading blank separates them from the name; the
  // full-width space case drops it, so name and bats code merge into one token and 19 fields
  // remain.
  const std::string tail = " R  P  A - - - - -  C  B  D  S  A  E  C +2  0  270";
  const std::string fullWidthSpace = cp932("　");
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {firstLines(3), "out.txt:4: block 1: the file ends before twelve complete blocks (a header line expected)"},
      {firstLines(11 * 42 + 34),
       "out.txt:497: block 12, pitcher 6: the file ends before twelve complete blocks (mark expected)"},
      {firstLines(11 * 42 + 33) + "* P136 Lu",
       "out.txt:496: block 12, pitcher 5: the pitcher line ends after 3 of its 13 fields, and the file ends before "
       "twelve complete blocks"},
      {withLine(12, "* ABCDEFGHIJKLMNOPQ" + tail),
       "out.txt:12: block 1, fielder 1: name \"ABCDEFGHIJKLMNOPQ\" is 17 bytes; a roster name holds at most 16 bytes "
       "(8 full-width characters) and no blank"},
      {withLine(blockLine(2) + 12, "* Yamada RL P  A - - - - -  C  B  D  S  A  E  C +2  0  270"),
       "out.txt:97: block 3, fielder 2: bats code \"RL\" is 2 bytes; the bats code is R, L or B"},
      {withLine(13, "** Yamada" + tail),
       "out.txt:13: block 1, fielder 2: mark \"**\" is 2 bytes; a mark is one single-byte character"},
      {withLine(30, "* Tanaka Rsu A+  146  E  D  C  B  A  S  22    0"),
       "out.txt:30: block 1, pitcher 1: delivery code \"Rsu\" is 3 bytes; the delivery is R, Rs, Ru, L, Ls or Lu"},
      {withLine(12, "* Yamada R  P  A - - - - -  C  B  D  S  A  E  C 1x  0  270"),
       "out.txt:12: block 1, fielder 1: modifier 1 \"1x\" is not a whole number within 32 bits"},
      {withLine(12, "* Yamada R  P  A - - - - -  C  B  D  S  A  E  C 1  0  2147483648"),
       "out.txt:12: block 1, fielder 1: shown rating \"2147483648\" is not a whole number within 32 bits"},
      {withLine(41, "* Tanaka Rs A+  146  E  D  C  B  A  S  22 -"),
       "out.txt:41: block 1, pitcher 12: carried number \"-\" is not a whole number within 32 bits"},
      {withLine(20, std::string("* Ya\0mada", 9) + tail), "out.txt:20: a NUL byte is not text"},
      // The mistakes of hand editing: each is named where it stands, not where the shift it
      // causes first breaks a field.
      {withLine(30, "* Tanaka Rs A+  146  E  D  C  B  22    0"),
       "out.txt:30: block 1, pitcher 1: the pitcher line ends after 11 of its 13 fields"},
      {withLine(12, "* Yamada" + fullWidthSpace + tail.substr(1)),
       "out.txt:12: block 1, fielder 1: the fielder line ends after 19 of its 20 fields; the full-width space (" +
           fullWidthSpace + ") in it does not separate fields: use a blank"},
      {withLine(12, "* Yamada" + tail + " 5"), "out.txt:12: block 1, fielder 1: the fielder line has 21 fields, 20 expected"},
      {inserted(28, "* Extra" + tail),
       "out.txt:28: block 1 has more than 16 fielder lines; this line stands where the separator line belongs"},
      {without(27), "out.txt:28: block 1 has 15 fielder lines, 16 expected; this line is not a fielder line"},
      {inserted(blockLine(1), "* Extra Rs A+  146  E  D  C  B  A  S  22    0"),
       "out.txt:43: block 1 has more than 12 pitcher lines; this line stands where a header line of block 2 belongs"},
      {without(41), "out.txt:42: block 1 has 11 pitcher lines, 12 expected; this line is not a pitcher line"},
      {without(5), "out.txt:11: block 1 has 10 header lines, 11 expected; this line is a fielder line"},
      {withLine(2, std::string(250, 'x')),
       "out.txt:2: block 1: this line is 250 bytes long, and a header or separator line holds at most 198 bytes of "
       "text; shorten it"},
      {cp932ToUtf8(good),
       "out.txt:12: this line is UTF-8 text, but league files are Shift-JIS (CP932); convert the file back with: "
       "iconv -f UTF-8 -t CP932 out.txt > out.txt.cp932 && mv out.txt.cp932 out.txt"},
  };
  for (const Case& c : cases) {
    put("out.txt", c.text);
    // A new league for each case, since a failed read leaves it partly filled.
    League league;
    try {
      readRoster(league);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST_F(RosterFile, ExtremeNumbersReadBack) {
  std::vector<std::string> lines = splitLines(rosterText(sampleLeague()));
  // Both ends of the 32-bit range are accepted, as is an explicit plus sign, which the writer
  // itself puts before positive modifiers.
  lines[11] = "* Yamada R  P  A - - - - -  C  B  D  S  A  E  C -2147483648 +7 2147483647";
  put("out.txt", joinLines(lines));
  League league;
  readRoster(league);
  const FielderLine& f = league.blocks[0].fielders[0];
  EXPECT_EQ(f.modifier1, INT32_MIN);
  EXPECT_EQ(f.modifier2, 7);
  EXPECT_EQ(f.tenfoldShown, INT32_MAX);
}

TEST_F(RosterFile, MissingFileIsFatalAndOtherFilesReadTheSameWay) {
  League league;
  EXPECT_THROW(readRoster(league), FatalError);
  try {
    readRosterFile("teamdata.txt", league);
    ADD_FAILURE() << "a missing file was accepted";
  } catch (const FatalError& e) {
    // The message carries the path that was passed in, not the default roster name.
    EXPECT_EQ(std::string(e.what()), "teamdata.txt: file not found");
  }
  put("teamdata.txt", rosterText(sampleLeague()));
  readRosterFile("teamdata.txt", league);
  EXPECT_EQ(league, sampleLeague());
}

TEST_F(RosterFile, WriteRefusesLinesThatWouldNotReadBack) {
  // Known old content, so that the check after each refusal can tell an untouched file from a
  // rewritten one.
  put("out.txt", "old roster\n");
  struct Case {
    void (*spoil)(League&);
    const char* message;
  };
  // Indexes count from 0 and messages from 1. The 17-byte name fits its field but exceeds the
  // 16-byte limit for names, and the last case sits in the final slot of the final block, so the
  // check has to reach the end of the league.
  const Case cases[] = {
      {[](League& l) { set(l.blocks[2].fielders[4].name, "SeventeenBytesNam"); },
       "out.txt: block 3, fielder 5: name is 17 bytes, longer than 16; nothing written"},
      {[](League& l) { set(l.blocks[0].pitchers[0].name, "Two words"); },
       "out.txt: block 1, pitcher 1: name contains white space; nothing written"},
      {[](League& l) { set(l.blocks[11].pitchers[11].mark, ""); },
       "out.txt: block 12, pitcher 12: mark is empty; nothing written"},
  };
  for (const Case& c : cases) {
    League league = sampleLeague();
    c.spoil(league);
    try {
      writeRoster(league);
      ADD_FAILURE() << "written: " << c.message;
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // Holds because the whole league is checked before the file is replaced.
    EXPECT_EQ(contentOf("out.txt"), "old roster\n");
  }
}

// CR LF reads as LF (above); CR-only line ends would shift the whole layout, and are refused at
// the first line with the command that mends the file.
TEST_F(RosterFile, CrOnlyLineEndsAreRefusedAtTheFirstLine) {
  std::string cr = rosterText(sampleLeague());
  std::replace(cr.begin(), cr.end(), '\n', '\r');
  put("out.txt", cr);
  League league;
  EXPECT_EQ(fatalMessage([&] { readRoster(league); }),
            "out.txt:1: the lines of this file end in CR alone (as old Mac editors save them), but league files end "
            "them in LF; convert it with: tr '\\r' '\\n' < out.txt > out.txt.lf && mv out.txt.lf out.txt");
}
