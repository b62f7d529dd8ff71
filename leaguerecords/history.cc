#include "leaguerecords/history.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <ctime>
#include <iterator>

#include "base/diagnostics.h"
#include "base/fatal.h"
#include "base/text.h"
#include "journal/appended_file.h"
#include "journal/fileio.h"
#include "playercore/league_walk.h"
#include "playercore/line_format.h"

namespace {

constexpr int kFielderTokens = 29;
constexpr int kPitcherTokens = 21;

// A player's place: a roster block and slot, -1 for each when he stands on no roster.
constexpr WholeRange kBlockRange{"block", "is", "blocks", -1, kBlocks - 1};
constexpr WholeRange kFielderSlotRange{"slot", "is", "fielder slots", -1, kFieldersPerBlock - 1};
constexpr WholeRange kPitcherSlotRange{"slot", "is", "pitcher slots", -1, kPitchersPerBlock - 1};
// The codes a record holds as the indexes of the code tables.
constexpr WholeRange kBatsRange{"bats", "is", "bats codes", 0, std::size(kBatsCodes) - 1};
constexpr WholeRange kHitterTypeRange{"hitter type", "is", "hitter types", 0, std::size(kHitterTypeCodes) - 1};
constexpr WholeRange kDeliveryRange{"delivery", "is", "deliveries", 0, std::size(kDeliveryCodes) - 1};
constexpr WholeRange kGradeRange{"grade", "is", "grades", 0, std::size(kGradeCodes) - 1};

const char* eventWord(HistoryEvent event) { return event == HistoryEvent::Created ? "new" : "season"; }

// Kind, season, date, event, block, slot, name, age, growth years, potential, points: the part of
// a line that fielders and pitchers share.
std::string commonPart(const HistoryRecord& r, const auto& player) {
  return formatText("%c %d %s %s %d %d %.*s %d %d %1.2f %d", r.isPitcher ? 'P' : 'F', r.season, r.date.c_str(),
                    eventWord(r.event), r.block, r.slot, static_cast<int>(textOf(player.name).size()),
                    textOf(player.name).data(), player.age, player.growthYears, player.potential,
                    player.abilityPoints);
}

std::vector<std::string_view> tokensOf(std::string_view line) { return lineTokens(line); }

/// Reads the tokens of one line in order, failing with the file and line on the first bad one.
class LineReader {
 public:
  LineReader(const std::string& file, int lineNumber, std::vector<std::string_view> tokens)
      : file_(file), lineNumber_(lineNumber), tokens_(std::move(tokens)) {}

  [[noreturn]] void fail(const std::string& what) const { failAt(file_, lineNumber_, what); }

  std::string_view text() { return tokens_[next_++]; }

  int32_t number(const WholeRange& range) {
    std::string problem;
    const std::optional<int32_t> value = writtenWhole(text(), range, problem);
    if (!value) fail(problem);
    return *value;
  }

  // A rating, modifier or count whose values are not bounded by the line itself: any 32-bit
  // number, in the form "%d" writes.
  int32_t number(const char* field) { return number(WholeRange{field, "is", "values", INT32_MIN, INT32_MAX}); }

  double real(const RealRange& range) {
    std::string problem;
    const std::optional<double> value = writtenReal(text(), range, problem);
    if (!value) fail(problem);
    return *value;
  }

  template <std::size_t N>
  void numbers(std::array<int32_t, N>& values, const char* field) {
    for (int32_t& v : values) v = number(field);
  }

