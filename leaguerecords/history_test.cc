/*
 * Exercises the league's history from a single line up to whole seasons, with the history file
 * written into a scratch directory. Two example records with fixed values supply the data, and
 * expectSame compares what was read with what was written. The reading tests set the recent-season
 * reader against readHistory, so the plain reader serves as the yardstick. The transaction tests
 * append inside a run and look both before and after it ends, which separates what a run sees from
 * what the file keeps. The career test needs no file and feeds its records straight to
 * HistoryCareers.
 */
#include "leaguerecords/history.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/text.h"
#include "journal/transaction.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

using History = ScratchDir;

// The first test spells these values out as text, and the transaction tests count on from season
// 3, so a value changed here has to be changed there too. isPitcher keeps its default of false,
// and the pitcher half stays zeroed.
HistoryRecord exampleFielder() {
  HistoryRecord r;
  r.season = 3;
  r.date = "2026-04-01";
  r.block = 7;
  r.slot = 15;
  FielderRecord& f = r.fielder;
  storeText(f.name, cp932("山田太郎"));
  f.bats = 2;
  f.hitterType = 1;
  f.aptitudes = {5, 0, 0, 2, 0, 3};
  f.abilities = {1, 2, 3, 4, 5, 4, 3};
  f.modifier1 = -2;
  f.modifier2 = 1;
  f.tenfoldRating = 31;
  f.age = 25;
  f.growthYears = 15;
  // The expected lines carry two decimals, and expectSame compares records exactly: a potential
  // such as 1.375 would not survive the trip through the file.
  f.potential = 1.37;
  f.abilityPoints = 35;
  return r;
}

// Takes the paths the fielder does not: a creation instead of a season, a plain ASCII name, block
// and slot left at -1, and a negative last rating.
HistoryRecord examplePitcher() {
  HistoryRecord r;
  r.season = 0;
  r.date = "2025-12-31";
  r.event = HistoryEvent::Created;
  r.isPitcher = true;
  PitcherRecord& p = r.pitcher;
  storeText(p.name, "Smith");
  p.delivery = 5;
  p.grade = 3;
  p.doubledRating = 73;
  p.ratings = {2, 3, 5, 5, 1, 4};
  p.shiftedRating = -1;
  p.age = 30;
  p.growthYears = 12;
  p.potential = 2.0;
  p.abilityPoints = 25;
  return r;
}

// Compares both halves of the record, the unused one too, so a reader that leaves values in the
// wrong half is caught. EXPECT rather than ASSERT lists each differing field at once.
void expectSame(const HistoryRecord& a, const HistoryRecord& b) {
  EXPECT_EQ(a.season, b.season);
  EXPECT_EQ(a.date, b.date);
  EXPECT_EQ(a.event, b.event);
  EXPECT_EQ(a.block, b.block);
  EXPECT_EQ(a.slot, b.slot);
  EXPECT_EQ(a.isPitcher, b.isPitcher);
  EXPECT_EQ(a.fielder, b.fielder);
  EXPECT_EQ(a.pitcher, b.pitcher);
}

}  // namespace

TEST_F(History, LinesReadBackAsTheRecordsWritten) {
  EXPECT_EQ(historyLine(exampleFielder()),
            "F 3 2026-04-01 season 7 15 " + cp932("山田太郎") + " 25 15 1.37 35 2 1 5 0 0 2 0 3 1 2 3 4 5 4 3 -2 1 31\n");
  EXPECT_EQ(historyLine(examplePitcher()), "P 0 2025-12-31 new -1 -1 Smith 30 12 2.00 25 5 3 73 2 3 5 5 1 4 -1\n");

  // The season 0 record stands first and the season 3 record last, so the answer 3 below can come
  // neither from the first line nor from the number of lines, which is 2.
  put(kHistoryFile, historyLine(examplePitcher()) + historyLine(exampleFielder()));
  std::vector<HistoryRecord> read = readHistory();
  ASSERT_EQ(read.size(), 2u);
  expectSame(read[0], examplePitcher());
  expectSame(read[1], exampleFielder());
  EXPECT_EQ(read[1].name(), cp932("山田太郎"));
  EXPECT_EQ(recordedSeasons(), 3);
}

// Puts nothing in place first, so it relies on the fixture starting without a history file.
TEST_F(History, MissingFileIsNoHistory) {
  EXPECT_TRUE(readHistory().empty());
  EXPECT_EQ(recordedSeasons(), 0);
}

