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
