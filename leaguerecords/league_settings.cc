#include "leaguerecords/league_settings.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "base/diagnostics.h"
#include "base/fatal.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "playercore/league_sizes.h"

namespace {

/// One setting: its key, what it means for the keeper, and how it is read and written.
struct Setting {
  // Matched byte for byte against the file, so case counts. Being a literal, it outlives every
  // string_view that readSettings keeps of it.
  const char* key;
  const char* help;  // UTF-8, one or more comment lines without the "# "
  // Plain function pointers, so the lambdas in the table cannot capture anything; all they need
  // comes in through the arguments.
  std::string (*get)(const LeagueSettings&);
  // Returns an error text, or an empty one when the value was taken.
  std::string (*set)(LeagueSettings&, std::string_view);
};

std::string yesNo(bool value) { return value ? "yes" : "no"; }

// Takes exactly "yes" or "no"; "Yes", "true" and "1" are refused and leave `to` as it was. As in
// the other setters, the error text starts with a verb because the caller puts the key in front:
// "rookie-class is yes or no".
std::string takeYesNo(bool& to, std::string_view value) {
  if (value == "yes" || value == "no") {
    to = value == "yes";
    return {};
  }
  return "is yes or no";
}

std::string takeNumber(int& to, std::string_view value, int least, int most) {
  int n = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // The end check refuses a number with something after it: "0x28" parses as 0 and stops at the x.
  // An empty value or one too large for an int is caught by ec. `to` is written only after all of
  // this has passed.
  if (ec != std::errc() || end != value.data() + value.size() || n < least || n > most)
    return formatText("is a whole number from %d to %d", least, most);
  to = n;
  return {};
}

// Names are written on one line, separated by spaces, so that a keeper reads them as a row.
template <std::size_t N>
std::string joined(const std::array<std::string, N>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

// Exactly N names: a name that went missing would shift every later label onto the wrong rating.
template <std::size_t N>
std::string takeNames(std::array<std::string, N>& to, std::string_view value) {
  constexpr std::size_t kLongest = 12;  // bytes: six full-width characters, as a table column allows
  std::vector<std::string> names;
  std::size_t i = 0;
  // Splits at runs of spaces and tabs, so double blanks make no empty names. Cutting by bytes is
  // sound in CP932, where the second byte of a character is never a space or a tab.
  while (i < value.size()) {
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < value.size() && value[i] != ' ' && value[i] != '\t') ++i;
    if (i > start) names.emplace_back(value.substr(start, i - start));
  }
  if (names.size() != N) return formatText("holds %zu names separated by spaces, not %zu", N, names.size());
  for (const std::string& n : names) {
    // Unsigned, because a CP932 lead byte such as 0x94 would be negative in a signed char and
    // count as below 0x20.
    for (unsigned char c : n)
      if (c < 0x20 || c == 0x7f) return "holds a name with a control character";
    if (n.size() > kLongest) return formatText("holds a name longer than %zu bytes: '%s'", kLongest, n.c_str());
  }
  // Copied only once the count and each name have passed, so a refused row leaves the old names
  // whole, and the count check guarantees that the copy fits the array.
  std::copy(names.begin(), names.end(), to.begin());
  return {};
}

// Clubs are numbered 1-6 in the file, as every table shows them; "none" rather than an empty
// value, so that a keeper who reads the line sees that the setting is off and not lost.
std::string clubList(const std::vector<int>& clubs) {
  std::string out;
  for (const int c : clubs) out += (out.empty() ? "" : " ") + std::to_string(c + 1);
  return out.empty() ? "none" : out;
}

std::string takeClubList(std::vector<int>& to, std::string_view value) {
  if (value == "none") {
    to.clear();
    return {};
  }
  static const std::string kWhat = formatText("is 'none' or club numbers from 1 to %d separated by spaces", kClubs);
  std::vector<int> clubs;
  std::size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < value.size() && value[i] != ' ' && value[i] != '\t') ++i;
    if (i == start) break;
    int club = 0;
    if (takeNumber(club, value.substr(start, i - start), 1, kClubs).size()) return kWhat;
    if (std::find(clubs.begin(), clubs.end(), club - 1) != clubs.end())
      return formatText("names club %d twice", club);
    clubs.push_back(club - 1);
  }
  if (clubs.empty()) return kWhat;
  to = std::move(clubs);
  return {};
}

