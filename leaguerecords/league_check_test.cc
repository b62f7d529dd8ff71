/*
 * Plants faults in league files and checks the exact findings that come back. A test builds a
 * clean league in memory, writes its roster and registry into a scratch directory, breaks one or
 * more files, then runs checkLeagueDirectory or templateFindings and compares the findings as
 * text. Expected line numbers follow from the roster's fixed block layout and from the order in
 * which the registry helper lists players, so the helpers and the expected messages must change
 * together. Most tests also read the files back, because a check must leave them byte for byte as
 * they were.
 */
#include "leaguerecords/league_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "leaguerecords/archive.h"
#include "leaguerecords/history.h"
#include "leaguerecords/prospects.h"
#include "playercore/registry.h"
#include "playercore/roster.h"
#include "test_util/e2e_util.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

using LeagueCheck = ScratchDir;

// Every block takes 42 lines; fielders start at its 12th, pitchers at its 30th.
int fielderLine(int block, int slot) { return block * 42 + 12 + slot; }
// Both arguments count from 0 while the messages count from 1: pitcherLine(6, 1) is 6 * 42 + 30 +
// 1 = 283, the line reported for block 7, pitcher 2.
int pitcherLine(int block, int slot) { return block * 42 + 30 + slot; }

/// A league whose every code is valid and every name unique: F0-F191 and P0-P143.
League cleanLeague() {
  League league;
  for (int b = 0; b < kBlocks; ++b) {
    TeamBlock& block = league.blocks[b];
    // The header and separator fields hold their own line end, unlike the names and codes below,
    // so the "\n" belongs to the stored text.
    for (int h = 0; h < kHeaderLines; ++h) storeText(block.headerLines[h], formatText("Block %d header %d\n", b, h));
    storeText(block.separatorLine, cp932("投手") + "\n");
    for (int s = 0; s < kFieldersPerBlock; ++s) {
      FielderLine& f = block.fielders[s];
      storeText(f.mark, "-");
      // Numbering runs on across blocks, 16 fielders to each, so a name tells its slot: F20 is 1 *
      // 16 + 4, which is block 2, fielder 5. Pitchers follow the same scheme with 12 to a block.
      storeText(f.name, formatText("F%d", b * kFieldersPerBlock + s));
      storeText(f.bats, "R");
      storeText(f.hitterType, "P");
      for (auto& a : f.aptitudes) storeText(a, "-");
      for (auto& a : f.abilities) storeText(a, "C");
      f.tenfoldShown = 250;
    }
    for (int s = 0; s < kPitchersPerBlock; ++s) {
      PitcherLine& p = block.pitchers[s];
      storeText(p.mark, "-");
      storeText(p.name, formatText("P%d", b * kPitchersPerBlock + s));
      storeText(p.delivery, "Ls");
      storeText(p.grade, "B+");
      for (auto& r : p.ratings) storeText(r, "B");
      p.doubledShown = 140;
      p.shiftedShown = 22;
    }
  }
  return league;
}

std::string registryOf(const League& league) {
  std::string text;
  for (const TeamBlock& block : league.blocks) {
    for (const FielderLine& f : block.fielders) text += registryLine(textOf(f.name), 15, 24, 1.37);
  }
  for (const TeamBlock& block : league.blocks) {
    for (const PitcherLine& p : block.pitchers) text += registryLine(textOf(p.name), 15, 24, 1.37);
  }
  return text;
}

// Puts the severity in front of each finding's text, so that one string comparison covers
// severity, file, line and message, and a failed test prints them readably.
std::vector<std::string> texts(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) out.push_back(std::string(f.isError ? "error " : "warning ") + findingText(f));
  return out;
}

}  // namespace

