// The mistakes users make when they edit out.txt and data.txt by hand, each planted in an
// otherwise good league: agerun and teamscan either refuse and change nothing, or run and warn.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

#include "base/text.h"
#include "playercore/roster.h"
#include "test_util/e2e_util.h"
#include "test_util/example_league.h"

namespace {

const std::string kAgerun = AGERUN_PATH;
const std::string kTeamscan = TEAMSCAN_PATH;
const std::string kLeague = LEAGUE_PATH;

// Every block takes 42 lines: 11 header lines, 16 fielders, a blank, the separator, 12 pitchers,
// a blank.
int fielderLine(int block, int slot) { return block * 42 + 12 + slot; }
int pitcherLine(int block, int slot) { return block * 42 + 30 + slot; }

/// The example league as the files hold it, line by line, for planting a mistake.
struct Files {
  // The lines are held without their newlines; `joined` puts those back when the files are
  // written. Roster and registry come from separate calls of `exampleLeague`, so they agree only
  // as long as each call yields the same names.
  std::vector<std::string> roster = splitLines(rosterText(exampleLeague()));
  std::vector<std::string> registry = splitLines(exampleRegistry(exampleLeague()));
  // False makes `runCases` write no data.txt at all, which is a different mistake from a cleared
  // `registry`, where an empty file is written. The loop of the league check test does not look at
  // this flag.
  bool hasRegistry = true;
};

// Ends every line, the last one included, with a newline. No lines give an empty text, which is
// how the emptied registry becomes a file of zero bytes.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// Replaces the first occurrence of `from` in a line.
void edit(std::string& line, const std::string& from, const std::string& to) {
  std::size_t at = line.find(from);
  // Without this stop a missing `from` would reach `replace` with npos and throw. ASSERT leaves
  // only this helper, so the case that called it still runs on, with the line unedited.
  ASSERT_NE(at, std::string::npos) << line;
  // The line changes length when `to` is shorter or longer. Most plants pad to the same width
  // ("P73 " to "F3  ") so that only the code or name is wrong; the one for missing fields shortens
  // the line on purpose.
  line.replace(at, from.size(), to);
}

// Cases are filled by position, so the order of the fields matters. Status 0 means the program
// runs and warns; any other status also makes `runCases` check that the files were left alone.
struct Case {
  const char* what;
  std::function<void(Files&)> plant;
  int status;
  std::string message;  // the whole stderr line that names the mistake
};

/// Runs `program` on each planted mistake and checks the exit status, the message with its line
/// number, and that a refused run changed no file.
void runCases(const std::string& program, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // A new directory for each case keeps the backups and logs of a run that went through from
    // being taken for those of a later, refused one.
    TempDir dir;
    Files files;
    c.plant(files);
    writeFile(dir.file("out.txt"), joined(files.roster));
    if (files.hasRegistry) writeFile(dir.file("data.txt"), joined(files.registry));
    // An earlier report is planted so that a refusal which still overwrote or emptied it would
    // show.
    writeFile(dir.file("teamscan.txt"), "old report\n");
    std::map<std::string, std::string> before;
    for (const char* f : {"out.txt", "data.txt", "teamscan.txt"}) {
      // A case without data.txt leaves it out of `before`, so the comparison after the run does
      // not try to read a file that was never there.
      if (fileExists(dir.file(f))) before[f] = readFile(dir.file(f));
    }

    RunResult r = runIn(dir.path(), program);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    std::vector<std::string> errLines = splitLines(r.err);
    // The message must equal a whole line of stderr, not just a part of one. Further lines beside
    // it are accepted.
    EXPECT_NE(std::find(errLines.begin(), errLines.end(), c.message), errLines.end())
        << c.what << "\nwant: " << c.message << "\ngot:  " << r.err;
    if (c.status != 0) {
      for (const auto& [f, content] : before) EXPECT_EQ(readFile(dir.file(f)), content) << c.what << " " << f;
      // None of these files was planted, so finding one means that the run wrote something before
      // it refused.
      for (const char* f : {"data.bak", "out.bak", "data2.txt", "out2.txt"}) {
        EXPECT_FALSE(fileExists(dir.file(f))) << c.what << " " << f;
      }
    }
  }
}

