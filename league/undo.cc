// league undo: puts the league back as it was before the last season run.
#include "commands.h"
#include "fatal.h"
#include "options.h"
#include "season_undo.h"
#include "text.h"

namespace {

const CommandSyntax kSyntax = {
    "undo", "", {},
    "Puts the league back as it was before the last agerun: out.txt, data.txt and\n"
    "out2.txt from out.bak, data.bak and out2.bak (out2.txt removed when there was\n"
    "none), data2.txt and history.txt without the bytes the run appended. A\n"
    "teamscan.txt written since the run reports the undone season and is removed. A\n"
    "season is undone once. Refused when any of these files changed since the run (a\n"
    "roster move, a generator run, an edit), since undoing would throw that change\n"
    "away, and when a file it would replace or remove is read-only.\n"
    "Exit status 0 when undone, 1 when refused (nothing is changed then), 2 for a bad\n"
    "command line.\n"};

Steps prepareUndo(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  return []() -> Outcome {
    const SeasonUndone undone = undoLastSeason();
    std::string report = "undone: the league is back as it was before the last agerun\n";
    if (undone.reportRemoved) report += "teamscan.txt reported the undone season and was removed; run teamscan for a new one\n";
    return {report};
  };
}

}  // namespace

const Command kUndoCommand = {"undo", "put the league back as it was before the last agerun", &kSyntax, prepareUndo};
