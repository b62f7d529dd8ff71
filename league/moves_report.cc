/*
 * Turns the outcome of the clubs' moves into text: a heading with the signing order, then one line
 * per retirement, signing, squad move and departure, grouped in that sequence. squadDirection
 * supplies the word for a change of squad to both the full report and the shorter season-summary
 * item. Nothing is kept between calls.
 */
#include "league/moves_report.h"

#include "base/text.h"
#include "league/roster_moves.h"
#include "playercore/squad_roles.h"

// No escaping here: the report is printed through runReportedProgram, which escapes every line.
std::string quotedName(std::string_view name) { return "'" + std::string(name) + "'"; }

namespace {

// Blocks below kClubs are first squads and the rest second squads, so block 6 to block 0 gives
// "up" and the reverse "down". A move that stays on one side gives "", which both callers test to
// drop the word.
const char* squadDirection(const SquadMove& m) {
  const bool wasFirst = m.from.block < kClubs, isFirst = m.to.block < kClubs;
  return wasFirst == isFirst ? "" : isFirst ? "up" : "down";
}

}  // namespace

// The role comes from the destination slot alone, so a pitcher going from slot 7 to slot 1 is
// listed with the role of slot 1.
std::string squadMoveItem(const SquadMove& m) {
  const std::string role = roleLabel(roleOfSlot(m.to.isPitcher, m.to.slot), m.to.isPitcher);
  const std::string direction = squadDirection(m);
  return quotedName(m.name) + (direction.empty() ? " now " : " " + direction + " as ") + role;
}

std::string movesReport(const ClubMovesOutcome& outcome, const League& league) {
  std::string text;
  for (const auto& r : outcome.retirements) {
    const std::string why = r.byDecline ? formatText("at %d after a season that cost him points", r.age)
                                        : formatText("at %d", r.age);
    // An empty successor means the retirement did not take place, so the player keeps his place.
    if (r.successor.empty()) {
      text += quotedName(r.name) + " would retire " + why + ", but stays: no prospect of his kind for " +
              describePlace(league, r.place) + "\n";
    } else {
      text += quotedName(r.name) + " retired " + why + "; " + quotedName(r.successor) + " signed: " +
              describePlace(league, r.place) + "\n";
    }
  }
  for (const auto& s : outcome.signings) {
    text += quotedName(s.signedName) + " signed for " + quotedName(s.released) + formatText(" (+%d points): ", s.pointsGained) +
            describePlace(league, s.place) + "; " + quotedName(s.released) + " is a prospect now\n";
  }
  for (const auto& m : outcome.squadMoves) {
    const std::string direction = squadDirection(m);
    text += clubName(league, clubOfBlock(m.to.block)) + ": " + quotedName(m.name) + " moved" +
            (direction.empty() ? "" : " " + direction) + " from " + squadPlace(m.from) + " to " + squadPlace(m.to) + "\n";
  }
  for (const auto& d : outcome.departures) {
    text += quotedName(d.name) + (d.retired ? formatText(" retired unsigned at %d", d.age) : std::string(" left the league unsigned")) +
            "\n";
  }
  // Tested before the heading is added, so an outcome that holds only a signing order still
  // reports no moves.
  if (text.empty()) return "no moves: nobody retired, signed or left\n";
  std::string order;
  for (const int club : outcome.order) order += (order.empty() ? "" : ", ") + clubName(league, club);
  return "signing order, weakest club first: " + order + "\n" + text;
}
