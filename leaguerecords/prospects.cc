#include "leaguerecords/prospects.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "base/diagnostics.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/appended_file.h"
#include "journal/fileio.h"
#include "leaguerecords/archive.h"
#include "playercore/line_format.h"
#include "playercore/name_pool.h"
#include "playercore/rating_codes.h"
#include "playercore/registry.h"
#include "playercore/roster.h"

namespace {

// Marks and carried numbers belong to the roster slot, not to the player; the list writes these.
constexpr const char* kListMark = "-";

std::string withName(const std::string& rosterText, std::string_view mark, std::string_view name) {
  // The name column less one and a blank is the roster's name column for names that fit, and
  // keeps a blank after longer ones.
  return formatText("%-*.*s%-*.*s ", int(kMarkColumnBytes), static_cast<int>(mark.size()), mark.data(),
                    int(kNameColumnBytes - 1), static_cast<int>(name.size()), name.data()) +
         rosterText.substr(kRosterRatingsStart);
}

std::vector<std::string_view> tokensOf(std::string_view line) { return lineTokens(line); }

// The marks a list line may carry: the list's own, or the roster's mark of a signed player.
constexpr const char* kListMarks[] = {"-", "*"};

/// Reads one list line strictly: a code the programs would silently read as another value is
/// refused, since the list is written by programs and a wrong code means a damaged file.
class LineReader {
 public:
  LineReader(const std::string& file, int lineNumber, std::vector<std::string_view> tokens)
      : file_(file), line_(lineNumber), tokens_(std::move(tokens)) {}

  template <std::size_t N, std::size_t K>
  void code(TextField<N>& dest, const char* what, const char* const (&codes)[K]) {
    std::string_view token = tokens_[next_++];
    if (!codeIndex(token, codes)) fail(formatText("'%.*s' is not a %s", static_cast<int>(token.size()), token.data(), what));
    storeText(dest, token);
  }

  void name(TextField<kNameBytes>& dest) {
    std::string_view token = tokens_[next_++];
    if (token.size() >= kNameBytes) fail("the name is longer than 19 bytes");
    storeText(dest, token);
  }

  int32_t integer(const char* what) {
    std::string_view token = tokens_[next_++];
    const std::optional<int32_t> value = decimalInteger(token);
    if (!value) fail(formatText("'%.*s' is not a %s", static_cast<int>(token.size()), token.data(), what));
    return *value;
  }

  [[noreturn]] void fail(const std::string& what) { failAt(file_, line_, what); }

 private:
  const std::string& file_;
  int line_;
  std::vector<std::string_view> tokens_;
  std::size_t next_ = 0;
};

constexpr std::size_t kFielderTokens = kFielderLineFields;
constexpr std::size_t kPitcherTokens = kPitcherLineFields;

Prospect readFielder(LineReader& in) {
  Prospect p;
  FielderLine& f = p.fielder;
  in.code(f.mark, "mark", kListMarks);
  in.name(f.name);
  in.code(f.bats, "bats code", kBatsCodes);
  in.code(f.hitterType, "hitter type", kHitterTypeCodes);
  for (auto& a : f.aptitudes) in.code(a, "aptitude code", kAptitudeCodes);
  for (auto& a : f.abilities) in.code(a, "ability code", kRatingCodes);
  f.modifier1 = in.integer("modifier");
  f.modifier2 = in.integer("modifier");
  f.tenfoldShown = in.integer("number");
  return p;
}

Prospect readPitcher(LineReader& in) {
  Prospect p;
  p.isPitcher = true;
  PitcherLine& pl = p.pitcher;
  in.code(pl.mark, "mark", kListMarks);
  in.name(pl.name);
  in.code(pl.delivery, "delivery code", kDeliveryCodes);
  in.code(pl.grade, "grade code", kGradeCodes);
  pl.doubledShown = in.integer("number");
  for (auto& r : pl.ratings) in.code(r, "rating code", kRatingCodes);
  pl.shiftedShown = in.integer("number");
  pl.carriedNumber = in.integer("number");
  return p;
}

}  // namespace

std::string prospectLine(const Prospect& p) {
  // The roster text of the line without its name gives the fields after the name column.
  if (p.isPitcher) {
    PitcherLine rest = p.pitcher;
    rest.name = {};
    return withName(pitcherLineText(rest), textOf(p.pitcher.mark), textOf(p.pitcher.name));
  }
  FielderLine rest = p.fielder;
  rest.name = {};
  return withName(fielderLineText(rest), textOf(p.fielder.mark), textOf(p.fielder.name));
}

Prospect fielderProspect(const FielderRecord& record) {
  Prospect p;
  storeText(p.fielder.mark, kListMark);
  formatFielder(record, p.fielder, Variant::Plain);
  return p;
}

Prospect pitcherProspect(const PitcherRecord& record) {
  Prospect p;
  p.isPitcher = true;
  storeText(p.pitcher.mark, kListMark);
  formatPitcher(record, p.pitcher, Variant::Plain);
  return p;
}

