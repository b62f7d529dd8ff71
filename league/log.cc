// league log: what changed the league and when, newest first, and what each season brought.
#include <charconv>
#include <cstdio>
#include <limits>

#include "base/console.h"
#include "base/text.h"
#include "journal/journal.h"
#include "league/commands.h"
#include "league/console_width.h"
#include "league/options.h"
#include "league/season_summary.h"

namespace {

const OptionSpec kOptions[] = {
    {.name = "--max-count", .value = "N",
     .help = "only the newest N changes (with --season, N seasons\n"
             "from K on)", .shortName = 'n'},
    {.name = "--files", .help = "the files each change changed, on a line under it"},
    {.name = "--season", .value = "K",
     .help = "season K's summary as 'league season' printed it (kept\n"
             "in seasons.txt), under the line its commit logged"},
};

const CommandSyntax kSyntax = {
    "log", "", kOptions,
    "Lists every run that changed the league, newest first: its date and time, what\n"
    "it changed and how it was asked for. Every program and every league command that\n"
    "changes the league writes its line in the same all-or-nothing run as the change.\n",
    "Reads    league.log, seasons.txt (--season)\n"
    "Exit status 0, 1 when the log cannot be read or keeps no such season, 2 for a\n"
    "bad command line.\n"};

// A positive whole number given to an option, or a UsageError naming the option.
int positiveNumber(const ParsedArgs& parsed, const char* option) {
  const std::string& text = *parsed.value(option);
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1)
    throw UsageError(std::string(option) + " takes a whole number from 1, not '" + argumentShown(text) + "'");
  return n;
}

void showEntry(const LogEntry& entry, bool files) {
  consoleWrite(entry.when + "  " + entry.what + "  [" + entry.command + "]\n");
  if (files) consoleWrite("    " + entry.files + "\n");
}

// Seasons `first` to `first + count - 1`, each its log line and summary; one that is not kept
// ends the list there, and is an error when it is the first.
Outcome showSeasons(int first, int count, bool files) {
  const std::vector<LogEntry> entries = readLeagueLog();
  // Counted apart from the season number: first + count can pass the largest int, which would
  // make the list end before it starts.
  for (int shown = 0, season = first; shown < count; ++shown, ++season) {
    const std::optional<std::string> summary = keptSeasonSummary(season);
    if (!summary) {
      if (season > first) break;
      throw std::runtime_error(formatText("seasons.txt keeps no summary of season %d (a season is kept when "
                                          "'league season' plays it)", season));
    }
    // The commit that played it: the newest entry named after it, since an undone season's
    // entry stays in the log beside the one that played it again.
    const std::string what = formatText("season %d", season);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (it->what != what) continue;
      showEntry(*it, files);
      break;
    }
    consoleWrite(wrappedSummary(*summary, consoleColumns()));
    if (season == std::numeric_limits<int>::max()) break;
  }
  return {};
}

Steps prepareLog(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  const bool files = parsed.has("--files");
  const int most = parsed.value("--max-count") ? positiveNumber(parsed, "--max-count") : 0;
  if (parsed.value("--season")) {
    const int season = positiveNumber(parsed, "--season");
    return [season, most, files] { return showSeasons(season, most ? most : 1, files); };
  }
  return [files, most]() -> Outcome {
    const std::vector<LogEntry> entries = readLeagueLog();
    if (entries.empty()) consoleWrite("no change is logged (a league made before the log keeps none)\n");
    int shown = 0;
    for (auto it = entries.rbegin(); it != entries.rend() && (most == 0 || shown < most); ++it, ++shown)
      showEntry(*it, files);
    return {};
  };
}

}  // namespace

const Command kLogCommand = {"log", "list the changes of the league, newest first", &kSyntax, prepareLog};
