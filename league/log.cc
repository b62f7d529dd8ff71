// league log: what changed the league and when, newest first, and what each season brought.
#include <charconv>
#include <cstdio>

#include "commands.h"
#include "journal.h"
#include "options.h"
#include "season_summary.h"
#include "text.h"

namespace {

const OptionSpec kOptions[] = {
    {.name = "--max-count", .value = "N", .help = "only the newest N changes", .shortName = 'n'},
    {.name = "--files", .help = "the files each change changed, on a line under it"},
    {.name = "--season", .value = "K",
     .help = "instead of the changes, season K's summary as 'league season'\n"
             "printed it (kept in seasons.txt)"},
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

Outcome showSeason(int season) {
  const std::optional<std::string> summary = keptSeasonSummary(season);
  if (!summary) {
    throw std::runtime_error(formatText("seasons.txt keeps no summary of season %d (a season is kept when "
                                        "'league season' plays it)", season));
  }
  consoleWrite(wrappedSummary(*summary, consoleColumns()));
  return {};
}

Steps prepareLog(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 0);
  const bool files = parsed.has("--files");
  const int most = parsed.value("--max-count") ? positiveNumber(parsed, "--max-count") : 0;
  if (parsed.value("--season")) {
    if (files || most) throw UsageError("--season shows a summary, without --files or --max-count");
    const int season = positiveNumber(parsed, "--season");
    return [season] { return showSeason(season); };
  }
  return [files, most]() -> Outcome {
    const std::vector<LogEntry> entries = readLeagueLog();
    if (entries.empty()) consoleWrite("no change is logged (a league made before the log keeps none)\n");
    int shown = 0;
    for (auto it = entries.rbegin(); it != entries.rend() && (most == 0 || shown < most); ++it, ++shown) {
      consoleWrite(it->when + "  " + it->what + "  [" + it->command + "]\n");
      if (files) consoleWrite("    " + it->files + "\n");
    }
    return {};
  };
}

}  // namespace

const Command kLogCommand = {"log", "list the changes of the league, newest first", &kSyntax, prepareLog};
