#include "moves_report.h"

#include "roster_moves.h"
#include "text.h"

namespace {

// Names and club names come from the files; escapeControls keeps them from driving the terminal.
std::string shown(const std::string& name) { return "'" + escapeControls(name) + "'"; }

}  // namespace

std::string movesReport(const ClubMovesOutcome& outcome, const League& league) {
  std::string text;
  for (const auto& r : outcome.retirements) {
    const std::string why = r.byDecline ? formatText("at %d after a season that cost him points", r.age)
                                        : formatText("at %d", r.age);
    if (r.successor.empty()) {
      text += shown(r.name) + " would retire " + why + ", but stays: no prospect of his kind for " +
              escapeControls(describePlace(league, r.place)) + "\n";
    } else {
      text += shown(r.name) + " retired " + why + "; " + shown(r.successor) + " signed: " +
              escapeControls(describePlace(league, r.place)) + "\n";
    }
  }
  for (const auto& s : outcome.signings) {
    text += shown(s.signedName) + " signed for " + shown(s.released) + formatText(" (+%d points): ", s.pointsGained) +
            escapeControls(describePlace(league, s.place)) + "; " + shown(s.released) + " is a prospect now\n";
  }
  for (const auto& d : outcome.departures) {
    text += shown(d.name) + (d.retired ? formatText(" retired unsigned at %d", d.age) : std::string(" left the league unsigned")) +
            "\n";
  }
  if (text.empty()) text = "no moves: nobody retired, signed or left\n";
  return text;
}
