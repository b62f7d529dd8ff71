// Runs the built agerun and teamscan on a small league in a temporary directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "base/text.h"
#include "playercore/registry.h"
#include "playercore/roster.h"
#include "test_util/e2e_util.h"
#include "test_util/example_league.h"

namespace {

// Drives the two command-line tools end to end and judges them only by exit status, console output
// and the files they leave behind. Each test builds a fresh LeagueDir, may spoil or replace some
// of its files, starts a tool there with runIn, and then compares the results with the strings the
// fixture kept in memory. Output is compared as CP932 bytes except in the one test that sets a
// UTF-8 locale, which is why expected Japanese text passes through cp932 first.
const std::string kAgerun = AGERUN_PATH;
const std::string kTeamscan = TEAMSCAN_PATH;

/// A league directory holding out.txt and data.txt of the example league.
struct LeagueDir {
  // Members initialise in declaration order, and roster and registry are both built from league,
  // so league has to stay above them. The strings remain as the untouched originals to compare
  // with after a tool has rewritten the files.
  TempDir dir;
  League league = exampleLeague();
  std::string roster = rosterText(league);
  std::string registry = exampleRegistry(league);
  LeagueDir() {
    writeFile(dir.file("out.txt"), roster);
    writeFile(dir.file("data.txt"), registry);
  }
};

// Expected standard output of a clean run, the same for both tools: two phases, each with twelve
// dots, and no newline after the last dot. A test that expects an extra message has to spell out
// the whole text itself.
std::string progressText() {
  return cp932("チームデータ読み込み完了\n") + std::string(12, '.') + cp932("\n野手成長完了\n") + std::string(12, '.');
}

// Maps a player name to its growth years, age and potential, at indexes 0, 1 and 2. Fields stay as
// text, so comparing them also checks formatting: 0.51 and 0.510 would differ. A repeated name
// keeps only its last line.
std::map<std::string, std::vector<std::string>> registryByName(const std::string& text) {
  std::map<std::string, std::vector<std::string>> out;
  for (const std::string& line : splitLines(text)) {
    std::istringstream in(line);
    std::string name, years, age, potential;
    in >> name >> years >> age >> potential;
    out[name] = {years, age, potential};
  }
  return out;
}


TEST(AgerunRun, AdvancesEveryRegisteredPlayerOneSeason) {
  LeagueDir d;
  RunResult r = runIn(d.dir.path(), kAgerun);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, progressText());
  EXPECT_EQ(r.err, "");

  // Every entry aged exactly one year, growth years and potential untouched.
  auto before = registryByName(d.registry);
  auto after = registryByName(readFile(d.dir.file("data.txt")));
  // With equal sizes, finding each old name again below also rules out added entries.
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, fields] : before) {
    EXPECT_EQ(after[name][0], fields[0]) << name;
    EXPECT_EQ(std::stoi(after[name][1]), std::stoi(fields[1]) + 1) << name;
    EXPECT_EQ(after[name][2], fields[2]) << name;
  }

  // The log holds every updated entry in processing order: fielders 0-191, then pitchers.
  auto log = splitLines(readFile(d.dir.file("data2.txt")));
  // Twelve blocks of 16 fielders and 12 pitchers give 192 + 144 = 336 lines. This is an ASSERT
  // because the fixed indexes below would run past the end of a shorter log.
  ASSERT_EQ(log.size(), 336u);
  EXPECT_EQ(log[0].substr(0, 3), "F0 ");
  EXPECT_EQ(log[191].substr(0, 5), "F191 ");
  EXPECT_EQ(log[192].substr(0, 3), "P0 ");
  EXPECT_EQ(log[335].substr(0, 5), "P143 ");

  // Backups are the files as they were before the run.
  EXPECT_EQ(readFile(d.dir.file("data.bak")), d.registry);
  EXPECT_EQ(readFile(d.dir.file("out.bak")), d.roster);

  // The new roster reads back; names, marks, carried numbers and free text survive.
  League grown;
  readRosterFile(d.dir.file("out.txt"), grown);
  // Ratings are left out of this comparison because growth may change them; only fields that a
  // season must carry over are checked.
  for (int b = 0; b < kBlocks; ++b) {
    EXPECT_EQ(grown.blocks[b].headerLines, d.league.blocks[b].headerLines);
    EXPECT_EQ(grown.blocks[b].separatorLine, d.league.blocks[b].separatorLine);
    for (int s = 0; s < kFieldersPerBlock; ++s) {
      EXPECT_EQ(grown.blocks[b].fielders[s].name, d.league.blocks[b].fielders[s].name);
      EXPECT_EQ(grown.blocks[b].fielders[s].mark, d.league.blocks[b].fielders[s].mark);
    }
    for (int s = 0; s < kPitchersPerBlock; ++s) {
      EXPECT_EQ(grown.blocks[b].pitchers[s].carriedNumber, d.league.blocks[b].pitchers[s].carriedNumber);
    }
  }
  // No temporary file may remain beside the finished ones after a successful run.
  EXPECT_FALSE(fileExists(d.dir.file("out.txt.tmp")));
  EXPECT_FALSE(fileExists(d.dir.file("data.txt.tmp")));
}