// Each case gives the complete list of findings in order, so an extra or missing one fails as
// surely as a wrong message. The first case plants nothing and expects nothing, which shows that
// the helpers' league raises no finding of its own and that later findings come from what was
// planted.
TEST_F(LeagueCheck, ListsEachMistakeWhereItStandsAndChangesNothing) {
  struct Case {
    const char* what;
    // Gets both the league and the registry text, because roster faults are set in the structure
    // before it is written out, while registry faults are edits of finished text.
    std::function<void(League&, std::string&)> plant;  // roster and registry text
    std::vector<std::string> findings;
  };
  // The conversion goes through a second file and is then moved over the first, as a redirect
  // straight onto data.txt would empty it before iconv had read it.
  const std::string iconvBack = "iconv -f UTF-8 -t CP932 data.txt > data.txt.cp932 && mv data.txt.cp932 data.txt";
  const std::vector<Case> cases = {
      {"a league written by the programs", [](League&, std::string&) {}, {}},
      {"a name in two slots, one of them a pitcher's",
       [](League& l, std::string&) { storeText(l.blocks[6].pitchers[1].name, "F3"); },
       {formatText("error out.txt:%d: block 7, pitcher 2: F3 also stands in block 1, fielder 4 (line %d); a player "
                   "holds one slot, or a season would age him twice (agerun refuses)",
                   pitcherLine(6, 1), fielderLine(0, 3))}},
      {"codes that read as other values",
       [](League& l, std::string&) {
         storeText(l.blocks[0].fielders[2].bats, "r");
         storeText(l.blocks[0].fielders[2].aptitudes[1], "X");
         storeText(l.blocks[11].pitchers[11].delivery, "LO");
       },
       {formatText("warning out.txt:%d: block 1, fielder 3 (F2): bats code \"r\" is read as \"B\"; codes are "
                   "case-sensitive (\"R\" meant?)", fielderLine(0, 2)),
        formatText("warning out.txt:%d: block 1, fielder 3 (F2): aptitude 2 \"X\" is read as \"-\"", fielderLine(0, 2)),
        formatText("warning out.txt:%d: block 12, pitcher 12 (P143): delivery code \"LO\" is read as \"R\"",
                   pitcherLine(11, 11))}},
      {"a rostered player missing from the registry and an entry appended twice",
       [](League&, std::string& r) {
         r.erase(r.find("F20 "), registryLine("F20", 15, 24, 1.37).size());
         r += registryLine("P5", 12, 30, 0.80);
       },
       {formatText("warning out.txt:%d: block 2, fielder 5: F20 is not in data.txt; a season does not grow him and the "
                   "report counts him as zero", fielderLine(1, 4)),
        "warning data.txt:336: P5 has 2 entries; this last one counts, and the one on line 197 is ignored"}},
      {"a registry without entries", [](League&, std::string& r) { r.clear(); },
       {"error data.txt: the player registry holds no entry, so no rostered player would be found; to start a new "
        "league run leaguegen, to restore a lost registry copy data.bak to data.txt"}},
      {"a registry in UTF-8",
       [](League&, std::string& r) { r = cp932ToUtf8(r + registryLine(cp932("山田"), 12, 20, 1.0)); },
       {"error data.txt:337: this line is UTF-8 text, but league files are Shift-JIS (CP932); convert the file back "
        "with: " + iconvBack}},
      {"negative values",
       [](League&, std::string& r) {
         // F20 is the 21st entry, hence data.txt:21. Its line is replaced in place, so no other
         // entry moves.
         const std::string line = registryLine("F20", 15, 24, 1.37);
         r.replace(r.find(line), line.size(), "F20 15 24 -1.37\n");
       },
       {"error data.txt:21: potential -1.37 is out of range: potentials run from 0.00 to 9.99; nothing changed"}},
      {"a potential with more decimals than written", [](League&, std::string& r) { r += "Old1 15 40 1.375\n"; }, {}},
      {"a registry close to its capacity",
       [](League&, std::string& r) {
         // 336 rostered players and 9400 old ones make 9736 entries, which leaves 264 of 10000:
         // less than the 336 that a new league takes. The old names stand in no roster slot and
         // are expected to raise nothing themselves.
         for (int i = 0; i < 9400; ++i) r += registryLine(formatText("Old%d", i), 15, 40, 1.0);
       },
       {"warning data.txt: the registry holds 9736 of at most 10000 entries: room for 264 more players (a new league "
        "takes 336, a rookie class 42, a foreign group 18)"}},
  };
  for (const Case& c : cases) {
    // League and registry are built afresh for each case, so that one case's fault cannot show up
    // in the next.
    League league = cleanLeague();
    // Made before the planting, so it keeps the original names. When the second case renames P73
    // to F3, the entry for P73 stays behind without a roster slot, and that is expected to give no
    // finding.
    std::string registry = registryOf(league);
    c.plant(league, registry);
    const std::string roster = rosterText(league);
    put("out.txt", roster);
    put("data.txt", registry);
    EXPECT_EQ(texts(checkLeagueDirectory()), c.findings) << c.what;
    EXPECT_EQ(contentOf("out.txt"), roster) << c.what;
    EXPECT_EQ(contentOf("data.txt"), registry) << c.what;
  }
}

