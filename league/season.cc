// league season: whole seasons in one command, each season a run of its own.
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/text.h"
#include "journal/league_lock.h"
#include "league/commands.h"
#include "league/console_width.h"
#include "league/options.h"
#include "league/reported_run.h"
#include "league/season_play.h"
#include "league/season_summary.h"

namespace {

const OptionSpec kOptions[] = {
    {"--new-seed", nullptr,
     "draw a new seed for the first season played even when\n"
     ".league/season.seeds records one (after an undo, a season\n"
     "played again is otherwise the same season)"},
    {"--quiet", nullptr,
     "print one line for the whole run instead of each season's\n"
     "summary ('league log --season K' shows it)", 'q'},
};

const CommandSyntax kSyntax = {
    "season", "[N]", kOptions,
    "Plays N whole seasons (default 1). Each season is one all-or-nothing run: a\n"
    "rookie class and a foreign class (as league.conf's rookie-class and\n"
    "foreign-class say), the clubs' moves (as 'league moves'), the growth (as agerun)\n"
    "and the club report (as teamscan). A season that fails leaves the league as it\n"
    "was before that season; the seasons before it stay played. Each season's draws\n"
    "come from one seed, recorded in .league/season.seeds, so a season played again\n"
    "after 'league undo' is the same season. A summary of each season, by club, goes\n"
    "to standard output, wrapped to the terminal's width, and is kept in seasons.txt;\n"
    "for N > 1 on a terminal, a progress bar goes to standard error. Between two\n"
    "seasons the league is let go, so that 'league show', 'league log' and the other\n"
    "commands that only read it answer meanwhile, from the last whole season.\n",
    "Reads    every file the five steps read, .league/season.seeds\n"
    "Writes   every file the five steps write; .league/season.seeds, seasons.txt\n"
    "         (appended)\n"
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
    throw UsageError("N is a number of seasons from 1 to " + std::to_string(kMostSeasons) + ", not '" +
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

// Between two seasons the league is whole: the lock is let go so that a reader waiting for it
// (`league show`, `league log`, ...) answers now instead of after the last season. The next
// season waits for its turn rather than being refused, since the run was asked for whole.
void letOthersIn() {
  unlockLeagueDirectory();
  // A waiter is woken when the lock is let go, but this process, already running, would take it
  // straight back; a millisecond is ample for the woken one and costs a second in 1000 seasons.
  const timespec pause{0, 1000000};
  ::nanosleep(&pause, nullptr);
  setLockWait(LockWait::Wait);
}

// Ctrl-C (or a plain kill) asks the run to stop: the season being played is finished and
// committed first, so the keeper is told exactly which seasons stand and the next command has
// nothing to complete or take back. A second one ends the process at once, as the first would
// have without this, and the next command recovers that season.
volatile sig_atomic_t stopAsked = 0;

extern "C" void askToStop(int signal) { stopAsked = signal; }

void stopAfterTheSeasonOnSignal() {
  struct sigaction action {};
  action.sa_handler = askToStop;
  sigemptyset(&action.sa_mask);
  // The calls the season is making go on as if nothing happened; the first signal only sets the
  // flag, and puts back the default for the next.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

void eraseProgress() {
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}

Steps prepareSeason(const ParsedArgs& parsed) {
  const int seasons = seasonCount(parsed);
  const bool newSeed = parsed.has("--new-seed");
  const bool quiet = parsed.has("--quiet");
  return [seasons, newSeed, quiet]() -> Outcome {
    const int width = consoleColumns();
    std::vector<int> playedSeasons;
    // Asked of standard error, where the bar is drawn: a bar in a file of messages is noise.
    const bool progress = seasons > 1 && ::isatty(STDERR_FILENO) == 1;
    stopAfterTheSeasonOnSignal();
    for (int played = 0; played < seasons; ++played) {
      if (progress) drawProgress(played, seasons);
      // A season of its own transaction: a failure takes back that season only.
      const int status = runReportedProgram("league season", [&] {
        // The bar leaves the line before anything else is said there: the summary, printed
        // once the season is committed, or the message of a season that failed.
        try {
          const SeasonPlayed season = playSeason(newSeed && played == 0);
          playedSeasons.push_back(season.season);
          if (progress) eraseProgress();
          return quiet ? std::string() : wrappedSummary(season.summary, width);
        } catch (...) {
          if (progress) eraseProgress();
          throw;
        }
      });
      if (status != 0) return {"", status};
      if (stopAsked && played + 1 < seasons) {
        if (progress) eraseProgress();
        const std::string which = seasonsPlayedText(playedSeasons) + (playedSeasons.size() == 1 ? " is" : " are");
        std::fprintf(stderr,
                     "league season: stopped as asked after %d of %d seasons: %s played and committed, no season is "
                     "half played, and the next command has nothing to redo; 'league season' goes on from season %d\n",
                     played + 1, seasons, which.c_str(), playedSeasons.back() + 1);
        return {"", 128 + stopAsked};
      }
      if (played + 1 < seasons) letOthersIn();
    }
    if (progress) drawProgress(seasons, seasons);
    if (quiet) {
      consoleWrite(seasonsPlayedText(playedSeasons) +
                   formatText(" played; 'league log --season %d' shows a season's summary\n", playedSeasons.back()));
      consoleFlush();
    }
    return {};
  };
}

}  // namespace

const Command kSeasonCommand = {"season", "play whole seasons: classes, moves, growth and report", &kSyntax,
                                prepareSeason};
