/*
 * Loads teamdata.txt into a League and shows it on the console. The roster reader fills the
 * League, the echo is built from it block by block as one string, and that string is written in a
 * single call. The echo therefore shows the parsed values, not the file's own text.
 */
#include "leaguegen/league_template.h"

#include "base/console.h"
#include "base/diagnostics.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "playercore/roster.h"

namespace {

// The name column is 17 wide, so a name of the full 16 bytes still has a blank after it.
void echoFielder(const FielderLine& f, std::string& out) {
  out += formatText("%-2s%-17s%-3s%-3s", f.mark.data(), f.name.data(), f.bats.data(), f.hitterType.data());
  for (const auto& code : f.aptitudes) out += formatText("%s ", code.data());
  for (const auto& code : f.abilities) out += formatText("%2s ", code.data());
  out += formatText("%2d %2d %4d\n", f.modifier1, f.modifier2, f.tenfoldShown);
}

void echoPitcher(const PitcherLine& p, std::string& out) {
  out += formatText("%-2s%-17s%-3s%-3s", p.mark.data(), p.name.data(), p.delivery.data(), p.grade.data());
  out += formatText("%4d ", p.doubledShown);
  for (const auto& code : p.ratings) out += formatText("%2s ", code.data());
  out += formatText(" %2d %4d\n", p.shiftedShown, p.carriedNumber);
}

}  // namespace

std::string templateEcho(const League& league) {
  std::string out;
  for (const TeamBlock& block : league.blocks) {
    // Header lines and the separator line bring their own line ends, so none is added here.
    for (const auto& line : block.headerLines) out += line.data();
    for (const FielderLine& f : block.fielders) echoFielder(f, out);
    out += formatText("\n%s", block.separatorLine.data());
    for (const PitcherLine& p : block.pitchers) echoPitcher(p, out);
  }
  return out;
}

void readLeagueTemplate(League& league) {
  // Line number 0 gives a message with the file name alone, "teamdata.txt: ...".
  if (!readFileIfExists(kTemplateFile)) {
    failAt(kTemplateFile, 0, "the league template is missing; a league directory started with new-league holds the "
                             "bundled one");
  }
  // The whole template is read and checked first, so a bad one is reported before any echo.
  readRosterFile(kTemplateFile, league);
  consoleWrite(templateEcho(league));
}
