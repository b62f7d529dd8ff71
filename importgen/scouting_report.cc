/*
 * Turns a player record into one line of CP932 text and appends it to the scouting file. Fielders
 * and pitchers share one table of remarks: the sum of four of a player's values picks the row,
 * with pitchers shifted by two points. The line builders only read the record, and the two write
 * functions do nothing but build a line and append it. Nothing here empties the file, so a report
 * that is to start afresh must be cleared before the first write.
 */
#include "importgen/scouting_report.h"

#include <climits>
#include <vector>

#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "playercore/cards.h"
#include "playercore/name_pool.h"

namespace {

/// One verdict of the scout: the lowest fielder score that earns it, and its wording.
struct RemarkRow {
  int fielderFrom;
  const char* fielder;
  const char* pitcher;
};

// Pitchers are judged on a scale two points above the fielders' one.
constexpr int kPitcherScaleOffset = 2;

// The rows must stay in falling order of fielderFrom, because the search stops at the first one
// the score reaches. INT_MIN makes the last row fit whatever is left.
constexpr RemarkRow kRemarks[] = {
    {18, "世界の至宝！", "世界の至宝！"},
    {17, "キングオブ大リーガー", "キングオブ大リーガー"},
    {16, "天才メジャーリーガー", "天才メジャーリーガー"},
    {15, "昨年メジャーで４番", "昨年メジャーで大活躍"},
    {14, "メジャーリーグの常連", "メジャーリーグの常連"},
    {13, "現役メジャー", "現役メジャー"},
    {12, "平凡な大リーガ", "平凡な大リーガ"},
    {11, "メジャーのベンチウォーマー", "メジャーのベンチウォーマー"},
    {10, "３Ａで大活躍", "３Ａで大活躍"},
    {INT_MIN, "３Ａレギュラークラス", "３Ａレギュラークラス"},
};
constexpr int kRemarkRows = sizeof kRemarks / sizeof kRemarks[0];

/// The remarks in CP932, converted once.
struct RemarkTexts {
  std::vector<std::string> fielder, pitcher;
  RemarkTexts() {
    for (const RemarkRow& row : kRemarks) {
      fielder.push_back(cp932(row.fielder));
      pitcher.push_back(cp932(row.pitcher));
    }
  }
};

const RemarkTexts& remarkTexts() {
  static const RemarkTexts texts;
  return texts;
}

// Score 15 passes the rows for 18, 17 and 16 and stops at index 3. Score 9 runs to the last row,
// where the bound keeps the index inside the table.
int remarkRow(int fielderScore) {
  int row = 0;
  while (row < kRemarkRows - 1 && fielderScore < kRemarks[row].fielderFrom) ++row;
  return row;
}

const char* batsLetter(int bats) { return bats == 0 ? "R" : bats == 1 ? "L" : "B"; }
const char* hitterTypeText(int hitterType) { return hitterType == 0 ? "P " : "S "; }

// The index is the stamina itself, so 3 gives C; a value outside 1 to 5 gives the empty text at
// index 0.
const std::string& staminaText(int stamina) {
  static const std::vector<std::string> kTexts = {
      "", cp932("スタミナ　E"), cp932("スタミナ　D"), cp932("スタミナ　C"), cp932("スタミナ　B"), cp932("スタミナ　A"),
  };
  return kTexts[stamina >= 1 && stamina <= 5 ? stamina : 0];
}

}  // namespace

const std::string& fielderRemark(int score) { return remarkTexts().fielder[remarkRow(score)]; }

// A pitcher's 17 is looked up as 15 and a 12 as 10.
const std::string& pitcherRemark(int score) {
  return remarkTexts().pitcher[remarkRow(score - kPitcherScaleOffset)];
}

std::string fielderScoutingLine(const FielderRecord& r) {
  static const std::string kHead = cp932("野手　%s\t%d歳 ");
  std::string line = formatText(kHead.c_str(), nameInColumn(r.name.data(), kRosterNameBytes).c_str(), r.age);
  line += batsLetter(r.bats);
  line += hitterTypeText(r.hitterType);
  for (int aptitude : r.aptitudes) line += aptitudeLetter(aptitude, false);
  line += ' ';
  const auto& a = r.abilities;
  line += fielderRemark(a[2] + a[3] + a[5] + a[6]);
  line += '\n';
  return line;
}

std::string pitcherScoutingLine(const PitcherRecord& r) {
  static const std::string kHead = cp932("投手　%s\t%d歳 ");
  static const std::string kWideBlank = cp932("　");
  std::string line = formatText(kHead.c_str(), nameInColumn(r.name.data(), kRosterNameBytes).c_str(), r.age);
  line += cardDeliveryText(r.delivery);
  line += ' ';
  line += gradeText(r.grade);
  line += ' ';
  // The sixth rating appears only as this text; the remark sums the first four.
  line += staminaText(r.ratings[5]);
  line += kWideBlank;
  const auto& q = r.ratings;
  line += pitcherRemark(q[0] + q[1] + q[2] + q[3]);
  line += '\n';
  return line;
}

void writeFielderScoutingLine(const FielderRecord& record) { appendToFile(kScoutingFile, fielderScoutingLine(record)); }

void writePitcherScoutingLine(const PitcherRecord& record) { appendToFile(kScoutingFile, pitcherScoutingLine(record)); }
