// league config: the league's settings without an editor, checked as the seasons read them.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/fatal.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "journal/journal.h"
#include "journal/program_run.h"
#include "league/commands.h"
#include "league/name_match.h"
#include "league/options.h"
#include "league/reported_run.h"
#include "leaguerecords/league_settings.h"

namespace {

const CommandSyntax kSyntax = {
    "config", "[KEY [VALUE]]", {},
    "Without arguments, lists every setting of league.conf with its value and what\n"
    "it means; with KEY, prints that setting's value; with KEY and VALUE, sets it.\n"
    "A value is checked as the seasons read it, with the other settings (a refused\n"
    "one is answered with what it may be, and nothing changes); only KEY's line of\n"
    "league.conf is rewritten, the keeper's comments stay. A setting made is logged\n"
    "and 'league undo' takes it back. The keys: name, decline-retirement-age,\n"
    "retirement-age, moves, weak-slots-per-club, prospect-seasons, rookie-class,\n"
    "foreign-class.\n",
    "Reads    league.conf\n"
    "Writes   league.conf (KEY's line), when VALUE is given\n"
    "Exit status 0 when done, 1 when league.conf is malformed or the value refused\n"
    "(nothing is changed then), 2 for a bad command line or an unknown key.\n"};

// The settings file's text as it stands, or the file a new league gets when there is none, so
// that setting one value gives a league without the file all the others with their meanings.
std::string settingsFileText() {
  const std::optional<std::string> text = readFileIfExists(kSettingsFile);
  return text ? *text : settingsText(LeagueSettings{});
}

std::string listing(const LeagueSettings& settings) {
  std::string text;
  for (const SettingShown& s : settingsShown(settings)) {
    text += s.key + " = " + s.value + "\n";
    std::string_view help = s.help;
    while (!help.empty()) {
      const std::size_t end = help.find('\n');
      text += cp932("    " + std::string(help.substr(0, end)) + "\n");
      help.remove_prefix(end == std::string_view::npos ? help.size() : end + 1);
    }
  }
  return text;
}

// Sets one value inside the run; returns the report.
std::string setting(const std::string& key, const std::string& value) {
  // A file that does not read yet (the value being set may be what mends it) has no "was".
  std::optional<std::string> was;
  try {
    for (const SettingShown& s : settingsShown(readLeagueSettings()))
      if (s.key == key) was = s.value;
  } catch (const FatalError&) {
  }
  replaceFile(kSettingsFile, withSetting(settingsFileText(), kSettingsFile, key, value));
  noteRunChange("config " + key + " = " + value);
  return std::string(kSettingsFile) + ": " + key + " = " + value +
         (!was ? "\n" : *was == value ? " (as it was)\n" : " (was " + *was + ")\n");
}

// Listing or showing reads the league as `league show` does, waiting its turn while a season
// plays; only setting a value is a change.
Outcome answered(const std::function<std::string()>& answer) {
  return {"", runReadingProgram("league config", [&] { consoleWrite(answer()); })};
}

Steps prepareConfig(const ParsedArgs& parsed) {
  expectOperands(parsed, 0, 2);
  if (parsed.operands.empty()) return [] { return answered([] { return listing(readLeagueSettings()); }); };
  const std::string key = parsed.operands[0];
  const std::vector<std::string> keys = settingKeys();
  if (std::find(keys.begin(), keys.end(), key) == keys.end())
    throw UsageError("'" + argumentShown(key) + "' is not a setting" + didYouMean(argumentShown(key), keys));
  if (parsed.operands.size() == 1) {
    return [key]() -> Outcome {
      return answered([&] {
        for (const SettingShown& s : settingsShown(readLeagueSettings()))
          if (s.key == key) return s.value + "\n";
        return std::string();
      });
    };
  }
  const std::string value = argumentText(parsed.operands[1]);
  return [key, value]() -> Outcome {
    return {"", runReportedProgram("league config", [&] { return setting(key, value); })};
  };
}

}  // namespace

const Command kConfigCommand = {"config", "list, show or set the league's settings", &kSyntax, prepareConfig};
