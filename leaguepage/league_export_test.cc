/*
 * Checks that the JSON, the CSV, the database and the player's page agree on which career a
 * history record belongs to, when two players held the same name one after the other. The fixture
 * writes roster, registry, history and archive for a small league, with records whose careers are
 * known beforehand. The tests load that league, export it and compare names, careers and points
 * line by line.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <sstream>

#include "base/files.h"
#include "journal/output_file.h"
#include "leaguepage/league_data.h"
#include "leaguepage/league_database.h"
#include "leaguepage/league_export.h"
#include "leaguerecords/archive.h"
#include "leaguerecords/history.h"
#include "playercore/roster.h"
#include "test_util/example_league.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

using LeagueExport = ScratchDir;

/// The answer of a query on a database file: every row's columns as text ("NULL" for NULL),
/// joined by "|".
std::vector<std::string> rowsOf(const std::string& file, const std::string& sql) {
  // Opened for reading only, so that a database nobody wrote fails the check instead of being
  // created empty.
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // A failed prepare leaves stmt null and EXPECT does not stop the function, so the loop tests it
  // first.
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      // SQLite gives a null pointer for NULL, and its text lasts only until the next step, so it
      // is copied into the row at once.
      const unsigned char* text = sqlite3_column_text(stmt, c);
      row += (c ? "|" : "") + (text ? std::string(reinterpret_cast<const char*>(text)) : std::string("NULL"));
    }
    rows.push_back(row);
  }
  // The statement goes before the connection, since sqlite3_close refuses to close while one is
  // open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// Runs an export against a sink that joins the pieces, so that a test can look at the whole text.
std::string written(const std::function<void(const ExportSink&)>& write) {
  std::string out;
  write([&](std::string_view piece) { out += piece; });
  return out;
}

/// A league whose first fielder's name was held before him by a player who was created, played
/// a season and retired; its second fielder is older than the history. Careers in file order:
/// the first holder 1, the old player 2, the living holder 3.
class TwoCareers : public LeagueExport {
 protected:
  void SetUp() override {
    LeagueExport::SetUp();
    const League league = exampleLeague();
    // Roster and registry have to be in place before loadLeague, which supplies the two players
    // that the history lines below are made from.
    put(kRosterFile, rosterText(league));
    put(kRegistryFile, exampleRegistry(league));
    const LeagueSnapshot plain = loadLeague("test", kRosterAndRegistry);
    first = plain.players[0];
    old = plain.players[1];
    auto line = [](const PlayerRow& p, int season, HistoryEvent event) {
      HistoryRecord r;
      r.date = "2026-01-01";
      r.season = season;
      r.event = event;
      r.fielder = p.fielder;
      // Gives each of a player's records its own points: his creation in season 1 has 11 and his
      // season 1 has 10, so a record put into the wrong career shows.
      r.fielder.abilityPoints = 10 * season + (event == HistoryEvent::Created ? 1 : 0);
      return historyLine(r);
    };
    // The second creation under the same name opens career 3. The old player has no creation at
    // all, so his first season record opens career 2.
    put(kHistoryFile, line(first, 0, HistoryEvent::Created) + line(old, 1, HistoryEvent::Season) +
                          line(first, 1, HistoryEvent::Season) + line(first, 1, HistoryEvent::Created) +
                          line(first, 2, HistoryEvent::Season) + line(old, 2, HistoryEvent::Season));
    // The first holder retires in season 1, which closes career 1 and not the later career of the
    // same name.
    put(kArchiveFile, archiveLine({1, Departure::Retired, std::nullopt, fielderProspect(first.fielder)}));
  }

  // The career expected for each line of the history written above, in file order.
  const std::vector<int> careers = {1, 2, 1, 3, 3, 2};
  PlayerRow first, old;
};

}  // namespace

TEST_F(TwoCareers, EveryExportNumbersTheRecordsByCareer) {
  const LeagueSnapshot s = loadLeague("test", kWithProspects);

  const std::string json = written([&](const ExportSink& sink) { writeLeagueJson(s, {}, true, RatingNames{}, sink); });
  const std::size_t archiveAt = json.find("\"archive\":[");
  ASSERT_NE(archiveAt, std::string::npos);
  // The career follows the name directly in history and archive objects only; in a roster object
  // the ratings follow the name, so the pattern passes over it.
  static const std::regex kCareer(R"re("name":"([^"]*)","career":([0-9]+|null))re");
  auto careersIn = [](const std::string& text) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kCareer); it != std::sregex_iterator(); ++it) {
      out.push_back((*it)[1].str() + ":" + (*it)[2].str());
    }
    return out;
  };
  std::vector<std::string> expected;
  const std::string names[] = {first.name, old.name, first.name, first.name, first.name, old.name};
  for (std::size_t i = 0; i < careers.size(); ++i) expected.push_back(names[i] + ":" + std::to_string(careers[i]));
  EXPECT_EQ(careersIn(json.substr(0, archiveAt)), expected) << "JSON history";
  EXPECT_EQ(careersIn(json.substr(archiveAt)), std::vector<std::string>{first.name + ":1"}) << "JSON archive";

  std::istringstream csv(written(writeHistoryCsv));
  std::string row;
  std::getline(csv, row);
  EXPECT_EQ(row.rfind("season,date,event,club,squad,slot,kind,name,career,age,", 0), 0u) << row;
  std::vector<std::string> fromCsv;
  // Seven fields stand before the name, from season to kind. The pattern counts plain commas, so
  // it relies on names that need no quoting.
  static const std::regex kNameAndCareer("^([^,]*,){7}([^,]*),([^,]*),");
  for (std::smatch m; std::getline(csv, row);) {
    ASSERT_TRUE(std::regex_search(row, m, kNameAndCareer)) << row;
    fromCsv.push_back(m[2].str() + ":" + m[3].str());
  }
  EXPECT_EQ(fromCsv, expected) << "CSV history";

  writeLeagueDatabase(s, RatingNames{}, checkOutputFile("league.db"));
  std::vector<std::string> fromDb;
  for (const std::string& r : rowsOf("league.db", "SELECT name || ':' || career FROM history ORDER BY line")) {
    fromDb.push_back(r);
  }
  EXPECT_EQ(fromDb, expected) << "database history";
  // The third player has no history, so his career is NULL, and SQLite sorts NULL before numbers
  // in ascending order.
  EXPECT_EQ(rowsOf("league.db", "SELECT name, career FROM players WHERE name IN ('" + first.name + "', '" + old.name +
                                    "', '" + s.players[2].name + "') ORDER BY career"),
            (std::vector<std::string>{s.players[2].name + "|NULL", old.name + "|2", first.name + "|3"}));
  EXPECT_EQ(rowsOf("league.db", "SELECT season, why, kind, name, career FROM archive"),
            std::vector<std::string>{"1|retired|fielder|" + first.name + "|1"});
  EXPECT_EQ(rowsOf("league.db", "SELECT name FROM sqlite_master WHERE name = 'history_by_career'"),
            std::vector<std::string>{"history_by_career"});
}

TEST_F(TwoCareers, ThePageShowsTheCareerTheDatabaseGivesTheLivingPlayer) {
  const LeagueSnapshot s = loadLeague("test", kWithProspects | kWithHistory);
  writeLeagueDatabase(s, RatingNames{}, checkOutputFile("league.db"));
  for (const PlayerRow* p : {&first, &old}) {
    std::vector<std::string> page;
    for (const HistoryRecord* r : careerOf(s, *p)) {
      page.push_back(std::to_string(r->season) + "|" + (r->event == HistoryEvent::Created ? "new" : "season") + "|" +
                     std::to_string(r->abilityPoints()));
    }
    const std::vector<std::string> db =
        rowsOf("league.db",
               "SELECT h.season, h.event, h.ability_points FROM history AS h JOIN players AS p USING (career) "
               "WHERE p.name = '" + p->name + "' ORDER BY h.line");
    // Without this, two empty answers would count as agreement.
    EXPECT_FALSE(page.empty()) << p->name;
    EXPECT_EQ(page, db) << p->name;
  }
  // The living holder's own records only: his creation in season 1 and his season 2.
  std::vector<int> seasons;
  for (const HistoryRecord* r : careerOf(s, first)) seasons.push_back(r->season);
  EXPECT_EQ(seasons, (std::vector<int>{1, 2}));
}