void listFielderProspect(const FielderRecord& record) { appendLines(kProspectFile, prospectLine(fielderProspect(record))); }

void listPitcherProspect(const PitcherRecord& record) { appendLines(kProspectFile, prospectLine(pitcherProspect(record))); }

std::optional<Prospect> parseProspectLine(std::string_view line, const std::string& file, int lineNumber) {
  // A NUL would cut a name short when the list is written again.
  if (line.find('\0') != std::string_view::npos) failAt(file, lineNumber, "a NUL byte is not text");
  std::vector<std::string_view> tokens = tokensOf(line);
  if (tokens.empty()) return std::nullopt;
  const std::size_t count = tokens.size();
  LineReader in(file, lineNumber, std::move(tokens));
  if (count == kFielderTokens) return readFielder(in);
  if (count == kPitcherTokens) return readPitcher(in);
  in.fail(formatText("%zu fields; a fielder line has %zu and a pitcher line %zu", count, kFielderTokens, kPitcherTokens) +
          (count > kFielderTokens ? "; a missing line end may have joined it to the next line" : ""));
}

std::vector<Prospect> readProspects() {
  std::vector<Prospect> prospects;
  const std::optional<std::string> content = readFileIfExists(kProspectFile);
  if (!content) return prospects;
  std::string_view text = *content;
  int lineNumber = 0;
  const std::string file = kProspectFile;
  refuseCrOnlyLineEnds(file, text);
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (std::optional<Prospect> p = parseProspectLine(line, file, ++lineNumber)) prospects.push_back(*p);
  }
  return prospects;
}

void writeProspects(const std::vector<Prospect>& prospects) {
  std::string text;
  for (const Prospect& p : prospects) text += prospectLine(p);
  replaceFile(kProspectFile, text);
}

namespace {

bool allOf(std::string_view text, const char* allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

bool isInteger(std::string_view text) { return decimalInteger(text).has_value(); }

int32_t toInteger(std::string_view text) { return *decimalInteger(text); }

}  // namespace

std::optional<Prospect> prospectFromNewPlayerLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return std::nullopt;
  std::string_view name = line.substr(0, tab);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);  // importgen pads to 16 bytes
  if (name.empty() || name.size() >= kNameBytes || name.find(' ') != std::string_view::npos ||
      line.find('\0') != std::string_view::npos)
    return std::nullopt;
  const std::vector<std::string_view> t = tokensOf(line.substr(tab + 1));
  if (t.size() < 7) return std::nullopt;
  Prospect p;
  // The new player file prints a 0 aptitude as "." and deliveries in two letters, capitals only
  // ("RS" for the side-arm right-hander the roster spells "Rs"); the rest are the roster's codes.
  static const std::map<std::string_view, const char*> kDeliveries = {
      {"R", "R"}, {"RO", "R"}, {"RS", "Rs"}, {"RU", "Ru"}, {"L", "L"}, {"LO", "L"}, {"LS", "Ls"}, {"LU", "Lu"}};
  const auto delivery = kDeliveries.find(t[1]);
  if (delivery != kDeliveries.end() && codeIndex(t[2], kGradeCodes) && isInteger(t[3])) {
    if (t[4].size() != kRatings || !allOf(t[4], "EDCBA") || !isInteger(t[5])) return std::nullopt;
    p.isPitcher = true;
    PitcherLine& pl = p.pitcher;
    storeText(pl.mark, kListMark);
    storeText(pl.name, name);
    storeText(pl.delivery, delivery->second);
    storeText(pl.grade, t[2]);
    pl.doubledShown = toInteger(t[3]);
    for (int i = 0; i < kRatings; ++i) storeText(pl.ratings[i], t[4].substr(i, 1));
    pl.shiftedShown = toInteger(t[5]);
    return p;
  }
  // A fielder: bats and hitter type run together ("RP"), six aptitudes, seven abilities.
  if (t[1].size() != 2 || !allOf(t[1].substr(0, 1), "RLB") || !allOf(t[1].substr(1), "PS") ||
      t[2].size() != kAptitudes || !allOf(t[2], ".EDCBA") || t[3].size() != kAbilities || !allOf(t[3], "EDCBA") ||
      !isInteger(t[4]) || !isInteger(t[5]) || !isInteger(t[6]))
    return std::nullopt;
  FielderLine& f = p.fielder;
  storeText(f.mark, kListMark);
  storeText(f.name, name);
  storeText(f.bats, t[1].substr(0, 1));
  storeText(f.hitterType, t[1].substr(1, 1));
  for (int i = 0; i < kAptitudes; ++i) storeText(f.aptitudes[i], t[2][i] == '.' ? "-" : t[2].substr(i, 1));
  for (int i = 0; i < kAbilities; ++i) storeText(f.abilities[i], t[3].substr(i, 1));
  f.modifier1 = toInteger(t[4]);
  f.modifier2 = toInteger(t[5]);
  f.tenfoldShown = toInteger(t[6]);
  return p;
}