TEST(AgerunRun, GrowthLogListsEachClubSortedByPoints) {
  LeagueDir d;
  ASSERT_EQ(runIn(d.dir.path(), kAgerun).status, 0);
  auto lines = splitLines(readFile(d.dir.file("out2.txt")));
  // Each club takes 10 header lines, 32 fielders and 24 pitchers, so 66 lines per club and 396 in
  // all.
  ASSERT_EQ(lines.size(), 6u * (10 + 32 + 24));
  // Group 1 is the player number and group 2 the points at the end of the line. The greedy .*
  // before the last group skips the free text, whatever digits it contains.
  const std::regex fielderLine(R"(^F(\d+)\t\d+\S+ [RLB][PS] [.EDCBAS]{6} [EDCBAS]{7} +-?\d +-?\d \d+ .* (\d+)$)");
  // The two alternations in the middle also capture, so the points are group 4 here and not group
  // 2. Their one-letter choices include a trailing space, which keeps the column two characters
  // wide.
  const std::regex pitcherLine(R"(^P(\d+)\t\d+\S+ (R |Rs|Ru|L |Ls|Lu) (A |A\+|B |B\+|C |D ) \d+ [EDCBAS]{6} \d+ .* (\d+)$)");
  for (int club = 0; club < kClubs; ++club) {
    std::size_t at = club * 66u;
    for (int h = 0; h < 10; ++h) {
      // The stored header still ends in its newline, which splitLines removed from the log line,
      // so it is added back for the comparison.
      EXPECT_EQ(lines[at + h] + "\n", std::string(d.league.blocks[club].headerLines[h].data()));
    }
    // Starts far above the expected points so that the first line passes; after that, equal points
    // are allowed but a rise is not. It is reset before the pitchers, who are sorted separately.
    int previous = 1 << 30;
    for (int i = 0; i < 32; ++i) {
      std::smatch m;
      const std::string& line = lines[at + 10 + i];
      ASSERT_TRUE(std::regex_match(line, m, fielderLine)) << line;
      // A club owns two blocks, its own index and that index plus kClubs. For example F100 is in
      // block 100 / 16 = 6, which belongs to club 0.
      int block = std::stoi(m[1]) / kFieldersPerBlock;
      EXPECT_TRUE(block == club || block == club + kClubs) << line;
      int points = std::stoi(m[2]);
      EXPECT_LE(points, previous) << line;
      previous = points;
    }
    previous = 1 << 30;
    for (int i = 0; i < 24; ++i) {
      std::smatch m;
      // Pitchers begin after the 10 headers and 32 fielders, hence the offset 42.
      const std::string& line = lines[at + 42 + i];
      ASSERT_TRUE(std::regex_match(line, m, pitcherLine)) << line;
      int block = std::stoi(m[1]) / kPitchersPerBlock;
      EXPECT_TRUE(block == club || block == club + kClubs) << line;
      int points = std::stoi(m[4]);
      EXPECT_LE(points, previous) << line;
      previous = points;
    }
  }
}

TEST(AgerunRun, ConsoleFollowsAUtf8Locale) {
  LeagueDir d;
  // The same progress text as in the other runs, but the locale passed here makes the console
  // output UTF-8, so the expected literal is not converted.
  RunResult r = runIn(d.dir.path(), kAgerun, {}, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "チームデータ読み込み完了\n............\n野手成長完了\n............");
}

