/*
 * Formats the two ends of a new player's console line as CP932 text; the card is printed between
 * them, and only the tail ends the line.
 */
#include "newplayers/player_console.h"

#include "base/text.h"
#include "playercore/records.h"

std::string newPlayerConsoleHead(const char* name, int age, double potential, int growthYears) {
  static const std::string kFormat = cp932("%s\t%d歳 %1.2f %d ");
  return formatText(kFormat.c_str(), name, age, potential, growthYears);
}

std::string peakAgeConsoleTail(int growthYears, double potential) {
  static const std::string kFormat = cp932("%f歳\n");
  return formatText(kFormat.c_str(), peakAge(growthYears, potential));
}
