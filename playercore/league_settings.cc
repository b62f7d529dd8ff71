/*
 * Turns the league's settings into commented text and back through one table, whose rows pair a
 * key with help text, a getter and a checking setter. Writing emits every row in table order, and
 * parsing looks each line's key up in the same rows, so both directions share one set of keys. A
 * setter reports a bad value as text, which the parser completes with the key, file and line. Keys
 * left out keep the defaults of LeagueSettings. The functions that read and write the settings
 * file are thin wrappers around these two.
 */
#include "league_settings.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <vector>

#include "diagnostics.h"
#include "fileio.h"
#include "files.h"
#include "text.h"

namespace {

/// One setting: its key, what it means for the keeper, and how it is read and written.
struct Setting {
  const char* key;
  const char* help;  // UTF-8, one or more comment lines without the "# "
  // Must give text that set takes back unchanged in meaning, or a written file would not read back
  // as the same settings.
  std::string (*get)(const LeagueSettings&);
  // Returns an error text, or an empty one when the value was taken.
  std::string (*set)(LeagueSettings&, std::string_view);
};

std::string yesNo(bool value) { return value ? "yes" : "no"; }

// The error texts here and below are the tail of a sentence: the parser puts the key in front,
// giving "rookie-class is yes or no". The match is exact, so "Yes" is refused, and a refused value
// leaves the target as it was.
std::string takeYesNo(bool& to, std::string_view value) {
  if (value == "yes" || value == "no") {
    to = value == "yes";
    return {};
  }
  return "is yes or no";
}

std::string takeNumber(int& to, std::string_view value, int least, int most) {
  int n = 0;
  // from_chars skips no blanks and stops at the first byte that is no digit, so the end must be
  // compared too: "0x28" reads as 0 and stops at the x. A number too large for int shows up in ec.
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size() || n < least || n > most)
    return formatText("is a whole number from %d to %d", least, most);
  to = n;
  return {};
}

// Names are written on one line, separated by spaces, so that a keeper reads them as a row.
template <std::size_t N>
std::string joined(const std::array<std::string, N>& names) {
  // The blank is the only separator, so a name with a blank inside would come back from takeNames
  // as two.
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
  while (i < value.size()) {
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < value.size() && value[i] != ' ' && value[i] != '\t') ++i;
    // Trailing blanks leave start equal to i. Without this test "a b " would count an empty third
    // name.
    if (i > start) names.emplace_back(value.substr(start, i - start));
  }
  if (names.size() != N) return formatText("holds %zu names separated by spaces, not %zu", N, names.size());
  for (const std::string& n : names) {
    // Read as unsigned, because with a signed char the CP932 bytes from 0x80 up would be negative
    // and pass for control characters.
    for (unsigned char c : n)
      if (c < 0x20 || c == 0x7f) return "holds a name with a control character";
    if (n.size() > kLongest) return formatText("holds a name longer than %zu bytes: '%s'", kLongest, n.c_str());
  }
  // Copied only after every name has passed, so a refused row never leaves the array half changed.
  std::copy(names.begin(), names.end(), to.begin());
  return {};
}

// The row order is the order in the written file. The table is built on the first call and lives
// until the program ends, so views of its keys stay valid.
const std::vector<Setting>& settings() {
  static const std::vector<Setting> kSettings = {
      {"name", "The league's name, as the page shows it.",
       [](const LeagueSettings& s) { return s.name; },
       [](LeagueSettings& s, std::string_view v) -> std::string {
         // Takes any text, an empty one too. The parser splits at the first '=', so a later one
         // stays part of the name.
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
       "auto: each club signs the best prospect of the right kind for a retired player and for its\n"
       "weakest players when the prospect is better. manual: the keeper signs and swaps with\n"
       "'league sign' and 'league swap'; only a slot that a retirement empties is filled.",
       [](const LeagueSettings& s) -> std::string { return s.moves == ClubMoves::Auto ? "auto" : "manual"; },
       [](LeagueSettings& s, std::string_view v) -> std::string {
         // With all other words refused here, the choice below can treat whatever is not auto as
         // manual.
         if (v != "auto" && v != "manual") return "is auto or manual";
         s.moves = v == "auto" ? ClubMoves::Auto : ClubMoves::Manual;
         return {};
       }},
      {"weak-slots-per-club", "With moves = auto: how many weak players each club replaces a season.",
       [](const LeagueSettings& s) { return std::to_string(s.weakSlotsPerClub); },
       [](LeagueSettings& s, std::string_view v) { return takeNumber(s.weakSlotsPerClub, v, 0, 56); }},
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

// Returns a view into the caller's text, which must outlive it. The '\r' is dropped at the end
// only, so files with CRLF line ends read the same.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string settingsText(const LeagueSettings& s) {
  static const std::string kHead =
      cp932("# The league's settings: its name and how 'league season' runs the clubs between seasons.\n"
            "# Edit the values after the '='; a line starting with '#' is a comment.\n");
  std::string text = kHead;
  for (const Setting& setting : settings()) {
    text += "\n";
    // Each line of the help gets its own "# ", so "a\nb" becomes "# a" and "# b"; a line without
    // it would be parsed as a setting.
    std::string_view help = setting.help;
    while (!help.empty()) {
      const std::size_t end = help.find('\n');
      text += cp932("# " + std::string(help.substr(0, end)) + "\n");
      // The last line has no '\n', so end is npos; end + 1 would wrap to 0, remove nothing and
      // loop forever.
      help.remove_prefix(end == std::string_view::npos ? help.size() : end + 1);
    }
    // Unlike the help, the value is not converted: strings in the settings must already be CP932.
    text += std::string(setting.key) + " = " + setting.get(s) + "\n";
  }
  return text;
}

// Works on the text alone; the file name serves the messages.
LeagueSettings parseSettings(std::string_view text, const std::string& file) {
  refuseUtf8(file, text);
  LeagueSettings result;
  std::set<std::string_view> given;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) failAt(file, lineNumber, "a setting is written as 'key = value'");
    const std::string_view key = trimmed(line.substr(0, eq));
    const std::string_view value = trimmed(line.substr(eq + 1));
    const Setting* setting = nullptr;
    for (const Setting& s : settings())
      if (key == s.key) setting = &s;
    if (!setting) failAt(file, lineNumber, "'" + std::string(key) + "' is not a setting");
    // insert reports false for a key seen before, so a repeated key is refused before its value
    // can replace the first one.
    if (!given.insert(setting->key).second) failAt(file, lineNumber, "'" + std::string(key) + "' is set twice");
    const std::string problem = setting->set(result, value);
    if (!problem.empty()) failAt(file, lineNumber, std::string(key) + " " + problem);
  }
  if (result.declineRetirementAge >= result.retirementAge)
    failAt(file, 0, "decline-retirement-age must be below retirement-age");
  return result;
}

// Having no settings file is normal and means the defaults; a file that exists must parse.
LeagueSettings readLeagueSettings() {
  const std::optional<std::string> text = readFileIfExists(kSettingsFile);
  return text ? parseSettings(*text, kSettingsFile) : LeagueSettings{};
}

// The text is built from the struct alone, so comments or spacing a keeper added by hand are not
// carried over.
void writeLeagueSettings(const LeagueSettings& settings) { replaceFile(kSettingsFile, settingsText(settings)); }
