/*
 * Fills one outcome by hand with every kind of move and compares the whole report as a single
 * string, which pins the sequence of the groups, the wording and the line ends. Place and club
 * names in the expected text mostly come from the same helpers the report calls, while the squad
 * places are spelled out.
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
  // The empty successor selects the "would retire" wording, and the true flag adds the clause
  // about lost points.
  o.retirements.push_back({"P11", arm, 35, true, ""});
  o.signings.push_back({"Ace", "P12", arm, 9});
  // Blocks 6 and 0 are the second and first squad of the same club, so both lines start with
  // club1; slots count from 0, so slot 4 prints as fielder 5.
  o.squadMoves.push_back({"F100", {6, 4, false}, {0, 2, false}});
  o.squadMoves.push_back({"F2", {0, 2, false}, {6, 4, false}});
  // Both places are in block 0, so no direction is printed, yet the role changes with the slot.
  o.squadMoves.push_back({"P3", {0, 7, true}, {0, 1, true}});
  // Deliberately not ascending: the report must list the clubs as given.
  o.order = {4, 0, 1, 2, 3, 5};
  // The last value is the retired flag; without it the age, here 22, is left out of the line.
  o.departures.push_back({"Old", true, 22, false});
  o.departures.push_back({"Older", false, 40, true});
  const std::string at = describePlace(*league, slot);
  const std::string atArm = describePlace(*league, arm);
  const std::string club1 = clubName(*league, 0);
  EXPECT_EQ(movesReport(o, *league),
            "signing order, weakest club first: " + clubName(*league, 4) + ", " + club1 + ", " + clubName(*league, 1) +
                ", " + clubName(*league, 2) + ", " + clubName(*league, 3) + ", " + clubName(*league, 5) + "\n" +
            "'F115' retired at 40; 'Rookie' signed: " + at + "\n" +
            "'P11' would retire at 35 after a season that cost him points, but stays: no prospect of his kind for " +
                atArm + "\n" +
            "'Ace' signed for 'P12' (+9 points): " + atArm + "; 'P12' is a prospect now\n" +
            club1 + ": 'F100' moved up from second squad, fielder 5 (" + cp932("レギュラー") +
                ") to first squad, fielder 3 (" + cp932("レギュラー") + ")\n" +
            club1 + ": 'F2' moved down from first squad, fielder 3 (" + cp932("レギュラー") +
                ") to second squad, fielder 5 (" + cp932("レギュラー") + ")\n" +
            club1 + ": 'P3' moved from first squad, pitcher 8 (" + cp932("中継ぎ") + ") to first squad, pitcher 2 (" +
                cp932("先発") + ")\n" +
            "'Old' left the league unsigned\n" + "'Older' retired unsigned at 40\n");
  EXPECT_EQ(movesReport(ClubMovesOutcome{}, *league), "no moves: nobody retired, signed or left\n");
  EXPECT_EQ(squadMoveItem(o.squadMoves[0]), "'F100' up as " + cp932("レギュラー"));
  EXPECT_EQ(squadMoveItem(o.squadMoves[1]), "'F2' down as " + cp932("レギュラー"));
  EXPECT_EQ(squadMoveItem(o.squadMoves[2]), "'P3' now " + cp932("先発"));
}

}  // namespace
