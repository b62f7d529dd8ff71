#include "leaguepage/league_data.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/text.h"
#include "leaguerecords/archive.h"
#include "leaguerecords/history.h"
#include "leaguerecords/prospects.h"
#include "playercore/roster.h"
#include "test_util/e2e_util.h"
#include "test_util/example_league.h"
#include "test_util/season_lines.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

using LeagueLoad = ScratchDir;

// Only the name varies, so players made from this line differ in nothing else. The whole line is
// converted to CP932, the encoding the loader reads.
std::string newPlayerLine(const char* name) {
  return cp932(std::string(name) + "\t20歳 LP ..C..A DCEBADC  1 -2 270 素質1.25 成長年数15年 ピーク28歳 35\n");
}

TEST_F(LeagueLoad, ReadsTheProspectsWithTheUnlistedNewPlayersOnlyWhenAsked) {
  const League league = exampleLeague();
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, exampleRegistry(league));
  // Listed stands in the prospect file and again in the new player file below, which shows that he
  // is not taken twice.
  put(kProspectFile, prospectLine(*prospectFromNewPlayerLine(newPlayerLine("Listed"))));
  // "Gone" was retired by hand from the class before it was listed: out of the registry, into the
  // archive, so the new player file no longer makes him a prospect.
  put(kNewPlayerFile, newPlayerLine("Listed") + newPlayerLine("Gone") + newPlayerLine("Earlier"));
  put(kArchiveFile, archiveLine({3, Departure::Retired, std::nullopt, *prospectFromNewPlayerLine(newPlayerLine("Gone"))}));
  put(kHistoryFile, "not a history line\n");

  // A file not asked for is not read: the damaged history stops only what shows it.
  const LeagueSnapshot roster = loadLeague("test", kRosterAndRegistry);
  EXPECT_EQ(roster.players.size(), static_cast<std::size_t>(kLeagueFielders + kLeaguePitchers));
  EXPECT_TRUE(roster.prospectList.empty());
  EXPECT_TRUE(roster.prospects.empty());
  // Asks for the history alone, so the exception comes from the malformed history line and not
  // from the prospects.
  EXPECT_THROW(loadLeague("test", kWithHistory), std::exception);

  const LeagueSnapshot s = loadLeague("test", kWithProspects);
  // Four lines in two files give two prospects: the second Listed adds nobody and Gone is dropped.
  ASSERT_EQ(s.prospectList.size(), 2u);
  EXPECT_EQ(s.prospectList[0].name(), "Listed");
  EXPECT_EQ(s.prospectList[1].name(), "Earlier");
  ASSERT_EQ(s.prospects.size(), 2u);
  EXPECT_EQ(s.prospects[0].name, "Earlier");  // newest first
  EXPECT_EQ(s.prospects[0].slot, 1);
  EXPECT_EQ(s.prospects[1].name, "Listed");
  // A prospect has no club, and the registry written above was built from the roster alone.
  EXPECT_EQ(s.prospects[1].club, -1);
  EXPECT_FALSE(s.prospects[1].registered);
}