// One refused file must not end the check: the roster, the registry and SEdata.txt each hold a
// fault, and all three have to be listed, in file order. NAdata.txt is well formed and must stay
// out of the list.
TEST_F(LeagueCheck, ReadersErrorsAreListedAndTheOtherFilesStillChecked) {
  League league = cleanLeague();
  std::string roster = rosterText(league);
  roster.replace(roster.find(" Ls B+ "), 7, " Ls B+X");  // pitcher 1 of block 1: grade "B+X"
  put("out.txt", roster);
  put("data.txt", "A 1 1 0x10\n");
  // The three leading bytes are the UTF-8 byte-order mark; the suggested `tail -c +4` starts at
  // the fourth byte and so drops exactly these.
  put("SEdata.txt", "\xEF\xBB\xBF" "Sato\n");
  put("NAdata.txt", "Taro Jiro\n");
  EXPECT_EQ(texts(checkLeagueDirectory()),
            (std::vector<std::string>{
                "error out.txt:30: block 1, pitcher 1: grade code \"B+X\" is 3 bytes; the grade is A, A+, B, B+, C or D",
                "error data.txt:1: potential \"0x10\" is not a decimal number; nothing changed",
                "error SEdata.txt:1: the file starts with a UTF-8 byte-order mark, but league files are Shift-JIS "
                "(CP932); convert it back with: tail -c +4 SEdata.txt | iconv -f UTF-8 -t CP932 > SEdata.txt.cp932 "
                "&& mv SEdata.txt.cp932 SEdata.txt"}));
  // Only the first finding is compared from here on, since SEdata.txt still stands there with its
  // byte-order mark. The missing roster must come first.
  std::remove("out.txt");
  std::remove("data.txt");
  EXPECT_EQ(texts(checkLeagueDirectory())[0], "error out.txt: the roster is missing; run leaguegen to create a league");
}

// The prospect list and the history are read as their programs read them, so league check
// lists what those programs would refuse; a last line without its line end is no problem, as
// the next append gives it one.
TEST_F(LeagueCheck, TheProspectListAndTheHistoryAreReadAsTheirProgramsReadThem) {
  FielderRecord rookie;
  storeText(rookie.name, "Rookie");
  rookie.age = 20;
  rookie.growthYears = 15;
  HistoryRecord created;
  created.date = "2026-01-01";
  created.event = HistoryEvent::Created;
  created.fielder = rookie;
  // The record's line ends in "\n", so the cases below cut off its last byte to lose a line end.
  // The same holds for the history line.
  const std::string prospect = prospectLine(fielderProspect(rookie));
  const std::string history = historyLine(created);
  const struct {
    const char* what;
    std::string prospects, history;
    std::vector<std::string> findings;
  } cases[] = {
      {"both whole", prospect + prospect, history + history, {}},
      {"both without their last line end", prospect + prospect.substr(0, prospect.size() - 1),
       history + history.substr(0, history.size() - 1), {}},
      {"a line end lost in each", prospect.substr(0, prospect.size() - 1) + prospect + prospect,
       history + history.substr(0, history.size() - 1) + history,
       {"error prospects.txt:1: 39 fields; a fielder line has 20 and a pitcher line 13; a missing line end may have "
        "joined it to the next line",
        "error history.txt:2: the fielder line has 57 fields, not 29; a missing line end may have joined it to the "
        "next line"}},
  };
  // The roster and registry are written once and stay clean, so any finding in the loop must come
  // from the prospect list or the history.
  const League league = cleanLeague();
  put("out.txt", rosterText(league));
  put("data.txt", registryOf(league));
  for (const auto& c : cases) {
    put(kProspectFile, c.prospects);
    put(kHistoryFile, c.history);
    EXPECT_EQ(texts(checkLeagueDirectory()), c.findings) << c.what;
    EXPECT_EQ(contentOf(kProspectFile), c.prospects) << c.what;
    EXPECT_EQ(contentOf(kHistoryFile), c.history) << c.what;
  }
}

