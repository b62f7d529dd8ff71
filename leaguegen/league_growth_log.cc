#include "leaguegen/league_growth_log.h"

#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "playercore/cards.h"

namespace {

std::string namePiece(const char* name, int age) {
  static const std::string kFormat = cp932("%s\t%d歳 ");
  return formatText(kFormat.c_str(), name, age);
}

std::string growthPiece(int growthYears, double potential) {
  // Unlike the season run's log, a new player's line has no ability points.
  static const std::string kFormat = cp932("素質%1.2f 成長年数%d年 ピーク%2.0f歳\n");
  return formatText(kFormat.c_str(), potential, growthYears, peakAge(growthYears, potential));
}

}  // namespace

// Between name and growth data the line shows exactly the player's console card: no "S", and
// the card's delivery texts.
std::string leagueFielderLogLine(const FielderRecord& record, int growthYears, int age, double potential) {
  return namePiece(record.name.data(), age) + fielderCard(record) + growthPiece(growthYears, potential);
}

std::string leaguePitcherLogLine(const PitcherRecord& record, int growthYears, int age, double potential) {
  return namePiece(record.name.data(), age) + pitcherCard(record) + growthPiece(growthYears, potential);
}

void appendLeagueFielderGrowthLog(const FielderRecord& record, int growthYears, int age, double potential) {
  appendToFile(kGrowthLogFile, leagueFielderLogLine(record, growthYears, age, potential));
}

void appendLeaguePitcherGrowthLog(const PitcherRecord& record, int growthYears, int age, double potential) {
  appendToFile(kGrowthLogFile, leaguePitcherLogLine(record, growthYears, age, potential));
}