TEST(HandEditedRoster, AgerunRefusesOrWarnsAtTheLine) {
  const int p = pitcherLine(6, 1), f = fielderLine(0, 0), q = pitcherLine(2, 3);
  runCases(kAgerun, {
      {"a traded player copied and not deleted",
       [](Files& x) { edit(x.roster[pitcherLine(6, 1) - 1], "P73 ", "F3  "); }, 1,
       formatText("agerun: out.txt:%d: block 7, pitcher 2: F3 also stands in block 1, fielder 4 (line %d); a player "
                  "holds one slot, or a season would age him twice; nothing changed", p, fielderLine(0, 3))},
      {"a lower-case bats code", [](Files& x) { edit(x.roster[fielderLine(0, 0) - 1], " L  P ", " l  P "); }, 0,
       formatText("agerun: out.txt:%d: warning: block 1, fielder 1 (F0): bats code \"l\" is read as \"B\"; codes are "
                  "case-sensitive (\"L\" meant?)", f)},
      {"a side-arm delivery spelled as in newdata.txt",
       [](Files& x) { edit(x.roster[pitcherLine(2, 3) - 1], " L  C ", " RS C "); }, 0,
       formatText("agerun: out.txt:%d: warning: block 3, pitcher 4 (P27): delivery code \"RS\" is read as \"R\"; codes "
                  "are case-sensitive (\"Rs\" meant?)", q)},
      {"an unknown ability code",
       [](Files& x) { edit(x.roster[fielderLine(0, 0) - 1], " E  D  C  B  A  E  D ", " E  D  X  B  A  E  D "); }, 0,
       formatText("agerun: out.txt:%d: warning: block 1, fielder 1 (F0): ability 3 \"X\" is read as \"E\"", f)},
      {"a pitcher line with two fields missing",
       [](Files& x) { edit(x.roster[pitcherLine(2, 3) - 1], " E  D  C ", " E "); }, 1,
       formatText("agerun: out.txt:%d: block 3, pitcher 4: the pitcher line ends after 11 of its 13 fields", q)},
      {"a 17th fielder line",
       [](Files& x) { x.roster.insert(x.roster.begin() + fielderLine(4, 16) - 1, x.roster[fielderLine(4, 0) - 1]); }, 1,
       formatText("agerun: out.txt:%d: block 5 has more than 16 fielder lines; this line stands where the separator "
                  "line belongs", fielderLine(4, 16))},
      {"a header line over 198 bytes", [](Files& x) { x.roster[42 * 3 + 4] = std::string(230, '=');  }, 1,
       "agerun: out.txt:131: block 4: this line is 230 bytes long, and a header or separator line holds at most 198 "
       "bytes of text; shorten it"},
      {"a roster converted to UTF-8 and not back", [](Files& x) { for (auto& line : x.roster) line = cp932ToUtf8(line); }, 1,
       "agerun: out.txt:1: this line is UTF-8 text, but league files are Shift-JIS (CP932); convert the file back "
       "with: iconv -f UTF-8 -t CP932 out.txt > out.txt.cp932 && mv out.txt.cp932 out.txt"},
  });
}

TEST(HandEditedRoster, TeamscanWarnsAboutANameInTwoSlotsAndRuns) {
  runCases(kTeamscan, {
      {"a traded player copied and not deleted",
       [](Files& x) { edit(x.roster[pitcherLine(6, 1) - 1], "P73 ", "F3  "); }, 0,
       formatText("teamscan: out.txt:%d: warning: block 7, pitcher 2: F3 also stands in block 1, fielder 4 (line %d); "
                  "a player holds one slot, and the report counts him in each", pitcherLine(6, 1), fielderLine(0, 3))},
  });
}

TEST(HandEditedRegistry, RefusedOrWarnedAtTheLine) {
  // The shared end of two messages: a missing and an empty registry are told apart only by their
  // beginnings.
  const std::string noRegistry =
      ", so no rostered player would be found; to start a new league run leaguegen, to restore a lost registry copy "
      "data.bak to data.txt; nothing changed";
  for (const std::string& program : {kAgerun, kTeamscan}) {
    const std::string name = program == kAgerun ? "agerun" : "teamscan";
    runCases(program, {
        {"data.txt deleted", [](Files& x) { x.hasRegistry = false; }, 1,
         name + ": data.txt: the player registry is missing" + noRegistry},
        {"data.txt emptied", [](Files& x) { x.registry.clear(); }, 1,
         name + ": data.txt: the player registry holds no entry" + noRegistry},
        {"data.txt converted to UTF-8 and not back",
         [](Files& x) {
           x.registry.push_back(cp932("山田") + " 12 20 1.00");
           for (auto& line : x.registry) line = cp932ToUtf8(line);
         },
         1,
         name + ": data.txt:337: this line is UTF-8 text, but league files are Shift-JIS (CP932); convert the file "
                "back with: iconv -f UTF-8 -t CP932 data.txt > data.txt.cp932 && mv data.txt.cp932 data.txt"},
        {"an age that cannot grow", [](Files& x) { x.registry[5] = "F5 12 9999 1.00"; }, 1,
         name + ": data.txt:6: age 9999 cannot grow a year older: ages run from 1 to 9999; nothing changed"},
        {"a potential no program could use", [](Files& x) { x.registry[6] = "F6 12 20 99999999999"; }, 1,
         name + ": data.txt:7: potential 99999999999 is out of range: potentials run from 0.00 to 9.99; nothing "
                "changed"},
        {"an age written with a sign", [](Files& x) { x.registry[4] = "F4 12 +20 1.00"; }, 1,
         name + ": data.txt:5: age \"+20\" has a '+', which no league file writes; write 20; nothing changed"},
        {"a potential that is no number", [](Files& x) { x.registry[200] = "P8 12 20 nan"; }, 1,
         name + ": data.txt:201: potential \"nan\" is not a decimal number; nothing changed"},
        {"a potential in hexadecimal", [](Files& x) { x.registry[7] = "F7 12 20 0x10"; }, 1,
         name + ": data.txt:8: potential \"0x10\" is not a decimal number; nothing changed"},
        {"an entry appended by hand for an existing name",
         [](Files& x) { x.registry.push_back("F0 15 25 1.80"); }, 0,
         name + ": data.txt:337: warning: F0 has 2 entries; this last one counts, and the one on line 1 is ignored"},
    });
  }
}