// The export reads the archive whole, so a line it would refuse is listed too.
TEST_F(LeagueCheck, TheArchiveIsReadAsTheExportReadsIt) {
  FielderRecord veteran;
  storeText(veteran.name, "Veteran");
  // The season is 3 and the third value is left empty. The fielder goes through the same
  // fielderProspect conversion that a line of the prospect list uses.
  const std::string line = archiveLine({3, Departure::Retired, std::nullopt, fielderProspect(veteran)});
  // Only the part after the '|' is counted for the ratings. A whole line has 8 fields up to and
  // including the bar and 18 after it, so a lost line end gives 18 + 26 - 1 = 43 there.
  const struct {
    const char* what;
    std::string archive;
    std::vector<std::string> findings;
  } cases[] = {
      {"whole", line + line, {}},
      {"without its last line end", line + line.substr(0, line.size() - 1), {}},
      {"a line end lost", line.substr(0, line.size() - 1) + line + line,
       {"error archive.txt:1: the fielder's ratings have 43 fields, not 18; a missing line end may have joined it to "
        "the next line"}},
  };
  const League league = cleanLeague();
  put("out.txt", rosterText(league));
  put("data.txt", registryOf(league));
  for (const auto& c : cases) {
    put(kArchiveFile, c.archive);
    EXPECT_EQ(texts(checkLeagueDirectory()), c.findings) << c.what;
    EXPECT_EQ(contentOf(kArchiveFile), c.archive) << c.what;
  }
}

TEST_F(LeagueCheck, TheLeaguesOwnRecordsAreListedAsTheRunsThatReadThemWouldRefuseThem) {
  const League league = cleanLeague();
  put("out.txt", rosterText(league));
  put("data.txt", registryOf(league));
  // Each file comes once whole and once with a bad second line, so the line number shows that
  // reading goes on past a good first line. Someone is in no prospect list here, and that alone is
  // expected to raise nothing.
  const struct {
    const char* file;
    std::string content;
    std::vector<std::string> findings;
  } cases[] = {
      {kSeasonSeedFile, "season 1 seed 5\nseason 2 seed 6\n", {}},
      {kSeasonSeedFile, "season 1 seed 5\nseason 2 seed six\n",
       {"error .league/season.seeds:2: not a line \"season N seed S\" (N a season from 1 to 999999, S a number "
        "below 2^32): seed \"six\" is not a whole number"}},
      {kProspectSinceFile, "Someone 3\n", {}},
      {kProspectSinceFile, "Someone 3\nNoSeason\n",
       {"error .league/prospects.since:2: a line holds a prospect's name and the season he joined the pool"}},
  };
  for (const auto& c : cases) {
    put(c.file, c.content);
    EXPECT_EQ(texts(checkLeagueDirectory()), c.findings) << c.content;
    EXPECT_EQ(contentOf(c.file), c.content);
    // Without this the bad seed line would still be there when the prospects.since cases run, and
    // its error would join their findings.
    removeFileIfExists(c.file);
  }
}