TEST(AgerunRun, UnregisteredPlayerIsReportedAndLoggedWithZeros) {
  LeagueDir d;
  // Drop F20 (block 1, slot 4) from the registry.
  std::string registry;
  for (const std::string& line : splitLines(d.registry)) {
    // rfind with position 0 is a prefix test, and the space after F20 makes it match the whole
    // name only.
    if (line.rfind("F20 ", 0) != 0) registry += line + "\n";
  }
  writeFile(d.dir.file("data.txt"), registry);
  RunResult r = runIn(d.dir.path(), kAgerun);
  ASSERT_EQ(r.status, 0) << r.err;
  // The message falls after the first dot because block 0 is done and F20 sits in block 1; the
  // other eleven blocks then add their dots. Fielder growth still finishes and the pitcher phase
  // is unaffected.
  std::string expected = cp932("チームデータ読み込み完了\n") + "." + cp932("\nF20は登録されていません\n") +
                         std::string(11, '.') + cp932("\n野手成長完了\n") + std::string(12, '.');
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "\nagerun: data.txt: warning: 1 of the 336 rostered players is not in the registry and therefore "
                   "not grown\n");
  // The skipped player gets no line in the update log, so 336 - 1 remain, although he still
  // appears in the growth log below.
  EXPECT_EQ(splitLines(readFile(d.dir.file("data2.txt"))).size(), 335u);
  // He sorts last among his club's fielders, with age 0 and the peak age of an empty curve.
  auto lines = splitLines(readFile(d.dir.file("out2.txt")));
  // Skips the 66 lines of club 0 and the 10 headers of club 1, then takes the last of its 32
  // fielders.
  const std::string& lastFielder = lines[66 + 10 + 31];
  EXPECT_EQ(lastFielder.substr(0, 4), "F20\t");
  EXPECT_NE(lastFielder.find(cp932("\t0歳 ")), std::string::npos);
  EXPECT_NE(lastFielder.find(cp932("素質0.00 成長年数0年 ピーク18歳 0")), std::string::npos) << lastFielder;
}

TEST(AgerunRun, MissingRegistryFailsWithoutChangingAnything) {
  LeagueDir d;
  std::remove(d.dir.file("data.txt").c_str());
  // Old content stands in for an earlier log, so a run that deleted or emptied it before checking
  // its input would be noticed.
  writeFile(d.dir.file("out2.txt"), "previous growth log\n");
  const std::string roster = readFile(d.dir.file("out.txt"));
  RunResult r = runIn(d.dir.path(), kAgerun);
  ASSERT_EQ(r.status, 1) << r.err;
  // The error has to mention the backup file, even though none exists in this directory.
  EXPECT_NE(r.err.find("data.bak"), std::string::npos) << r.err;
  EXPECT_EQ(readFile(d.dir.file("out.txt")), roster);
  EXPECT_EQ(readFile(d.dir.file("out2.txt")), "previous growth log\n");
  for (const char* f : {"data.txt", "data2.txt", "data.bak", "out.bak"}) EXPECT_FALSE(fileExists(d.dir.file(f))) << f;
}

TEST(AgerunRun, TwoRunsAdvanceTwoSeasonsAndBackUpTheFirst) {
  LeagueDir d;
  ASSERT_EQ(runIn(d.dir.path(), kAgerun).status, 0);
  std::string afterFirst = readFile(d.dir.file("data.txt"));
  std::string rosterAfterFirst = readFile(d.dir.file("out.txt"));
  ASSERT_EQ(runIn(d.dir.path(), kAgerun).status, 0);
  // The second run replaces the backups, so they hold the state after season one and no longer the
  // original files.
  EXPECT_EQ(readFile(d.dir.file("data.bak")), afterFirst);
  EXPECT_EQ(readFile(d.dir.file("out.bak")), rosterAfterFirst);
  auto before = registryByName(d.registry);
  auto after = registryByName(readFile(d.dir.file("data.txt")));
  EXPECT_EQ(std::stoi(after["P7"][1]), std::stoi(before["P7"][1]) + 2);
  // The update log is appended to and not rewritten: two runs of 336 entries give 672.
  EXPECT_EQ(splitLines(readFile(d.dir.file("data2.txt"))).size(), 672u);
}

