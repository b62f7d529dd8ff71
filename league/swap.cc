// league swap: two rostered players exchange slots (order, promotion and demotion, trades).
#include "base/fatal.h"
#include "base/text.h"
#include "journal/journal.h"
#include "league/commands.h"
#include "league/name_match.h"
#include "league/options.h"
#include "league/roster_moves.h"
#include "playercore/roster.h"

namespace {

const CommandSyntax kSyntax = {
    "swap", "PLAYER PLAYER", {},
    "Two rostered players of the same kind exchange slots: within a squad (regulars\n"
    "and bench, rotation and bullpen), between a club's first and second squad\n"
    "(promotion and demotion) or between clubs (a trade). Marks and pitchers' numbers\n"
    "stay with the slots.\n"
    "Reads    out.txt\n"
    "Writes   out.txt (the two slots)\n"
    "Exit status 0 when swapped, 1 when refused (nothing is changed then), 2 for a\n"
    "bad command line.\n"};

// Only the operand count is checked here; whether the names belong to rostered players has to wait
// until the step has read the roster.
Steps prepareSwap(const ParsedArgs& parsed) {
  expectOperands(parsed, 2, 2);
  const std::vector<std::string> firstReadings = argumentReadings(parsed.operands[0]);
  const std::vector<std::string> secondReadings = argumentReadings(parsed.operands[1]);
  return [=]() -> Outcome {
    // Static storage keeps the league off the stack and lets the lambda below use it without
    // capturing it.
    static League league;
    readRoster(league);
    auto rostered = [](const std::string& name) { return !placesOf(league, name).empty(); };
    const std::string first = meantName(firstReadings, rostered);
    const std::string second = meantName(secondReadings, rostered);
    // The first player ends up at b and the second at a, so the report below pairs names and
    // places crosswise. The roster is written only after this returns; a refusal thrown here
    // leaves out.txt as it was.
    const auto [a, b] = swapPlayers(league, first, second);
    writeRoster(league);
    // The log and a later undo show the run by this text.
    noteRunChange("swap " + first + " " + second);
    return {first + ": " + describePlace(league, b) + "\n" + second + ": " + describePlace(league, a) + "\n"};
  };
}

}  // namespace

const Command kSwapCommand = {"swap", "let two rostered players exchange slots", &kSyntax, prepareSwap};
