// Runs the built leaguegen, rookiegen and importgen on small pools and a small template in
// temporary directories, then the whole chain of programs on one directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "base/text.h"
#include "leaguegen/league_template.h"
#include "leaguerecords/history.h"
#include "playercore/roster.h"
#include "test_util/e2e_util.h"
#include "test_util/example_league.h"

namespace {

const std::string kLeaguegen = LEAGUEGEN_PATH;
const std::string kRookiegen = ROOKIEGEN_PATH;
const std::string kImportgen = IMPORTGEN_PATH;
const std::string kAgerun = AGERUN_PATH;
const std::string kTeamscan = TEAMSCAN_PATH;

// The bad-input cases below pass pools one name shorter than these sizes, for example 4999
// surnames or 1750 foreign names, and expect the run to be refused, so the sizes are the smallest
// ones the tests count as acceptable.
constexpr int kSurnames = 5000;
constexpr int kGivenNames = 846;
constexpr int kForeignNames = 1751;

// Pools that mix double-byte and single-byte names, several names to a line, as pool files may.
std::string poolName(int i, const char* first, const std::string& stem) {
  // The number at the end keeps the names of one pool apart; the start only varies the byte width.
  // Surname 3 becomes 中3 (3 % 8 picks index 3), surname 4 is S4 and surname 9 is 川9. Only
  // multiples of 3 take a kanji, yet all eight get used because 3 and 8 share no factor.
  static const char* kKanji[] = {"山", "川", "田", "中", "森", "林", "木", "石"};
  return cp932(i % 3 == 0 ? kKanji[i % 8] : first) + stem + std::to_string(i);
}
// Must pass the same start and stem as surnamePool; otherwise the names GeneratorDir registers
// would not be names the pool can give.
std::string surnameAt(int i) { return poolName(i, "S", ""); }
std::string poolText(int count, const char* first, const std::string& stem) {
  std::string text;
  // Breaks the line after every seventh name (i = 6, 13, 20 and so on). The default 5000 surnames
  // end in the middle of a line, with a space before the final line end.
  for (int i = 0; i < count; ++i) text += poolName(i, first, stem) + (i % 7 == 6 ? "\n" : " ");
  return text + "\n";
}
std::string surnamePool(int count = kSurnames) { return poolText(count, "S", ""); }
std::string givenPool(int count = kGivenNames) { return poolText(count, "G", "g"); }
std::string foreignPool(int count = kForeignNames) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "Foreign" + std::to_string(i) + "\n";
  return text;
}

/// One registry line, split.
struct Entry {
  // Stays in the file's CP932 bytes, so it can be compared with roster and log fields directly;
  // convert it before comparing with console text or printing it.
  std::string name;
  int growthYears = 0;
  int age = 0;
  // Kept as text so that the two decimals can be compared exactly with console and log lines;
  // potentialOf turns it into a number for range checks.
  std::string potential;
};

std::vector<Entry> entries(const std::string& text) {
  // Growth years stand before the age here: "S1 15 20 1.00" is a player of 20 with 15 growth
  // years. The console lines have the two the other way round.
  static const std::regex kLine(R"(^(\S+) (\d+) (\d+) (\d\.\d\d)$)");
  std::vector<Entry> out;
  for (const std::string& line : splitLines(text)) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, kLine)) << line;
    // A line that does not match has already been reported; skipping it keeps std::stoi from
    // throwing on empty groups.
    if (m.empty()) continue;
    out.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), m[4]});
  }
  return out;
}

/// The entries a run appended after the registry `before`.
std::vector<Entry> appended(const std::string& before, const std::string& after) {
  // The registry may only grow at its end, so the old text must be an exact prefix of the new one.
  // It must also end with a line end, or the rest would start in the middle of an entry. If the
  // registry got shorter, the substr in the next statement throws, which fails the test as well.
  EXPECT_EQ(after.substr(0, before.size()), before) << "earlier registry lines changed";
  return entries(after.substr(before.size()));
}

double potentialOf(const Entry& e) { return std::stod(e.potential); }

void expectUniqueNames(const std::vector<Entry>& all) {
  std::set<std::string> names;
  for (const Entry& e : all) EXPECT_TRUE(names.insert(e.name).second) << "name twice: " << cp932ToUtf8(e.name);
}

