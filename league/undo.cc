// league undo: takes back the last change of the league, whatever made it.
#include "base/fatal.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/journal.h"
#include "league/commands.h"
#include "league/options.h"

namespace {

const CommandSyntax kSyntax = {
    "undo", "", {},
    "Takes back the last change of the league, whatever made it (a signing, a swap,\n"
    "the clubs' moves, a season, a generator run, agerun, teamscan): every file that\n"
    "run replaced, deleted or appended to is put back as it was before it. Run again,\n"
    "it takes back the change before; the last 10 changes can be taken back. The undo\n"
    "is written to the log ('league log') and is itself not taken back by a later\n"
    "undo. Refused when a file that run changed has changed since (an edit, a run\n"
    "that was taken back by hand), since undoing would throw that change away, and\n"
    "when a file it would replace or remove is read-only.\n"
    "Beyond the last change the league keeps, it refuses.\n"
    "Exit status 0 when undone, 1 when refused (nothing is changed then), 2 for a bad\n"
    "command line.\n"};

// Closes the report of a successful undo with the number of changes that remain. Zero has a
// sentence of its own, and one takes the singular: 1 gives "1 earlier change can still be taken
// back", 3 gives "3 earlier changes".
std::string levelsLeft(int levels) {
  if (levels == 0) return "no earlier change can be taken back\n";
  return std::to_string(levels) + (levels == 1 ? " earlier change" : " earlier changes") +
         " can still be taken back (the league keeps the last " + std::to_string(kUndoLevels) + ")\n";
}

// Takes no operand because the change to undo is not chosen: it is the latest one the journal
// holds, and going further back means running the command again.
Steps prepareUndo(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  return []() -> Outcome {
    // The journal does the restoring and hands back a description of the run it undid, which is
    // all this step needs for its message. An empty result means there was nothing to take back,
    // and control falls through to the error.
    if (const auto undone = undoLastChange()) {
      return {"undone: " + undone->what + " (" + undone->command + ", " + undone->when + ")\n" +
              levelsLeft(undone->levelsLeft)};
    }
    // Only what the journal kept can be taken back exactly; guessing from backups could not tell
    // which run made them.
    throw FatalError("no earlier change can be taken back (the league keeps the last " + std::to_string(kUndoLevels) +
         "); nothing was changed");
  };
}

}  // namespace

const Command kUndoCommand = {"undo", "take back the last change of the league", &kSyntax, prepareUndo};
