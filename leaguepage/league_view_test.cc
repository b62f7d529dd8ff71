/*
 * Checks the league page and the data behind it against values worked out by hand or by the team
 * report. The fixture tests write roster, registry and, where needed, history files into a scratch
 * directory, load a snapshot from them, and compare its numbers or the page's HTML with the
 * expected ones. Files must be put before loadLeague, so a test that needs a player's record to
 * build its history loads once, writes the history and loads again. Small text helpers count
 * markup and read the drawn charts back from their SVG, so chart tests compare clubs, seasons and
 * ranks instead of raw coordinates.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "base/files.h"
#include "base/text.h"
#include "journal/transaction.h"
#include "leaguepage/html_text.h"
#include "leaguepage/league_data.h"
#include "leaguepage/league_page.h"
#include "playercore/club_measures.h"
#include "playercore/registry.h"
#include "playercore/roster.h"
#include "teamscan/team_report.h"
#include "test_util/example_league.h"
#include "test_util/season_lines.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

using LeagueView = ScratchDir;

// Takes only numbers with a decimal point, so whole numbers in a report line are passed over: "3
// 12.50 -0.4" gives "12.50" and "-0.4". They stay text, so a comparison also checks the rounding
// and the number of decimals.
std::vector<std::string> numbersIn(const std::string& text) {
  static const std::regex kNumber(R"(-?[0-9]+\.[0-9]+)");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kNumber); it != std::sregex_iterator(); ++it) {
    out.push_back(it->str());
  }
  return out;
}

// The search resumes one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa". The tests mostly expect exactly 1, which catches a piece that is missing
// as well as one written twice.
std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// Lets a test pass a whole player row as the model. The inner call has a FielderRecord as its
// first argument, so it picks the other overload and does not recurse.
std::string squadSeasonLine(const PlayerRow& model, int season, int block, int points) {
  return squadSeasonLine(model.fielder, season, block, points);
}

// Returns the first stretch from `open` through `close`, both markers included. If either is
// missing the result is empty; drawnChart then finds no lines, and the size checks in the tests
// fail.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
  const std::size_t from = text.find(open);
  if (from == std::string::npos) return {};
  const std::size_t to = text.find(close, from);
  return to == std::string::npos ? std::string() : text.substr(from, to + close.size() - from);
}

// A club chart as the page drew it: per club, its points as [x, y] texts, and the value and
// season ticks by where they stand.
struct DrawnChart {
  // Indexed by club. Coordinates stay as the page wrote them, so a point can be matched to a tick
  // by equal text, with no rounding in between.
  std::vector<std::vector<std::pair<std::string, std::string>>> lines;
  std::vector<std::string> titles;
  // Keyed by text, so iteration is in text order and not by height: "100" comes before "20".
  // Convert to numbers before reasoning about top and bottom.
  std::map<std::string, std::string> valueAtY;   // y -> label
  // Keyed by number, so the first entry is the earliest labelled season and the last entry the
  // latest.
  std::map<int, std::string> xOfSeason;          // season -> x
};

// Reads the chart back with patterns that fix the attribute order and class names of the markup.
// An element written differently is skipped without an error, so callers check the sizes before
// they index into the result.
DrawnChart drawnChart(const std::string& svg) {
  DrawnChart out;
  static const std::regex kLine(R"re(<polyline class="club([0-9])" points="([^"]*)"><title>([^<]*)</title></polyline>)re");
  static const std::regex kValueTick(R"re(<text class="tick value-tick" x="[^"]*" y="([^"]*)"[^>]*>([^<]*)</text>)re");
  static const std::regex kSeasonTick(R"re(<text class="tick season-tick" x="([^"]*)"[^>]*>([0-9]+)</text>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kLine); it != std::sregex_iterator(); ++it) {
    // The digit in the class must equal the number of lines read so far. This is what makes the
    // position in `lines` and `titles` a club number.
    EXPECT_EQ(std::stoi((*it)[1]), static_cast<int>(out.lines.size())) << "the lines in club order";
    std::vector<std::pair<std::string, std::string>> points;
    // Points are separated by spaces and their coordinates by a comma: "10,20 30,40" becomes
    // ("10","20") and ("30","40").
    std::istringstream list((*it)[2].str());
    for (std::string point; list >> point;) {
      const std::size_t comma = point.find(',');
      points.push_back({point.substr(0, comma), point.substr(comma + 1)});
    }
    out.lines.push_back(points);
    out.titles.push_back((*it)[3]);
  }
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kValueTick); it != std::sregex_iterator(); ++it)
    out.valueAtY[(*it)[1]] = (*it)[2];
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kSeasonTick); it != std::sregex_iterator(); ++it)
    out.xOfSeason[std::stoi((*it)[2])] = (*it)[1];
  return out;
}

// The ranks a chart's line shows, read back through the labels at the heights its points stand.
std::vector<std::string> ranksShown(const DrawnChart& chart, int club) {
  // `club` must be below the number of lines read, which the callers assert first. A point that
  // stands at no labelled height yields a text with its y, so a failed comparison shows where it
  // was drawn.
  std::vector<std::string> out;
  for (const auto& [x, y] : chart.lines[club]) {
    const auto label = chart.valueAtY.find(y);
    out.push_back(label == chart.valueAtY.end() ? "off the ranks at " + y : label->second);
  }
  return out;
}

// Builds the complete table row, one cell per club in club order, so a single count of it on the
// page checks the numbers, their order and that no cell is added.
std::string seasonsFirstRow(const std::array<int, kClubs>& counts) {
  std::string row = "<tr class=\"seasons-first\"><td class=\"name\">首位回数</td>";
  for (int n : counts) row += formatText("<td>%d</td>", n);
  return row + "</tr>";
}

}  // namespace

// Computes the club measures in two independent ways from the same files, by the snapshot and by
// the team report, and compares them as printed. The measures must therefore stand in the order in
// which the report prints them.
TEST_F(LeagueView, ClubMeasuresAreTheTeamReportsNumbers) {
  League league = exampleLeague();
  std::string registry = exampleRegistry(league);
  // One first-squad closer of club 2 is missing from the registry: he counts as zeros there too.
  const std::string missing = textOf(league.blocks[2].pitchers[10].name).data();
  // The pattern removes the player's whole line. The line break before it is captured and put back
  // by $1, so the line above does not run into the one below.
  registry = std::regex_replace(registry, std::regex("(^|\n)" + missing + " [^\n]*\n"), "$1");
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, registry);

  const LeagueSnapshot snapshot = loadLeague("test", kWithHistory);
  static TeamScan scan;
  readRoster(scan.league);
  // Staged, so its 336 registry rewrites stay in memory.
  beginTransaction("test");
  // The lookup's console output is captured and dropped; only the numbers it leaves in `scan` are
  // compared.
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
    // Each measure is printed with its own label's format, which needs a decimal point, since
    // numbersIn would pass over a whole number in the report.
    for (std::size_t m = 0; m < measures.size(); ++m) ours.push_back(formatText(labels[m].format, measures[m]));
    EXPECT_EQ(ours, numbersIn(clubResultLines(scan, club))) << "club " << club;
  }
}

// Follows one player with markup in his name through the club table and the script data, and
// checks that his history gives a change in points while a player without history gets none.
TEST_F(LeagueView, PageShowsEveryPlayerWithHisChangeAndEscapesNames) {
  League league = exampleLeague();
  storeText(league.blocks[0].fielders[1].name, "<i>&x");
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, exampleRegistry(league));
  // Two seasons of history for fielder 0: three points fewer in the first than now.
  const LeagueSnapshot before = loadLeague("test", kWithHistory);
  // The first load supplies fielder 0's current record and points, from which the history lines
  // are built.
  const int now = before.players[0].fielder.abilityPoints;
  HistoryRecord r;
  r.date = "2026-01-01";
  r.fielder = before.players[0].fielder;
  // Block 0 and slot 0 count from zero; the page's data shows them as club 0, squad 1, slot 1, as
  // the expected history rows below spell out.
  r.block = 0;
  r.slot = 0;
  r.season = 1;
  r.fielder.abilityPoints = now - 3;
  std::string history = historyLine(r);
  r.season = 2;
  r.fielder.abilityPoints = now;
  history += historyLine(r);
  put(kHistoryFile, history);

  const LeagueSnapshot snapshot = loadLeague("test", kWithHistory);
  EXPECT_EQ(snapshot.seasons, 2);
  // With two seasons on file the previous one is season 1, so its points are taken and not those
  // of season 2. An empty optional would fail this comparison too.
  ASSERT_EQ(snapshot.players[0].pointsLastSeason, now - 3);
  EXPECT_FALSE(snapshot.players[1].pointsLastSeason);

  const std::string page = leaguePage(snapshot, LeagueSettings{}, 20);
  EXPECT_EQ(count(page, "class=\"page club\""), 6u);
  EXPECT_EQ(count(page, "<title>リーグ</title>"), 1u) << "an unnamed league";
  // Every rostered player's page is data the page's script draws when he is opened.
  EXPECT_EQ(count(page, "\"row\":"), 336u);
  // 336 is the 192 fielders and 144 pitchers of the rosters.
  EXPECT_EQ(count(page, "\"pr\":[["), 336u);
  EXPECT_EQ(count(page, "<script"), 2u);
  EXPECT_EQ(count(page, "<i>"), 0u);
  EXPECT_EQ(count(page, "</script>"), 2u) << "no text closes the data early";
  EXPECT_EQ(count(page, "&lt;i&gt;&amp;x"), 1u);                       // the club table
  EXPECT_EQ(count(page, "\\u0026lt;i\\u0026gt;\\u0026amp;x"), 1u);      // his row in the data
  EXPECT_EQ(count(page, "\"n\":\"\\u003ci\\u003e\\u0026x\""), 1u);          // his name, escaped when drawn
  // The change is now - (now - 3) = 3. It appears once because no other player has a previous
  // season to compare with.
  EXPECT_EQ(count(page, "<td class=\"up\">+3</td>"), 1u);
  // Only fielder 0 has history: season, created, club, squad, slot, age, points, then his ratings.
  const FielderRecord& f = snapshot.players[0].fielder;
  EXPECT_EQ(count(page, formatText("\"h\":[[1,0,0,1,1,%d,%d,", f.age, now - 3)), 1u);
  // The leading "],[" shows that season 2 follows season 1 inside the same player's array, oldest
  // first.
  EXPECT_EQ(count(page, formatText("],[2,0,0,1,1,%d,%d,", f.age, now)), 1u);
  EXPECT_EQ(count(page, "\"h\":[]"), 335u);
}

// Works out the expected comparison rows from the measures and looks for each complete row on the
// page, so value, rank and cell class must agree for the six clubs together.
TEST_F(LeagueView, TitleIsTheLeaguesNameAndClubsAreRankedOnEveryMeasure) {
  League league = exampleLeague();
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, exampleRegistry(league));
  const LeagueSnapshot snapshot = loadLeague("test", kWithHistory);
  LeagueSettings named;
  // The settings hold the name in CP932, while the page is UTF-8 with the angle brackets escaped,
  // so the expected title checks both steps.
  named.name = cp932("港南<リーグ>");
  const std::string page = leaguePage(snapshot, named, 5);
  EXPECT_EQ(count(page, "<title>港南&lt;リーグ&gt;</title>"), 1u);
  EXPECT_EQ(count(page, "<title>リーグ</title>"), 0u);

  // Each measure row ranks the six as it shows them: a club's rank is one more than the clubs
  // whose shown value is better, larger, or for the ages smaller (the younger squad is ahead).
  const auto& labels = clubMeasureLabels();
  int ageRows = 0;
  for (std::size_t m = 0; m < labels.size(); ++m) {
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // label begins with the age word.
    const bool younger = labels[m].label.rfind("年齢", 0) == 0;
    ageRows += younger;
    std::vector<std::string> shown;
    // Ranks are worked out from the printed text, not the exact value. With one decimal, 12.34 and
    // 12.31 both show as 12.3 and must share a rank.
    for (int c = 0; c < kClubs; ++c) shown.push_back(formatText(labels[m].format, clubMeasures(snapshot, c)[m]));
    std::string row = "<tr><td class=\"name\">" + labels[m].label + "</td>";
    for (int c = 0; c < kClubs; ++c) {
      // Strict comparison leaves a club from counting itself or its equals, so ties share the
      // better rank and the next one is skipped: 50, 50, 40 rank 1, 1, 3.
      int rank = 1;
      for (int o = 0; o < kClubs; ++o)
        rank += younger ? std::stod(shown[o]) < std::stod(shown[c]) : std::stod(shown[o]) > std::stod(shown[c]);
      row += formatText("<td class=\"r%d\">", rank) + shown[c] + formatText("<sup>%d</sup></td>", rank);
    }
    EXPECT_EQ(count(page, row + "</tr>"), 1u) << labels[m].label;
  }
  // Guards the label test above: if the age labels changed, those rows would be ranked
  // larger-first here, and this count would show why.
  EXPECT_EQ(ageRows, 10);

  // One strength per club, the first squad's average fielder and pitcher points, ranked first.
  std::vector<double> strength;
  // Measures 0 and 1 are added first and the sum is rounded to one decimal before ranking, so
  // clubs with the same printed strength tie.
  for (int c = 0; c < kClubs; ++c) strength.push_back(std::stod(formatText("%.1f", clubMeasures(snapshot, c)[0] + clubMeasures(snapshot, c)[1])));
  std::string row = "<tr class=\"strength\"><td class=\"name\">総合力</td>";
  for (int c = 0; c < kClubs; ++c) {
    int rank = 1;
    for (int o = 0; o < kClubs; ++o) rank += strength[o] > strength[c];
    row += formatText("<td class=\"r%d\">%.1f<sup>%d</sup></td>", rank, strength[c], rank);
  }
  EXPECT_EQ(count(page, row + "</tr>"), 1u) << row;
  EXPECT_EQ(count(page, kStrengthFormula), 1u);
}

// A name can be used again for a new player, even of the other kind. careerOf must then leave out
// the records from before the latest creation.
TEST_F(LeagueView, CareerStartsAtTheLastCreationUnderTheName) {
  League league = exampleLeague();
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, exampleRegistry(league));
  const LeagueSnapshot plain = loadLeague("test", kWithHistory);
  const PlayerRow& fielder = plain.players[0];

  // A pitcher of the same name came and went before the fielder was created.
  auto record = [&](int season, HistoryEvent event, bool isPitcher) {
    HistoryRecord r;
    r.date = "2026-01-01";
    r.season = season;
    r.event = event;
    r.isPitcher = isPitcher;
    if (isPitcher) {
      // Rows hold the fielders first, so index kLeagueFielders is the first pitcher. He is given
      // the fielder's name to make the two careers collide.
      r.pitcher = plain.players[kLeagueFielders].pitcher;
      r.pitcher.name = fielder.fielder.name;
    } else {
      r.fielder = fielder.fielder;
    }
    return historyLine(r);
  };
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<int> seasons;
  };
  // Without a creation on file the whole history belongs to the player, so seasons 1 and 2 stay.
  // In the second case the creation in season 2 cuts off seasons 0 and 1 and is itself part of the
  // career.
  const std::vector<Case> cases = {
      {"older than the history", {record(1, HistoryEvent::Season, false), record(2, HistoryEvent::Season, false)}, {1, 2}},
      {"a name drawn again",
       {record(0, HistoryEvent::Created, true), record(1, HistoryEvent::Season, true),
        record(2, HistoryEvent::Created, false), record(3, HistoryEvent::Season, false)},
       {2, 3}},
  };
  for (const Case& c : cases) {
    std::string history;
    for (const std::string& line : c.lines) history += line;
    put(kHistoryFile, history);
    const LeagueSnapshot snapshot = loadLeague("test", kWithHistory);
    std::vector<int> seasons;
    for (const HistoryRecord* r : careerOf(snapshot, snapshot.players[0])) seasons.push_back(r->season);
    EXPECT_EQ(seasons, c.seasons) << c.what;
  }
}

// Blocks 0-5 are the first squads and 6-11 the second squads in the same club order, so block 11
// is club 5, squad 2. The cases on either side, -1 and 12, give club -1 and squad 0.
TEST(LeagueViewFacts, ABlockIsAClubAndASquad) {
  const std::vector<std::pair<int, std::pair<int, int>>> cases = {
      {-1, {-1, 0}}, {0, {0, 1}}, {5, {5, 1}}, {6, {0, 2}}, {11, {5, 2}}, {12, {-1, 0}}};
  for (const auto& [block, expected] : cases) EXPECT_EQ(clubAndSquadOfBlock(block), expected) << "block " << block;
}

TEST_F(LeagueView, AStrengthTrendSumsTheFirstSquadsSeasonsOnly) {
  League league = exampleLeague();
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, exampleRegistry(league));
  const LeagueSnapshot plain = loadLeague("test", kWithHistory);
  // The lines share one player and slot 0, so the two season 1 lines of block 1 differ only in
  // points, and both must enter the sum.
  auto line = [&](int season, HistoryEvent event, int block, int points) {
    HistoryRecord r;
    r.date = "2026-01-01";
    r.season = season;
    r.event = event;
    r.block = block;
    r.slot = 0;
    r.fielder = plain.players[0].fielder;
    r.fielder.abilityPoints = points;
    return historyLine(r);
  };
  // Club 1 in season 1: 10 and 20 in its first squad; its second squad, a prospect and a creation
  // do not count. Season 2: 40. The squad's slots divide, as the club measures do.
  put(kHistoryFile, line(0, HistoryEvent::Created, 1, 99) + line(1, HistoryEvent::Season, 1, 10) +
                        line(1, HistoryEvent::Season, 1, 20) + line(1, HistoryEvent::Season, 7, 90) +
                        line(1, HistoryEvent::Season, -1, 90) + line(2, HistoryEvent::Season, 1, 40));
  const LeagueSnapshot snapshot = loadLeague("test", kWithHistory);
  std::vector<std::pair<int, double>> trend;
  for (const ClubSeason& s : strengthTrend(snapshot, 1)) trend.push_back({s.season, s.averagePoints});
  // Season 1 sums to 10 + 20 = 30 and season 2 to 40, with 0 for pitchers since no pitcher line is
  // written. The doubles are compared exactly, so the trend must come from the same squadStrength
  // calculation.
  EXPECT_EQ(trend, (std::vector<std::pair<int, double>>{{1, squadStrength(30, 0)}, {2, squadStrength(40, 0)}}));
  // A club without season records gets an empty trend, not seasons of zero.
  EXPECT_TRUE(strengthTrend(snapshot, 0).empty());
}

TEST_F(LeagueView, RanksFollowTheFirstSquadsStrengthSeasonBySeason) {
  League league = exampleLeague();
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, exampleRegistry(league));
  // The row is copied out of a temporary snapshot, so it stays valid when the history is written
  // and the league loaded again.
  const PlayerRow model = loadLeague("test", kWithHistory).players[0];
  auto line = [&](int season, int block, int points) { return squadSeasonLine(model, season, block, points); };
  // Season 1: club c's first squad has 10 * (c + 1) points, its second squad 500 (which does not
  // count). Season 2: clubs 2 and 3 tie at the top. Season 3 lacks club 6 and is no season of
  // the ranking.
  std::string history;
  for (int c = 0; c < kClubs; ++c) history += line(1, c, 10 * (c + 1)) + line(1, c + kClubs, 500);
  // The points are 10, 90, 90, 13, 14, 15, which rank 6, 1, 1, 5, 4, 3: two clubs share first and
  // no club is second.
  for (int c = 0; c < kClubs; ++c) history += line(2, c, c == 1 || c == 2 ? 90 : 10 + c);
  // The loop stops before the last club, so season 3 has five clubs and must be left out of the
  // ranking altogether.
  for (int c = 0; c + 1 < kClubs; ++c) history += line(3, c, 50);
  put(kHistoryFile, history);
  const RankHistory ranks = rankHistory(loadLeague("test", kWithHistory));
  EXPECT_EQ(ranks.seasons, (std::vector<int>{1, 2}));
  const std::array<std::vector<int>, kClubs> expected = {
      std::vector<int>{6, 6}, {5, 1}, {4, 1}, {3, 5}, {2, 4}, {1, 3}};
  EXPECT_EQ(ranks.ranks, expected);
  // A shared first place counts for both clubs, so two seasons give three firsts: club 5 in season
  // 1, clubs 1 and 2 in season 2.
  EXPECT_EQ(ranks.seasonsFirst, (std::array<int, kClubs>{0, 1, 1, 0, 0, 1}));
}

// Reads both club charts back from the page and compares them with ranks worked out by hand, then
// checks that legend and table give the same number of first places.
TEST_F(LeagueView, TheRankChartDrawsEachClubsRankSeasonBySeasonAndCountsItsFirsts) {
  League league = exampleLeague();
  // Markup in the club's header line reaches the chart titles and the legend, which must show it
  // escaped.
  storeText(league.blocks[2].headerLines[0], "<b>&x 1\n");
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, exampleRegistry(league));
  const PlayerRow model = loadLeague("test", kWithHistory).players[0];
  // Season 1: club c has 10 * (c + 1). Season 2: clubs 1 and 2 tie at the top. Season 3: club 0
  // far ahead, then the others in reverse order.
  std::string history;
  for (int c = 0; c < kClubs; ++c) history += squadSeasonLine(model, 1, c, 10 * (c + 1));
  for (int c = 0; c < kClubs; ++c) history += squadSeasonLine(model, 2, c, c == 1 || c == 2 ? 90 : 10 + c);
  // The points are 100, 11, 12, 13, 14, 15, so club 0 goes from last to first and club 1 from
  // first to last.
  for (int c = 0; c < kClubs; ++c) history += squadSeasonLine(model, 3, c, c == 0 ? 100 : 10 + c);
  put(kHistoryFile, history);
  const LeagueSnapshot snapshot = loadLeague("test", kWithHistory);
  const std::string page = leaguePage(snapshot, LeagueSettings{}, 5);

  EXPECT_EQ(count(page, "<svg class=\"club-chart ranks\""), 1u);
  const DrawnChart ranks = drawnChart(between(page, "<svg class=\"club-chart ranks\"", "</svg>"));
  // The checks below index by club and look seasons up with at(), so a wrong size has to stop the
  // test here.
  ASSERT_EQ(ranks.lines.size(), std::size_t(kClubs));
  ASSERT_EQ(ranks.valueAtY.size(), std::size_t(kClubs)) << "a label for each rank";
  ASSERT_EQ(ranks.xOfSeason.size(), 3u);
  const std::array<std::vector<std::string>, kClubs> expected = {
      std::vector<std::string>{"6位", "6位", "1位"}, {"5位", "1位", "6位"}, {"4位", "1位", "5位"},
      {"3位", "5位", "4位"},  {"2位", "4位", "3位"}, {"1位", "3位", "2位"}};
  for (int c = 0; c < kClubs; ++c) {
    EXPECT_EQ(ranksShown(ranks, c), expected[c]) << "club " << c;
    std::vector<std::string> xs;
    for (const auto& point : ranks.lines[c]) xs.push_back(point.first);
    EXPECT_EQ(xs, (std::vector<std::string>{ranks.xOfSeason.at(1), ranks.xOfSeason.at(2), ranks.xOfSeason.at(3)}))
        << "club " << c << " stands at the seasons' ticks";
    // The title is compared in its escaped form because drawnChart does not unescape. A raw "<" in
    // a title would keep its line from being matched at all.
    EXPECT_EQ(ranks.titles[c], escapeHtml(clubTitle(snapshot.league, c)));
  }
  // Rank 1 at the top.
  std::vector<std::string> topDown;
  for (const auto& [y, label] : ranks.valueAtY) topDown.push_back(label);
  // Sorts the labels by numeric height, since the map orders heights as text. In SVG y grows
  // downwards, so the smallest y is the top.
  std::sort(topDown.begin(), topDown.end(), [&](const std::string& a, const std::string& b) {
    auto yOf = [&](const std::string& label) {
      for (const auto& [y, l] : ranks.valueAtY)
        if (l == label) return std::stod(y);
      return 0.0;
    };
    return yOf(a) < yOf(b);
  });
  EXPECT_EQ(topDown, (std::vector<std::string>{"1位", "2位", "3位", "4位", "5位", "6位"}));

  // The same counts in the legend, by the club's name, and in the comparison table.
  const std::array<int, kClubs> firsts = {1, 1, 1, 0, 0, 1};
  for (int c = 0; c < kClubs; ++c) {
    EXPECT_EQ(count(page, formatText("<li class=\"club%d\" data-club=\"%d\"><span class=\"swatch\"></span>", c, c) +
                              escapeHtml(clubTitle(snapshot.league, c)) +
                              formatText(" <span class=\"first\">首位 %d季</span></li>", firsts[c])),
              1u)
        << "club " << c;
  }
  EXPECT_EQ(count(page, seasonsFirstRow(firsts)), 1u);
  EXPECT_EQ(count(page, "<b>"), 0u);

  // The strength chart beside it: over the same seasons, the stronger club higher each season.
  const DrawnChart strength = drawnChart(between(page, "<svg class=\"club-chart strength\"", "</svg>"));
  ASSERT_EQ(strength.lines.size(), std::size_t(kClubs));
  for (int c = 0; c < kClubs; ++c) {
    const std::vector<ClubSeason> trend = strengthTrend(snapshot, c);
    // Equal lengths let one index stand for the same season in the trend and in the drawn line.
    ASSERT_EQ(strength.lines[c].size(), trend.size()) << "club " << c;
    for (int o = 0; o < kClubs; ++o) {
      const std::vector<ClubSeason> other = strengthTrend(snapshot, o);
      for (std::size_t i = 0; i < trend.size(); ++i) {
        EXPECT_EQ(strength.lines[c][i].first, ranks.lines[c][i].first);
        // Only a strictly stronger club is compared, which skips ties and the club against itself.
        // Its y must be the smaller one to stand higher.
        if (trend[i].averagePoints > other[i].averagePoints) {
          EXPECT_LT(std::stod(strength.lines[c][i].second), std::stod(strength.lines[o][i].second))
              << "clubs " << c << " and " << o << " in season " << trend[i].season;
        }
      }
    }
  }
}

// Separates what is drawn from what is counted: the charts keep the last 100 of 150 seasons, while
// the first places cover the whole history.
TEST_F(LeagueView, ALongHistoryChartsItsLastSeasonsAndCountsEveryOne) {
  League league = exampleLeague();
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, exampleRegistry(league));
  const PlayerRow model = loadLeague("test", kWithHistory).players[0];
  // Club 5 is first for 100 seasons, then club 0 for 50 (club 5 second behind it).
  std::string history;
  for (int season = 1; season <= 150; ++season) {
    for (int c = 0; c < kClubs; ++c)
      history += squadSeasonLine(model, season, c, season <= 100 ? 10 * (c + 1) : c == 0 ? 100 : 10 + c);
  }
  put(kHistoryFile, history);
  const std::string page = leaguePage(loadLeague("test", kWithHistory), LeagueSettings{}, 5);

  const DrawnChart ranks = drawnChart(between(page, "<svg class=\"club-chart ranks\"", "</svg>"));
  ASSERT_EQ(ranks.lines.size(), std::size_t(kClubs));
  for (const auto& line : ranks.lines) EXPECT_EQ(line.size(), 100u) << "a point for each of the last seasons";
  std::vector<std::string> shown = ranksShown(ranks, 5);
  // The line starts at season 51, so its first 50 points are the seasons club 5 still led with 60
  // points. In the next 50 it has 15 against club 0's 100 and ranks second.
  EXPECT_EQ(std::count(shown.begin(), shown.begin() + 50, "1位"), 50) << "seasons 51-100";
  EXPECT_EQ(std::count(shown.begin() + 50, shown.end(), "2位"), 50) << "seasons 101-150";
  ASSERT_FALSE(ranks.xOfSeason.empty());
  // The first label need not stand on the first charted season, but the last label must be season
  // 150.
  EXPECT_GE(ranks.xOfSeason.begin()->first, 51);
  EXPECT_EQ(ranks.xOfSeason.rbegin()->first, 150);
  EXPECT_LE(ranks.xOfSeason.size(), 10u) << "a few season ticks";
  EXPECT_EQ(ranks.lines[5].back().first, ranks.xOfSeason.at(150));

  // Club 5 led seasons 1-100, of which only 51-100 are charted. Counting from the chart alone
  // would give 50 here.
  EXPECT_EQ(count(page, "首位 100季"), 1u);
  EXPECT_EQ(count(page, "首位 50季"), 1u);
  EXPECT_EQ(count(page, seasonsFirstRow({50, 0, 0, 0, 0, 100})), 1u);
  EXPECT_EQ(count(page, "全150シーズン中"), 1u) << "the caption says the chart is the last seasons";
}

// A line needs two points, so with no season or a single one the page must show a sentence and no
// club chart, yet still give the first-place counts.
TEST_F(LeagueView, BeforeTwoSeasonsASentenceStandsForTheClubCharts) {
  League league = exampleLeague();
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, exampleRegistry(league));
  const PlayerRow model = loadLeague("test", kWithHistory).players[0];
  std::string oneSeason;
  for (int c = 0; c < kClubs; ++c) oneSeason += squadSeasonLine(model, 1, c, 10 * (c + 1));
  struct Case {
    const char* what;
    std::string history;
    std::array<int, kClubs> firsts;
  };
  // Each case overwrites the history file before loading. In the single season club 5 has the most
  // points, 60, and so gets the one first place.
  for (const Case& c : {Case{"no season", "", {0, 0, 0, 0, 0, 0}}, Case{"one season", oneSeason, {0, 0, 0, 0, 0, 1}}}) {
    put(kHistoryFile, c.history);
    const std::string page = leaguePage(loadLeague("test", kWithHistory), LeagueSettings{}, 5);
    // The class name is left open at the end, so this covers the rank chart and the strength chart
    // alike.
    EXPECT_EQ(count(page, "<svg class=\"club-chart"), 0u) << c.what;
    EXPECT_EQ(count(page, "<polyline class=\"club"), 0u) << c.what;
    EXPECT_EQ(count(page, "<p class=\"no-chart\">順位の推移は2シーズン以上の記録から描きます"), 1u) << c.what;
    EXPECT_EQ(count(page, seasonsFirstRow(c.firsts)), 1u) << c.what;
  }
}