// Console lines in UTF-8: name, age, potential, growth years, the card, the peak age.
const std::regex kFielderConsole(
    R"(^(\S+)\t(\d+)歳 (\d\.\d\d) (\d+) [RLB][PS] [.EDCBA]{6} [EDCBA]{7} [ -]\d [ -]\d \d+ \d+\.\d{6}歳$)");
// Has name, age, potential and growth years in groups 1 to 4, as kFielderConsole does, so
// expectConsoleLines can read either match with the same group numbers.
const std::regex kPitcherConsole(
    R"(^(\S+)\t(\d+)歳 (\d\.\d\d) (\d+) (RO|RS|RU|LO|LS|LU) (A |A\+|B |B\+|C |D ) \d+ [EDCBA]{6} \d+ \d+\.\d{6}歳$)");

/// Checks the console lines of the players against the registry entries, in order.
void expectConsoleLines(const std::vector<std::string>& lines, const std::vector<Entry>& players, int fielders) {
  // The loop indexes both vectors with the same i, so a differing count has to stop here. The
  // assertion leaves only this function; the calling test goes on.
  ASSERT_EQ(lines.size(), players.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = cp932ToUtf8(lines[i]);
    std::smatch m;
    // Lines are told apart by position alone: the first `fielders` lines must be fielders and the
    // rest pitchers. The match is asserted, not just expected, because the groups are read right
    // after it.
    ASSERT_TRUE(std::regex_match(line, m, static_cast<int>(i) < fielders ? kFielderConsole : kPitcherConsole))
        << line;
    EXPECT_EQ(m[1], cp932ToUtf8(players[i].name));
    EXPECT_EQ(std::stoi(m[2]), players[i].age);
    EXPECT_EQ(m[3], players[i].potential);
    EXPECT_EQ(std::stoi(m[4]), players[i].growthYears);
  }
}

/// A directory holding a template and the pools, and a registry with a few earlier players
/// whose names the pools can give.
struct GeneratorDir {
  TempDir dir;
  // Kept after the template file is written from it, so that tests can compare a created roster
  // with the template's marks, header lines and carried numbers.
  League templ = exampleLeague();
  std::string registry;
  GeneratorDir() {
    writeFile(dir.file("teamdata.txt"), rosterText(templ));
    writeFile(dir.file("SEdata.txt"), surnamePool());
    writeFile(dir.file("NAdata.txt"), givenPool());
    writeFile(dir.file("importgen.txt"), foreignPool());
    // S and kanji surnames 0 to 39, all aged 20 with 15 growth years. With Foreign3 the registry
    // starts at 41 entries, and a generator that ignored it could hand out one of these names
    // again.
    for (int i = 0; i < 40; ++i) registry += surnameAt(i) + " 15 20 1.00\n";
    registry += "Foreign3 15 30 1.50\n";
    writeFile(dir.file("data.txt"), registry);
  }
  std::string read(const std::string& name) const { return readFile(dir.file(name)); }
};

