/*
 * Splits roster lines into tokens and reads the numbers in them at two levels of strictness.
 * decimalInteger and decimalReal accept a plain decimal spelling, with an optional sign and
 * leading zeros, and answer only with a value or nothing. The written* readers also hold a token
 * to the one form the league's writers produce and to a range, and they explain a refusal in
 * `problem`. They check in a fixed order: first that the token is a number, then its form, then
 * its range. Later steps rely on the earlier ones, since the form check reads the token's first
 * character without testing for an empty token.
 */
#include "playercore/line_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t signBytes(std::string_view token) {
  return !token.empty() && (token[0] == '+' || token[0] == '-') ? 1 : 0;
}

}  // namespace

// The tokens are views into `line`, so the text behind it must outlive them.
std::vector<std::string_view> lineTokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isFieldSpace(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isFieldSpace(line[i])) ++i;
    // Trailing white space leaves `start` at the end of the line; without this test it would add
    // an empty token.
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

std::optional<int32_t> decimalInteger(std::string_view token) {
  const std::size_t sign = signBytes(token);
  // Refuses a lone sign and also an empty token, which makes reading token[0] below valid.
  if (sign == token.size()) return std::nullopt;
  int64_t value = 0;
  for (std::size_t k = sign; k < token.size(); ++k) {
    if (!isDigit(token[k])) return std::nullopt;
    value = value * 10 + (token[k] - '0');
    // Leading zeros add no value, so only the value bounds the token.
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (token[0] == '-') value = -value;
  // The loop lets 2147483648 through because "-2147483648" fits in 32 bits; without a '-' it is
  // refused here.
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<double> decimalReal(std::string_view token) {
  const std::size_t sign = signBytes(token);
  std::string_view digits = token.substr(sign);
  std::size_t i = 0, whole = 0, fraction = 0;
  while (i < digits.size() && isDigit(digits[i])) ++i, ++whole;
  if (i < digits.size() && digits[i] == '.') {
    ++i;
    while (i < digits.size() && isDigit(digits[i])) ++i, ++fraction;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not, and "1e3"
  // stops at the 'e'.
  if (i != digits.size() || whole + fraction == 0) return std::nullopt;
  double value = 0;
  // The pattern is checked above; from_chars reads it correctly rounded, as strtod does, and
  // without a locale's decimal point.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return token[0] == '-' ? -value : value;
}

namespace {

std::string quotedToken(std::string_view token) { return "\"" + std::string(token) + "\""; }

std::string wholeText(int64_t v) { return std::to_string(v); }

std::string realText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%1.2f", v);
  return buf;
}

// The written form of a number the checks above found in another form: no sign but a '-' before
// a value other than zero, no leading zeros before the point.
std::string writtenForm(std::string_view token) {
  // "-007" becomes "-7", "+00.50" becomes "0.50" and "-0" becomes "0"; the last digit before the
  // point is kept.
  const bool minus = !token.empty() && token[0] == '-';
  std::string_view digits = signBytes(token) ? token.substr(1) : token;
  std::size_t zeros = 0;
  while (zeros + 1 < digits.size() && digits[zeros] == '0' && isDigit(digits[zeros + 1])) ++zeros;
  digits.remove_prefix(zeros);
  const bool zero = digits.find_first_not_of("0.") == std::string_view::npos;
  return (minus && !zero ? "-" : "") + std::string(digits);
}

// The form problems every number shares: a '+', leading zeros, a '-' before zero (unless the
// writer gives that very token, as "%1.2f" gives "-0.00").
std::string sharedFormProblem(std::string_view field, std::string_view token, std::string_view wholeDigits,
                              bool zero, std::string_view writtenZero) {
  // Only the first problem found is named, but the suggested form cures all of them: "+007" is
  // told of its '+' and offered "7".
  std::string what;
  if (token[0] == '+') {
    what = "a '+'";
  } else if (wholeDigits.size() > 1 && wholeDigits[0] == '0') {
    what = "leading zeros";
  } else if (token[0] == '-' && zero && token != writtenZero) {
    what = "a '-' before zero";
  } else {
    return {};
  }
  return std::string(field) + " " + quotedToken(token) + " has " + what + ", which no league file writes; write " +
         writtenForm(token);
}

}  // namespace

std::optional<int64_t> writtenInteger(std::string_view token, const WholeRange& range, std::string& problem) {
  const std::size_t sign = signBytes(token);
  std::string_view digits = token.substr(sign);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
    problem = std::string(range.field) + " " + quotedToken(token) + " " + range.verb + " not a whole number";
    return std::nullopt;
  }
  // Saturated: a value past any range needs no more precision to be refused.
  int64_t value = 0;
  for (char c : digits) value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{1} << 40);
  // The empty `writtenZero` equals no token that gets this far, so "-0" is refused. With no
  // problem found, this also clears `problem`.
  problem = sharedFormProblem(range.field, token, digits, value == 0, {});
  if (!problem.empty()) return std::nullopt;
  if (token[0] == '-') value = -value;
  if (value < range.low || value > range.high) {
    problem = std::string(range.field) + " " + std::string(token) + " " + range.verb + " out of range: " + range.values +
              " run from " + wholeText(range.low) + " to " + wholeText(range.high);
    return std::nullopt;
  }
  return value;
}

std::optional<int32_t> writtenWhole(std::string_view token, const WholeRange& range, std::string& problem) {
  const std::optional<int64_t> value = writtenInteger(token, range, problem);
  if (!value) return std::nullopt;
  // The cast keeps the value only for a range that lies within 32 bits.
  return static_cast<int32_t>(*value);
}

std::optional<double> writtenReal(std::string_view token, const RealRange& range, std::string& problem) {
  const std::optional<double> value = decimalReal(token);
  if (!value) {
    problem = std::string(range.field) + " " + quotedToken(token) + " " + range.verb + " not a decimal number";
    return std::nullopt;
  }
  const std::string_view digits = token.substr(signBytes(token));
  // Negative zero compares equal to 0, so "-0.0" is refused, while "-0.00" passes and also meets a
  // lower bound of 0.
  problem = sharedFormProblem(range.field, token, digits.substr(0, digits.find('.')), *value == 0, "-0.00");
  if (!problem.empty()) return std::nullopt;
  if (!(*value >= range.low && *value <= range.high)) {
    problem = std::string(range.field) + " " + std::string(token) + " " + range.verb + " out of range: " +
              range.values + " run from " + realText(range.low) + " to " + realText(range.high);
    return std::nullopt;
  }
  return value;
}
