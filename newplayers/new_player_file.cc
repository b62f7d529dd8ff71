/*
 * Builds one line of text per new player and appends it to the new player file. Each writer passes
 * the record to its line function, which joins a name piece, the player's ratings and a growth
 * piece. The NewPlayerForm decides the name's width, the delivery texts and whether the ability
 * points appear. Nothing is calculated into the record, so its ability points must be set before a
 * form that shows them is used.
 */
#include "newplayers/new_player_file.h"

#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "playercore/cards.h"
#include "playercore/line_format.h"
#include "playercore/name_pool.h"

const NewPlayerForm kRookieForm = {
    .nameInSixteenBytes = false,
    .deliveries = {"R ", "RS", "RU", "L ", "LS", "LU"},
    .showsAbilityPoints = true,
};

const NewPlayerForm kImportForm = {
    .nameInSixteenBytes = true,
    .deliveries = {"RO", "RS", "RU", "LO", "LS", "LU"},
    .showsAbilityPoints = false,
};

namespace {

std::string namePiece(const char* name, int age, const NewPlayerForm& form) {
  static const std::string kFormat = cp932("%s\t%d歳 ");
  // The padded name is a temporary that lives until the whole expression ends, so its c_str() is
  // still valid while formatText reads it.
  return formatText(kFormat.c_str(), form.nameInSixteenBytes ? nameInColumn(name, kRosterNameBytes).c_str() : name, age);
}

std::string growthPiece(double potential, int growthYears, int abilityPoints, const NewPlayerForm& form) {
  static const std::string kWithPoints = cp932("素質%1.2f 成長年数%d年 ピーク%2.0f歳 %d\n");
  static const std::string kWithoutPoints = cp932("素質%1.2f 成長年数%d年 ピーク%2.0f歳\n");
  // Printed without decimals: 15 growth years at potential 1.25 give 28.38, shown as 28.
  const double peak = peakAge(growthYears, potential);
  if (form.showsAbilityPoints) return formatText(kWithPoints.c_str(), potential, growthYears, peak, abilityPoints);
  return formatText(kWithoutPoints.c_str(), potential, growthYears, peak);
}

const char* deliveryText(int delivery, const NewPlayerForm& form) {
  // A delivery outside 0 to 5 becomes empty text, and the pitcher's line goes on with the space
  // after it.
  return delivery >= 0 && delivery < static_cast<int>(form.deliveries.size()) ? form.deliveries[delivery] : "";
}

}  // namespace

std::string newFielderLine(const FielderRecord& r, const NewPlayerForm& form) {
  // Between name and growth data the line shows exactly the fielder's console card.
  return namePiece(r.name.data(), r.age, form) + fielderCard(r) +
         growthPiece(r.potential, r.growthYears, r.abilityPoints, form);
}

std::string newPitcherLine(const PitcherRecord& r, const NewPlayerForm& form) {
  std::string line = namePiece(r.name.data(), r.age, form);
  line += deliveryText(r.delivery, form);
  line += ' ';
  line += gradeText(r.grade);
  line += ' ';
  // The record holds half of the number shown: 70 prints as 140.
  line += formatText("%d ", r.doubledRating * 2);
  for (int rating : r.ratings) line += abilityLetter(rating, false);
  line += formatText(" %d ", static_cast<int>(shownShiftedRating(r.shiftedRating)));
  line += growthPiece(r.potential, r.growthYears, r.abilityPoints, form);
  return line;
}

void writeNewFielderLine(const FielderRecord& record, const NewPlayerForm& form) {
  appendToFile(kNewPlayerFile, newFielderLine(record, form));
}

void writeNewPitcherLine(const PitcherRecord& record, const NewPlayerForm& form) {
  appendToFile(kNewPlayerFile, newPitcherLine(record, form));
}
