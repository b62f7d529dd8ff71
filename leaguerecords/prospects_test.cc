/*
 * Drives the prospect list through real files and compares what comes back with the records the
 * players were made from. Two helper records, one fielder and one pitcher, feed the cases: they
 * are listed, read back, rewritten, or matched against new player lines that show the same man in
 * the other layout. Later tests put a new player file, and in one case a roster, beside the list
 * to see who counts as unlisted. The last test varies only the line ends.
 */
#include "leaguerecords/prospects.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/text.h"
#include "playercore/rating_codes.h"
#include "playercore/roster.h"
#include "test_util/example_league.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

// Adds nothing to ScratchDir; it groups the tests that put league files on disk. NewPlayerLine
// below is a plain TEST because it parses strings only.
class ProspectList : public ScratchDir {};

// The values reappear as text in the expected lines below: bats 1 and hitter type 0 as "L  P",
// aptitudes 3 and 5 as C and A with 0 as "-", and a tenfold rating of 27 as 270. Changing one here
// changes those literals and the newdata lines that show the same player.
FielderRecord fielder(const std::string& name) {
  FielderRecord r;
  storeText(r.name, name);
  r.bats = 1;
  r.hitterType = 0;
  r.aptitudes = {0, 0, 3, 0, 0, 5};
  r.abilities = {2, 3, 1, 4, 5, 2, 3};
  r.modifier1 = 1;
  r.modifier2 = -2;
  r.tenfoldRating = 27;
  return r;
}

// Delivery 4 is listed as "Ls" and grade 1 as "A+". The doubled rating 73 is written as 146 and
// the shifted rating 3 as 24, that is 3 * 8.
PitcherRecord pitcher(const std::string& name) {
  PitcherRecord r;
  storeText(r.name, name);
  r.delivery = 4;
  r.grade = 1;
  r.doubledRating = 73;
  r.ratings = {2, 3, 5, 5, 1, 4};
  r.shiftedRating = 3;
  return r;
}

TEST_F(ProspectList, NewPlayersAreListedAsTheirRosterLinesAndReadBack) {
  listFielderProspect(fielder("Rookie"));
  listPitcherProspect(pitcher("Arm"));
  // A foreign name of 19 bytes cannot stand on the roster, but the list still keeps him whole.
  listFielderProspect(fielder("NineteenBytesLong19"));
  EXPECT_EQ(contentOf(kProspectFile),
            "- Rookie           L  P  - - C - - A  D  C  E  B  A  D  C +1 -2  270\n"
            "- Arm              Ls A+  146  D  C  A  A  E  B  24    0\n"
            "- NineteenBytesLong19 L  P  - - C - - A  D  C  E  B  A  D  C +1 -2  270\n");

  // Held in a local because name() returns a view into the Prospect it is called on.
  const std::vector<Prospect> list = readProspects();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name(), "Rookie");
  EXPECT_FALSE(list[0].isPitcher);
  EXPECT_TRUE(list[1].isPitcher);
  EXPECT_EQ(list[2].name(), "NineteenBytesLong19");
  // Comparing whole records shows that the scaled and lettered fields lose nothing on the way to
  // text and back: 270 must become 27 again.
  FielderRecord back;
  parseFielder(list[0].fielder, back, Scale::Growth);
  EXPECT_EQ(back, fielder("Rookie"));
  PitcherRecord backPitcher;
  parsePitcher(list[1].pitcher, backPitcher, Scale::Growth);
  EXPECT_EQ(backPitcher, pitcher("Arm"));

  // A subset in reversed order shows that the file is replaced, not appended to or sorted.
  writeProspects({list[2], list[0]});
  EXPECT_EQ(readProspects()[0].name(), "NineteenBytesLong19");
  EXPECT_EQ(readProspects()[1].fielder, list[0].fielder);
}

