#include "leaguerecords/archive.h"

#include <optional>

#include "base/diagnostics.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/appended_file.h"
#include "journal/fileio.h"
#include "playercore/line_format.h"
#include "playercore/roster.h"

namespace {

// The ratings of his roster line: everything after the mark and the name columns.
std::string ratingsOf(const Prospect& p) {
  // Formatted without the name, so that a name longer than the roster's column (a foreign
  // prospect's may be) does not push the ratings past where they are cut off.
  Prospect nameless = p;
  storeText(nameless.fielder.name, "");
  storeText(nameless.pitcher.name, "");
  std::string text = nameless.isPitcher ? pitcherLineText(nameless.pitcher) : fielderLineText(nameless.fielder);
  text.erase(0, kRosterRatingsStart);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::vector<std::string_view> tokensOf(std::string_view line) { return lineTokens(line); }

// A number of the line in the form its writer gives it and within its range; otherwise the
// problem is put in `problem`.
bool parsed(std::string_view token, const WholeRange& range, int32_t& value, std::string& problem) {
  const std::optional<int32_t> v = writtenWhole(token, range, problem);
  if (v) value = *v;
  return v.has_value();
}

bool parsed(std::string_view token, const RealRange& range, double& value, std::string& problem) {
  const std::optional<double> v = writtenReal(token, range, problem);
  if (v) value = *v;
  return v.has_value();
}

// The fields before the '|': season, why, kind, name and the three registry values.
constexpr std::size_t kHeadFields = 7;
// The ratings after the '|' as a roster line shows them, carried number included.
constexpr std::size_t kFielderRatingFields = kFielderLineFields - 2;
constexpr std::size_t kPitcherRatingFields = kPitcherLineFields - 2;

ArchiveRecord parseLine(const std::string& file, int lineNumber, std::string_view line) {
  auto fail = [&](const std::string& what) { failAt(file, lineNumber, what); };
  // A NUL would cut a name short when the line is written again.
  if (line.find('\0') != std::string_view::npos) fail("a NUL byte is not text");
  const std::vector<std::string_view> tokens = tokensOf(line);
  std::size_t bar = 0;
  while (bar < tokens.size() && tokens[bar] != "|") ++bar;
  if (bar == tokens.size()) fail("no '|' before the ratings, which every archive line has");
  if (bar != kHeadFields) {
    fail(formatText("%zu fields before the '|', not %zu (season, why, kind, name, growth years, age, potential)", bar,
                    kHeadFields));
  }
  ArchiveRecord r;
  std::string problem;
  if (!parsed(tokens[0], kSeasonRange, r.season, problem)) fail(problem);
  if (tokens[1] == departureWord(Departure::Retired)) {
    r.why = Departure::Retired;
  } else if (tokens[1] == departureWord(Departure::LeftUnsigned)) {
    r.why = Departure::LeftUnsigned;
  } else {
    fail("'" + std::string(tokens[1]) + "' is neither retired nor left");
  }
  if (tokens[2] != "F" && tokens[2] != "P") fail("the kind is neither F nor P");
  const bool isPitcher = tokens[2] == "P";
  const std::string_view name = tokens[3];
  if (name.size() >= kNameBytes) fail("the name is longer than 19 bytes");
  if (tokens[4] != "-" || tokens[5] != "-" || tokens[6] != "-") {
    RegistryEntry entry;
    storeText(entry.name, name);
    // The registry's values as the registry holds them, so its ranges hold here too.
    if (!parsed(tokens[4], kGrowthYearsRange, entry.growthYears, problem)) fail(problem);
    if (!parsed(tokens[5], kAgeRange, entry.age, problem)) fail(problem);
    if (!parsed(tokens[6], kPotentialRange, entry.potential, problem)) fail(problem);
    r.entry = entry;
  }
  const std::size_t ratings = tokens.size() - bar - 1;
  const std::size_t expected = isPitcher ? kPitcherRatingFields : kFielderRatingFields;
  if (ratings != expected) {
    // More fields than any line holds is what a lost line end leaves: two lines read as one.
    fail(formatText("the %s's ratings have %zu fields, not %zu", isPitcher ? "pitcher" : "fielder", ratings, expected) +
         (ratings > expected ? "; a missing line end may have joined it to the next line" : ""));
  }
  // The ratings read as the prospect list reads a line, under the list's mark and his name.
  std::string asListed = std::string("- ") + std::string(name);
  for (std::size_t i = bar + 1; i < tokens.size(); ++i) asListed += " " + std::string(tokens[i]);
  r.line = *parseProspectLine(asListed, file, lineNumber);
  return r;
}

}  // namespace

const char* departureWord(Departure why) { return why == Departure::Retired ? "retired" : "left"; }

std::string archiveLine(const ArchiveRecord& r) {
  std::string line = formatText("%d %s %c ", r.season, departureWord(r.why), r.line.isPitcher ? 'P' : 'F');
  line += std::string(r.line.name());
  if (r.entry) {
    // The registry line's own form, so the values read back exactly as they were registered.
    std::string registry = registryLine("", r.entry->growthYears, r.entry->age, r.entry->potential);
    registry.pop_back();
    line += registry;
  } else {
    line += " - - -";
  }
  return line + " | " + ratingsOf(r.line) + "\n";
}

void appendToArchive(const std::vector<ArchiveRecord>& records) {
  std::string text;
  for (const ArchiveRecord& r : records) text += archiveLine(r);
  // One append per run, so a reader never meets half of a season's departures.
  if (!text.empty()) appendLines(kArchiveFile, text);
}

void forEachArchiveRecord(const std::function<void(const ArchiveRecord&)>& visit, const std::string& file) {
  int lineNumber = 0;
  forEachLineOf(file, [&](std::string_view line) {
    ++lineNumber;
    if (!tokensOf(line).empty()) visit(parseLine(file, lineNumber, line));
  });
}

std::vector<ArchiveRecord> readArchive(const std::string& file) {
  std::vector<ArchiveRecord> records;
  forEachArchiveRecord([&](const ArchiveRecord& r) { records.push_back(r); }, file);
  return records;
}

int DepartedCareers::careerOf(const ArchiveRecord& record) {
  const std::vector<HistoryCareers::Start>& careers = careers_.careersOf(record.line.name());
  int found = 0;
  for (auto it = careers.rbegin(); it != careers.rend() && !found; ++it) {
    if (it->season < record.season && !closed_.count(it->career)) found = it->career;
  }
  for (auto it = careers.rbegin(); it != careers.rend() && !found; ++it) {
    if (it->season == record.season && !closed_.count(it->career)) found = it->career;
  }
  if (found) closed_.insert(found);
  return found;
}
