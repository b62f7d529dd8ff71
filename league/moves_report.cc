#include "moves_report.h"

#include "roster_moves.h"
#include "text.h"

// Names come from the files; escapeControls keeps them from driving the terminal.
std::string quotedName(std::string_view name) { return "'" + escapeControls(name) + "'"; }

std::string movesReport(const ClubMovesOutcome& outcome, const League& league) {
  std::string text;
  for (const auto& r : outcome.retirements) {
    const std::string why = r.byDecline ? formatText("at %d after a season that cost him points", r.age)
                                        : formatText("at %d", r.age);
    if (r.successor.empty()) {
      text += quotedName(r.name) + " would retire " + why + ", but stays: no prospect of his kind for " +
              escapeControls(describePlace(league, r.place)) + "\n";
    } else {
      text += quotedName(r.name) + " retired " + why + "; " + quotedName(r.successor) + " signed: " +
              escapeControls(describePlace(league, r.place)) + "\n";
    }
  }
  for (const auto& s : outcome.signings) {
    text += quotedName(s.signedName) + " signed for " + quotedName(s.released) + formatText(" (+%d points): ", s.pointsGained) +
            escapeControls(describePlace(league, s.place)) + "; " + quotedName(s.released) + " is a prospect now\n";
  }
  for (const auto& d : outcome.departures) {
    text += quotedName(d.name) + (d.retired ? formatText(" retired unsigned at %d", d.age) : std::string(" left the league unsigned")) +
            "\n";
  }
  if (text.empty()) text = "no moves: nobody retired, signed or left\n";
  return text;
}
