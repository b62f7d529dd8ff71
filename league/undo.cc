// league undo: puts the league back as it was before the last season run.
#include "commands.h"
#include "fatal.h"
#include "options.h"
#include "season_undo.h"
#include "text.h"

namespace {

const char kUsage[] =
    "usage: league undo\n"
    "Puts the league back as it was before the last agerun: out.txt and data.txt from out.bak and\n"
    "data.bak, data2.txt and history.txt without the lines the run appended; the run's growth\n"
    "log out2.txt is removed. A season is undone once. Refused when any of these files changed since the run\n"
    "(a roster move, a generator run, an edit), since undoing would throw that change away.\n"
    "Exit status 0 when undone, 1 when refused (nothing is changed then), 2 for a bad command line.\n";

int runUndo(const std::vector<std::string>& args) {
  expectOperands(parseArgs(args, kUsage), 0, 0);
  return runProgram("league undo", [] {
    undoLastSeason();
    consoleWrite("undone: the league is back as it was before the last agerun\n");
  });
}

}  // namespace

const Command kUndoCommand = {"undo", "put the league back as it was before the last agerun", kUsage, runUndo};