TEST_F(ProspectList, ALineThatWouldBeReadAsAnotherValueIsRefusedWithItsPlace) {
  const std::string good = "- Rookie L P - - C - - A D C E B A D C 1 -2 270\n";
  const struct {
    std::string line;
    std::string message;
  } cases[] = {
      {"- Rookie l P - - C - - A D C E B A D C 1 -2 270\n", "prospects.txt:2: 'l' is not a bats code"},
      {"- Arm RS A+ 146 D C A A E B 24 0\n", "prospects.txt:2: 'RS' is not a delivery code"},
      {"- Rookie L P - - C - - A D C E B A D C 1 x 270\n", "prospects.txt:2: 'x' is not a modifier"},
      {"- Rookie L P - - C - - A D C E B A D C 1 -2\n", "prospects.txt:2: 19 fields"},
      // Written again, the name would end at the NUL and the line would lose a field.
      {std::string("- R\0kie L P - - C - - A D C E B A D C 1 -2 270\n", 47), "prospects.txt:2: a NUL byte is not text"},
  };
  // The NUL case is built with an explicit length of 47, since a string made from the bare literal
  // would end at the NUL.
  for (const auto& c : cases) {
    put(kProspectFile, good + c.line);
    try {
      readProspects();
      // Reached only when nothing was thrown; the failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.message;
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  removeFileIfExists(kProspectFile);
  EXPECT_TRUE(readProspects().empty());
}

TEST(NewPlayerLine, ShowsTheSameRosterLineAsTheRecordHeWasWrittenFrom) {
  // Changed from the helper's values to match the first case: bats 0 shows as R, the last aptitude
  // 2 as D, and 26 as 260.
  FielderRecord f = fielder("Rookie");
  f.bats = 0;
  f.aptitudes = {0, 0, 3, 0, 0, 2};
  f.modifier1 = 0;
  f.modifier2 = -1;
  f.tenfoldRating = 26;
  PitcherRecord sideArm = pitcher("Arm");
  // Delivery 1 stands as "RS" in the new player file, a code the prospect list refuses above, so
  // the parser has to convert it.
  sideArm.delivery = 1;
  PitcherRecord overhand = pitcher("Foreigner");
  overhand.delivery = 3;
  const struct {
    std::string line;
    Prospect expected;
  } cases[] = {
      {cp932("Rookie\t20歳 RP ..C..D DCEBADC  0 -1 260 素質1.25 成長年数15年 ピーク28歳 35\n"), fielderProspect(f)},
      {cp932("Arm\t22歳 RS A+ 146 DCAAEB 24 素質1.25 成長年数15年 ピーク28歳 21\n"), pitcherProspect(sideArm)},
      // importgen: the name in 16 bytes, "LO" for an overhand left-hander, no points.
      {cp932("Foreigner       \t30歳 LO A+ 146 DCAAEB 24 素質1.25 成長年数15年 ピーク28歳\n"), pitcherProspect(overhand)},
  };
  for (const auto& c : cases) {
    const std::optional<Prospect> p = prospectFromNewPlayerLine(c.line);
    ASSERT_TRUE(p.has_value()) << cp932ToUtf8(c.line);
    // Compared as list lines, so the expected side goes through the same writer as a player listed
    // from his record.
    EXPECT_EQ(prospectLine(*p), prospectLine(c.expected)) << cp932ToUtf8(c.line);
  }
  // No tab, six ability letters where a full line has seven, and a delivery letter X that is
  // neither S nor O.
  for (const char* notALine : {"no tab here", "Name\t20 RP ..C..D DCEBAD 0 -1 260", "Name\t20 RX A 146 DCAAEB 24 x"})
    EXPECT_FALSE(prospectFromNewPlayerLine(notALine).has_value()) << notALine;
}

TEST_F(ProspectList, AGeneratorKeepsThePlayersOfAnOldNewPlayerFileThatTheListLacks) {
  listFielderProspect(fielder("Listed"));
  put(kNewPlayerFile, cp932("Listed\t20歳 LP ..C..A DCEBADC  1 -2 270 素質1.25 成長年数15年 ピーク28歳 35\n"
                            "Earlier\t20歳 RP ..C..D DCEBADC  0 -1 260 素質1.25 成長年数15年 ピーク28歳 35\n"));
  keepUnlistedNewPlayers("rookiegen");
  const std::vector<Prospect> list = readProspects();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name(), "Listed");
  EXPECT_EQ(list[1].name(), "Earlier");
  // The second call finds Earlier in the list that the first one extended, so a generator can run
  // repeatedly over the same file.
  keepUnlistedNewPlayers("rookiegen");
  EXPECT_EQ(readProspects().size(), 2u) << "kept once";

  // importgen shows a name of 19 bytes in its first 16; the listed player is that player.
  listFielderProspect(fielder("NineteenBytesLong19"));
  // "NineteenBytesLon" is the first 16 bytes of the listed name. Matching on full names only would
  // append him as a fourth prospect.
  put(kNewPlayerFile, cp932("NineteenBytesLon\t30歳 LP ..C..A DCEBADC  1 -2 270 素質1.25 成長年数15年 ピーク28歳\n"));
  keepUnlistedNewPlayers("importgen");
  EXPECT_EQ(readProspects().size(), 3u) << "a long name listed twice";
}

// A player of the new player file who has since joined a squad is neither listed nor kept: the
// file still shows him as he was made.
TEST_F(ProspectList, APlayerOnASquadIsNoUnlistedNewPlayer) {
  put(kNewPlayerFile, cp932("Signed\t20歳 LP ..C..A DCEBADC  1 -2 270 素質1.25 成長年数15年 ピーク28歳 35\n"
                            "Earlier\t20歳 RP ..C..D DCEBADC  0 -1 260 素質1.25 成長年数15年 ピーク28歳 35\n"));
  EXPECT_EQ(unlistedNewPlayers({}, "rookiegen").size(), 2u) << "no roster yet: nobody is on a squad";
  // Static storage keeps the League off the stack; the assignment below sets its whole content
  // before use.
  static League league;
  league = exampleLeague();
  storeText(league.blocks[7].fielders[3].name, "Signed");
  writeRoster(league);
  // The listed players are passed as empty, so only the roster can exclude Signed.
  const std::vector<Prospect> unlisted = unlistedNewPlayers({}, "rookiegen");
  ASSERT_EQ(unlisted.size(), 1u);
  EXPECT_EQ(unlisted[0].name(), "Earlier");
  keepUnlistedNewPlayers("rookiegen");
  ASSERT_EQ(readProspects().size(), 1u);
  EXPECT_EQ(readProspects()[0].name(), "Earlier");
}

}  // namespace

