// league moves: the clubs' moves between seasons, by the policy of league.conf.
#include <memory>

#include "journal/journal.h"
#include "league/club_moves_run.h"
#include "league/commands.h"
#include "league/moves_report.h"
#include "league/options.h"
#include "playercore/roster.h"

namespace {

// With no operands and no options, usageText prints the bare synopsis "usage: league moves" and
// then this description as it stands, so its line breaks are set by hand.
const CommandSyntax kSyntax = {
    "moves", "", {},
    "Makes the clubs' moves of the season's end by the policy in league.conf: a\n"
    "rostered player who has reached retirement-age retires, and one who has reached\n"
    "decline-retirement-age retires when his last season cost him ability points; the\n"
    "best prospect of his kind takes his slot (with no such prospect he stays). With\n"
    "moves = auto each club then replaces up to weak-slots-per-club of its weakest\n"
    "players with better prospects, who become prospects themselves. A prospect\n"
    "unsigned for prospect-seasons seasons leaves the league. Whoever retires or\n"
    "leaves goes from data.txt to archive.txt; his history stays.\n"
    "Reads    league.conf, out.txt, data.txt, prospects.txt,\n"
    "         .league/prospects.since, history.txt (its end)\n"
    "Writes   out.txt, prospects.txt, .league/prospects.since, data.txt (the\n"
    "         departed removed), archive.txt (appended)\n"
    "Exit status 0 when done, 1 when refused (nothing is changed then), 2 for a bad\n"
    "command line.\n"};

// The operands are checked while preparing, before runSteps starts the transaction. The returned
// steps capture nothing of the parsed arguments.
Steps prepareMoves(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  return []() -> Outcome {
    const ClubMovesOutcome outcome = runClubMoves("league moves");
    // Reached only once runClubMoves has returned, so moves that throw leave no note of a change.
    noteRunChange("the clubs' moves");
    // The club names for the report, from the roster as the moves left it.
    auto league = std::make_unique<League>();
    // The outcome holds places, not club names, and movesReport needs a league to describe them.
    // The read belongs to the steps, so it happens inside the run, before the transaction ends.
    readRoster(*league);
    return {movesReport(outcome, *league)};
  };
}

}  // namespace

const Command kMovesCommand = {"moves", "retire, sign and release players by the league's policy", &kSyntax,
                               prepareMoves};