const std::vector<Setting>& settings() {
  static const std::vector<Setting> kSettings = {
      {"name", "The league's name, as the page shows it.",
       [](const LeagueSettings& s) { return s.name; },
       [](LeagueSettings& s, std::string_view v) -> std::string {
         // The name goes into the page's title and every console line that names the league.
         for (const char c : v)
           if (isControl(static_cast<unsigned char>(c))) return "has no control characters";
         // A name that reads as UTF-8 would make the whole file read as UTF-8 once the other
         // lines are plain ASCII, and every program would then refuse it.
         bool mark = false;
         if (utf8EvidenceLine(v, mark) != 0) return "is Shift-JIS (CP932) text, and this reads as UTF-8";
         s.name = std::string(v);
         return {};
       }},
      {"decline-retirement-age",
       "From this age a player retires at the end of a season that cost him ability points.",
       [](const LeagueSettings& s) { return std::to_string(s.declineRetirementAge); },
       [](LeagueSettings& s, std::string_view v) { return takeNumber(s.declineRetirementAge, v, 18, 99); }},
      {"retirement-age", "Every player retires at the end of the season in which he reaches this age.",
       [](const LeagueSettings& s) { return std::to_string(s.retirementAge); },
       [](LeagueSettings& s, std::string_view v) { return takeNumber(s.retirementAge, v, 19, 99); }},
      {"moves",
       "auto: the clubs sign in turn, the weakest first, the best prospect of the right kind for a\n"
       "retired player and for their weakest players when the prospect is better, and put their\n"
       "best players in their first squads. manual: the keeper signs and swaps with 'league sign'\n"
       "and 'league swap' for every club; only a slot that a retirement empties is filled.",
       [](const LeagueSettings& s) -> std::string { return s.moves == ClubMoves::Auto ? "auto" : "manual"; },
       [](LeagueSettings& s, std::string_view v) -> std::string {
         if (v != "auto" && v != "manual") return "is auto or manual";
         s.moves = v == "auto" ? ClubMoves::Auto : ClubMoves::Manual;
         return {};
       }},
      {"weak-slots-per-club", "With moves = auto: how many weak players each club replaces a season.",
       [](const LeagueSettings& s) { return std::to_string(s.weakSlotsPerClub); },
       [](LeagueSettings& s, std::string_view v) { return takeNumber(s.weakSlotsPerClub, v, 0, kPlayersPerClub); }},
      {"keeper-clubs",
       "With moves = auto: the clubs you run yourself, by number 1-6 separated by spaces, or none.\n"
       "The league makes no signing and no squad change for them; a retired player's slot is\n"
       "still filled, at the club's turn in the signing order.",
       [](const LeagueSettings& s) { return clubList(s.keeperClubs); },
       [](LeagueSettings& s, std::string_view v) { return takeClubList(s.keeperClubs, v); }},
      {"prospect-seasons", "Seasons an unsigned prospect stays in the pool before he leaves the league.",
       [](const LeagueSettings& s) { return std::to_string(s.prospectSeasons); },
       [](LeagueSettings& s, std::string_view v) { return takeNumber(s.prospectSeasons, v, 1, 99); }},
      {"rookie-class", "yes: every season brings a rookie class (rookiegen).",
       [](const LeagueSettings& s) { return yesNo(s.rookieClass); },
       [](LeagueSettings& s, std::string_view v) { return takeYesNo(s.rookieClass, v); }},
      {"foreign-class", "yes: every season brings a class of foreign players (importgen).",
       [](const LeagueSettings& s) { return yesNo(s.foreignClass); },
       [](LeagueSettings& s, std::string_view v) { return takeYesNo(s.foreignClass, v); }},
      {"fielder-ratings",
       "The names of a fielder's seven abilities, in the roster's order, separated by spaces: the page,\n"
       "the console tables and the exports label them so (the exports keep ability1-7 as keys).",
       [](const LeagueSettings& s) { return joined(s.ratingNames.fielderRatings); },
       [](LeagueSettings& s, std::string_view v) { return takeNames(s.ratingNames.fielderRatings, v); }},
      {"fielder-aptitudes", "The names of a fielder's six positions (aptitudes), in the roster's order.",
       [](const LeagueSettings& s) { return joined(s.ratingNames.fielderAptitudes); },
       [](LeagueSettings& s, std::string_view v) { return takeNames(s.ratingNames.fielderAptitudes, v); }},
      {"pitcher-ratings", "The names of a pitcher's six ratings, in the roster's order.",
       [](const LeagueSettings& s) { return joined(s.ratingNames.pitcherRatings); },
       [](LeagueSettings& s, std::string_view v) { return takeNames(s.ratingNames.pitcherRatings, v); }},
  };
  return kSettings;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Writes the heading, then for each setting a blank line, its help as comment lines and "key =
// value". Help is UTF-8 and goes through cp932(); the value is appended as it is, because names
// are already CP932 and must not be converted twice.
std::string settingsText(const LeagueSettings& s) {
  static const std::string kHead =
      cp932("# The league's settings: its name and how 'league season' runs the clubs between seasons.\n"
            "# Edit the values after the '='; a line starting with '#' is a comment.\n");
  std::string text = kHead;
  for (const Setting& setting : settings()) {
    text += "\n";
    std::string_view help = setting.help;
    // Each line of the help gets its own "# "; without it, the second line of a longer help would
    // be read back as a setting.
    while (!help.empty()) {
      const std::size_t end = help.find('\n');
      text += cp932("# " + std::string(help.substr(0, end)) + "\n");
      help.remove_prefix(end == std::string_view::npos ? help.size() : end + 1);
    }
    text += std::string(setting.key) + " = " + setting.get(s) + "\n";
  }
  return text;
}

namespace {

// Reads every line, telling `problem` of each one that does not read, so that a check lists
// them all while a run stops at the first.
// With `only`, the lines of every other key, known or not, are passed over unread.
LeagueSettings readSettings(std::string_view text,
                            const std::function<void(int line, const std::string& what)>& problem,
                            const std::vector<std::string_view>* only = nullptr) {
  LeagueSettings result;
  std::set<std::string_view> given;
  std::map<std::string_view, int> lineOf;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::string_view line = trimmed(takeLine(text).text);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      problem(lineNumber, "a setting is written as 'key = value'");
      continue;
    }
    const std::string_view key = trimmed(line.substr(0, eq));
    if (only && std::find(only->begin(), only->end(), key) == only->end()) continue;
    const std::string_view value = trimmed(line.substr(eq + 1));
    const Setting* setting = nullptr;
    for (const Setting& s : settings())
      if (key == s.key) setting = &s;
    if (!setting) {
      problem(lineNumber, "'" + std::string(key) + "' is not a setting");
      continue;
    }
    if (!given.insert(setting->key).second) {
      problem(lineNumber, "'" + std::string(key) + "' is set twice");
      continue;
    }
    lineOf[setting->key] = lineNumber;
    const std::string refused = setting->set(result, value);
    if (!refused.empty()) problem(lineNumber, std::string(key) + " " + refused);
  }
  // Said at the later of the two lines, the one a keeper most likely just changed.
  const auto reads = [&](std::string_view key) { return !only || std::find(only->begin(), only->end(), key) != only->end(); };
  if (reads("decline-retirement-age") && reads("retirement-age") && result.declineRetirementAge >= result.retirementAge)
    problem(std::max(lineOf["decline-retirement-age"], lineOf["retirement-age"]),
            formatText("decline-retirement-age (%d) must be below retirement-age (%d)", result.declineRetirementAge,
                       result.retirementAge));
  return result;
}

}  // namespace

