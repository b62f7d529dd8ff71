// Front-door cases of a keeper's console: settings without an editor, a check that reads them as
// the seasons do, retirement by hand, and names typed under any locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/text.h"
#include "tests/front_door.h"

namespace {

// Plays a keeper at the command line and judges the programs by exit status, printed text and the
// files on disk. The tests that hold a DoorLeague read names and contents from it before they act,
// run commands through l.run, and compare what is left with what they read. A snapshot taken
// before a step is the measure afterwards: a refusal must leave no difference, and an undo must
// bring the earlier state back. The later tests hand a DoorCase to runDoorCase instead. Text from
// the programs is CP932 where a test compares Japanese names.
const std::vector<std::string> kCLocale = {"LANG=C", "LC_ALL=C"};

std::string lastLine(const std::string& text) {
  const std::vector<std::string> lines = splitLines(text);
  // Text without lines gives an empty string, since back() on an empty vector is undefined; the
  // caller's expectation then fails on the text.
  return lines.empty() ? std::string() : lines.back();
}

bool holdsLineStartingWith(const std::string& text, const std::string& start) {
  for (const std::string& line : splitLines(text))
    if (line.rfind(start, 0) == 0) return true;
  // rfind with position 0 can match at the start of the line only, so "moves = auto" is found as a
  // prefix and whatever follows it is ignored.
  return false;
}

// The names a table lists in its column `field` (a name holds no blank).
std::set<std::string> tableNames(const DoorLeague& l, const std::vector<std::string>& commandLine, std::size_t field) {
  std::set<std::string> names;
  for (const std::string& line : splitLines(l.run(commandLine).out)) {
    const std::vector<std::string> fields = fieldsOf(line);
    // A line needs more than `field` fields to count: for column 4 that is at least five, so
    // shorter lines are skipped before the index is used. A heading's word in that column joins
    // the set as well.
    if (fields.size() > field) names.insert(fields[field]);
  }
  return names;
}

// The order matters: one accepted change, then six refusals, then a single undo. The undo reaches
// the accepted change only if no refusal has left an entry of its own.
TEST(FrontDoorConfig, SetsOneLineRefusesWhatTheSeasonsWouldAndIsTakenBack) {
  DoorLeague l;
  const std::string settings = readFile(l.file("league.conf"));
  const RunResult listed = l.run({"league", "config"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_TRUE(holdsLineStartingWith(listed.out, "moves = auto")) << listed.out;
  EXPECT_TRUE(holdsLineStartingWith(listed.out, "retirement-age = 40")) << listed.out;

  const RunResult set = l.run({"league", "config", "moves", "manual"});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "league.conf: moves = manual (was auto)\n");
  std::string expected = settings;
  // The search text is 14 characters, both newlines included. They tie the match to a whole line,
  // and the replacement puts them back. Were the line absent, find would give npos and replace
  // would throw.
  expected.replace(expected.find("\nmoves = auto\n"), 14, "\nmoves = manual\n");
  EXPECT_EQ(readFile(l.file("league.conf")), expected) << "only the line of the setting changes";
  EXPECT_EQ(l.run({"league", "config", "moves"}).out, "manual\n");
  EXPECT_NE(lastLine(readFile(l.file("league.log"))).find("config moves = manual"), std::string::npos);

  // Taken after the accepted change, so the refusals are measured against moves = manual and not
  // against the settings read at the start.
  const FileSnapshot before = snapshotLeagueFiles(l.path);
  // Status 1 stands for a value that is refused, 2 for a command line that is itself wrong: an
  // unknown setting or a word too many. The first two rows run the same command to look for two
  // parts of one message, the file it names and the reason, 33 not being below 30.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } refused[] = {
      {{"retirement-age", "30"}, 1, "league config: league.conf:"},
      {{"retirement-age", "30"}, 1, ": decline-retirement-age (33) must be below retirement-age (30)"},
      {{"prospect-seasons", "0"}, 1, "prospect-seasons is a whole number from 1 to 99, not '0'"},
      {{"rookie-class", "true"}, 1, "rookie-class is yes or no, not 'true'"},
      {{"movse", "auto"}, 2, "'movse' is not a setting (did you mean 'moves'?)"},
      {{"moves", "auto", "now"}, 2, "unexpected argument 'now'"},
  };
  for (const auto& r : refused) {
    std::vector<std::string> commandLine = {"league", "config"};
    commandLine.insert(commandLine.end(), r.args.begin(), r.args.end());
    const RunResult run = l.run(commandLine);
    EXPECT_EQ(run.status, r.status) << r.args[0];
    EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(differingFiles(snapshotLeagueFiles(l.path), before), "");

  const RunResult undone = l.run({"league", "undo"});
  ASSERT_EQ(undone.status, 0) << undone.err;
  // Byte for byte the text read before the first command, not merely the old value of the setting.
  EXPECT_EQ(readFile(l.file("league.conf")), settings);
}

// One league gets five faults in three files. The check has to list them all in one run instead of
// stopping at the first.
TEST(FrontDoorConfig, CheckListsEveryBadSettingAndOnlyCommandsThatUseThemRefuse) {
  DoorLeague l;
  std::string settings = readFile(l.file("league.conf"));
  settings.replace(settings.find("\nmoves = auto\n"), 14, "\nmoves = manul\n");
  settings.replace(settings.find("\nrookie-class = yes\n"), 20, "\nrookie-class = true\n");
  // The unknown setting goes at the end, so the lines before it keep their numbers.
  settings += "retirment-age = 38\n";
  writeFile(l.file("league.conf"), settings);
  const std::vector<std::string> lines = splitLines(settings);
  // Line numbers count from 1, hence the + 1: a match at index 4 gives "5". The lines come from
  // the edited text, so the numbers fit the file the programs read.
  auto lineOf = [&](const std::string& start) {
    return std::to_string(std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
                            return line.rfind(start, 0) == 0;
                          }) - lines.begin() + 1);
  };
  // A log line without its tabs and a seeds line that is no season's: the other two readers.
  writeFile(l.file("league.log"), readFile(l.file("league.log")) + "a line by hand\n");
  // The line added by hand is the last, so the number of lines is also its line number.
  const std::string logLine = std::to_string(splitLines(readFile(l.file("league.log"))).size());
  writeFile(l.file(".league/season.seeds"), "season 1 seed 5\nseason two seed 6\n");