TEST(LeagueCheckCommand, ListsEachPlantedMistakeAndChangesNothing) {
  struct CheckCase {
    const char* what;
    std::function<void(Files&)> plant;
    // Compared as a whole and in order, so an extra finding fails the case just as a missing one
    // does.
    std::vector<std::string> listed;  // the whole output
  };
  const std::vector<CheckCase> cases = {
      {"a league written by the programs", [](Files&) {}, {"no problems found"}},
      {"the mistakes of a season of hand edits",
       [](Files& x) {
         edit(x.roster[pitcherLine(6, 1) - 1], "P73 ", "F3  ");
         edit(x.roster[fielderLine(0, 0) - 1], " L  P ", " l  P ");
         x.registry.erase(x.registry.begin() + 20);  // F20
         x.registry.push_back("F0 15 25 1.80");
       },
       {formatText("out.txt:%d: warning: block 1, fielder 1 (F0): bats code \"l\" is read as \"B\"; codes are "
                   "case-sensitive (\"L\" meant?)", fielderLine(0, 0)),
        formatText("out.txt:%d: error: block 7, pitcher 2: F3 also stands in block 1, fielder 4 (line %d); a player "
                   "holds one slot, or a season would age him twice (agerun refuses)",
                   pitcherLine(6, 1), fielderLine(0, 3)),
        formatText("out.txt:%d: warning: block 2, fielder 5: F20 is not in data.txt; a season does not grow him and the "
                   "report counts him as zero", fielderLine(1, 4)),
        "data.txt:336: warning: F0 has 2 entries; this last one counts, and the one on line 1 is ignored",
        "1 error, 3 warnings"}},
      {"a registry in UTF-8",
       [](Files& x) {
         x.registry.push_back(cp932("山田") + " 12 20 1.00");
         for (auto& line : x.registry) line = cp932ToUtf8(line);
       },
       {"data.txt:337: error: this line is UTF-8 text, but league files are Shift-JIS (CP932); convert the file back "
        "with: iconv -f UTF-8 -t CP932 data.txt > data.txt.cp932 && mv data.txt.cp932 data.txt",
        "1 error, 0 warnings"}},
  };
  for (const CheckCase& c : cases) {
    TempDir dir;
    Files files;
    c.plant(files);
    writeFile(dir.file("out.txt"), joined(files.roster));
    writeFile(dir.file("data.txt"), joined(files.registry));
    const std::string roster = readFile(dir.file("out.txt")), registry = readFile(dir.file("data.txt"));

    RunResult r = runIn(dir.path(), kLeague, {"check"});
    // A clean league prints one line, while findings are followed by a line of totals and so make
    // at least two. Warnings alone would therefore also be expected to give status 1.
    EXPECT_EQ(r.status, c.listed.size() == 1 ? 0 : 1) << c.what << ": " << r.err;
    EXPECT_EQ(splitLines(r.out), c.listed) << c.what;
    // Here the findings are the command's output and go to stdout, whereas agerun and teamscan
    // name the mistakes on stderr.
    EXPECT_EQ(r.err, "") << c.what;
    EXPECT_EQ(readFile(dir.file("out.txt")), roster) << c.what;
    EXPECT_EQ(readFile(dir.file("data.txt")), registry) << c.what;
  }
}

}  // namespace