LeagueSettings parseSettings(std::string_view text, const std::string& file) {
  refuseUtf8(file, text);
  return readSettings(text, [&](int line, const std::string& what) { failAt(file, line, what); });
}

// A file that reads as UTF-8 yields that one finding, and its lines are not looked at. Otherwise
// the callback just collects and returns, so reading goes on to the end; the settings themselves
// are discarded.
std::vector<Finding> settingsProblems(std::string_view text, const std::string& file) {
  std::vector<Finding> found;
  try {
    refuseUtf8(file, text);
  } catch (const LocatedError& e) {
    return {e.finding()};
  }
  readSettings(text, [&](int line, const std::string& what) { found.push_back({file, line, what, true}); });
  return found;
}

LeagueSettings readLeagueSettings() {
  const std::optional<std::string> text = readFileIfExists(kSettingsFile);
  return text ? parseSettings(*text, kSettingsFile) : LeagueSettings{};
}

// The UTF-8 check still covers the whole file, whichever keys are asked for.
LeagueSettings readLeagueSettings(std::initializer_list<std::string_view> keys) {
  const std::optional<std::string> text = readFileIfExists(kSettingsFile);
  if (!text) return {};
  refuseUtf8(kSettingsFile, *text);
  const auto fail = [](int line, const std::string& what) { failAt(kSettingsFile, line, what); };
  const std::vector<std::string_view> only(keys);
  return readSettings(*text, fail, &only);
}