 private:
  const std::string& file_;
  int lineNumber_;
  std::vector<std::string_view> tokens_;
  std::size_t next_ = 0;
};

template <typename Player>
void readCommonPart(LineReader& in, HistoryRecord& r, Player& player) {
  r.season = in.number(kSeasonRange);
  r.date = std::string(in.text());
  std::string_view event = in.text();
  if (event == "new") {
    r.event = HistoryEvent::Created;
  } else if (event == "season") {
    r.event = HistoryEvent::Season;
  } else {
    in.fail("the event '" + std::string(event) + "' is neither new nor season");
  }
  r.block = in.number(kBlockRange);
  r.slot = in.number(r.isPitcher ? kPitcherSlotRange : kFielderSlotRange);
  std::string_view name = in.text();
  if (name.size() >= kNameBytes) in.fail("the name is longer than 19 bytes");
  storeText(player.name, name);
  player.age = in.number(kAgeRange);
  player.growthYears = in.number(kGrowthYearsRange);
  player.potential = in.real(kPotentialRange);
  player.abilityPoints = in.number("ability points");
}

HistoryRecord parseLine(const std::string& file, int lineNumber, std::string_view line) {
  // A NUL would end its field when the line is written again, so the line would not read back.
  if (line.find('\0') != std::string_view::npos) failAt(file, lineNumber, "a NUL byte is not text");
  std::vector<std::string_view> tokens = tokensOf(line);
  HistoryRecord r;
  const std::string_view kind = tokens.empty() ? std::string_view() : tokens[0];
  if (kind != "F" && kind != "P") {
    failAt(file, lineNumber, "a history line starts with F or P");
  }
  r.isPitcher = kind == "P";
  const std::size_t expected = r.isPitcher ? kPitcherTokens : kFielderTokens;
  if (tokens.size() != expected) {
    // More fields than any line holds is what a lost line end leaves: two lines read as one.
    failAt(file, lineNumber,
           formatText("the %s line has %zu fields, not %zu", r.isPitcher ? "pitcher" : "fielder", tokens.size(), expected) +
               (tokens.size() > static_cast<std::size_t>(kFielderTokens) ? "; a missing line end may have joined it to the next line" : ""));
  }
  LineReader in(file, lineNumber, std::move(tokens));
  in.text();
  if (r.isPitcher) {
    PitcherRecord& p = r.pitcher;
    readCommonPart(in, r, p);
    p.delivery = in.number(kDeliveryRange);
    p.grade = in.number(kGradeRange);
    p.doubledRating = in.number("speed");
    in.numbers(p.ratings, "rating");
    p.shiftedRating = in.number("shifted rating");
  } else {
    FielderRecord& f = r.fielder;
    readCommonPart(in, r, f);
    f.bats = in.number(kBatsRange);
    f.hitterType = in.number(kHitterTypeRange);
    in.numbers(f.aptitudes, "aptitude");
    in.numbers(f.abilities, "ability");
    f.modifier1 = in.number("modifier");
    f.modifier2 = in.number("modifier");
    f.tenfoldRating = in.number("tenfold rating");
  }
  return r;
}

// The line of the last complete line of a text, empty when there is none.
std::string_view lastLine(std::string_view text) {
  if (text.empty()) return {};
  std::size_t end = text.back() == '\n' ? text.size() - 1 : text.size();
  std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  start = start == std::string_view::npos ? 0 : start + 1;
  return text.substr(start, end - start);
}

HistoryRecord created(int block, int slot) {
  HistoryRecord r;
  r.season = recordedSeasons();
  r.date = historyDate();
  r.event = HistoryEvent::Created;
  r.block = block;
  r.slot = slot;
  return r;
}

}  // namespace

std::string historyLine(const HistoryRecord& r) {
  std::string line;
  if (r.isPitcher) {
    const PitcherRecord& p = r.pitcher;
    line = commonPart(r, p) + formatText(" %d %d %d", p.delivery, p.grade, p.doubledRating);
    for (int v : p.ratings) line += formatText(" %d", v);
    line += formatText(" %d", p.shiftedRating);
  } else {
    const FielderRecord& f = r.fielder;
    line = commonPart(r, f) + formatText(" %d %d", f.bats, f.hitterType);
    for (int v : f.aptitudes) line += formatText(" %d", v);
    for (int v : f.abilities) line += formatText(" %d", v);
    line += formatText(" %d %d %d", f.modifier1, f.modifier2, f.tenfoldRating);
  }
  return line + "\n";
}

std::vector<HistoryRecord> readHistory(const std::string& file) {
  std::vector<HistoryRecord> records;
  forEachHistoryRecord([&](const HistoryRecord& r) { records.push_back(r); }, file);
  return records;
}

void forEachHistoryRecord(const std::function<void(const HistoryRecord&)>& visit, const std::string& file) {
  int lineNumber = 0;
  forEachLineOf(file, [&](std::string_view line) { visit(parseLine(file, ++lineNumber, line)); });
}

int HistoryCareers::begin(std::string_view name, int season) {
  auto it = byName_.find(name);
  if (it == byName_.end()) it = byName_.emplace(std::string(name), std::vector<Start>()).first;
  it->second.push_back({++begun_, season});
  return begun_;
}

int HistoryCareers::careerOf(const HistoryRecord& record) {
  if (record.event == HistoryEvent::Created) return begin(record.name(), record.season);
  const int held = heldBy(record.name());
  return held ? held : begin(record.name(), record.season);
}

int HistoryCareers::heldBy(std::string_view name) const {
  const std::vector<Start>& careers = careersOf(name);
  return careers.empty() ? 0 : careers.back().career;
}

const std::vector<HistoryCareers::Start>& HistoryCareers::careersOf(std::string_view name) const {
  static const std::vector<Start> kNone;
  auto it = byName_.find(name);
  return it == byName_.end() ? kNone : it->second;
}

