// league rename: gives the league the name its page shows.
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "league/commands.h"
#include "league/options.h"
#include "leaguerecords/league_settings.h"

namespace {

const CommandSyntax kSyntax = {
    "rename", "NAME", {},
    "Sets the league's name in league.conf, the title of the page that 'league view'\n"
    "writes; the other settings stay as they are. A name is one line without control\n"
    "characters and without spaces at either end, which the settings file would trim.\n",
    "Writes   league.conf (replaced)\n"
    "Exit status 0 when renamed, 1 when league.conf is malformed or cannot be\n"
    "written, 2 for a bad command line.\n"};

Steps prepareRename(const ParsedArgs& parsed) {
  expectOperands(parsed, 1, 1);
  const std::string name = argumentText(parsed.operands[0]);
  // The settings file holds one "key = value" per line and trims the value: a name it would
  // read back differently is refused here rather than changed behind the keeper's back.
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (name.empty() || blank(name.front()) || blank(name.back()))
    throw UsageError("a league's name is not empty and has no space at either end");
  if (std::any_of(name.begin(), name.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); }))
    throw UsageError("a league's name has no control characters");
  // Bytes that are no CP932 text would read back as another name under another locale.
  try {
    if (cp932(cp932ToUtf8(name)) != name) throw std::runtime_error("");
  } catch (const std::exception&) {
    throw UsageError("'" + argumentShown(parsed.operands[0]) + "' is not text that a league file can hold");
  }
  return [name]() -> Outcome {
    const std::optional<std::string> text = readFileIfExists(kSettingsFile);
    // Only the name's line changes; the keeper's comments and other settings stay as they are.
    replaceFile(kSettingsFile, withSetting(text ? *text : settingsText(LeagueSettings{}), kSettingsFile, "name", name));
    return {"league.conf: the league is now named " + name + "\n"};
  };
}

}  // namespace

const Command kRenameCommand = {"rename", "give the league the name its page shows", &kSyntax, prepareRename};