  const RunResult check = l.run({"league", "check"});
  EXPECT_EQ(check.status, 1);
  // The elements must all be of one type for the list to be deduced. The sums are std::string
  // already; the last, a bare literal, has to be made one.
  for (const std::string& finding : {
           "league.conf:" + lineOf("moves =") + ": error: moves is auto or manual",
           "league.conf:" + lineOf("rookie-class") + ": error: rookie-class is yes or no",
           "league.conf:" + lineOf("retirment-age") + ": error: 'retirment-age' is not a setting",
           "league.log:" + logLine + ": error: the line has 1 of its 4 fields",
           std::string(".league/season.seeds:2: error: not a line"),
       }) {
    EXPECT_TRUE(holdsLineStartingWith(check.out, finding)) << finding << "\n" << check.out;
  }

  // With the seeds valid again, the season's refusal below can be put down to the settings, which
  // are still wrong.
  writeFile(l.file(".league/season.seeds"), "season 1 seed 5\n");
  const RunResult season = l.run({"league", "season"});
  EXPECT_EQ(season.status, 1);
  EXPECT_NE(season.err.find("league.conf:" + lineOf("moves =") + ": moves is auto or manual"), std::string::npos)
      << season.err;
  // The page needs the name alone.
  const RunResult view = l.run({"league", "view"});
  EXPECT_EQ(view.status, 0) << view.err;
}

// Retires a rostered player first and a prospect second, checks each file and table after either,
// then takes both back.
TEST(FrontDoorRetire, ARosteredPlayerOrAProspectLeavesAsASeasonRetiresOneAndUndoBringsHimBack) {
  DoorLeague l;
  const std::vector<std::string> squad = splitLines(l.run({"league", "show", "1", "--squad", "1"}).out);
  const std::vector<std::string> prospects = splitLines(l.run({"league", "prospects"}).out);
  ASSERT_GE(squad.size(), 2u);
  ASSERT_GE(prospects.size(), 2u);
  // Row 0 is passed over as the heading. The name is field 4 of the squad table and field 2 of the
  // prospects table, the same columns that tableNames is given below.
  const std::string player = fieldsOf(squad[1])[4];
  const std::string prospect = fieldsOf(prospects[1])[2];

  const FileSnapshot start = snapshotLeagueFiles(l.path);
  for (const std::string& name : {player, prospect}) {
    SCOPED_TRACE(name);
    const RunResult r = l.run({"league", "retire", name});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("'" + name + "' retired", 0), 0u) << r.out;
    // The blank after the name keeps a longer name with the same beginning from matching; the
    // archive check below puts one on both sides.
    EXPECT_FALSE(holdsLineStartingWith(readFile(l.file("data.txt")), name + " ")) << "still registered";
    EXPECT_FALSE(tableNames(l, {"league", "show"}, 4).count(name)) << "still rostered";
    EXPECT_FALSE(tableNames(l, {"league", "prospects"}, 2).count(name)) << "still a prospect";
    const std::string archived = lastLine(readFile(l.file("archive.txt")));
    EXPECT_NE(archived.find(" retired "), std::string::npos) << archived;
    EXPECT_NE(archived.find(" " + name + " "), std::string::npos) << archived;
    EXPECT_NE(readFile(l.file("history.txt")).find(name), std::string::npos) << "his history stays";
  }
  // The rostered player's slot went to a prospect of his kind, as a season fills it.
  EXPECT_EQ(splitLines(readFile(l.file("prospects.txt"))).size(), prospects.size() - 1 - 2);

  const RunResult nobody = l.run({"league", "retire", player});
  EXPECT_EQ(nobody.status, 1);
  EXPECT_NE(nobody.err.find("no rostered player or prospect is named '" + player + "'"), std::string::npos)
      << nobody.err;

  // The refused retirement in between must add nothing to undo, so two undos take back the
  // prospect and then the player.
  for (int undo = 0; undo < 2; ++undo) ASSERT_EQ(l.run({"league", "undo"}).status, 0);
  EXPECT_EQ(differingFiles(snapshotLeagueFiles(l.path), start), "");
}

