// league clubs in a league that played a few seasons: the table is read back by its columns and
// held against the roster that league show lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <regex>

#include "base/text.h"
#include "tests/front_door.h"

namespace {

// A line of the table cut at its column gaps: cells hold single spaces ("4 3 2 2 1"), columns are
// two or more apart.
std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells;
  static const std::regex kGap("  +");
  const std::string trimmed = line.substr(line.find_first_not_of(' '));
  for (std::sregex_token_iterator it(trimmed.begin(), trimmed.end(), kGap, -1), end; it != end; ++it) cells.push_back(*it);
  return cells;
}

std::vector<int> numbersOf(const std::string& text) {
  std::vector<int> out;
  for (const std::string& word : fieldsOf(text)) out.push_back(std::stoi(word));
  return out;
}

struct Top {
  int points = -1;
  std::vector<std::string> names;  // every player of the club and kind with those points
};

// The most points of each club's fielders and pitchers, from league show's table (CP932, read
// through a pipe under the C locale): club name, squad, slot, role, name, age, the ratings, points,
// potential, peak age and, for a player the registry lacks, a mark.
std::map<std::string, std::array<Top, 2>> topsByClub(const DoorLeague& l) {
  std::map<std::string, std::array<Top, 2>> tops;
  const std::vector<std::string> lines = splitLines(l.run({"league", "show"}).out);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = fieldsOf(lines[i]);
    const bool unregistered = f.back() == cp932("未登録");
    const int points = std::stoi(f[f.size() - (unregistered ? 4 : 3)]);
    const std::string& role = f[3];
    const bool pitcher = role == cp932("先発") || role == cp932("中継ぎ") || role == cp932("抑え");
    Top& top = tops[f[0]][pitcher];
    if (points > top.points) top = {points, {}};
    if (points == top.points) top.names.push_back(f[4]);
  }
  return tops;
}

// Fewer seasons than the trend shows, so that it shows every season's rank.
constexpr int kSeasons = 3;

TEST(FrontDoorClubs, TheClubsStandByStrengthWithTheirRanksAndTopPlayers) {
  DoorCase c;
  c.name = "league clubs after three seasons";
  c.prepare = [](DoorLeague& l) {
    const RunResult played = l.run({"league", "season", std::to_string(kSeasons)});
    ASSERT_EQ(played.status, 0) << played.err;
  };
  c.commandLine = {"league", "clubs"};
  c.check = [](const DoorLeague& l, const RunResult& r) {
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = splitLines(r.out);
    // Through a pipe: the title line and six clubs, every column and no legend.
    ASSERT_EQ(lines.size(), 7u) << r.out;
    ASSERT_EQ(cellsOf(lines[0]).size(), 10u) << lines[0];
    EXPECT_EQ(cellsOf(lines[0])[2], cp932("総合力"));
    const auto tops = topsByClub(l);
    std::set<std::string> clubs;
    std::vector<int> firstsBySeason(kSeasons);
    int firsts = 0;
    double previous = 1e9;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      const std::vector<std::string> cells = cellsOf(lines[i]);
      ASSERT_EQ(cells.size(), 10u);
      const int rank = std::stoi(cells[0]);
      const double strength = std::stod(cells[2]);
      clubs.insert(cells[1]);
      // Strongest first; a club shares a rank only with one as strong.
      EXPECT_LE(strength, previous);
      EXPECT_TRUE(rank == static_cast<int>(i) || (strength == previous && rank < static_cast<int>(i)));
      previous = strength;
      // The strength is the sum of the first squad's two averages, each shown rounded.
      EXPECT_NEAR(strength, std::stod(cells[6]) + std::stod(cells[7]), 0.11);
      EXPECT_TRUE(std::regex_match(cells[3], std::regex("[+-][0-9]+\\.[0-9]"))) << cells[3];
      // Every season's rank, from 1 to 6.
      const std::vector<int> trend = numbersOf(cells[4]);
      ASSERT_EQ(trend.size(), static_cast<std::size_t>(kSeasons));
      for (int s = 0; s < kSeasons; ++s) {
        EXPECT_TRUE(trend[s] >= 1 && trend[s] <= 6);
        firstsBySeason[s] += trend[s] == 1;
      }
      std::smatch first;
      ASSERT_TRUE(std::regex_match(cells[5], first, std::regex("([0-9]+) \\(([0-9]+)%\\)"))) << cells[5];
      const int count = std::stoi(first[1]);
      EXPECT_EQ(count, std::count(trend.begin(), trend.end(), 1));
      EXPECT_EQ(std::stoi(first[2]), static_cast<int>(100.0 * count / kSeasons + 0.5));
      firsts += count;
      // Each top player is one of the club's players of his kind with the most points.
      ASSERT_TRUE(tops.count(cells[1])) << "no such club in league show";
      for (int kind = 0; kind < 2; ++kind) {
        const std::vector<std::string> top = fieldsOf(cells[8 + kind]);
        ASSERT_EQ(top.size(), 2u) << cells[8 + kind];
        const Top& shown = tops.at(cells[1])[kind];
        EXPECT_EQ(std::stoi(top[1]), shown.points) << top[0];
        EXPECT_NE(std::find(shown.names.begin(), shown.names.end(), top[0]), shown.names.end()) << top[0];
      }
    }
    EXPECT_EQ(clubs.size(), 6u);
    // Each season has at least one first club, and the counts add up to the firsts of the seasons.
    for (int n : firstsBySeason) EXPECT_GE(n, 1);
    int expected = 0;
    for (int n : firstsBySeason) expected += n;
    EXPECT_EQ(firsts, expected);
    EXPECT_GE(firsts, kSeasons);
  };
  runDoorCase(c);
}

TEST(FrontDoorClubs, BeforeTheFirstSeasonThereIsNoHistoryToShow) {
  DoorCase c;
  c.name = "league clubs in a new league";
  c.commandLine = {"league", "clubs"};
  c.check = [](const DoorLeague&, const RunResult& r) {
    const std::vector<std::string> lines = splitLines(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out << r.err;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::vector<std::string> cells = cellsOf(lines[i]);
      ASSERT_EQ(cells.size(), 10u) << lines[i];
      EXPECT_EQ(cells[3], "-") << lines[i];
      EXPECT_EQ(cells[4], "-") << lines[i];
      EXPECT_EQ(cells[5], "-") << lines[i];
    }
  };
  runDoorCase(c);
}

TEST(FrontDoorClubs, ABadCommandLineIsAUsageError) {
  const struct {
    std::vector<std::string> commandLine;
    std::string err;
  } refused[] = {
      {{"league", "clubs", "--wdie"}, "league clubs: unknown option '--wdie' (did you mean '--wide'?) (see 'league help clubs')\n"},
      {{"league", "clubs", "--bogus"}, "league clubs: unknown option '--bogus' (see 'league help clubs')\n"},
  };
  for (const auto& r : refused) {
    DoorCase c;
    c.name = r.commandLine.back();
    c.commandLine = r.commandLine;
    c.status = 2;
    c.check = [r](const DoorLeague&, const RunResult& result) {
      EXPECT_EQ(result.err, r.err);
      EXPECT_EQ(result.out, "");
    };
    runDoorCase(c);
  }
}

}  // namespace
