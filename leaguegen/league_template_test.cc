/*
 * Checks that a valid template is echoed item by item and that a bad one raises its error with
 * nothing on the console. The templates are generated in memory with the same player lines in each
 * block, while header and separator lines carry the block number so that a mixed-up order would
 * show. Each one is written to a scratch directory as teamdata.txt before the read.
 */
#include "leaguegen/league_template.h"

#include <gtest/gtest.h>

#include "base/fatal.h"
#include "base/text.h"
#include "test_util/generator_test_util.h"

namespace {

// Items stand one blank apart here but in padded columns in the echo, so the comparison fails if
// lines are merely copied through.
const std::string kFielderLine = "* Tanaka R P A - - - - C B C D E A S C +1 -2 270\n";
const std::string kPitcherLine = "* Suzuki Rs A+ 146 E D C B A S 22 7\n";

std::string headerLine(int block, int line) {
  return "Club " + std::to_string(block) + " header " + std::to_string(line) + "\n";
}

std::string templateText(int blocks) {
  std::string text;
  for (int b = 0; b < blocks; ++b) {
    for (int h = 0; h < kHeaderLines; ++h) text += headerLine(b, h);
    for (int f = 0; f < kFieldersPerBlock; ++f) text += kFielderLine;
    text += "\n   Pitchers of club " + std::to_string(b) + "\n";
    for (int p = 0; p < kPitchersPerBlock; ++p) text += kPitcherLine;
    text += "\n";
  }
  return text;
}

TEST(ReadLeagueTemplate, EchoesEveryItemAsRead) {
  ScratchWorkDir dir;
  dir.write("teamdata.txt", templateText(kBlocks));
  // The echo shows a positive modifier without its plus sign and the separator without its
  // leading blanks, after one blank line.
  const std::string fielderEcho = "* Tanaka           R  P  A - - - - C  B  C  D  E  A  S  C  1 -2  270\n";
  const std::string pitcherEcho = "* Suzuki           Rs A+  146  E  D  C  B  A  S  22    7\n";
  std::string expected;
  for (int b = 0; b < kBlocks; ++b) {
    for (int h = 0; h < kHeaderLines; ++h) expected += headerLine(b, h);
    for (int f = 0; f < kFieldersPerBlock; ++f) expected += fielderEcho;
    expected += "\nPitchers of club " + std::to_string(b) + "\n";
    for (int p = 0; p < kPitchersPerBlock; ++p) expected += pitcherEcho;
  }
  League league;
  const std::string console = captureConsole([&] { readLeagueTemplate(league); });
  EXPECT_EQ(console, expected);
  // The last pitcher of the last block shows that reading reached the end of the template and
  // filled the League, not just the echo.
  EXPECT_EQ(std::string(league.blocks[11].pitchers[11].name.data()), "Suzuki");
  EXPECT_EQ(league.blocks[11].pitchers[11].carriedNumber, 7);
}

TEST(ReadLeagueTemplate, BadTemplateStopsBeforeAnyEcho) {
  std::string longName = templateText(kBlocks);
  longName.replace(longName.find("Tanaka"), 6, "ABCDEFGHIJKLMNOPQRST");  // 20 bytes
  struct Case {
    const char* what;
    bool present;
    std::string content;
    std::string message;
  };
  const Case cases[] = {
      {"missing", false, "",
       "teamdata.txt: the league template is missing; a league directory started with new-league holds the bundled "
       "one"},
      {"eleven blocks", true, templateText(kBlocks - 1),
       "teamdata.txt:463: block 12: the file ends before twelve complete blocks (a header line expected)"},
      {"name token of 20 bytes", true, longName,
       "teamdata.txt:12: block 1, fielder 1: name \"ABCDEFGHIJKLMNOPQRST\" is 20 bytes; a roster name holds at most 16 "
       "bytes (8 full-width characters) and no blank"},
  };
  for (const Case& c : cases) {
    ScratchWorkDir dir;
    if (c.present) dir.write("teamdata.txt", c.content);
    League league;
    std::string message;
    // The error is caught inside the capture, so the console text up to the failure can still be
    // compared.
    const std::string console = captureConsole([&] {
      try {
        readLeagueTemplate(league);
      } catch (const FatalError& e) {
        message = e.what();
      }
    });
    EXPECT_EQ(message, c.message) << c.what;
    EXPECT_EQ(console, "") << c.what;
  }
}

}  // namespace