TEST_F(History, MalformedLinesNameFileAndLine) {
  const std::string good = historyLine(exampleFielder());
  // The expected counts follow from the layout: eleven shared fields up to the points, then 2 + 6
  // + 7 + 3 for a fielder, 29 in all, or 3 + 6 + 1 for a pitcher, 21 in all. The NUL case passes
  // its length of 68 because a string built from the bare literal would end at the NUL, and its
  // literal is split so that the digits of the year do not join the \0 escape.
  const std::pair<std::string, std::string> cases[] = {
      {"X 3 2026-04-01 season 7 15 A 25 15 1.37 35\n", "history.txt:2: a history line starts with F or P"},
      {"\n", "history.txt:2: a history line starts with F or P"},
      {"P 0 2025-12-31 new -1 -1 Smith 30 12 2.00 25 5 3 73 2 3 5 5 1 4\n",
       "history.txt:2: the pitcher line has 20 fields, not 21"},
      {"P 0 2025-12-31 born -1 -1 Smith 30 12 2.00 25 5 3 73 2 3 5 5 1 4 -1\n",
       "history.txt:2: the event 'born' is neither new nor season"},
      {"P 0 2025-12-31 new -1 -1 Smith 3O 12 2.00 25 5 3 73 2 3 5 5 1 4 -1\n",
       "history.txt:2: age \"3O\" is not a whole number"},
      {"P 0 2025-12-31 new -1 -1 Smith 30 12 x 25 5 3 73 2 3 5 5 1 4 -1\n",
       "history.txt:2: potential \"x\" is not a decimal number"},
      // Written back, the date would end at the NUL and the line would lose its fields.
      {std::string("P 0 \0" "2025-12-31 new -1 -1 Smith 30 12 2.00 25 5 3 73 2 3 5 5 1 4 -1\n", 68),
       "history.txt:2: a NUL byte is not text"},
  };
  for (const auto& [bad, message] : cases) {
    // The bad line sits between two good ones, so the reported number must be 2; a reader that
    // gave up at the first or last line would name another.
    put(kHistoryFile, good + bad + good);
    EXPECT_EQ(fatalMessage([] { readHistory(); }), message) << bad;
  }
  // The season count parses only the last line, and gives its number too.
  put(kHistoryFile, good + good + "F 3 x\n");
  EXPECT_EQ(fatalMessage([] { recordedSeasons(); }), "history.txt:3: the fielder line has 3 fields, not 29");
}

TEST_F(History, SeasonsFollowEachOtherAndNewPlayersJoinTheCurrentOne) {
  static std::array<FielderRecord, kLeagueFielders> fielders{};
  static std::array<PitcherRecord, kLeaguePitchers> pitchers{};
  for (int f = 0; f < kLeagueFielders; ++f) {
    storeText(fielders[f].name, "F" + std::to_string(f));
    fielders[f].age = 20 + f % 10;
    fielders[f].growthYears = 12 + f % 7;
  }
  for (int p = 0; p < kLeaguePitchers; ++p) {
    storeText(pitchers[p].name, "P" + std::to_string(p));
    pitchers[p].age = 20 + p % 10;
    pitchers[p].growthYears = 12 + p % 7;
  }
  // One gap lies among the fielders and one at the very end of the pitchers. The gap at 17 shows
  // that a skipped player does not shift the block and slot of those after him.
  fielders[17].age = 0;  // not in the registry: nothing to record
  pitchers[143].age = 0;

  FielderRecord rookie = exampleFielder().fielder;
  appendCreatedFielder(rookie);
  appendSeasonHistory(fielders, pitchers);
  appendCreatedPitcher(examplePitcher().pitcher, 3, 4);
  appendSeasonHistory(fielders, pitchers);

  std::vector<HistoryRecord> read = readHistory();
  // Each season writes 191 of 192 fielders and 143 of 144 pitchers, 334 lines, and one creation
  // stands before each season.
  ASSERT_EQ(read.size(), 1 + 334 + 1 + 334u);
  EXPECT_EQ(read[0].season, 0);
  EXPECT_EQ(read[0].event, HistoryEvent::Created);
  EXPECT_EQ(read[0].block, -1);
  EXPECT_EQ(read[0].fielder, rookie);

  // The rookie is read[0] and fielders 0 to 16 are read[1] to read[17], so fielder 18 follows at
  // index 18. His place comes from his index, not from his line: 18 = 1 * 16 + 2 gives block 1,
  // slot 2.
  const HistoryRecord& f18 = read[1 + 17];
  EXPECT_EQ(f18.season, 1);
  EXPECT_EQ(f18.event, HistoryEvent::Season);
  EXPECT_EQ(f18.name(), "F18");
  EXPECT_EQ(f18.block, 1);
  EXPECT_EQ(f18.slot, 2);
  // The pitchers start at index 192, after the rookie and 191 fielders, so pitcher 142 is
  // read[334], the season's last line. With 12 pitchers to a block, 142 = 11 * 12 + 10.
  const HistoryRecord& p142 = read[334];
  EXPECT_TRUE(p142.isPitcher);
  EXPECT_EQ(p142.name(), "P142");
  EXPECT_EQ(p142.block, 11);
  EXPECT_EQ(p142.slot, 10);

  // A creation takes the number of the season already completed, here 1, and only the following
  // season moves on to 2.
  EXPECT_EQ(read[335].season, 1);
  EXPECT_EQ(read[335].block, 3);
  EXPECT_EQ(read[336].season, 2);
  EXPECT_EQ(read.back().season, 2);
  EXPECT_EQ(recordedSeasons(), 2);
  EXPECT_EQ(read.back().date, historyDate());
}

