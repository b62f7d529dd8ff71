// rookiegen: creates a rookie class, registers it and lists it in the new player file.
#include "program_run.h"
#include "rookie_run.h"

namespace {

const char kUsage[] =
    "usage: rookiegen\n"
    "Creates a rookie class of 24 fielders and 18 pitchers in the current directory.\n"
    "Reads    SEdata.txt (5000 surnames), NAdata.txt (846 given names), data.txt\n"
    "         (registry), prospects.txt, newdata.txt and out.txt (players of the last\n"
    "         class not yet listed)\n"
    "Writes   data.txt (one entry appended per rookie), newdata.txt (the class,\n"
    "         rebuilt), prospects.txt (one roster line appended per rookie),\n"
    "         history.txt (one line appended per rookie)\n"
    "Exit status 0 on a completed run, 1 when an input is missing or malformed or the\n"
    "registry has no room for the class (nothing is changed then), 2 for a bad\n"
    "command line.\n";

}  // namespace

int main(int argc, char** argv) {
  return runProgram("rookiegen", argc, argv, kUsage, createRookieClass);
}