TEST(LeaguegenRun, CreatesRegistersAndLogsTheWholeLeague) {
  GeneratorDir d;
  RunResult r = runIn(d.dir.path(), kLeaguegen);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  // The order of these entries is the creation order, fielders first and then pitchers; the
  // roster, log and console checks below all index into it.
  const std::vector<Entry> added = appended(d.registry, d.read("data.txt"));
  ASSERT_EQ(added.size(), 336u);
  std::vector<Entry> all = entries(d.registry);
  all.insert(all.end(), added.begin(), added.end());
  expectUniqueNames(all);
  for (const Entry& e : added) {
    EXPECT_LE(e.name.size(), 16u) << cp932ToUtf8(e.name);
    EXPECT_TRUE(e.growthYears >= 12 && e.growthYears <= 18) << e.growthYears;
    EXPECT_TRUE(e.age >= 18 && e.age <= 35) << e.age;
    // Both ends are inclusive. The text 0.51 and the literal 0.51 turn into the same double, so a
    // potential right on a bound passes.
    EXPECT_TRUE(potentialOf(e) >= 0.51 && potentialOf(e) <= 2.00) << e.potential;
  }

  // The roster reads back: players in creation order, everything else from the template.
  League league;
  readRosterFile(d.dir.file("out.txt"), league);
  for (int n = 0; n < kLeagueFielders; ++n) {
    const PlayerPlace at = fielderPlace(n);
    const FielderLine& line = league.blocks[at.block].fielders[at.slot];
    // Entry n of the registry must sit at the place fielderPlace gives for n, so this ties the
    // order of registration to the block and slot in the roster.
    EXPECT_EQ(std::string(line.name.data()), added[n].name);
    EXPECT_EQ(line.mark, d.templ.blocks[at.block].fielders[at.slot].mark);
    for (const auto& code : line.abilities) EXPECT_NE(std::string(code.data()), "S");
  }
  for (int n = 0; n < kLeaguePitchers; ++n) {
    const PlayerPlace at = pitcherPlace(n);
    const PitcherLine& line = league.blocks[at.block].pitchers[at.slot];
    // Pitcher n is entry kLeagueFielders + n, since the pitchers are registered after all
    // fielders.
    EXPECT_EQ(std::string(line.name.data()), added[kLeagueFielders + n].name);
    EXPECT_EQ(line.mark, d.templ.blocks[at.block].pitchers[at.slot].mark);
    // The number comes from the template's pitcher in the same slot, not from the newly created
    // one.
    EXPECT_EQ(line.carriedNumber, d.templ.blocks[at.block].pitchers[at.slot].carriedNumber);
  }
  for (int b = 0; b < kBlocks; ++b) {
    EXPECT_EQ(league.blocks[b].headerLines, d.templ.blocks[b].headerLines);
    EXPECT_EQ(league.blocks[b].separatorLine, d.templ.blocks[b].separatorLine);
  }

  // One growth log line per player, in creation order.
  const std::vector<std::string> log = splitLines(d.read("out2.txt"));
  ASSERT_EQ(log.size(), 336u);
  for (std::size_t i = 0; i < log.size(); ++i) {
    // The tab is part of the comparison; without it the line of a player S41 would also pass for
    // S4.
    EXPECT_EQ(log[i].substr(0, added[i].name.size() + 1), added[i].name + "\t");
    // A potential of 1.25 with 15 growth years must read 素質1.25 成長年数15年. The text is compared in
    // UTF-8, hence the conversion of the log line.
    const std::string growth = "素質" + added[i].potential + " 成長年数" + std::to_string(added[i].growthYears) + "年";
    EXPECT_NE(cp932ToUtf8(log[i]).find(growth), std::string::npos) << cp932ToUtf8(log[i]);
  }

  // Console: the template echo, then one line per player.
  const std::string echo = templateEcho(d.templ);
  // The echo must match to its last byte, because the player lines are taken from exactly where it
  // ends.
  EXPECT_EQ(r.out.substr(0, echo.size()), echo);
  expectConsoleLines(splitLines(r.out.substr(echo.size())), added, kLeagueFielders);
}

