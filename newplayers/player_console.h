// The one console line that every generator prints per new player, around his card.
#pragma once

#include <string>

/// The start of the line: name, a tab, age with 歳, potential with two decimals, growth years.
std::string newPlayerConsoleHead(const char* name, int age, double potential, int growthYears);

/// The end of the line: the peak age with six decimals, 歳 and the line end.
std::string peakAgeConsoleTail(int growthYears, double potential);