/// Bad inputs stop the run before any file is deleted, copied or rewritten.
TEST(AgerunRun, BadInputChangesNothing) {
  struct Case {
    const char* what;
    // Damages one input after the fixture has written valid files; the error output must then
    // contain namedFile.
    std::function<void(LeagueDir&)> spoil;
    const char* namedFile;
  };
  const std::vector<Case> cases = {
      {"missing roster", [](LeagueDir& d) { std::remove(d.dir.file("out.txt").c_str()); }, "out.txt"},
      {"short roster", [](LeagueDir& d) { writeFile(d.dir.file("out.txt"), d.roster.substr(0, d.roster.size() / 2)); }, "out.txt"},
      {"blank registry line", [](LeagueDir& d) { writeFile(d.dir.file("data.txt"), "\n" + d.registry); }, "data.txt"},
      {"unreadable registry entry", [](LeagueDir& d) { writeFile(d.dir.file("data.txt"), d.registry + "X1 12 abc 1.00\n"); }, "data.txt"},
      {"registry name too long", [](LeagueDir& d) { writeFile(d.dir.file("data.txt"), d.registry + std::string(20, 'N') + " 12 20 1.00\n"); }, "data.txt"},
  };
  for (const Case& c : cases) {
    // A new directory for each case keeps one case's damage out of the next.
    LeagueDir d;
    c.spoil(d);
    writeFile(d.dir.file("out2.txt"), "previous log\n");
    // Taken after the damage, so the spoiled input itself must also survive byte for byte. A file
    // the case removed is left out.
    std::map<std::string, std::string> before;
    for (const char* f : {"out.txt", "data.txt", "out2.txt"}) {
      if (fileExists(d.dir.file(f))) before[f] = readFile(d.dir.file(f));
    }
    RunResult r = runIn(d.dir.path(), kAgerun);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.namedFile), std::string::npos) << c.what << ": " << r.err;
    for (const auto& [f, content] : before) EXPECT_EQ(readFile(d.dir.file(f)), content) << c.what << " " << f;
    for (const char* f : {"data.bak", "out.bak", "data2.txt"}) EXPECT_FALSE(fileExists(d.dir.file(f))) << c.what << " " << f;
  }
}

TEST(TeamscanRun, WritesEightLinesPerClubAndLeavesRatingsAlone) {
  LeagueDir d;
  // One potential with three decimals is stored with two after the run.
  std::string registry = d.registry;
  // The 13 characters replaced are exactly the search text, so the rest of the line stays. The
  // tool rounds 0.514 back to 0.51, which is why the file is later expected to equal d.registry
  // again.
  registry.replace(registry.find("F0 12 18 0.51"), 13, "F0 12 18 0.514");
  writeFile(d.dir.file("data.txt"), registry);
  writeFile(d.dir.file("teamscan.txt"), "old report\n");
  RunResult r = runIn(d.dir.path(), kTeamscan);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, progressText());
  EXPECT_EQ(readFile(d.dir.file("out.txt")), d.roster);
  EXPECT_EQ(readFile(d.dir.file("data.txt")), d.registry);
  // The update and growth logs come from agerun alone; teamscan must not create them.
  EXPECT_FALSE(fileExists(d.dir.file("data2.txt")));
  EXPECT_FALSE(fileExists(d.dir.file("out2.txt")));

  auto lines = splitLines(readFile(d.dir.file("teamscan.txt")));
  // Six clubs with eight lines each; every group opens with the club's third header line.
  ASSERT_EQ(lines.size(), 48u);
  for (int club = 0; club < kClubs; ++club) {
    EXPECT_EQ(lines[club * 8] + "\n", std::string(d.league.blocks[club].headerLines[2].data()));
    EXPECT_EQ(lines[club * 8 + 1].rfind(cp932("能力ポイント：１軍野手　"), 0), 0u);
    EXPECT_EQ(lines[club * 8 + 7].rfind(cp932("素質：２軍レギュラー野手　"), 0), 0u);
  }
  // Ages of club 0's first-squad regulars, from the registry the test wrote: F0..F8 are 18..26.
  EXPECT_EQ(lines[4].rfind(cp932("年齢：１軍レギュラー野手　22.0 "), 0), 0u) << cp932ToUtf8(lines[4]);

  // A second run gives the same report and leaves the registry as it is.
  std::string report = readFile(d.dir.file("teamscan.txt"));
  ASSERT_EQ(runIn(d.dir.path(), kTeamscan).status, 0);
  EXPECT_EQ(readFile(d.dir.file("teamscan.txt")), report);
  EXPECT_EQ(readFile(d.dir.file("data.txt")), d.registry);
}

TEST(TeamscanRun, BadRosterChangesNothing) {
  LeagueDir d;
  // Cuts the roster off after 500 bytes. The old report must survive, so the roster has to be read
  // in full before teamscan.txt is replaced.
  writeFile(d.dir.file("out.txt"), d.roster.substr(0, 500));
  writeFile(d.dir.file("teamscan.txt"), "old report\n");
  RunResult r = runIn(d.dir.path(), kTeamscan);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("out.txt"), std::string::npos) << r.err;
  EXPECT_EQ(readFile(d.dir.file("teamscan.txt")), "old report\n");
  EXPECT_EQ(readFile(d.dir.file("data.txt")), d.registry);
}

}  // namespace
