/*
 * Writes the example league into a scratch directory, loads it as a snapshot and checks what is
 * built from it. One test holds the club measures against the text of the team report; the other
 * builds the page and counts pieces of its HTML.
 */
#include <gtest/gtest.h>

#include <regex>

#include "example_league.h"
#include "files.h"
#include "league_data.h"
#include "league_page.h"
#include "registry.h"
#include "roster.h"
#include "scratch_dir_fixture.h"
#include "team_report.h"
#include "text.h"
#include "transaction.h"

namespace {

using LeagueView = ScratchDir;

// Takes only numbers with a decimal point, so whole numbers in the report are passed over: "3
// -1.25" gives just "-1.25".
std::vector<std::string> numbersIn(const std::string& text) {
  static const std::regex kNumber(R"(-?[0-9]+\.[0-9]+)");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kNumber); it != std::sregex_iterator(); ++it) {
    out.push_back(it->str());
  }
  return out;
}

// Overlapping hits count too: "aa" is found twice in "aaa".
std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(LeagueView, ClubMeasuresAreTheTeamReportsNumbers) {
  League league = exampleLeague();
  std::string registry = exampleRegistry(league);
  // One first-squad closer of club 2 is missing from the registry: he counts as zeros there too.
  const std::string missing = textOf(league.blocks[2].pitchers[10].name).data();
  // The match takes in the line break before the entry as well as the one after it; "$1" puts the
  // first back, or the neighbouring entries would run together.
  registry = std::regex_replace(registry, std::regex("(^|\n)" + missing + " [^\n]*\n"), "$1");
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, registry);

  const LeagueSnapshot snapshot = loadLeague("test", kWithHistory);
  static TeamScan scan;
  readRoster(scan.league);
  // Staged, so its 336 registry rewrites stay in memory.
  beginTransaction("test");
  testing::internal::CaptureStdout();
  lookUpLeague(scan);
  testing::internal::GetCapturedStdout();
  abortTransaction();

  const auto& labels = clubMeasureLabels();
  ASSERT_EQ(labels.size(), 34u);
  for (int club = 0; club < kClubs; ++club) {
    const std::vector<double> measures = clubMeasures(snapshot, club);
    ASSERT_EQ(measures.size(), labels.size());
    std::vector<std::string> ours;
    // Compared as printed text, so the values have to agree to the decimals shown.
    for (std::size_t m = 0; m < measures.size(); ++m) ours.push_back(formatText(labels[m].format, measures[m]));
    EXPECT_EQ(ours, numbersIn(clubResultLines(scan, club))) << "club " << club;
  }
}

TEST_F(LeagueView, PageShowsEveryPlayerWithHisChangeAndEscapesNames) {
  League league = exampleLeague();
  storeText(league.blocks[0].fielders[1].name, "<i>&x");
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, exampleRegistry(league));
  // Two seasons of history for fielder 0: three points fewer in the first than now.
  const LeagueSnapshot before = loadLeague("test", kWithHistory);
  // Read before the history file is written, since the records below are built from his current
  // values.
  const int now = before.players[0].fielder.abilityPoints;
  HistoryRecord r;
  r.date = "2026-01-01";
  r.fielder = before.players[0].fielder;
  r.season = 1;
  r.fielder.abilityPoints = now - 3;
  std::string history = historyLine(r);
  r.season = 2;
  r.fielder.abilityPoints = now;
  history += historyLine(r);
  put(kHistoryFile, history);

  const LeagueSnapshot snapshot = loadLeague("test", kWithHistory);
  EXPECT_EQ(snapshot.seasons, 2);
  // With seasons 1 and 2 on record the change is measured from season 1, hence three points fewer;
  // an empty value fails here too.
  ASSERT_EQ(snapshot.players[0].pointsLastSeason, now - 3);
  EXPECT_FALSE(snapshot.players[1].pointsLastSeason);

  // Few futures will do, because only the presence of the projection charts is checked.
  const std::string page = leaguePage(snapshot, {}, 20);
  EXPECT_EQ(count(page, "class=\"page player\""), 336u);
  EXPECT_EQ(count(page, "class=\"page club\""), 6u);
  EXPECT_EQ(count(page, "<figure class=\"measure\">"), 34u);
  EXPECT_EQ(count(page, "<script"), 0u);
  EXPECT_EQ(count(page, "<i>"), 0u);
  EXPECT_GE(count(page, "&lt;i&gt;&amp;x"), 2u);  // club table and his own page
  // Once in the club table and once in the row on his own page.
  EXPECT_GE(count(page, "<td class=\"up\">+3</td>"), 2u);
  // Only fielder 0 has history: one points chart and one history table.
  EXPECT_EQ(count(page, "<figure class=\"history\">"), 1u);
  EXPECT_EQ(count(page, "<table class=\"history\">"), 1u);
  EXPECT_EQ(count(page, "<figure class=\"projection\">"), 336u);
}
