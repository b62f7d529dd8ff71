#include "playercore/cards.h"

#include <cstdint>
#include <cstring>

#include "base/console.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "playercore/line_format.h"

namespace {

constexpr const char* kCardDeliveries[] = {"RO", "RS", "RU", "LO", "LS", "LU"};
constexpr const char* kLogDeliveries[] = {"R ", "Rs", "Ru", "L ", "Ls", "Lu"};
constexpr const char* kGrades[] = {"A ", "A+", "B ", "B+", "C ", "D "};

// A value outside a table prints nothing, the same rule as for the letters.
template <std::size_t K>
const char* tableText(int value, const char* const (&table)[K]) {
  return value >= 0 && value < static_cast<int>(K) ? table[value] : "";
}


const char* batsLetter(int bats) { return kBatsCodes[bats == 0 ? 0 : bats == 1 ? 1 : 2]; }
const char* hitterTypeText(int hitterType) { return hitterType == 0 ? "P " : "S "; }

// Bats, hitter type, aptitudes, abilities and the three numbers: the middle of a fielder card
// and of his growth-log line, which differ only in whether a 6 shows as "S".
std::string fielderRatings(const FielderRecord& r, bool showS) {
  std::string out = batsLetter(r.bats);
  out += hitterTypeText(r.hitterType);
  for (int a : r.aptitudes) out += aptitudeLetter(a, showS);
  out += ' ';
  for (int a : r.abilities) out += abilityLetter(a, showS);
  // The shown value is computed in 64 bits so a corrupt record cannot overflow.
  out += formatText(" %2d %2d %lld ", r.modifier1, r.modifier2, static_cast<long long>(r.tenfoldRating) * 10);
  return out;
}

std::string pitcherRatings(const PitcherRecord& r, const char* delivery, bool showS) {
  std::string out = delivery;
  out += ' ';
  out += gradeText(r.grade);
  out += formatText(" %lld ", static_cast<long long>(r.doubledRating) * 2);
  for (int v : r.ratings) out += abilityLetter(v, showS);
  out += formatText(" %lld ", static_cast<long long>(shownShiftedRating(r.shiftedRating)));
  return out;
}

std::string logHead(const TextField<kNameBytes>& name, int age) {
  static const std::string kFormat = cp932("%s\t%d歳 ");
  return formatText(kFormat.c_str(), std::string(textOf(name)).c_str(), age);
}

// The peak age goes through "%2.0f", so an exact half such as 28.5 is rounded the way printf
// rounds it (to the even neighbour, 28).
std::string logTail(double potential, int growthYears, int abilityPoints) {
  static const std::string kFormat = cp932("素質%1.2f 成長年数%d年 ピーク%2.0f歳 %d\n");
  return formatText(kFormat.c_str(), potential, growthYears, peakAge(growthYears, potential), abilityPoints);
}

}  // namespace

const char* aptitudeLetter(int value, bool showS) {
  if (value == 0) return ".";
  return abilityLetter(value, showS);
}

const char* abilityLetter(int value, bool showS) {
  if (value >= 1 && value <= 5) return kLevelLetters[value - 1];
  if (value == 6 && showS) return kTopLevelLetter;
  return "";
}

const char* cardDeliveryText(int delivery) { return tableText(delivery, kCardDeliveries); }
const char* logDeliveryText(int delivery) { return tableText(delivery, kLogDeliveries); }
const char* gradeText(int grade) { return tableText(grade, kGrades); }

std::string fielderCard(const FielderRecord& record) { return fielderRatings(record, false); }

std::string pitcherCard(const PitcherRecord& record) {
  return pitcherRatings(record, cardDeliveryText(record.delivery), false);
}

void printFielderCard(const FielderRecord& record) { consoleWrite(fielderCard(record)); }
void printPitcherCard(const PitcherRecord& record) { consoleWrite(pitcherCard(record)); }

std::string fielderGrowthLogLine(const FielderRecord& r) {
  return logHead(r.name, r.age) + fielderRatings(r, true) + logTail(r.potential, r.growthYears, r.abilityPoints);
}

std::string pitcherGrowthLogLine(const PitcherRecord& r) {
  return logHead(r.name, r.age) + pitcherRatings(r, logDeliveryText(r.delivery), true) +
         logTail(r.potential, r.growthYears, r.abilityPoints);
}

void appendFielderGrowthLog(const FielderRecord& record) { appendToFile(kGrowthLogFile, fielderGrowthLogLine(record)); }
void appendPitcherGrowthLog(const PitcherRecord& record) { appendToFile(kGrowthLogFile, pitcherGrowthLogLine(record)); }