TEST(LeaguegenRun, SecondRunReplacesTheRosterOnlyWhenToldAndAvoidsEveryEarlierName) {
  GeneratorDir d;
  ASSERT_EQ(runIn(d.dir.path(), kLeaguegen).status, 0);
  const std::string first = d.read("out.txt");
  const std::string registry = d.read("data.txt");

  // Without --replace an existing roster stops the run, and neither the roster nor the registry
  // may have changed by then.
  RunResult refused = runIn(d.dir.path(), kLeaguegen);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("out.txt: holds the roster of a league"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--replace"), std::string::npos) << refused.err;
  EXPECT_EQ(d.read("out.txt"), first);
  EXPECT_EQ(d.read("data.txt"), registry);

  // The UTF-8 locale makes the program print UTF-8, so the output is searched without conversion;
  // the runs without these variables are read as CP932.
  RunResult r = runIn(d.dir.path(), kLeaguegen, {"--replace"}, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(d.read("out.old"), first);
  EXPECT_NE(d.read("out.txt"), first);
  EXPECT_NE(r.out.find("歳"), std::string::npos) << "console not shown in UTF-8";
  const std::vector<Entry> all = entries(d.read("data.txt"));
  // The 41 early entries plus two leagues make 713. The replaced league stays registered, so the
  // second one has to avoid its 336 names too.
  EXPECT_EQ(all.size(), entries(d.registry).size() + 2 * 336);
  expectUniqueNames(all);
  // The creation log is appended to by the second run, not started afresh: 672 lines.
  EXPECT_EQ(splitLines(d.read("out2.txt")).size(), 2u * 336);
}

// Only a file that reads as a roster is protected. This one needs no --replace, and no out.old is
// made from it.
TEST(LeaguegenRun, AnOutFileThatIsNoRosterIsReplacedWithoutBackup) {
  GeneratorDir d;
  writeFile(d.dir.file("out.txt"), "notes, not a roster\n");
  RunResult r = runIn(d.dir.path(), kLeaguegen);
  ASSERT_EQ(r.status, 0) << r.err;
  League league;
  EXPECT_NO_THROW(readRosterFile(d.dir.file("out.txt"), league));
  EXPECT_FALSE(fileExists(d.dir.file("out.old")));
}

/// What a failed run must leave: the listed files as they were.
void expectUnchanged(const GeneratorDir& d, const std::map<std::string, std::string>& before,
                     const std::vector<std::string>& absent) {
  for (const auto& [name, content] : before) EXPECT_EQ(d.read(name), content) << name;
  for (const std::string& name : absent) EXPECT_FALSE(fileExists(d.dir.file(name))) << name;
}

struct InputFault {
  const char* what;
  std::string file;     // the file to change; its name must appear in the message
  std::string content;  // empty: delete the file
};

std::string templateOfBlocks(int blocks) {
  std::string full = rosterText(exampleLeague());
  std::size_t end = 0;
  // Looks for the pitcher heading first and then for the blank line after it, so a blank line
  // earlier in the block does not count as its end. The number of blocks must leave a blank line
  // after the last one taken: a failed search gives npos, and npos + 2 wraps round to 1.
  for (int b = 0; b < blocks; ++b) end = full.find("\n\n", full.find(cp932("投手") + "\n", end)) + 2;
  return full.substr(0, end);
}

std::string withLongToken(std::string pool) {
  // The token is added to a full pool, so the number of names cannot be the reason for the
  // refusal. A name of 19 bytes is still accepted from the foreign pool, as
  // LongNamesWholeInRegistryCutInTheLists shows.
  pool.insert(0, "ABCDEFGHIJKLMNOPQRST ");  // 20 bytes
  return pool;
}

void runFaults(const std::string& program, const std::vector<InputFault>& faults,
               const std::vector<std::string>& keptFiles, const std::vector<std::string>& absentFiles) {
  for (const InputFault& f : faults) {
    // A fresh directory for each fault, so that no case sees what an earlier one changed.
    GeneratorDir d;
    for (const std::string& name : keptFiles) {
      if (!fileExists(d.dir.file(name))) writeFile(d.dir.file(name), "an earlier run's " + name + "\n");
    }
    if (f.content.empty()) {
      std::remove(d.dir.file(f.file).c_str());
    } else {
      writeFile(d.dir.file(f.file), f.content);
    }
    // Taken after the fault is put in, since the changed file may itself be a kept one: a
    // malformed data.txt has to stay malformed, byte for byte.
    std::map<std::string, std::string> before;
    for (const std::string& name : keptFiles) before[name] = d.read(name);
    RunResult r = runIn(d.dir.path(), program);
    EXPECT_EQ(r.status, 1) << f.what;
    EXPECT_NE(r.err.find(f.file), std::string::npos) << f.what << ": " << r.err;
    // Nothing may reach the console before all input is checked. For leaguegen this includes the
    // template echo, even where the template is good and a pool is at fault.
    EXPECT_EQ(r.out, "") << f.what;
    expectUnchanged(d, before, absentFiles);
  }
}

const std::string kBrokenRegistry = "S1 15 20 1.00\n\nS2 15 20 1.00\n";  // a blank line

TEST(LeaguegenRun, BadInputStopsBeforeAnyChange) {
  runFaults(kLeaguegen,
            {
                {"missing template", "teamdata.txt", ""},
                {"template of eleven blocks", "teamdata.txt", templateOfBlocks(11)},
                {"missing surname pool", "SEdata.txt", ""},
                {"surname pool one name short", "SEdata.txt", surnamePool(kSurnames - 1)},
                {"given-name pool one name short", "NAdata.txt", givenPool(kGivenNames - 1)},
                {"given name of 20 bytes", "NAdata.txt", withLongToken(givenPool())},
                {"malformed registry", "data.txt", kBrokenRegistry},
            },
            {"data.txt"}, {"out.txt", "out2.txt"});
}

TEST(RookiegenRun, TwoClassesInARow) {
  GeneratorDir d;
  // The first class is there so that the second run meets a registry and a newdata.txt left by the
  // program itself.
  ASSERT_EQ(runIn(d.dir.path(), kRookiegen).status, 0);
  const std::string afterFirst = d.read("data.txt");
  RunResult r = runIn(d.dir.path(), kRookiegen);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  const std::vector<Entry> added = appended(afterFirst, d.read("data.txt"));
  ASSERT_EQ(added.size(), 42u);
  std::vector<Entry> all = entries(d.read("data.txt"));
  // 41 early entries and two classes of 42 make 125.
  EXPECT_EQ(all.size(), entries(d.registry).size() + 84);
  expectUniqueNames(all);
  for (const Entry& e : added) {
    EXPECT_LE(e.name.size(), 16u);
    EXPECT_TRUE(e.age >= 18 && e.age <= 24) << e.age;
    EXPECT_TRUE(e.growthYears >= 12 && e.growthYears <= 18) << e.growthYears;
    EXPECT_TRUE(potentialOf(e) >= 0.52 && potentialOf(e) <= 2.00) << e.potential;
  }
  // A class is 24 fielders followed by 18 pitchers.
  expectConsoleLines(splitLines(r.out), added, 24);

  // The new player file holds the second class only, with the same growth data.
  static const std::regex kFielder(
      R"(^(\S+)\t(\d+)歳 [RLB][PS] [.EDCBA]{6} [EDCBA]{7} [ -]\d [ -]\d \d+ 素質(\d\.\d\d) 成長年数(\d+)年 ピーク(\d\d)歳 (\d+)$)");
  // The type column here has "R " and "L " where the console has RO and LO, so the console pattern
  // cannot be reused.
  static const std::regex kPitcher(
      R"(^(\S+)\t(\d+)歳 (R |RS|RU|L |LS|LU) (A |A\+|B |B\+|C |D ) \d+ [EDCBA]{6} \d+ 素質(\d\.\d\d) 成長年数(\d+)年 ピーク(\d\d)歳 (\d+)$)");
  const std::vector<std::string> lines = splitLines(d.read("newdata.txt"));
  ASSERT_EQ(lines.size(), 42u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = cp932ToUtf8(lines[i]);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, i < 24 ? kFielder : kPitcher)) << line;
    EXPECT_EQ(m[1], cp932ToUtf8(added[i].name));
    EXPECT_EQ(std::stoi(m[2]), added[i].age);
    // The pitcher pattern captures type and grade before the potential, which moves it from group
    // 3 to group 5.
    EXPECT_EQ(m[i < 24 ? 3 : 5], added[i].potential);
  }
}

