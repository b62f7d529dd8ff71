#include "rating_codes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "random_source.h"

namespace {

// Letters of levels 1 to 5; "S" is handled apart because its number depends on the scale.
constexpr const char* kLevelLetters[] = {"E", "D", "C", "B", "A"};
constexpr const char* kDeliveries[] = {"R", "Rs", "Ru", "L", "Ls", "Lu"};
constexpr const char* kGrades[] = {"A", "A+", "B", "B+", "C", "D"};

// Chance in percent that a season shows a level-5 rating as "S".
constexpr int kSeasonSChance = 5;
constexpr int kSeasonSChanceLastAbility = 10;

// Codes compare as whole strings: "a" is not "A", and "AB" matches nothing.
std::optional<int> levelOf(std::string_view code, Scale scale) {
  for (int level = 1; level <= 5; ++level) {
    if (code == kLevelLetters[level - 1]) return level;
  }
  if (code == "S") return scale == Scale::Growth ? 5 : 6;
  return std::nullopt;
}

std::optional<int> aptitudeOf(std::string_view code, Scale scale) {
  if (code == "-") return 0;
  return levelOf(code, scale);
}

template <std::size_t K>
std::optional<int> indexIn(std::string_view code, const char* const (&table)[K]) {
  for (std::size_t i = 0; i < K; ++i) {
    if (code == table[i]) return static_cast<int>(i);
  }
  return std::nullopt;
}

// Values outside a table never come from the growth engine; they are clamped to the table's
// nearest end so that the line always holds a code that reads back.
const char* levelCode(int value, Variant variant, int sChance) {
  if (value >= 6) return "S";
  if (value == 5) {
    if (variant == Variant::Season && drawRandom(100) < sChance) return "S";
    return "A";
  }
  return kLevelLetters[value < 1 ? 0 : value - 1];
}

const char* aptitudeCode(int value, Variant variant) {
  if (value <= 0) return "-";
  return levelCode(value, variant, kSeasonSChance);
}

template <std::size_t K>
const char* clampedCode(int value, const char* const (&table)[K]) {
  if (value < 0) return table[0];
  if (value >= static_cast<int>(K)) return table[K - 1];
  return table[value];
}

// Shown values are computed in 64 bits and wrapped, so a corrupt record cannot overflow.
int32_t shown(int64_t value) { return static_cast<int32_t>(value); }

}  // namespace

void parseFielder(const FielderLine& line, FielderRecord& record, Scale scale) {
  storeText(record.name, textOf(line.name));
  std::string_view bats = textOf(line.bats);
  record.bats = bats == "R" ? 0 : bats == "L" ? 1 : 2;
  record.hitterType = textOf(line.hitterType) == "P" ? 0 : 1;
  for (int a = 0; a < kAptitudes; ++a) {
    if (auto v = aptitudeOf(textOf(line.aptitudes[a]), scale)) record.aptitudes[a] = *v;
  }
  for (int a = 0; a < kAbilities; ++a) {
    if (auto v = levelOf(textOf(line.abilities[a]), scale)) record.abilities[a] = *v;
  }
  record.modifier1 = line.modifier1;
  record.modifier2 = line.modifier2;
  record.tenfoldRating = line.tenfoldShown / 10;
}

void formatFielder(const FielderRecord& record, FielderLine& line, Variant variant) {
  storeText(line.name, textOf(record.name));
  storeText(line.bats, record.bats == 0 ? "R" : record.bats == 1 ? "L" : "B");
  storeText(line.hitterType, record.hitterType == 0 ? "P" : "S");
  // The draws happen in field order, one per level-5 field, so a scripted source can follow them.
  for (int a = 0; a < kAptitudes; ++a) storeText(line.aptitudes[a], aptitudeCode(record.aptitudes[a], variant));
  for (int a = 0; a < kAbilities; ++a) {
    int chance = a == kAbilities - 1 ? kSeasonSChanceLastAbility : kSeasonSChance;
    storeText(line.abilities[a], levelCode(record.abilities[a], variant, chance));
  }
  line.modifier1 = record.modifier1;
  line.modifier2 = record.modifier2;
  line.tenfoldShown = shown(int64_t{record.tenfoldRating} * 10);
}

void parsePitcher(const PitcherLine& line, PitcherRecord& record, Scale scale) {
  storeText(record.name, textOf(line.name));
  if (auto v = indexIn(textOf(line.delivery), kDeliveries)) record.delivery = *v;
  if (auto v = indexIn(textOf(line.grade), kGrades)) record.grade = *v;
  record.doubledRating = line.doubledShown / 2;
  record.shiftedRating = static_cast<int32_t>((int64_t{line.shiftedShown} - 18) / 2);
  for (int r = 0; r < kRatings; ++r) {
    if (auto v = levelOf(textOf(line.ratings[r]), scale)) record.ratings[r] = *v;
  }
}

void formatPitcher(const PitcherRecord& record, PitcherLine& line, Variant variant) {
  storeText(line.name, textOf(record.name));
  storeText(line.delivery, clampedCode(record.delivery, kDeliveries));
  storeText(line.grade, clampedCode(record.grade, kGrades));
  line.doubledShown = shown(int64_t{record.doubledRating} * 2);
  line.shiftedShown = shown(2 * int64_t{record.shiftedRating} + 18);
  for (int r = 0; r < kRatings; ++r) storeText(line.ratings[r], levelCode(record.ratings[r], variant, kSeasonSChance));
}
