/*
 * Keeps a log of season seeds by appending: recordSeasonSeed adds a line, and recordedSeasonSeed
 * replays the file from the top through seasonSeedIn to find the seed now in force. Later lines
 * override earlier ones, so the order of the lines carries meaning.
 */
#include "leaguerecords/season_seeds.h"

#include <charconv>
#include <map>
#include <string>

#include "base/diagnostics.h"
#include "base/fatal.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/appended_file.h"
#include "journal/fileio.h"

namespace {

// One number of a line, advancing past it; false when there is none.
template <typename Number>
bool readNumber(std::string_view& rest, Number& value) {
  // from_chars takes no leading blank or plus sign and reports a value out of range as an error,
  // so a seed of 4294967296 is refused instead of wrapped.
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (ec != std::errc()) return false;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return true;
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
    int number = 0;
    uint32_t seed = 0;
    if (!consume(rest, "season ") || !readNumber(rest, number) || number < 1 || !consume(rest, " seed ") ||
        !readNumber(rest, seed) || !rest.empty()) {
      failAt(file, lineNumber, "not a line \"season N seed S\" (N a season from 1, S a number below 2^32)");
    }
    // The seasons after this one were played from another state of the league: gone with it.
    seeds.erase(seeds.upper_bound(number), seeds.end());
    // With seasons 1, 2 and 3 logged and then 2 again, season 3 is dropped and 2 takes the new
    // seed.
    seeds[number] = seed;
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