TEST(RookiegenRun, BadInputStopsBeforeAnyChange) {
  runFaults(kRookiegen,
            {
                {"missing given-name pool", "NAdata.txt", ""},
                {"surname pool one name short", "SEdata.txt", surnamePool(kSurnames - 1)},
                {"surname of 20 bytes", "SEdata.txt", withLongToken(surnamePool())},
                {"malformed registry", "data.txt", kBrokenRegistry},
            },
            {"data.txt", "newdata.txt"}, {});
}

TEST(ImportgenRun, LongNamesWholeInRegistryCutInTheLists) {
  GeneratorDir d;
  // Only the 18 names of 19 bytes are still free, so every player gets one.
  std::string pool, registry;
  for (int i = 0; i < kForeignNames; ++i) {
    // Picks i = 0, 97, 194 up to 1649, which is 18 names. The second condition is needed because
    // 1746 is also a multiple of 97 below 1751. LongForeignName has 15 bytes and 1000 + i always
    // four digits, which gives 19.
    const std::string name = i % 97 == 0 && i / 97 < 18 ? "LongForeignName" + std::to_string(1000 + i) : "Foreign" + std::to_string(i);
    pool += name + "\n";
    // Registers the 1733 short names, at most 11 bytes long, so that only the long ones are left
    // to hand out.
    if (name.size() < 19) registry += name + " 15 30 1.50\n";
  }
  writeFile(d.dir.file("importgen.txt"), pool);
  writeFile(d.dir.file("data.txt"), registry);
  writeFile(d.dir.file("newdata.txt"), "an earlier run's list\n");
  RunResult r = runIn(d.dir.path(), kImportgen);
  ASSERT_EQ(r.status, 0) << r.err;

  const std::vector<Entry> added = appended(registry, d.read("data.txt"));
  ASSERT_EQ(added.size(), 18u);
  std::vector<Entry> all = entries(d.read("data.txt"));
  expectUniqueNames(all);
  for (std::size_t i = 0; i < added.size(); ++i) {
    EXPECT_EQ(added[i].name.size(), 19u);
    EXPECT_TRUE(added[i].age >= 29 && added[i].age <= 33) << added[i].age;
    // The first 12 are fielders; the six pitchers after them have the higher lower bound.
    EXPECT_GE(potentialOf(added[i]), i < 12 ? 0.52 : 1.01) << added[i].potential;
  }
  expectConsoleLines(splitLines(r.out), added, 12);

  const std::vector<std::string> list = splitLines(d.read("newdata.txt"));
  const std::vector<std::string> scouting = splitLines(d.read("newdata2.txt"));
  ASSERT_EQ(list.size(), 18u);
  ASSERT_EQ(scouting.size(), 18u);
  for (std::size_t i = 0; i < 18; ++i) {
    // Cut names are not unique: LongForeignName1000 and LongForeignName1097 both become
    // LongForeignName1. The lists are therefore checked by position, never looked up by name.
    const std::string cut = added[i].name.substr(0, 16) + "\t";
    EXPECT_EQ(list[i].substr(0, 17), cut);
    // Either label is three double-byte characters, so 6 bytes in CP932, and with 16 name bytes
    // and the tab 23 bytes are compared.
    EXPECT_EQ(scouting[i].substr(0, cp932(i < 12 ? "野手　" : "投手　").size() + 17),
              cp932(i < 12 ? "野手　" : "投手　") + cut);
    EXPECT_NE(cp932ToUtf8(list[i]).find(" 素質" + added[i].potential + " "), std::string::npos);
  }
}