TEST_F(History, TheSeasonAndTheLastSeasonsAreReadFromTheEnd) {
  // Enough seasons that the last ones lie far beyond the first piece read from the end.
  std::string text;
  for (int season = 0; season <= 40; ++season) {
    for (int player = 0; player < 12; ++player) {
      HistoryRecord r = player % 2 ? examplePitcher() : exampleFielder();
      r.season = season;
      r.event = player == 0 ? HistoryEvent::Created : HistoryEvent::Season;
      storeText(r.isPitcher ? r.pitcher.name : r.fielder.name, formatText("N%d", player));
      text += historyLine(r);
    }
  }
  put(kHistoryFile, text);
  EXPECT_EQ(recordedSeasons(), 40);
  const std::vector<HistoryRecord> all = readHistory();
  // From 41 nothing is left, from 40 just the last season, and from 0 the whole file, which makes
  // the reader go back to the very start.
  for (int from : {41, 40, 39, 30, 0}) {
    SCOPED_TRACE(from);
    const std::vector<HistoryRecord> recent = recentHistory(from);
    // Each season has exactly 12 lines, so season `from` starts at record 12 * from; for 41 that
    // is 492, the end of the list.
    const std::vector<HistoryRecord> expected(all.begin() + 12 * std::min(from, 41), all.end());
    ASSERT_EQ(recent.size(), expected.size());
    for (std::size_t i = 0; i < recent.size(); ++i) expectSame(recent[i], expected[i]);
  }
}

// Inside a run that has appended lines (a class created before the clubs' moves, in one season
// run), the last seasons are the file's end and the run's lines, read as the whole staged file
// would give them, with a last line an editor left without its end too.
TEST_F(History, ARunThatAppendedReadsTheLastSeasonsWithItsOwnLines) {
  for (const char* lastEnd : {"\n", ""}) {
    SCOPED_TRACE(*lastEnd ? "line end" : "no line end");
    std::string text;
    for (int season = 0; season <= 40; ++season) {
      for (int player = 0; player < 12; ++player) {
        HistoryRecord r = player % 2 ? examplePitcher() : exampleFielder();
        r.season = season;
        storeText(r.isPitcher ? r.pitcher.name : r.fielder.name, formatText("N%d", player));
        text += historyLine(r);
      }
    }
    // Takes off the last line end, which lastEnd then puts back or leaves out.
    text.pop_back();
    put(kHistoryFile, text + lastEnd);
    beginTransaction("test");
    // Both creations join season 40, so asking from 40 gives 14 records and asking from 41 still
    // gives none.
    appendCreatedFielder(exampleFielder().fielder);
    appendCreatedFielder(exampleFielder().fielder, 2, 3);
    const std::vector<HistoryRecord> all = readHistory();
    for (int from : {41, 40, 30, 0}) {
      SCOPED_TRACE(from);
      const std::vector<HistoryRecord> recent = recentHistory(from);
      std::vector<HistoryRecord> expected;
      for (const HistoryRecord& r : all)
        if (r.season >= from) expected.push_back(r);
      // An ASSERT would return from the test here and leave the transaction open. With EXPECT the
      // loop must stop at the shorter list instead.
      EXPECT_EQ(recent.size(), expected.size());
      for (std::size_t i = 0; i < std::min(recent.size(), expected.size()); ++i) expectSame(recent[i], expected[i]);
    }
    abortTransaction();
    // 492 records from the file and two from the run: had the first creation been glued to a last
    // line without its end, the count would not come to 494.
    EXPECT_EQ(all.size(), 41u * 12u + 2u);
  }
}

// A history of one record of season 3, and a season's records of one fielder to append to it.
struct OneFielderSeason {
  std::array<FielderRecord, kLeagueFielders> fielders{};
  std::array<PitcherRecord, kLeaguePitchers> pitchers{};
};

