/*
 * Splits a line into tokens and reads a token as a whole number or a real, refusing it unless the
 * entire token fits the decimal pattern. Tokens are views into the caller's text, so they must not
 * outlive it. Both number readers step over one optional sign, judge the digits and apply the sign
 * last.
 */
#include "playercore/line_format.h"

#include <charconv>
#include <cmath>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t signBytes(std::string_view token) {
  return !token.empty() && (token[0] == '+' || token[0] == '-') ? 1 : 0;
}

}  // namespace

std::vector<std::string_view> lineTokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isFieldSpace(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isFieldSpace(line[i])) ++i;
    // Blanks at the end of the line leave nothing after start, so no empty token is added.
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

std::optional<int32_t> decimalInteger(std::string_view token) {
  const std::size_t sign = signBytes(token);
  if (sign == token.size()) return std::nullopt;
  // The limit is tested after each digit, so value is at most 2^31 before the next multiplication
  // and 64 bits cannot overflow.
  int64_t value = 0;
  for (std::size_t k = sign; k < token.size(); ++k) {
    if (!isDigit(token[k])) return std::nullopt;
    value = value * 10 + (token[k] - '0');
    // Leading zeros add no value, so only the value bounds the token.
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (token[0] == '-') value = -value;
  // 2147483648 passes the loop because its negative is INT32_MIN; without a minus sign it is
  // refused here.
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<double> decimalReal(std::string_view token) {
  const std::size_t sign = signBytes(token);
  // from_chars takes no leading plus, so the sign is cut off here.
  std::string_view digits = token.substr(sign);
  std::size_t i = 0, whole = 0, fraction = 0;
  while (i < digits.size() && isDigit(digits[i])) ++i, ++whole;
  if (i < digits.size() && digits[i] == '.') {
    ++i;
    while (i < digits.size() && isDigit(digits[i])) ++i, ++fraction;
  }
  if (i != digits.size() || whole + fraction == 0) return std::nullopt;
  double value = 0;
  // The pattern is checked above; from_chars reads it correctly rounded, as strtod does, and
  // without a locale's decimal point.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return token[0] == '-' ? -value : value;
}
