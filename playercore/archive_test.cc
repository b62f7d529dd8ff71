/*
 * Checks the text of archive lines and their append to a file in a scratch directory. One fielder
 * and one pitcher are built, and the expected ratings are cut from the roster's own line texts, so
 * the test fixes what the archive puts around the ratings and not the roster's columns.
 */
#include "archive.h"

#include <gtest/gtest.h>

#include "files.h"
#include "roster.h"
#include "scratch_dir_fixture.h"
#include "text.h"

namespace {

using Archive = ScratchDir;

// Leaves isPitcher at its default, which the "F" in the expected line depends on.
Prospect fielderLine() {
  Prospect p;
  FielderLine& f = p.fielder;
  storeText(f.mark, "-");
  storeText(f.name, cp932("山田太郎"));
  storeText(f.bats, "L");
  storeText(f.hitterType, "S");
  for (auto& a : f.aptitudes) storeText(a, "-");
  storeText(f.aptitudes[3], "B");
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
  // Cuts off the mark and the name columns; something other than blanks must follow them.
  std::string r = rosterLine.substr(kRosterRatingsStart);
  r.erase(r.find_last_not_of(" \n") + 1);
  return r.substr(r.find_first_not_of(' '));
}

TEST_F(Archive, LinesSayWhenWhyWhoHisEntryAndHisLastRatings) {
  RegistryEntry entry;
  storeText(entry.name, cp932("山田太郎"));
  entry.growthYears = 15;
  entry.age = 38;
  // 1.375 is exact in binary, so its two decimals are a true tie and go to the even digit: 1.38.
  entry.potential = 1.375;
  const ArchiveRecord retired{12, Departure::Retired, entry, fielderLine()};
  const ArchiveRecord left{13, Departure::LeftUnsigned, std::nullopt, pitcherLine()};
  EXPECT_EQ(archiveLine(retired),
            "12 retired F " + cp932("山田太郎") + " 15 38 1.38 | " + ratings(fielderLineText(fielderLine().fielder)) + "\n");
  EXPECT_EQ(archiveLine(left), "13 left P Smith - - - | " + ratings(pitcherLineText(pitcherLine().pitcher)) + "\n");

  // The old line has no line end, and the expected content shows that the append supplies it
  // before the first new record.
  put(kArchiveFile, "1 left P Old - - - | R  C   138  E  C  B  B  D  B  20    0");
  appendToArchive({retired, left});
  // An empty batch must add nothing, not even a line end.
  appendToArchive({});
  EXPECT_EQ(contentOf(kArchiveFile), "1 left P Old - - - | R  C   138  E  C  B  B  D  B  20    0\n" + archiveLine(retired) +
                                         archiveLine(left));
}

}  // namespace
