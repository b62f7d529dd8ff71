// The shape of the league's text lines: the code tables, the roster line's fields and widths, how
// a line splits into tokens and how a number in a token is read. Every reader, writer and check
// of a player line takes these from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playercore/records.h"

/// The letters of rating levels 1 to 5. "S" stands apart: it reads as 5 or 6 by the scale.
inline constexpr const char* kLevelLetters[] = {"E", "D", "C", "B", "A"};
inline constexpr const char* kTopLevelLetter = "S";
/// The codes an ability or a pitcher's rating may hold, lowest first.
inline constexpr const char* kRatingCodes[] = {"E", "D", "C", "B", "A", "S"};
/// The codes an aptitude may hold: "-" for none, then the ratings.
inline constexpr const char* kAptitudeCodes[] = {"-", "E", "D", "C", "B", "A", "S"};
/// Bats right, left, both; the record's number is the index.
inline constexpr const char* kBatsCodes[] = {"R", "L", "B"};
/// Power or speed hitter; the record's number is the index.
inline constexpr const char* kHitterTypeCodes[] = {"P", "S"};
/// A pitcher's delivery and grade; the record's number is the index.
inline constexpr const char* kDeliveryCodes[] = {"R", "Rs", "Ru", "L", "Ls", "Lu"};
inline constexpr const char* kGradeCodes[] = {"A", "A+", "B", "B+", "C", "D"};

/// The tokens of a fielder's line: mark, name, bats, hitter type, aptitudes, abilities, two
/// modifiers and the shown rating.
inline constexpr int kFielderLineFields = 4 + kAptitudes + kAbilities + 3;  // 20
/// The tokens of a pitcher's line: mark, name, delivery, grade, speed, ratings, the shifted
/// rating and the carried number.
inline constexpr int kPitcherLineFields = 4 + 1 + kRatings + 2;  // 13

/// The columns a roster line gives its mark and its name ("%-2s%-17s").
inline constexpr std::size_t kMarkColumnBytes = 2;
inline constexpr std::size_t kNameColumnBytes = 17;
/// Where the ratings of a player's line begin.
inline constexpr std::size_t kRosterRatingsStart = kMarkColumnBytes + kNameColumnBytes;

/// A pitcher's shifted rating as his line shows it, and back. Computed in 64 bits so that a
/// corrupt record cannot overflow.
constexpr int64_t shownShiftedRating(int64_t rating) { return 2 * rating + 18; }
constexpr int64_t shiftedRatingOf(int64_t shown) { return (shown - 18) / 2; }

/// The index of `code` in `table`, compared as whole strings ("a" is not "A", "AB" is nothing).
template <std::size_t K>
std::optional<int> codeIndex(std::string_view code, const char* const (&table)[K]) {
  for (std::size_t i = 0; i < K; ++i) {
    if (code == table[i]) return static_cast<int>(i);
  }
  return std::nullopt;
}

/// The code of `value` in `table`, clamped to the table's nearest end.
template <std::size_t K>
const char* clampedCode(int value, const char* const (&table)[K]) {
  if (value < 0) return table[0];
  if (value >= static_cast<int>(K)) return table[K - 1];
  return table[value];
}

/// The white space that separates tokens; CR counts, so CR LF files read like LF files.
constexpr bool isFieldSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

/// The blank-separated tokens of one line of text.
std::vector<std::string_view> lineTokens(std::string_view line);

/// A token that is a whole number in decimal: an optional sign and digits, within 32 bits.
/// "0x10", "1e3", "12abc" and "" are not.
std::optional<int32_t> decimalInteger(std::string_view token);

/// A token that is a real in decimal: an optional sign, digits, and optionally a point and
/// more digits, with a finite value. "0x10", "1e3", "inf", "12abc" and "." are not.
std::optional<double> decimalReal(std::string_view token);

/// What a number field of the league's files may hold: the values its writers make and a season
/// can bring it to, with room to spare, so that a value no program could use is refused where it
/// is read. Its names and bounds go into the refusal: "ages run from 1 to 9999".
struct WholeRange {
  const char* field;   // "age"
  const char* verb;    // "is", or "are" for a plural field
  const char* values;  // "ages"
  int64_t low;
  int64_t high;
};
struct RealRange {
  const char* field;
  const char* verb;
  const char* values;
  double low;
  double high;
};

/// Growth years: every generator draws 12 to 18 and nothing changes them; the growth curve is
/// that many years long, so it needs one at least.
inline constexpr WholeRange kGrowthYearsRange{"growth years", "are", "growth years", 1, 99};
/// Age: the generators make 18 to 35 and each season adds one, so a thousand seasons reach about
/// 1035; 0 is how a roster record tells a player without an entry, so no entry may hold it.
inline constexpr WholeRange kAgeRange{"age", "is", "ages", 1, 9999};
/// Potential: the generators draw 0.51 to 2.00 and nothing changes it; below 0 the curve no
/// longer has the shape of a career, and from 9.99 on (five times the most a generator draws) a
/// drawn curve's first years already grow with a chance past 100 %, where larger values act alike.
inline constexpr RealRange kPotentialRange{"potential", "is", "potentials", 0.0, 9.99};
/// The seasons a league has played: 0 before the first, one more each season.
inline constexpr WholeRange kSeasonRange{"season", "is", "seasons", 0, 999999};

/// Reads a token as "%d" writes a number of `range`: digits without a leading zero, a '-' only
/// before a value other than 0, the value within the range (which lies within 32 bits). Returns
/// the value, or the problem for the caller to give at its line: "age \"+5\" has a '+', which no
/// league file writes; write 5", "age 0 is out of range: ages run from 1 to 9999".
std::optional<int32_t> writtenWhole(std::string_view token, const WholeRange& range, std::string& problem);

/// The same for a range beyond 32 bits (a seed below 2^32).
std::optional<int64_t> writtenInteger(std::string_view token, const WholeRange& range, std::string& problem);

/// Reads a potential-like token: a decimal number as decimalReal reads it, without a '+', without
/// leading zeros before the point, with a '-' only on a negative value or on "-0.00" (what "%1.2f"
/// writes for a value just below zero), the value within the range. Returns the value or, as
/// writtenWhole, the problem.
std::optional<double> writtenReal(std::string_view token, const RealRange& range, std::string& problem);

/// The codes of a table as a message lists them: "E D C B A S".
template <std::size_t K>
std::string codeList(const char* const (&table)[K]) {
  std::string out;
  for (std::size_t i = 0; i < K; ++i) (out += i ? " " : "") += table[i];
  return out;
}

/// The codes of a table as a choice in a sentence: "R, L or B".
template <std::size_t K>
std::string codeChoice(const char* const (&table)[K]) {
  std::string out;
  for (std::size_t i = 0; i < K; ++i) (out += i == 0 ? "" : i + 1 == K ? " or " : ", ") += table[i];
  return out;
}

/// The header line of a club's first squad that carries the club's name (the third).
inline constexpr int kClubNameHeaderLine = 2;
