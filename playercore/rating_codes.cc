#include "playercore/rating_codes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "playercore/line_format.h"
#include "playercore/random_source.h"

namespace {

// Chance in percent that a season shows a level-5 rating as "S".
constexpr int kSeasonSChance = 5;
constexpr int kSeasonSChanceLastAbility = 10;

// Codes compare as whole strings: "a" is not "A", and "AB" matches nothing.
std::optional<int> levelOf(std::string_view code, Scale scale) {
  if (auto index = codeIndex(code, kLevelLetters)) return *index + 1;
  if (code == kTopLevelLetter) return scale == Scale::Growth ? 5 : 6;
  return std::nullopt;
}

std::optional<int> aptitudeOf(std::string_view code, Scale scale) {
  if (code == "-") return 0;
  return levelOf(code, scale);
}

// Values outside a table never come from the growth engine; they are clamped to the table's
// nearest end so that the line always holds a code that reads back.
const char* levelCode(int value, Variant variant, int sChance) {
  if (value >= 6) return kTopLevelLetter;
  if (value == 5) {
    if (variant == Variant::Season && drawRandom(100) < sChance) return kTopLevelLetter;
    return "A";
  }
  return kLevelLetters[value < 1 ? 0 : value - 1];
}

const char* aptitudeCode(int value, Variant variant) {
  if (value <= 0) return "-";
  return levelCode(value, variant, kSeasonSChance);
}

// Shown values are computed in 64 bits and wrapped, so a corrupt record cannot overflow.
int32_t shown(int64_t value) { return static_cast<int32_t>(value); }

}  // namespace

void parseFielder(const FielderLine& line, FielderRecord& record, Scale scale) {
  storeText(record.name, textOf(line.name));
  // An unknown code reads as the table's last entry, both hands and a speed hitter.
  record.bats = codeIndex(textOf(line.bats), kBatsCodes).value_or(2);
  record.hitterType = codeIndex(textOf(line.hitterType), kHitterTypeCodes).value_or(1);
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
  storeText(line.bats, kBatsCodes[record.bats == 0 ? 0 : record.bats == 1 ? 1 : 2]);
  storeText(line.hitterType, kHitterTypeCodes[record.hitterType == 0 ? 0 : 1]);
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
  if (auto v = codeIndex(textOf(line.delivery), kDeliveryCodes)) record.delivery = *v;
  if (auto v = codeIndex(textOf(line.grade), kGradeCodes)) record.grade = *v;
  record.doubledRating = line.doubledShown / 2;
  record.shiftedRating = static_cast<int32_t>(shiftedRatingOf(line.shiftedShown));
  for (int r = 0; r < kRatings; ++r) {
    if (auto v = levelOf(textOf(line.ratings[r]), scale)) record.ratings[r] = *v;
  }
}

void formatPitcher(const PitcherRecord& record, PitcherLine& line, Variant variant) {
  storeText(line.name, textOf(record.name));
  storeText(line.delivery, clampedCode(record.delivery, kDeliveryCodes));
  storeText(line.grade, clampedCode(record.grade, kGradeCodes));
  line.doubledShown = shown(int64_t{record.doubledRating} * 2);
  line.shiftedShown = shown(shownShiftedRating(record.shiftedRating));
  for (int r = 0; r < kRatings; ++r) storeText(line.ratings[r], levelCode(record.ratings[r], variant, kSeasonSChance));
}