bool leagueRunsClub(const LeagueSettings& settings, int club) {
  return settings.moves == ClubMoves::Auto &&
         std::find(settings.keeperClubs.begin(), settings.keeperClubs.end(), club) == settings.keeperClubs.end();
}

std::string readLeagueName() { return readLeagueSettings({"name"}).name; }

std::vector<std::string> settingKeys() {
  std::vector<std::string> keys;
  for (const Setting& s : settings()) keys.push_back(s.key);
  return keys;
}

std::vector<SettingShown> settingsShown(const LeagueSettings& values) {
  std::vector<SettingShown> shown;
  for (const Setting& s : settings()) shown.push_back({s.key, s.get(values), s.help});
  return shown;
}

std::string withSetting(std::string_view text, const std::string& file, const std::string& key,
                        const std::string& value) {
  const Setting* setting = nullptr;
  for (const Setting& s : settings())
    if (key == s.key) setting = &s;
  if (!setting) throw FatalError("'" + key + "' is not a setting");
  LeagueSettings probe;
  if (const std::string refused = setting->set(probe, value); !refused.empty())
    throw FatalError(key + " " + refused + ", not '" + value + "'");
  std::string out;
  bool replaced = false;
  // Each line keeps the line end the keeper's editor gave it, and a line added or completed takes
  // the file's first, so that the editor shows the file as it did.
  std::string_view fileEnd = "\n";
  for (std::string_view rest = text; !rest.empty();) {
    if (const TextLine l = takeLine(rest); !l.end.empty()) {
      fileEnd = l.end;
      break;
    }
  }
  while (!text.empty()) {
    const TextLine raw = takeLine(text);
    const std::string_view lineEnd = raw.end.empty() ? fileEnd : raw.end;
    const std::string_view line = trimmed(raw.text);
    const std::size_t eq = line.find('=');
    if (!line.empty() && line.front() != '#' && eq != std::string_view::npos && trimmed(line.substr(0, eq)) == key) {
      // Only the first: a key set twice stays refused by the reader below, as the programs refuse it.
      if (!replaced) {
        out += key + " = " + value + std::string(lineEnd);
        replaced = true;
        continue;
      }
    }
    out += std::string(raw.text) + std::string(lineEnd);
  }
  if (!replaced) out += key + " = " + value + std::string(fileEnd);
  // The file as the seasons will read it: the other settings must still agree with the new one,
  // and the value must come back as it was given.
  const LeagueSettings read = parseSettings(out, file);
  if (setting->get(read) != value)
    throw FatalError(key + " would read back as '" + setting->get(read) + "', not '" + value + "'");
  return out;
}
