// leaguegen's lines of the growth log out2.txt: a new player with his drawn growth data.
#pragma once

#include <string>

#include "playercore/records.h"

/// A new fielder's growth log line: name, age, his card, potential, growth years, peak age.
std::string leagueFielderLogLine(const FielderRecord& record, int growthYears, int age, double potential);

/// A new pitcher's growth log line, laid out the same way.
std::string leaguePitcherLogLine(const PitcherRecord& record, int growthYears, int age, double potential);

/// Appends the fielder's line to out2.txt.
void appendLeagueFielderGrowthLog(const FielderRecord& record, int growthYears, int age, double potential);

/// Appends the pitcher's line to out2.txt.
void appendLeaguePitcherGrowthLog(const PitcherRecord& record, int growthYears, int age, double potential);