TEST(ImportgenRun, EverydayRunOnTheSmallPool) {
  GeneratorDir d;
  RunResult r = runIn(d.dir.path(), kImportgen);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Entry> added = appended(d.registry, d.read("data.txt"));
  ASSERT_EQ(added.size(), 18u);
  for (const Entry& e : added) EXPECT_NE(e.name, "Foreign3");  // registered before the run
  expectUniqueNames(entries(d.read("data.txt")));
  static const std::regex kScoutFielder(R"(^野手　\S+ *\t(29|3[0-3])歳 [RLB][PS] [.EDCBA]{6} \S+$)");
  static const std::regex kScoutPitcher(
      R"(^投手　\S+ *\t(29|3[0-3])歳 (RO|RS|RU|LO|LS|LU) (A |A\+|B |B\+|C |D ) スタミナ　[EDCBA]　\S+$)");
  const std::vector<std::string> scouting = splitLines(d.read("newdata2.txt"));
  ASSERT_EQ(scouting.size(), 18u);
  for (std::size_t i = 0; i < scouting.size(); ++i) {
    EXPECT_TRUE(std::regex_match(cp932ToUtf8(scouting[i]), i < 12 ? kScoutFielder : kScoutPitcher))
        << cp932ToUtf8(scouting[i]);
  }
}

TEST(ImportgenRun, BadInputStopsBeforeAnyChange) {
  std::string allButSeventeen;
  // Starts at 17, which leaves Foreign0 to Foreign16 free: 17 names, one fewer than the 18 a run
  // needs.
  for (int i = 17; i < kForeignNames; ++i) allButSeventeen += "Foreign" + std::to_string(i) + " 15 30 1.50\n";
  runFaults(kImportgen,
            {
                {"missing pool", "importgen.txt", ""},
                {"pool one name short", "importgen.txt", foreignPool(kForeignNames - 1)},
                {"name of 20 bytes", "importgen.txt", withLongToken(foreignPool())},
                {"malformed registry", "data.txt", kBrokenRegistry},
            },
            {"data.txt", "newdata.txt", "newdata2.txt"}, {});

  // Fewer free names than a run needs: stopped, and the message names the pool.
  GeneratorDir d;
  // Not a case for runFaults, which wants the changed file named in the message: here data.txt is
  // changed, but the message must name importgen.txt.
  writeFile(d.dir.file("data.txt"), allButSeventeen);
  RunResult r = runIn(d.dir.path(), kImportgen);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("importgen.txt"), std::string::npos) << r.err;
  EXPECT_EQ(d.read("data.txt"), allButSeventeen);
  EXPECT_FALSE(fileExists(d.dir.file("newdata.txt")));
}

