// The clubs over a league's life, played by `league season` in a league made by `league new` and
// leaguegen: no club keeps the first place, the best players stand in the first squads, and a
// club the keeper runs himself is changed only by retirements. The thousand-season figures are
// the parity benchmark's; these bounds are loose enough for any league of this length.
#include <gtest/gtest.h>

#include <algorithm>

#include "test_util/e2e_util.h"
#include "test_util/parity_figures.h"

namespace {

const std::string kLeague = LEAGUE_PATH;
const std::string kLeaguegen = LEAGUEGEN_PATH;
// The founding rosters are gone by then: before, the league is still the template's.
constexpr int kFirstMeasured = 21;

TEST(Parity, NoClubHoldsTheFirstPlaceAndTheBestPlayInTheFirstSquads) {
  TempDir top;
  const std::string dir = top.path() + "/league";
  ASSERT_EQ(makeNewLeague(top.path(), kLeague, kLeaguegen).status, 0);
  const RunResult played = runIn(dir, kLeague, {"season", "120", "--quiet"});
  ASSERT_EQ(played.status, 0) << played.err;
  const ParityFigures f = parityFigures(dir + "/history.txt", kFirstMeasured);
  ASSERT_EQ(f.seasons, 100);
  const std::string report = parityReport(f);
  // Serving the clubs in club order made club 1 first in nine seasons of ten, mean rank 1.1.
  EXPECT_LE(*std::max_element(f.shareFirst.begin(), f.shareFirst.end()), 0.6) << report;
  EXPECT_GE(*std::min_element(f.meanRank.begin(), f.meanRank.end()), 2.2) << report;
  EXPECT_LE(*std::max_element(f.meanRank.begin(), f.meanRank.end()), 4.8) << report;
  EXPECT_LE(*std::max_element(f.longestRun.begin(), f.longestRun.end()), 40) << report;
  // Signing into the weakest slot of either squad left second squads stronger in one club-season
  // of eight and five of the league's 20 best fielders on second squads.
  EXPECT_GE(f.firstSquadFieldersAhead, 0.97) << report;
  EXPECT_GE(f.firstSquadPitchersAhead, 0.97) << report;
  EXPECT_LE(f.topFieldersOnSecond, 1.0) << report;
  EXPECT_LE(f.topPitchersOnSecond, 1.0) << report;
}

TEST(Parity, TheKeepersClubChangesOnlyByRetirementsAndTheOthersStayInOrder) {
  TempDir top;
  const std::string dir = top.path() + "/league";
  ASSERT_EQ(makeNewLeague(top.path(), kLeague, kLeaguegen).status, 0);
  ASSERT_EQ(runIn(dir, kLeague, {"config", "keeper-clubs", "2"}).status, 0);
  const RunResult played = runIn(dir, kLeague, {"season", "30", "--quiet"});
  ASSERT_EQ(played.status, 0) << played.err;
  const ParityFigures f = parityFigures(dir + "/history.txt", 1, 1);
  const std::string report = parityReport(f);
  EXPECT_EQ(f.leftOutMoves, 0) << report;
  EXPECT_EQ(f.meanRank[1], 0) << report;
  EXPECT_GE(f.firstSquadFieldersAhead, 0.9) << report;
  EXPECT_GE(f.firstSquadPitchersAhead, 0.9) << report;
  // The same measure sees the league's own clubs move their players.
  const ParityFigures other = parityFigures(dir + "/history.txt", 1, 2);
  EXPECT_GT(other.leftOutMoves, 0) << parityReport(other);
}

}  // namespace
