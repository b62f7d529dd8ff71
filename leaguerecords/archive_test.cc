/*
 * Checks the archive's text format in both directions and the matching of departures to careers.
 * Sample roster lines go through archiveLine and appendToArchive into a scratch archive.txt, and
 * readArchive must bring back equal records or stop with an exact message. The career test uses no
 * file: it feeds history records to HistoryCareers first, then departures to DepartedCareers in
 * the order they left.
 */
#include "leaguerecords/archive.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/text.h"
#include "leaguerecords/history.h"
#include "playercore/roster.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

using Archive = ScratchDir;

Prospect fielderLine() {
  Prospect p;
  FielderLine& f = p.fielder;
  // The archive line leaves the mark out and parseLine puts "-" back, so this is the only mark
  // that survives a round trip.
  storeText(f.mark, "-");
  storeText(f.name, cp932("山田太郎"));
  storeText(f.bats, "L");
  storeText(f.hitterType, "S");
  for (auto& a : f.aptitudes) storeText(a, "-");
  storeText(f.aptitudes[3], "B");
  // The loop below indexes this table up to kAbilities, so it needs at least that many entries.
  const char* levels[] = {"A", "B", "C", "D", "E", "S", "C"};
  for (int i = 0; i < kAbilities; ++i) storeText(f.abilities[i], levels[i]);
  f.modifier1 = -1;
  f.modifier2 = 2;
  f.tenfoldShown = 270;
  return p;
}

Prospect pitcherLine() {
  Prospect p;
  p.isPitcher = true;
  PitcherLine& l = p.pitcher;
  storeText(l.mark, "-");
  storeText(l.name, "Smith");
  storeText(l.delivery, "Ls");
  storeText(l.grade, "B+");
  l.doubledShown = 142;
  for (auto& r : l.ratings) storeText(r, "D");
  l.shiftedShown = 20;
  return p;
}

// The ratings part of an archive line: the roster line after its name, blanks trimmed at both ends.
std::string ratings(const std::string& rosterLine) {
  // Cutting at a fixed column works only while the name fits the roster's column, so a long-named
  // prospect can't be checked through this helper. A line without ratings would make the last
  // substr throw.
  std::string r = rosterLine.substr(kRosterRatingsStart);
  r.erase(r.find_last_not_of(" \n") + 1);
  return r.substr(r.find_first_not_of(' '));
}

TEST_F(Archive, LinesSayWhenWhyWhoHisEntryAndHisLastRatings) {
  RegistryEntry entry;
  storeText(entry.name, cp932("山田太郎"));
  entry.growthYears = 15;
  entry.age = 38;
  // Exactly halfway between two decimals; the line is expected to show 1.38, so this value would
  // not read back equal.
  entry.potential = 1.375;
  const ArchiveRecord retired{12, Departure::Retired, entry, fielderLine()};
  const ArchiveRecord left{13, Departure::LeftUnsigned, std::nullopt, pitcherLine()};
  EXPECT_EQ(archiveLine(retired),
            "12 retired F " + cp932("山田太郎") + " 15 38 1.38 | " + ratings(fielderLineText(fielderLine().fielder)) + "\n");
  EXPECT_EQ(archiveLine(left), "13 left P Smith - - - | " + ratings(pitcherLineText(pitcherLine().pitcher)) + "\n");

  // This record has no line end. The append has to supply one first, or the old record and the
  // first new one would become a single line.
  put(kArchiveFile, "1 left P Old - - - | R  C   138  E  C  B  B  D  B  20    0");
  appendToArchive({retired, left});
  // An empty list gives empty text, and the file must stay as it was.
  appendToArchive({});
  EXPECT_EQ(contentOf(kArchiveFile), "1 left P Old - - - | R  C   138  E  C  B  B  D  B  20    0\n" + archiveLine(retired) +
                                         archiveLine(left));
}

void expectSame(const ArchiveRecord& a, const ArchiveRecord& b) {
  EXPECT_EQ(a.season, b.season);
  EXPECT_EQ(a.why, b.why);
  // Stops this helper before b.entry is dereferenced when only one side has an entry; the caller's
  // loop still goes on to the next record.
  ASSERT_EQ(a.entry.has_value(), b.entry.has_value());
  if (a.entry) {
    EXPECT_EQ(a.entry->name, b.entry->name);
    EXPECT_EQ(a.entry->growthYears, b.entry->growthYears);
    EXPECT_EQ(a.entry->age, b.entry->age);
    EXPECT_EQ(a.entry->potential, b.entry->potential);
  }
  EXPECT_EQ(a.line.isPitcher, b.line.isPitcher);
  EXPECT_EQ(a.line.fielder, b.line.fielder);
  EXPECT_EQ(a.line.pitcher, b.line.pitcher);
}