// Every number of the registry, the history, the archive and the seeds is refused at its line
// when it lies outside what the programs write and use, or is in a form no program writes; the
// message gives the range or the form to write. '@' marks where each case puts its value.
TEST_F(LeagueCheck, EachNumberOutsideItsRangeOrWrittenFormIsListedWithTheRange) {
  const League league = cleanLeague();
  const std::string registry = registryOf(league);
  put("out.txt", rosterText(league));
  const struct Kind {
    const char* file;
    int line;  // of the planted line
    const char* text;
  } registryGrowthYears{"data.txt", 337, "X @ 20 1.00"}, registryAge{"data.txt", 337, "X 15 @ 1.00"},
      registryPotential{"data.txt", 337, "X 15 20 @"},
      historySeason{kHistoryFile, 1, "F @ 2026-04-01 season 7 15 X 25 15 1.37 35 2 1 5 0 0 2 0 3 1 2 3 4 5 4 3 -2 1 31"},
      historyBlock{kHistoryFile, 1, "F 3 2026-04-01 season @ 15 X 25 15 1.37 35 2 1 5 0 0 2 0 3 1 2 3 4 5 4 3 -2 1 31"},
      historyPitcherSlot{kHistoryFile, 1, "P 0 2025-12-31 new 1 @ Smith 30 12 2.00 25 5 3 73 2 3 5 5 1 4 -1"},
      historyAge{kHistoryFile, 1, "P 0 2025-12-31 new -1 -1 Smith @ 12 2.00 25 5 3 73 2 3 5 5 1 4 -1"},
      historyPotential{kHistoryFile, 1, "P 0 2025-12-31 new -1 -1 Smith 30 12 @ 25 5 3 73 2 3 5 5 1 4 -1"},
      historyGrade{kHistoryFile, 1, "P 0 2025-12-31 new -1 -1 Smith 30 12 2.00 25 5 @ 73 2 3 5 5 1 4 -1"},
      historyRating{kHistoryFile, 1, "P 0 2025-12-31 new -1 -1 Smith 30 12 2.00 25 5 3 73 2 3 5 5 1 4 @"},
      archiveSeason{kArchiveFile, 1, "@ retired P Old 12 30 1.00 | R C 138 E C B B D B 20 0"},
      archiveGrowthYears{kArchiveFile, 1, "3 retired P Old @ 30 1.00 | R C 138 E C B B D B 20 0"},
      archiveAge{kArchiveFile, 1, "3 retired P Old 12 @ 1.00 | R C 138 E C B B D B 20 0"},
      archivePotential{kArchiveFile, 1, "3 retired P Old 12 30 @ | R C 138 E C B B D B 20 0"},
      seedSeason{kSeasonSeedFile, 1, "season @ seed 5"}, seed{kSeasonSeedFile, 1, "season 1 seed @"};
  // The seed reader puts this sentence before its reason, so a seed case's expected message is
  // this prefix plus the detail.
  const std::string notASeedLine =
      "not a line \"season N seed S\" (N a season from 1 to 999999, S a number below 2^32): ";
  // Values at a limit are paired with ones past it, such as seeds 4294967295 and 4294967296, and
  // values of the right size with forms that no program writes. The sign of zero depends on the
  // field: "-0.00" reads as a potential, while "-0" is refused as an age. Registry messages end in
  // "nothing changed"; those of the other files do not.
  const struct {
    const char* value;
    // A reference, so the kinds above must outlive this table.
    const Kind& kind;
    std::string message;  // empty: read
  } cases[] = {
      {"12", registryGrowthYears, ""},
      {"99", registryGrowthYears, ""},
      {"0", registryGrowthYears, "growth years 0 are out of range: growth years run from 1 to 99; nothing changed"},
      {"+5", registryGrowthYears, "growth years \"+5\" has a '+', which no league file writes; write 5; nothing changed"},
      {"1", registryAge, ""},
      {"1035", registryAge, ""},
      {"00013", registryAge, "age \"00013\" has leading zeros, which no league file writes; write 13; nothing changed"},
      {"-0", registryAge, "age \"-0\" has a '-' before zero, which no league file writes; write 0; nothing changed"},
      {"0", registryAge, "age 0 is out of range: ages run from 1 to 9999; nothing changed"},
      {"0.51", registryPotential, ""},
      {"-0.00", registryPotential, ""},
      {"9.99", registryPotential, ""},
      {"99999999999", registryPotential,
       "potential 99999999999 is out of range: potentials run from 0.00 to 9.99; nothing changed"},
      {"-0.50", registryPotential, "potential -0.50 is out of range: potentials run from 0.00 to 9.99; nothing changed"},
      {"0x10", registryPotential, "potential \"0x10\" is not a decimal number; nothing changed"},
      {"1e3", registryPotential, "potential \"1e3\" is not a decimal number; nothing changed"},
      {"0", historySeason, ""},
      {"1000", historySeason, ""},
      {"1000000", historySeason, "season 1000000 is out of range: seasons run from 0 to 999999"},
      {"03", historySeason, "season \"03\" has leading zeros, which no league file writes; write 3"},
      {"-1", historyBlock, ""},
      {"11", historyBlock, ""},
      {"12", historyBlock, "block 12 is out of range: blocks run from -1 to 11"},
      {"11", historyPitcherSlot, ""},
      {"15", historyPitcherSlot, "slot 15 is out of range: pitcher slots run from -1 to 11"},
      {"18", historyAge, ""},
      {"10000", historyAge, "age 10000 is out of range: ages run from 1 to 9999"},
      {"2.00", historyPotential, ""},
      {"+2.00", historyPotential, "potential \"+2.00\" has a '+', which no league file writes; write 2.00"},
      {"10.00", historyPotential, "potential 10.00 is out of range: potentials run from 0.00 to 9.99"},
      {"6", historyGrade, "grade 6 is out of range: grades run from 0 to 5"},
      {"-1", historyRating, ""},
      {"-01", historyRating, "shifted rating \"-01\" has leading zeros, which no league file writes; write -1"},
      {"0", archiveSeason, ""},
      {"-1", archiveSeason, "season -1 is out of range: seasons run from 0 to 999999"},
      {"+3", archiveSeason, "season \"+3\" has a '+', which no league file writes; write 3"},
      {"100", archiveGrowthYears, "growth years 100 are out of range: growth years run from 1 to 99"},
      {"99999999999", archiveAge, "age 99999999999 is out of range: ages run from 1 to 9999"},
      {"1.376", archivePotential, ""},
      {"-1.00", archivePotential, "potential -1.00 is out of range: potentials run from 0.00 to 9.99"},
      {"999999", seedSeason, ""},
      {"0", seedSeason, notASeedLine + "season 0 is out of range: seeded seasons run from 1 to 999999"},
      {"01", seedSeason, notASeedLine + "season \"01\" has leading zeros, which no league file writes; write 1"},
      {"0", seed, ""},
      {"4294967295", seed, ""},
      {"4294967296", seed, notASeedLine + "seed 4294967296 is out of range: seeds run from 0 to 4294967295"},
      {"+5", seed, notASeedLine + "seed \"+5\" has a '+', which no league file writes; write 5"},
      {"1e3", seed, notASeedLine + "seed \"1e3\" is not a whole number"},
  };
  for (const auto& c : cases) {
    std::string line = c.kind.text;
    // With the value "00013" the age template "X 15 @ 1.00" becomes "X 15 00013 1.00", and the
    // error is expected at data.txt:337.
    line.replace(line.find('@'), 1, c.value);
    const bool inRegistry = std::string(c.kind.file) == "data.txt";
    const std::string content = (inRegistry ? registry : "") + line + "\n";
    // Written in every round, also for cases about other files: that puts the clean registry back
    // after a case that appended a bad line to it.
    put("data.txt", inRegistry ? content : registry);
    if (!inRegistry) put(c.kind.file, content);
    const std::vector<std::string> want =
        c.message.empty() ? std::vector<std::string>{}
                          : std::vector<std::string>{formatText("error %s:%d: ", c.kind.file, c.kind.line) + c.message};
    EXPECT_EQ(texts(checkLeagueDirectory()), want) << line;
    EXPECT_EQ(contentOf(c.kind.file), content) << line;
    // The registry needs no removal, since the next round overwrites it, but a leftover history,
    // archive or seed file would be read again and add its error to later cases.
    if (!inRegistry) removeFileIfExists(c.kind.file);
  }
}