TEST_F(LeagueLoad, RosterRowsStandInIndexOrderAndListInLeagueOrder) {
  const League league = exampleLeague();
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, exampleRegistry(league));
  const LeagueSnapshot s = loadLeague("test", kRosterAndRegistry);
  const std::vector<PlayerRow> listed = inLeagueOrder(s.players);
  // Blocks count the six first squads, then the six second squads: block 11 is club 5, squad 2, as
  // 5 + 6 = 11. Index order puts all fielders before all pitchers, while league order follows each
  // squad's fielders with its own pitchers. The rows are references, so both vectors must outlive
  // this table.
  const struct {
    const PlayerRow& row;
    int club, squad, slot, block;
    bool isPitcher;
    std::string name;
  } cases[] = {
      {s.players[0], 0, 1, 1, 0, false, std::string(textOf(league.blocks[0].fielders[0].name))},
      {s.players[kFieldersPerBlock], 1, 1, 1, 1, false, std::string(textOf(league.blocks[1].fielders[0].name))},
      {s.players[kLeagueFielders + 11], 0, 1, 12, 0, true, std::string(textOf(league.blocks[0].pitchers[11].name))},
      {s.players[kLeagueFielders + 6 * kPitchersPerBlock], 0, 2, 1, 6, true,
       std::string(textOf(league.blocks[6].pitchers[0].name))},
      {listed[kFieldersPerBlock], 0, 1, 1, 0, true, std::string(textOf(league.blocks[0].pitchers[0].name))},
      {listed[kFieldersPerBlock + kPitchersPerBlock], 0, 2, 1, 6, false,
       std::string(textOf(league.blocks[6].fielders[0].name))},
      {listed.back(), 5, 2, 12, 11, true, std::string(textOf(league.blocks[11].pitchers[11].name))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.row.name, c.name);
    EXPECT_EQ(c.row.club, c.club) << c.name;
    EXPECT_EQ(c.row.squad, c.squad) << c.name;
    EXPECT_EQ(c.row.slot, c.slot) << c.name;
    EXPECT_EQ(c.row.block(), c.block) << c.name;
    EXPECT_EQ(c.row.isPitcher, c.isPitcher) << c.name;
    EXPECT_TRUE(c.row.registered) << c.name;
    // The growth record carries the registry's values the row shows.
    EXPECT_EQ(c.row.isPitcher ? c.row.pitcher.age : c.row.fielder.age, c.row.age) << c.name;
  }
}

TEST(StrengthRanks, TheStrongestIsFirstAndEqualsShareTheBetterRank) {
  EXPECT_EQ(strengthRanks({10, 20, 30, 40, 50, 60}), (std::array<int, kClubs>{6, 5, 4, 3, 2, 1}));
  // Two pairs of equals: the pair on top are both first and the next club third.
  EXPECT_EQ(strengthRanks({50.5, 90.25, 90.25, 10, 50.5, 20}), (std::array<int, kClubs>{3, 1, 1, 6, 3, 5}));
  EXPECT_EQ(strengthRanks({7, 7, 7, 7, 7, 7}), (std::array<int, kClubs>{1, 1, 1, 1, 1, 1}));
  // A difference too small to show still orders the clubs: the ranks follow the strengths.
  EXPECT_EQ(strengthRanks({100.01, 100, 3, 2, 1, 0}), (std::array<int, kClubs>{1, 2, 3, 4, 5, 6}));
}

TEST_F(LeagueLoad, StrengthChangeIsTheLastRecordedSeasonsChange) {
  const League league = exampleLeague();
  put(kRosterFile, rosterText(league));
  put(kRegistryFile, exampleRegistry(league));
  const LeagueSnapshot plain = loadLeague("test", kWithHistory);
  auto line = [&](int season, int block, int points) {
    return squadSeasonLine(plain.players[0].fielder, season, block, points);
  };
  // One fielder recorded per first squad: club 0 in seasons 1 to 3, club 1 in season 3 alone.
  // The second squad's seasons do not count.
  put(kHistoryFile, line(1, 0, 160) + line(2, 0, 480) + line(2, kClubs, 999) + line(3, 0, 320) + line(3, 1, 50));
  const LeagueSnapshot s = loadLeague("test", kWithHistory);
  const std::optional<double> change = strengthChange(s, 0);
  ASSERT_TRUE(change.has_value());
  // Over the squad's slots, as the strength averages: from 480 to 320 points is 10 a slot less.
  EXPECT_DOUBLE_EQ(*change, (320.0 - 480.0) / kFieldersPerBlock);
  EXPECT_FALSE(strengthChange(s, 1).has_value()) << "one season has no change";
  EXPECT_FALSE(strengthChange(s, 2).has_value()) << "no season has no change";
}

}  // namespace
