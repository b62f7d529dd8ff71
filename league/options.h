// Command-line parsing for the subcommands: one table of options per command gives both the
// usage text that 'league help COMMAND' prints and the parser that reads the command line
// (command_line.h, which the batch programs read theirs with too).
#pragma once

#include <string>

#include "base/command_line.h"

/// The usage text of a command, as 'league help COMMAND' and 'league COMMAND --help' print it.
std::string usageText(const CommandSyntax& syntax);

/// A club named on the command line: "1" to "6" or the full-width "１" to "６", or the club's
/// name (matched later against the roster's headers). Any other number is kept as a name, so
/// that findClub answers it as it answers a name no club has.
struct ClubArgument {
  int number = -1;   // 0-5 when given as a number
  std::string name;  // CP932, when given as a name
};
ClubArgument clubArgument(const std::string& arg);