// importgen needs 18 unregistered names of its pool's first 1751; check warns while they last
// for fewer than ten more groups.
TEST_F(LeagueCheck, WarnsWhileTheForeignNamesLastForOnlyAFewGroups) {
  const League league = cleanLeague();
  put("out.txt", rosterText(league));
  // The pool holds 1800 names, 49 more than importgen draws from, so that the test can tell free
  // names inside the first 1751 from free names behind them.
  std::string pool;
  for (int i = 0; i < 1800; ++i) pool += formatText("Foreigner%d\n", i);
  put("importgen.txt", pool);
  const std::string tail = "; importgen draws from the pool's first 1751 names, so put new ones in place of registered ones";
  // The first number is how many of the first 1751 names stay unregistered. 180 / 18 is exactly 10
  // groups and gives no warning; 179 / 18 rounds down to 9 and does. 18 is the last count that
  // makes a group, and checks the singular "group"; 17 is too few.
  const std::pair<int, std::vector<std::string>> cases[] = {
      {1751, {}},
      {180, {}},
      {179, {"warning importgen.txt: only 179 of its first 1751 names are not in data.txt: enough for 9 more foreign "
             "groups of 18" + tail}},
      {18, {"warning importgen.txt: only 18 of its first 1751 names are not in data.txt: enough for 1 more foreign "
            "group of 18" + tail}},
      {17, {"warning importgen.txt: only 17 of its first 1751 names are not in data.txt: too few for a foreign group "
            "of 18, so importgen refuses to run" + tail}},
  };
  for (const auto& [free, findings] : cases) {
    std::string registry = registryOf(league);
    // Names past the first 1751 are never drawn, so registering them changes nothing.
    for (int i = 1751; i < 1800; ++i) registry += registryLine(formatText("Foreigner%d", i), 15, 30, 1.0);
    // Registers names from the front until the wanted number is left: for 179 free, the first
    // 1572. The registry reaches at most 336 + 49 + 1734 = 2119 entries, far below its capacity of
    // 10000.
    for (int i = 0; i < 1751 - free; ++i) registry += registryLine(formatText("Foreigner%d", i), 15, 30, 1.0);
    put("data.txt", registry);
    EXPECT_EQ(texts(checkLeagueDirectory()), findings) << free << " free";
  }
}

