// rookiegen: creates a rookie class, registers it and lists it in the new player file.
#include "base/text.h"
#include "journal/program_run.h"
#include "rookiegen/rookie_run.h"

namespace {

// Built before main() starts, so the help text follows the class and pool sizes. The arguments
// must stay in the order of the four %d: fielders, pitchers, surnames, given names. The string
// lives as long as the program, which keeps the c_str() pointer passed below valid.
const std::string kUsage = formatText(
    "usage: rookiegen\n"
    "Creates a rookie class of %d fielders and %d pitchers in the current directory.\n"
    "Reads    SEdata.txt (%d surnames), NAdata.txt (%d given names), data.txt\n"
    "         (registry), prospects.txt, newdata.txt and out.txt (players of the last\n"
    "         class not yet listed)\n"
    "Writes   data.txt (one entry appended per rookie), newdata.txt (the class,\n"
    "         rebuilt), prospects.txt (one roster line appended per rookie),\n"
    "         history.txt (one line appended per rookie)\n"
    "Exit status 0 on a completed run, 1 when an input is missing or malformed or the\n"
    "registry has no room for the class (nothing is changed then), 2 for a bad\n"
    "command line.\n",
    kRookieFielders, kRookiePitchers, kSurnamePoolNames, kGivenNamePoolNames);

}  // namespace

int main(int argc, char** argv) {
  // createRookieClass() opens no transaction itself and is handed over for runProgram() to call,
  // whose result becomes the exit status.
  return runProgram("rookiegen", argc, argv, kUsage.c_str(), createRookieClass);
}