// The season is built once, but the file is written anew at each call, so each test starts from
// season 3. Only fielder 0 has an age, so one appended season is one line. The returned reference
// stays valid because the season is static.
const OneFielderSeason& historyOfSeasonThree() {
  static const OneFielderSeason season = [] {
    OneFielderSeason s;
    storeText(s.fielders[0].name, "F0");
    s.fielders[0].age = 20;
    s.fielders[0].growthYears = 15;
    return s;
  }();
  replaceFile(kHistoryFile, historyLine(exampleFielder()));
  return season;
}

TEST_F(History, ARunSeesTheSeasonItAppendedAndAnAbortedRunLeavesNone) {
  const auto& [fielders, pitchers] = historyOfSeasonThree();
  beginTransaction("test");
  appendSeasonHistory(fielders, pitchers);
  // The file held season 3, so the appended season is 4, seen before anything is committed. The
  // creation below stays in season 4 and the second season becomes 5.
  EXPECT_EQ(recordedSeasons(), 4);
  appendCreatedFielder(exampleFielder().fielder);
  appendSeasonHistory(fielders, pitchers);
  EXPECT_EQ(recordedSeasons(), 5);
  abortTransaction();
  // The count falls back from 5 to 3 with the abort, and a fresh transaction must not bring the
  // dropped seasons back.
  EXPECT_EQ(recordedSeasons(), 3);
  beginTransaction("test");
  EXPECT_EQ(recordedSeasons(), 3);
  abortTransaction();
  const std::vector<HistoryRecord> read = readHistory();
  EXPECT_EQ(read.size(), 1u);
}

// One process may run run after run (a command that plays several seasons): a run that failed
// after appending a season must not make the next one believe that season was recorded.
TEST_F(History, ARunAfterAFailedOneInTheSameProcessReadsTheSeasonFromTheFile) {
  const auto& [fielders, pitchers] = historyOfSeasonThree();
  beginTransaction("test");
  appendSeasonHistory(fielders, pitchers);
  abortTransaction();
  beginTransaction("test");
  // A count kept from the aborted run would give 4 here, and the season appended next would be
  // numbered 5. The third run then reads 4, the committed season.
  EXPECT_EQ(recordedSeasons(), 3);
  appendSeasonHistory(fielders, pitchers);
  commitTransaction();
  beginTransaction("test");
  EXPECT_EQ(recordedSeasons(), 4);
  abortTransaction();
}

TEST(HistoryCareers, ANameDrawnAgainBeginsANewCareerAndOldPlayersBeginOneToo) {
  // Each record: event, name, season; then the career it must get. "A" is created, plays, leaves
  // and is drawn again; "B" is older than the history; "C" is a pitcher created twice in a row
  // without a season between.
  struct Step {
    HistoryEvent event;
    const char* name;
    int season;
    int career;
  };
  // The fourth record creates "A" while career 1 still holds the name, so it opens career 3, and
  // the season 2 record of "A" follows it there. "B" opens career 2 with a season record, since no
  // creation came before it.
  const Step steps[] = {
      {HistoryEvent::Created, "A", 0, 1}, {HistoryEvent::Season, "B", 1, 2}, {HistoryEvent::Season, "A", 1, 1},
      {HistoryEvent::Created, "A", 1, 3}, {HistoryEvent::Season, "A", 2, 3}, {HistoryEvent::Season, "B", 2, 2},
      {HistoryEvent::Created, "C", 2, 4}, {HistoryEvent::Created, "C", 2, 5}, {HistoryEvent::Season, "C", 3, 5},
  };
  HistoryCareers careers;
  for (const Step& step : steps) {
    // Comparing with a std::string compares the letters; two char pointers would compare
    // addresses.
    HistoryRecord r = step.name == std::string("C") ? examplePitcher() : exampleFielder();
    storeText(r.isPitcher ? r.pitcher.name : r.fielder.name, step.name);
    r.event = step.event;
    r.season = step.season;
    EXPECT_EQ(careers.careerOf(r), step.career) << step.name << " in season " << step.season;
    EXPECT_EQ(careers.heldBy(step.name), step.career) << step.name;
  }
  // Asking about an unknown name must give 0 and an empty list.
  EXPECT_EQ(careers.heldBy("D"), 0);
  EXPECT_TRUE(careers.careersOf("D").empty());
  auto starts = [&](const char* name) {
    std::vector<std::pair<int, int>> out;
    for (const HistoryCareers::Start& s : careers.careersOf(name)) out.push_back({s.career, s.season});
    return out;
  };
  EXPECT_EQ(starts("A"), (std::vector<std::pair<int, int>>{{1, 0}, {3, 1}}));
  EXPECT_EQ(starts("B"), (std::vector<std::pair<int, int>>{{2, 1}}));
  // Both careers of "C" start in season 2: the season alone cannot tell them apart, the number
  // does.
  EXPECT_EQ(starts("C"), (std::vector<std::pair<int, int>>{{4, 2}, {5, 2}}));
}
