#include "leaguerecords/season_seeds.h"

#include <cstdint>
#include <map>
#include <string>

#include "base/diagnostics.h"
#include "base/fatal.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/appended_file.h"
#include "journal/fileio.h"
#include "playercore/line_format.h"

namespace {

// A season of a seed line: every season played, counted from 1 as the history counts them.
constexpr WholeRange kSeededSeasonRange{"season", "is", "seeded seasons", 1, kSeasonRange.high};
// A seed: any value of the 32-bit generator's state.
constexpr WholeRange kSeedRange{"seed", "is", "seeds", 0, UINT32_MAX};

// The number of a line up to the next blank, advancing past it; nothing, and the problem, when
// it is not a number of the range in the form "%d" and "%u" write.
std::optional<int64_t> readNumber(std::string_view& rest, const WholeRange& range, std::string& problem) {
  const std::string_view token = rest.substr(0, rest.find(' '));
  rest.remove_prefix(token.size());
  return writtenInteger(token, range, problem);
}

bool consume(std::string_view& rest, std::string_view word) {
  if (rest.substr(0, word.size()) != word) return false;
  rest.remove_prefix(word.size());
  return true;
}

}  // namespace

std::optional<uint32_t> seasonSeedIn(std::string_view text, const char* file, int season) {
  std::map<int, uint32_t> seeds;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view rest = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    if (rest.empty()) continue;
    std::optional<int64_t> number, seed;
    std::string problem;
    if (!consume(rest, "season ") || !(number = readNumber(rest, kSeededSeasonRange, problem)) ||
        !consume(rest, " seed ") || !(seed = readNumber(rest, kSeedRange, problem)) || !rest.empty()) {
      failAt(file, lineNumber,
             "not a line \"season N seed S\" (N a season from 1 to 999999, S a number below 2^32)" +
                 (problem.empty() ? "" : ": " + problem));
    }
    // The seasons after this one were played from another state of the league: gone with it.
    seeds.erase(seeds.upper_bound(static_cast<int>(*number)), seeds.end());
    seeds[static_cast<int>(*number)] = static_cast<uint32_t>(*seed);
  }
  auto found = seeds.find(season);
  if (found == seeds.end()) return std::nullopt;
  return found->second;
}

std::optional<uint32_t> recordedSeasonSeed(int season) {
  const std::optional<std::string> text = readFileIfExists(kSeasonSeedFile);
  if (!text) return std::nullopt;
  return seasonSeedIn(*text, kSeasonSeedFile, season);
}

// The season must be 1 or more, since seasonSeedIn refuses a lower number and every later read of
// the file would fail on that line.
void recordSeasonSeed(int season, uint32_t seed) {
  appendLines(kSeasonSeedFile, formatText("season %d seed %u\n", season, static_cast<unsigned>(seed)));
}
