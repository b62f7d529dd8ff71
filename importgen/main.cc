// importgen: creates a group of foreign players, registers them, lists and scouts them.
#include "base/text.h"
#include "importgen/import_run.h"
#include "journal/program_run.h"

namespace {

// The %d marks take the three counts in the order of the last line: fielders, pitchers, pool
// names. A change to the wording must keep that order. The text is built once, before main starts.
const std::string kUsage = formatText(
    "usage: importgen\n"
    "Creates %d foreign fielders and %d foreign pitchers in the current directory.\n"
    "Reads    importgen.txt (%d foreign names), data.txt (registry, for name\n"
    "         checks), prospects.txt, newdata.txt and out.txt (players of the last\n"
    "         class not yet listed)\n"
    "Writes   data.txt (one entry appended per player), newdata.txt (the players,\n"
    "         rebuilt), newdata2.txt (the scouting report, rebuilt), prospects.txt\n"
    "         (one roster line appended per player), history.txt (one line appended\n"
    "         per player)\n"
    "Exit status 0 on a completed run, 1 when an input is missing or malformed, the\n"
    "registry has no room or the pool no free names for the group (nothing is changed\n"
    "then), 2 for a bad command line.\n",
    kForeignFielders, kForeignPitchers, kForeignPoolNames);

}  // namespace

// The result of runProgram becomes the exit status the usage text describes. kUsage lives until
// the program ends, so the pointer stays valid throughout the run.
int main(int argc, char** argv) {
  return runProgram("importgen", argc, argv, kUsage.c_str(), createForeignClass);
}