TEST_F(Archive, LinesReadBackAsTheRecordsWritten) {
  RegistryEntry entry;
  // The archive line holds one name, and parseLine gives it to both the entry and the roster line,
  // so the two must match here for the records to compare equal.
  storeText(entry.name, cp932("山田太郎"));
  entry.growthYears = 15;
  entry.age = 38;
  entry.potential = 1.25;  // two decimals, as the line writes it
  Prospect pitcher = pitcherLine();
  pitcher.pitcher.carriedNumber = 41;
  // A foreign prospect's name may be longer than the roster's column; his ratings stay his.
  Prospect longNamed = fielderLine();
  // These 18 bytes stay within the 19 that parseLine accepts. The ratings survive because
  // ratingsOf blanks the name before it cuts at the column.
  storeText(longNamed.fielder.name, "Abcdefghijklmnopqr");
  const std::vector<ArchiveRecord> written = {{12, Departure::Retired, entry, fielderLine()},
                                              {13, Departure::LeftUnsigned, std::nullopt, pitcher},
                                              {14, Departure::LeftUnsigned, std::nullopt, longNamed}};
  EXPECT_TRUE(readArchive().empty());
  appendToArchive(written);
  put(kArchiveFile, contentOf(kArchiveFile) + "\n");  // a blank line is no record
  const std::vector<ArchiveRecord> read = readArchive();
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t i = 0; i < read.size(); ++i) expectSame(read[i], written[i]);
}

TEST_F(Archive, MalformedLinesNameFileAndLine) {
  const std::string good = "1 left P Old - - - | R  C   138  E  C  B  B  D  B  20    0\n";
  // Each row carries the fault its message names, and parseLine reports the first it meets: NUL,
  // bar, head fields from left to right, number of ratings, then their codes. A single value other
  // than "-" makes all three registry fields required, so "12 30 -" fails on the potential. The
  // row with the NUL gives its length, 46, because a plain literal would end at that byte.
  const std::pair<std::string, std::string> cases[] = {
      {"1 left P Old - - - R C 138 E C B B D B 20 0\n", "archive.txt:2: no '|' before the ratings, which every archive line has"},
      {"1 left P - - - | R C 138 E C B B D B 20 0\n",
       "archive.txt:2: 6 fields before the '|', not 7 (season, why, kind, name, growth years, age, potential)"},
      {"x left P Old - - - | R C 138 E C B B D B 20 0\n", "archive.txt:2: season \"x\" is not a whole number"},
      {"1 died P Old - - - | R C 138 E C B B D B 20 0\n", "archive.txt:2: 'died' is neither retired nor left"},
      {"1 left X Old - - - | R C 138 E C B B D B 20 0\n", "archive.txt:2: the kind is neither F nor P"},
      {"1 left P Old 12 x 1.00 | R C 138 E C B B D B 20 0\n", "archive.txt:2: age \"x\" is not a whole number"},
      {"1 left P Old 12 30 - | R C 138 E C B B D B 20 0\n", "archive.txt:2: potential \"-\" is not a decimal number"},
      {"1 left F Old - - - | R C 138 E C B B D B 20 0\n", "archive.txt:2: the fielder's ratings have 11 fields, not 18"},
      {"1 left P Old - - - | R C 138 E C B B D X 20 0\n", "archive.txt:2: 'X' is not a rating code"},
      {std::string("1 left P O\0d - - - | R C 138 E C B B D B 20 0\n", 46), "archive.txt:2: a NUL byte is not text"},
  };
  for (const auto& [bad, message] : cases) {
    put(kArchiveFile, good + bad + good);
    EXPECT_EQ(fatalMessage([] { readArchive(); }), message) << bad;
  }
}

TEST(DepartedCareers, EachDepartureClosesTheCareerItsPlayerHeld) {
  // The history's careers, by name: "A" began careers 1 (season 0), 3 (season 4, drawn again in
  // the season the first A left) and 5 (season 9); "B" began 2 in season 2, older than the
  // history; "C" began 4 and left within season 6.
  HistoryCareers careers;
  // Careers are numbered as records arrive, so the order of the rows fixes the numbers expected
  // below. B's Season record begins career 2 because no career is held under that name yet.
  const std::tuple<const char*, HistoryEvent, int> records[] = {
      {"A", HistoryEvent::Created, 0}, {"B", HistoryEvent::Season, 2}, {"A", HistoryEvent::Created, 4},
      {"C", HistoryEvent::Created, 6}, {"A", HistoryEvent::Created, 9}};
  for (const auto& [name, event, season] : records) {
    HistoryRecord r;
    storeText(r.fielder.name, name);
    r.event = event;
    r.season = season;
    careers.careerOf(r);
  }
  // Departures in archive order: name, season, the career closed. "D" has no career, nor has a
  // fourth "A" when all three of the history have closed.
  const std::tuple<const char*, int, int> departures[] = {
      {"A", 4, 1}, {"D", 5, 0}, {"C", 6, 4}, {"B", 7, 2}, {"A", 9, 3}, {"A", 12, 5}, {"A", 13, 0}};
  // One object serves all departures, since the careers it has closed decide later answers. A
  // leaving in 9 skips career 5, begun that same season, and gets 3; leaving in 12 gets 5; in 13
  // nothing is left open, so 0. C, begun and gone in 6, is found only by the second pass, which
  // accepts an equal season.
  DepartedCareers departed(careers);
  for (const auto& [name, season, career] : departures) {
    ArchiveRecord a;
    a.season = season;
    storeText(a.line.fielder.name, name);
    EXPECT_EQ(departed.careerOf(a), career) << name << " leaving in season " << season;
  }
}

}  // namespace