namespace {

// The names that stand on a squad, read only when asked; a league without a roster yet has none.
std::set<std::string> namesOnRoster() {
  if (!readFileIfExists(kRosterFile)) return {};
  auto league = std::make_unique<League>();
  readRoster(*league);
  return rosteredNames(*league);
}

}  // namespace

std::vector<Prospect> unlistedNewPlayers(const std::vector<Prospect>& listed, const char* program) {
  std::vector<Prospect> unlisted;
  const std::optional<std::string> content = readFileIfExists(kNewPlayerFile);
  if (!content) return unlisted;
  std::set<std::string_view> names;
  for (const Prospect& p : listed) {
    names.insert(p.name());
    // importgen shows a longer name in its first 16 bytes (in whole characters since it stopped
    // cutting one in half); that line is the listed player too.
    if (p.name().size() > kRosterNameBytes) {
      names.insert(p.name().substr(0, kRosterNameBytes));
      names.insert(nameWithin(p.name(), kRosterNameBytes));
    }
  }
  std::string_view text = *content;
  for (int lineNumber = 1; !text.empty(); ++lineNumber) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (tokensOf(line).empty()) continue;
    std::optional<Prospect> p = prospectFromNewPlayerLine(line);
    if (!p) {
      std::fprintf(stderr, "%s: %s:%d: warning: not a new player line; skipped\n", program, kNewPlayerFile, lineNumber);
      continue;
    }
    if (names.count(p->name())) continue;
    unlisted.push_back(*p);
  }
  if (unlisted.empty()) return unlisted;
  // The new player file outlives the signing of its players: one who has since joined a squad
  // is no prospect, and listing him again would bring back his ratings of the day he was made.
  const std::set<std::string> onRoster = namesOnRoster();
  std::erase_if(unlisted, [&](const Prospect& p) { return onRoster.count(std::string(p.name())) != 0; });
  // Nor is one who has left the league since (retired by hand): out of the registry and in the
  // archive. One the registry never had is still shown, marked as such.
  if (!unlisted.empty() && readFileIfExists(kRegistryFile) && readFileIfExists(kArchiveFile)) {
    std::set<std::string> registered;
    for (const RegistryEntry& e : readRegistry(kRegistryFile)) {
      const std::string_view name = textOf(e.name);
      registered.emplace(name);
      // The new player file may show a long name cut, as the list does above.
      registered.emplace(name.substr(0, kRosterNameBytes));
      registered.emplace(nameWithin(name, kRosterNameBytes));
    }
    std::set<std::string> departed;
    forEachArchiveRecord([&](const ArchiveRecord& r) {
      const std::string_view name = r.line.name();
      departed.emplace(name);
      departed.emplace(name.substr(0, kRosterNameBytes));
      departed.emplace(nameWithin(name, kRosterNameBytes));
    });
    std::erase_if(unlisted, [&](const Prospect& p) {
      const std::string name(p.name());
      return registered.count(name) == 0 && departed.count(name) != 0;
    });
  }
  return unlisted;
}

std::vector<Prospect> readAllProspects(const char* program) {
  std::vector<Prospect> prospects = readProspects();
  for (Prospect& p : unlistedNewPlayers(prospects, program)) prospects.push_back(std::move(p));
  return prospects;
}

void keepUnlistedNewPlayers(const char* program) {
  std::string lines;
  for (const Prospect& p : unlistedNewPlayers(readProspects(), program)) lines += prospectLine(p);
  if (!lines.empty()) appendLines(kProspectFile, lines);
}

std::map<std::string, int> readJoinedPool() {
  std::map<std::string, int> pool;
  const std::optional<std::string> content = readFileIfExists(kProspectSinceFile);
  if (!content) return pool;
  std::string_view text = *content;
  for (int lineNumber = 1; !text.empty(); ++lineNumber) {
    const std::string_view line = takeLine(text).text;
    if (line.empty()) continue;
    const std::size_t blank = line.rfind(' ');
    int season = -1;
    if (blank != std::string_view::npos && blank > 0) {
      const std::string_view number = line.substr(blank + 1);
      auto [stop, ec] = std::from_chars(number.data(), number.data() + number.size(), season);
      if (ec != std::errc() || stop != number.data() + number.size()) season = -1;
    }
    if (season < 0) failAt(kProspectSinceFile, lineNumber, "a line holds a prospect's name and the season he joined the pool");
    pool[std::string(line.substr(0, blank))] = season;
  }
  return pool;
}

std::string joinedPoolText(const std::vector<Prospect>& prospects, const std::map<std::string, int>& joined) {
  std::string text;
  std::set<std::string> written;
  for (const Prospect& p : prospects) {
    const std::string name(p.name());
    auto it = joined.find(name);
    if (it == joined.end() || !written.insert(name).second) continue;
    text += name + formatText(" %d\n", it->second);
  }
  return text;
}