// The programs hand their files to each other: a league is created, grown two seasons and
// analysed, then a rookie class and foreign players are added to its registry.
TEST(GeneratorChain, LeagueTwoSeasonsReportRookiesAndForeignPlayers) {
  GeneratorDir d;
  // Starting from an empty registry makes the league entries 0 to 335, so that the checks below
  // can index by player number.
  writeFile(d.dir.file("data.txt"), "");
  ASSERT_EQ(runIn(d.dir.path(), kLeaguegen).status, 0);
  const std::vector<Entry> created = entries(d.read("data.txt"));
  ASSERT_EQ(created.size(), 336u);
  // The order matters: rookies and foreign players come after both seasons, so they are not aged,
  // and importgen comes last, so its list is the one left in newdata.txt.
  for (const std::string& program : {kAgerun, kAgerun, kTeamscan, kRookiegen, kImportgen}) {
    RunResult r = runIn(d.dir.path(), program);
    ASSERT_EQ(r.status, 0) << program << ": " << r.err;
    // Files written only by the programs give no warning.
    EXPECT_EQ(r.err, "") << program;
    // The Japanese text says that someone is not registered; it must not appear, as leaguegen
    // registered all the players it put on the roster.
    EXPECT_EQ(r.out.find(cp932("は登録されていません")), std::string::npos) << program;
  }

  const std::vector<Entry> all = entries(d.read("data.txt"));
  ASSERT_EQ(all.size(), 336u + 42 + 18);
  expectUniqueNames(all);
  for (std::size_t i = 0; i < created.size(); ++i) {
    EXPECT_EQ(all[i].name, created[i].name);
    // One year for each of the two agerun calls; the potential does not change with age.
    EXPECT_EQ(all[i].age, created[i].age + 2) << cp932ToUtf8(all[i].name);
    EXPECT_EQ(all[i].potential, created[i].potential);
  }
  // One line per player and season, 672 in all.
  EXPECT_EQ(splitLines(d.read("data2.txt")).size(), 2u * 336);
  EXPECT_EQ(splitLines(d.read("out2.txt")).size(), 6u * (10 + 32 + 24));
  EXPECT_EQ(splitLines(d.read("teamscan.txt")).size(), 48u);
  // The 18 foreign players only: importgen replaced the list of 42 rookies.
  EXPECT_EQ(splitLines(d.read("newdata.txt")).size(), 18u);
  EXPECT_EQ(splitLines(d.read("newdata2.txt")).size(), 18u);

  League league;
  readRosterFile(d.dir.file("out.txt"), league);
  for (int n = 0; n < kLeagueFielders; ++n) {
    const PlayerPlace at = fielderPlace(n);
    EXPECT_EQ(std::string(league.blocks[at.block].fielders[at.slot].name.data()), created[n].name);
  }

  // The history: the league at creation (season 0), both seasons, then the new players under
  // season 2, each player's age as the registry had it at that point.
  const std::vector<HistoryRecord> history = readHistory(d.dir.file("history.txt"));
  ASSERT_EQ(history.size(), 3u * 336 + 42 + 18);
  for (int season = 0; season <= 2; ++season) {
    for (int i = 0; i < 336; ++i) {
      // Records lie season by season, each in creation order: player 5 of season 2 is record 2 *
      // 336 + 5 = 677.
      const HistoryRecord& r = history[season * 336 + i];
      ASSERT_EQ(r.season, season);
      EXPECT_EQ(r.event, season == 0 ? HistoryEvent::Created : HistoryEvent::Season);
      EXPECT_EQ(r.name(), created[i].name);
      EXPECT_EQ(r.age(), created[i].age + season);
      EXPECT_EQ(r.isPitcher, i >= kLeagueFielders);
    }
  }
  for (std::size_t i = 3 * 336; i < history.size(); ++i) {
    EXPECT_EQ(history[i].season, 2);
    EXPECT_EQ(history[i].event, HistoryEvent::Created);
    // The new players are registered but stand in no block of the roster.
    EXPECT_EQ(history[i].block, -1);
    // The three rounds of 336 records hold the same 336 players, so two rounds are subtracted:
    // record 1008 belongs to registry entry 336, the first rookie.
    EXPECT_EQ(history[i].name(), all[i - 2 * 336].name);
    EXPECT_EQ(history[i].age(), all[i - 2 * 336].age);
  }
}

}  // namespace