TEST(FrontDoorNames, ArgumentsTypedAsUtf8ReachTheirPlayersUnderAnyLocale) {
  DoorLeague l;
  // Under the C locale the tables are CP932; the names are typed back as a UTF-8 terminal sends them.
  const RunResult club = l.run({"league", "show", "南陽"}, kCLocale);
  ASSERT_EQ(club.status, 0) << club.err;
  EXPECT_NE(club.out.find(cp932("南陽サンダーバーズ")), std::string::npos);

  const std::vector<std::string> sign = signNewestProspect(l);
  // The command is league, sign, a name, --for, a name; the size is checked because fields 2 and 4
  // are used next. Both were read from CP932 output and are turned into UTF-8 before they are
  // passed.
  ASSERT_EQ(sign.size(), 5u);
  const RunResult signedBare = l.run({"league", "sign", cp932ToUtf8(sign[2]), "--for", cp932ToUtf8(sign[4])}, {});
  EXPECT_EQ(signedBare.status, 0) << signedBare.err;

  // A message is CP932 throughout: the name typed is shown as the rest of the line.
  const RunResult missing = l.run({"league", "show", "北極"}, kCLocale);
  EXPECT_EQ(missing.status, 1);
  // Between the name and the clubs may stand the closest players' names, whatever the draws.
  EXPECT_NE(missing.err.find(cp932("no club or player is named '北極'")), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find(cp932("; the clubs are 1 ")), std::string::npos) << missing.err;
  EXPECT_EQ(missing.err.find("北極"), std::string::npos) << "UTF-8 beside CP932";

  // A name given under the C locale is stored as CP932, so every command still reads the file.
  ASSERT_EQ(l.run({"league", "rename", "南陽リーグ"}, kCLocale).status, 0);
  EXPECT_TRUE(holdsLineStartingWith(readFile(l.file("league.conf")), "name = " + cp932("南陽リーグ")));
  // A season has to read the settings just rewritten, so a name stored in the wrong encoding would
  // show here.
  EXPECT_EQ(l.run({"league", "season", "--quiet"}, kCLocale).status, 0);
}

// The name is written straight into league.conf, past the commands that set it, so the refusal has
// to come from reading the file.
TEST(FrontDoorNames, ControlBytesInTheNameNeverReachThePage) {
  DoorCase c;
  c.name = "a name with an escape sequence written by hand";
  c.prepare = [](DoorLeague& l) {
    std::string settings = readFile(l.file("league.conf"));
    const std::size_t at = settings.find("\nname = ") + 8;
    // The 8 added above is the length of the newline and "name = ", so `at` is the first byte of
    // the value, and everything up to the next newline is replaced. The hex escape ends at the
    // bracket, which leaves one ESC byte between a and [31m.
    settings.replace(at, settings.find('\n', at) - at, "a\x1b[31mb");
    writeFile(l.file("league.conf"), settings);
  };
  c.commandLine = {"league", "view"};
  c.status = 1;
  c.errHas = "name has no control characters";
  runDoorCase(c);
}

TEST(FrontDoorExport, TheDatabaseTakesHistoryThoughItAlwaysHasIt) {
  DoorCase c;
  c.name = "league export --format sqlite --history";
  // The output path is relative to the league directory, while `changes` is relative to the
  // directory above it, so both name the same file.
  c.commandLine = {"league", "export", "--format", "sqlite", "--history", "-o", "../league.db"};
  c.changes = {"league.db"};
  runDoorCase(c);
}

}  // namespace