namespace {

// Replaces each LF with `end` and copies every other byte, so one text serves all three
// conventions.
std::string withLineEnds(const std::string& text, const std::string& end) {
  std::string out;
  for (char c : text) out += c == '\n' ? end : std::string(1, c);
  return out;
}

}  // namespace

// The pool's seasons are a keeper's file and read as the lines shown, whichever line ends it was
// saved with; the prospect list is a fixed layout as the roster is: CR LF reads as LF does, and
// CR-only line ends, which would make it one long line, are refused at its first line.
TEST_F(ProspectList, LineEndsOfThePoolFilesAreReadAsEachKindAllows) {
  const std::string since = "Rookie 3\nArm 5\n";
  listFielderProspect(fielder("Rookie"));
  listPitcherProspect(pitcher("Arm"));
  // Taken from the writer's own output before the loop overwrites the file, so the variants differ
  // from a real list in nothing but line ends.
  const std::string list = contentOf(kProspectFile);
  // Copies the names into strings, because the views would dangle once the temporary list passed
  // in is gone.
  const auto namesOf = [](const std::vector<Prospect>& prospects) {
    std::vector<std::string> names;
    for (const Prospect& p : prospects) names.emplace_back(p.name());
    return names;
  };
  const struct {
    std::string end;
    std::string listRefused;  // empty: read as with LF line ends
  } cases[] = {
      {"\n", ""},
      {"\r\n", ""},
      {"\r",
       "prospects.txt:1: the lines of this file end in CR alone (as old Mac editors save them), but league files "
       "end them in LF; convert it with: tr '\\r' '\\n' < prospects.txt > prospects.txt.lf && mv prospects.txt.lf "
       "prospects.txt"},
  };
  for (const auto& c : cases) {
    put(kProspectSinceFile, withLineEnds(since, c.end));
    EXPECT_EQ(readJoinedPool(), (std::map<std::string, int>{{"Rookie", 3}, {"Arm", 5}})) << c.end.size();
    put(kProspectSinceFile, withLineEnds("Rookie 3\nArm\n", c.end));
    EXPECT_EQ(fatalMessage([] { readJoinedPool(); }),
              ".league/prospects.since:2: a line holds a prospect's name and the season he joined the pool");
    put(kProspectFile, withLineEnds(list, c.end));
    if (c.listRefused.empty()) {
      EXPECT_EQ(namesOf(readProspects()), (std::vector<std::string>{"Rookie", "Arm"})) << c.end.size();
    } else {
      EXPECT_EQ(fatalMessage([] { readProspects(); }), c.listRefused);
    }
  }
}
