// One-line renderings of a player's numbers: the console card and the growth log line.
#pragma once

#include <string>

#include "playercore/records.h"

/// Letter of an aptitude: "." for 0, "E".."A" for 1-5; "S" for 6 only when `showS`.
const char* aptitudeLetter(int value, bool showS);

/// Letter of an ability or pitcher rating: "E".."A" for 1-5; "S" for 6 only when `showS`.
const char* abilityLetter(int value, bool showS);

/// Delivery text of a card ("RO".."LU") and of the growth log ("R ".."Lu").
const char* cardDeliveryText(int delivery);
const char* logDeliveryText(int delivery);

/// Grade text ("A ".."D "), always two bytes.
const char* gradeText(int grade);

/// The card texts (no line end) and their console output.
std::string fielderCard(const FielderRecord& record);
std::string pitcherCard(const PitcherRecord& record);
void printFielderCard(const FielderRecord& record);
void printPitcherCard(const PitcherRecord& record);

/// The growth log lines (line end included) and their append to out2.txt.
std::string fielderGrowthLogLine(const FielderRecord& record);
std::string pitcherGrowthLogLine(const PitcherRecord& record);
void appendFielderGrowthLog(const FielderRecord& record);
void appendPitcherGrowthLog(const PitcherRecord& record);
