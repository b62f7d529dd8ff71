/*
 * Compares the report's exact text with a hand-built outcome whose entries take each wording of
 * movesReport, and then with an empty outcome.
 */
#include "league/moves_report.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/text.h"
#include "league/roster_moves.h"
#include "test_util/e2e_util.h"
#include "test_util/example_league.h"

namespace {

TEST(MovesReport, OneLinePerMoveWithTheSlotAsTheRosterViewsShowIt) {
  auto league = std::make_unique<League>(exampleLeague());
  ClubMovesOutcome o;
  const RosterPlace slot{7, 3, false};
  const RosterPlace arm{0, 11, true};
  o.retirements.push_back({"F115", slot, 40, false, "Rookie"});
  // Together with F115, who retires by age alone and has a successor, this entry covers both
  // reasons and both endings in two lines.
  o.retirements.push_back({"P11", arm, 35, true, ""});
  // P12 gives up the place that P11 was just said to keep: movesReport prints each list on its own
  // and does not compare them.
  o.signings.push_back({"Ace", "P12", arm, 9});
  o.departures.push_back({"Old", true, 22, false});
  o.departures.push_back({"Older", false, 40, true});
  // Taken from describePlace itself, so a change in how places are worded does not break this
  // test.
  const std::string at = describePlace(*league, slot);
  const std::string atArm = describePlace(*league, arm);
  EXPECT_EQ(movesReport(o, *league),
            "'F115' retired at 40; 'Rookie' signed: " + at + "\n" +
            "'P11' would retire at 35 after a season that cost him points, but stays: no prospect of his kind for " +
                atArm + "\n" +
            "'Ace' signed for 'P12' (+9 points): " + atArm + "; 'P12' is a prospect now\n" +
            "'Old' left the league unsigned\n" + "'Older' retired unsigned at 40\n");
  EXPECT_EQ(movesReport(ClubMovesOutcome{}, *league), "no moves: nobody retired, signed or left\n");
}

}  // namespace