// A template is checked as a league's roster is: the bundled one is well formed; one edited out
// of shape shows where a code reads as another value, where the layout stops being the one the
// roster is written in, and where the reader stops.
TEST_F(LeagueCheck, ATemplateIsCheckedByTheRostersReaderAndFormats) {
  EXPECT_EQ(texts(templateFindings(LEAGUE_DATA_DIR "/teamdata.txt")), std::vector<std::string>{});

  std::vector<std::string> lines = splitLines(rosterText(cleanLeague()));
  lines[11].replace(kRosterRatingsStart, 1, "l");  // block 1, fielder 1: bats code "l"
  lines[13].insert(kRosterRatingsStart, " ");       // block 1, fielder 3: one column to the right
  std::string edited;
  // splitLines leaves the line ends off, so each is put back; without them the edited template
  // would be one long line.
  for (const std::string& line : lines) edited += line + "\n";
  put("template.txt", edited);
  const std::vector<std::string> found = texts(templateFindings("template.txt"));
  // An ASSERT, not an EXPECT, because the lines below index into the list.
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves the rest
  // of the wording open.
  EXPECT_EQ(found[0].rfind("warning template.txt:12: block 1, fielder 1", 0), 0u) << found[0];
  EXPECT_NE(found[0].find("bats code \"l\""), std::string::npos) << found[0];
  EXPECT_EQ(found[1], "warning template.txt:14: from this line on the file differs from what the roster's formats write");

  // Half the text still holds both edited lines, yet a single error is expected: once the roster
  // reader refuses the file, the warnings about codes and layout are not given.
  put("template.txt", edited.substr(0, edited.size() / 2));
  const std::vector<std::string> cut = texts(templateFindings("template.txt"));
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].rfind("error template.txt:", 0), 0u) << cut[0];
}
