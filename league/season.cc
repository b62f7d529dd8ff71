// league season: whole seasons in one command, each season a run of its own.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "commands.h"
#include "options.h"
#include "reported_run.h"
#include "season_play.h"

namespace {

const OptionSpec kOptions[] = {
    {"--new-seed", nullptr,
     "draw a new seed for the first season played even when\n"
     "season.seeds records one (after an undo, a season played\n"
     "again is otherwise the same season)"},
};

const CommandSyntax kSyntax = {
    "season", "[N]", kOptions,
    "Plays N whole seasons (default 1). Each season is one all-or-nothing run: a\n"
    "rookie class and a foreign class (as league.conf's rookie-class and\n"
    "foreign-class say), the clubs' moves (as 'league moves'), the growth (as agerun)\n"
    "and the club report (as teamscan). A season that fails leaves the league as it\n"
    "was before that season; the seasons before it stay played. Each season's draws\n"
    "come from one seed, recorded in season.seeds, so a season played again after\n"
    "'league undo' is the same season. A summary of each season goes to standard\n"
    "output; for N > 1 on a terminal, a progress bar goes to standard error.\n",
    "Reads    every file the five steps read, season.seeds\n"
    "Writes   every file the five steps write, season.seeds (appended)\n"
    "Exit status 0 when every season was played, 1 when a season is refused or fails\n"
    "(that season changes nothing), 2 for a bad command line.\n"};

constexpr int kMostSeasons = 100000;

int seasonCount(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 1);
  if (parsed.operands.empty()) return 1;
  const std::string& text = parsed.operands[0];
  int count = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (ec != std::errc() || end != text.data() + text.size() || count < 1 || count > kMostSeasons) {
    throw UsageError("N must be a number of seasons from 1 to " + std::to_string(kMostSeasons) + ", not '" +
                     argumentShown(text) + "'");
  }
  return count;
}

// The bar is redrawn in place; it is for a person watching, so only a terminal gets it.
void drawProgress(int done, int total) {
  constexpr int kWidth = 40;
  const int filled = done * kWidth / total;
  std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(filled, '#').c_str(), std::string(kWidth - filled, ' ').c_str(),
               done, total);
  if (done == total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

void eraseProgress() {
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}

Steps prepareSeason(const ParsedArgs& parsed) {
  const int seasons = seasonCount(parsed);
  const bool newSeed = parsed.has("--new-seed");
  return [seasons, newSeed]() -> Outcome {
    // Asked of standard error, where the bar is drawn: a bar in a file of messages is noise.
    const bool progress = seasons > 1 && ::isatty(STDERR_FILENO) == 1;
    for (int played = 0; played < seasons; ++played) {
      if (progress) drawProgress(played, seasons);
      // A season of its own transaction: a failure takes back that season only.
      const int status = runReportedProgram("league season", [&] {
        // The bar leaves the line before anything else is said there: the summary, printed
        // once the season is committed, or the message of a season that failed.
        try {
          std::string summary = playSeason(newSeed && played == 0).summary;
          if (progress) eraseProgress();
          return summary;
        } catch (...) {
          if (progress) eraseProgress();
          throw;
        }
      });
      if (status != 0) return {"", status};
    }
    if (progress) drawProgress(seasons, seasons);
    return {};
  };
}

}  // namespace

const Command kSeasonCommand = {"season", "play whole seasons: classes, moves, growth and report", &kSyntax,
                                prepareSeason};