namespace {

// The end of the history as the run reads it, and whether that is all of it.
struct Tail {
  std::string text;
  bool whole = true;
};

// The history's tail as the run sees it, its own appended lines included: read from the end,
// growing until `enough` says the complete lines it holds reach far enough back, so the cost
// stays that of the last seasons however old the league is.
template <typename Enough>
Tail historyTail(Enough enough) {
  const std::optional<FileEnd> file = readFileEnd(kHistoryFile, static_cast<std::size_t>(-1));
  if (!file) return {};
  for (std::size_t bytes = 8192;; bytes *= 4) {
    const std::size_t start = file->size > bytes ? file->size - bytes : 0;
    Tail tail{readFileEnd(kHistoryFile, start).value_or(FileEnd{}).bytes, start == 0};
    if (tail.whole) return tail;
    // The first line may be cut; only what follows its line end counts.
    const std::size_t cut = tail.text.find('\n');
    if (cut != std::string::npos && enough(std::string_view(tail.text).substr(cut + 1))) {
      tail.text.erase(0, cut + 1);
      return tail;
    }
  }
}

// The season of a line, or -1 when it does not start with a kind and a season number.
int seasonOfLine(std::string_view line) {
  if (line.size() < 3 || (line[0] != 'F' && line[0] != 'P') || line[1] != ' ') return -1;
  int season = -1;
  auto [end, ec] = std::from_chars(line.data() + 2, line.data() + line.size(), season);
  return ec == std::errc() ? season : -1;
}

int seasonOnDisk() {
  Tail tail = historyTail([](std::string_view complete) { return !lastLine(complete).empty(); });
  std::string_view last = lastLine(tail.text);
  if (last.empty()) return 0;
  try {
    return parseLine(kHistoryFile, 0, last).season;
  } catch (const FatalError&) {
    // A damaged last line: read the whole file once so that the message names its line.
  }
  const std::optional<std::string> text = readFileIfExists(kHistoryFile);
  if (!text) return 0;
  std::string_view whole = lastLine(*text);
  const auto lineNumber = std::count(text->begin(), text->begin() + (whole.data() - text->data()), '\n') + 1;
  return parseLine(kHistoryFile, static_cast<int>(lineNumber), whole).season;
}

}  // namespace

int recordedSeasons() {
  // Lines are appended in season order, so the last one carries the latest season.
  return seasonOnDisk();
}

std::vector<HistoryRecord> recentHistory(int fromSeason) {
  Tail tail = historyTail([&](std::string_view complete) {
    const std::size_t end = complete.find('\n');
    const int season = seasonOfLine(complete.substr(0, end));
    return season >= 0 && season < fromSeason;
  });
  std::vector<HistoryRecord> records;
  std::string_view rest = tail.text;
  // Line numbers count from the tail, which may start anywhere in the file; say so.
  const std::string where = tail.whole ? std::string(kHistoryFile) : std::string(kHistoryFile) + " (near its end)";
  for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) continue;
    const int season = seasonOfLine(line);
    if (season >= 0 && season < fromSeason) continue;
    records.push_back(parseLine(where, lineNumber, line));
  }
  return records;
}

std::string historyDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return formatText("%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void appendSeasonHistory(const std::array<FielderRecord, kLeagueFielders>& fielders,
                         const std::array<PitcherRecord, kLeaguePitchers>& pitchers) {
  HistoryRecord r;
  r.season = recordedSeasons() + 1;
  r.date = historyDate();
  r.event = HistoryEvent::Season;
  std::string season;
  forEachRosterSlot(
      [&](int f, PlayerPlace at) {
        if (fielders[f].age == 0) return;
        r.block = at.block;
        r.slot = at.slot;
        r.isPitcher = false;
        r.fielder = fielders[f];
        season += historyLine(r);
      },
      [&](int p, PlayerPlace at) {
        if (pitchers[p].age == 0) return;
        r.block = at.block;
        r.slot = at.slot;
        r.isPitcher = true;
        r.pitcher = pitchers[p];
        season += historyLine(r);
      });
  // One append for the whole season: a reader never meets half a season.
  if (!season.empty()) appendLines(kHistoryFile, season);
}

void appendHistoryRecords(const std::vector<HistoryRecord>& records) {
  if (records.empty()) return;
  std::string text;
  for (const HistoryRecord& r : records) text += historyLine(r);
  appendLines(kHistoryFile, text);
}

void appendCreatedFielder(const FielderRecord& record, int block, int slot) {
  HistoryRecord r = created(block, slot);
  r.fielder = record;
  appendLines(kHistoryFile, historyLine(r));
}

void appendCreatedPitcher(const PitcherRecord& record, int block, int slot) {
  HistoryRecord r = created(block, slot);
  r.isPitcher = true;
  r.pitcher = record;
  appendLines(kHistoryFile, historyLine(r));
}
