/*
 * Turns the outcome of the clubs' moves into text, one line for each entry: retirements, then
 * signings, then departures, each list in the order it is given. The league serves only to
 * describe the places. Nothing is printed here; the caller gets the whole text as one string.
 */
#include "league/moves_report.h"

#include "base/text.h"
#include "league/roster_moves.h"

// No escaping here: the report is printed through runReportedProgram, which escapes every line.
std::string quotedName(std::string_view name) { return "'" + std::string(name) + "'"; }

std::string movesReport(const ClubMovesOutcome& outcome, const League& league) {
  std::string text;
  for (const auto& r : outcome.retirements) {
    const std::string why = r.byDecline ? formatText("at %d after a season that cost him points", r.age)
                                        : formatText("at %d", r.age);
    // An empty successor means that nobody took the slot, so the wording turns from "retired" to
    // "would retire, but stays".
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
  for (const auto& d : outcome.departures) {
    text += quotedName(d.name) + (d.retired ? formatText(" retired unsigned at %d", d.age) : std::string(" left the league unsigned")) +
            "\n";
  }
  // Each entry above adds a line, so empty text means that all three lists were empty.
  if (text.empty()) text = "no moves: nobody retired, signed or left\n";
  return text;
}
