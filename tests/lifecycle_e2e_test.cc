// The league's life over many seasons: classes, the clubs' moves, growth and the report, run one
// by one as a keeper runs them, in a league made by `league new` and leaguegen.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "leaguerecords/league_settings.h"
#include "playercore/registry.h"
#include "playercore/roster.h"
#include "test_util/e2e_util.h"

namespace {

const std::string kLeague = LEAGUE_PATH;
const std::string kLeaguegen = LEAGUEGEN_PATH;
const std::string kAgerun = AGERUN_PATH;
const std::string kTeamscan = TEAMSCAN_PATH;
const std::string kRookiegen = ROOKIEGEN_PATH;
const std::string kImportgen = IMPORTGEN_PATH;
constexpr int kSeasons = 30;

std::map<std::string, int> registeredAges(const std::string& path) {
  std::map<std::string, int> ages;
  for (const RegistryEntry& e : readRegistry(path)) ages[std::string(textOf(e.name))] = e.age;
  return ages;
}

// The name of each archive line, and whether it carries registry values.
std::vector<std::pair<std::string, bool>> archived(const std::string& text) {
  std::vector<std::pair<std::string, bool>> names;
  for (const std::string& line : splitLines(text)) {
    std::istringstream in(line);
    std::string season, why, kind, name, growthYears;
    in >> season >> why >> kind >> name >> growthYears;
    EXPECT_TRUE(why == "retired" || why == "left") << line;
    names.emplace_back(name, growthYears != "-");
  }
  return names;
}

std::set<std::string> rosteredNames(const std::string& dir) {
  League league;
  readRosterFile(dir + "/out.txt", league);
  return rosteredNames(league);
}

TEST(Lifecycle, ThirtySeasonsKeepTheLeagueBoundedRetiredAndRecorded) {
  TempDir top;
  const std::string dir = top.path() + "/league";
  ASSERT_EQ(makeNewLeague(top.path(), kLeague, kLeaguegen).status, 0);
  // league new names the league after its directory and writes the default policy.
  const LeagueSettings settings = parseSettings(readFile(dir + "/league.conf"), "league.conf");
  LeagueSettings expected;
  expected.name = "league";
  ASSERT_EQ(settings, expected);

  std::size_t archiveLines = 0;
  for (int season = 1; season <= kSeasons; ++season) {
    SCOPED_TRACE("season " + std::to_string(season));
    for (const std::string& exe : {kRookiegen, kImportgen}) {
      const RunResult r = runIn(dir, exe);
      ASSERT_EQ(r.status, 0) << exe << ": " << r.err;
    }
    const std::map<std::string, int> before = registeredAges(dir + "/data.txt");
    const std::string historyBefore = readFile(dir + "/history.txt");
    const RunResult moves = runIn(dir, kLeague, {"moves"});
    ASSERT_EQ(moves.status, 0) << moves.err;
    EXPECT_EQ(moves.err, "");

    // Whoever left the registry has an archive line, and nobody else does.
    const std::map<std::string, int> after = registeredAges(dir + "/data.txt");
    std::set<std::string> gone;
    for (const auto& [name, age] : before)
      if (!after.count(name)) gone.insert(name);
    const auto lines = archived(fileExists(dir + "/archive.txt") ? readFile(dir + "/archive.txt") : "");
    ASSERT_GE(lines.size(), archiveLines);
    std::set<std::string> archivedNow;
    for (std::size_t i = archiveLines; i < lines.size(); ++i)
      if (lines[i].second) archivedNow.insert(lines[i].first);
    EXPECT_EQ(gone, archivedNow);
    archiveLines = lines.size();
    // A rostered player who reached the limit age was retired by the moves.
    for (const std::string& name : rosteredNames(dir))
      if (after.count(name)) EXPECT_LT(after.at(name), settings.retirementAge) << name;

    for (const std::string& exe : {kAgerun, kTeamscan}) {
      const RunResult r = runIn(dir, exe);
      ASSERT_EQ(r.status, 0) << exe << ": " << r.err;
    }
    // The history only grows: every career, the departed's too, stays whole.
    const std::string history = readFile(dir + "/history.txt");
    ASSERT_EQ(history.compare(0, historyBefore.size(), historyBefore), 0);
    const std::map<std::string, int> aged = registeredAges(dir + "/data.txt");
    for (const std::string& name : rosteredNames(dir))
      if (aged.count(name)) EXPECT_LE(aged.at(name), settings.retirementAge) << name;
    // The living league stays bounded: the roster, and a few seasons of classes in the pool.
    EXPECT_LE(aged.size(), 336u + 4u * 80u);
    EXPECT_LE(splitLines(readFile(dir + "/prospects.txt")).size(), 4u * 80u);
  }

  // Every departed player's career is still in the history.
  const std::string history = readFile(dir + "/history.txt");
  const auto lines = archived(readFile(dir + "/archive.txt"));
  EXPECT_GT(lines.size(), 300u);
  for (const auto& [name, registered] : lines) EXPECT_NE(history.find(" " + name + " "), std::string::npos) << name;
  const RunResult check = runIn(dir, kLeague, {"check"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

}  // namespace

namespace {

// The league directory's files and their contents.
std::map<std::string, std::string> filesOf(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files[entry.path().filename().string()] = readFile(entry.path().string());
  return files;
}

TEST(Lifecycle, MovesRefuseADamagedPoolOrPolicyAndChangeNothing) {
  TempDir top;
  const std::string dir = top.path() + "/league";
  ASSERT_EQ(makeNewLeague(top.path(), kLeague, kLeaguegen).status, 0);
  ASSERT_EQ(runIn(dir, kRookiegen).status, 0);
  const std::string conf = readFile(dir + "/league.conf");
  const struct {
    const char* file;
    std::string content;
    std::string message;
  } cases[] = {
      {".league/prospects.since", "Someone 3\nNoSeason\n",
       "league moves: .league/prospects.since:2: a line holds a prospect's name and the season he joined the pool\n"},
      {"league.conf", conf + "retirement-age = 7\n", "league moves: league.conf:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    writeFile(dir + "/" + c.file, c.content);
    const auto before = filesOf(dir);
    const RunResult r = runIn(dir, kLeague, {"moves"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(filesOf(dir), before);
    writeFile(dir + "/" + c.file, c.file == std::string("league.conf") ? conf : "");
  }
}

}  // namespace
