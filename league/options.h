// Command-line parsing for the subcommands, driven by each command's own usage text.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

/// A command line that does not fit the command's usage: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A command line split into operands, options with a value and flags.
struct ParsedArgs {
  std::vector<std::string> operands;
  std::map<std::string, std::string> values;
  std::set<std::string> flags;

  bool has(const std::string& flag) const { return flags.count(flag) != 0; }
  /// The value given to an option, or nothing when it was not given.
  const std::string* value(const std::string& option) const;
};

/// Splits `args` by the options that the synopsis lines of `usage` ("usage: ..." and "   or: ...")
/// name: "--name WORD" takes a value, "--name" alone or "[--name]" is a flag. Options may come
/// anywhere, as "--name value" or "--name=value"; "--" ends them. An option the usage does not
/// name, a missing value or a repeated option is a UsageError. The usage text is the one place
/// both `league help COMMAND` and this parser read, so the two cannot drift apart.
ParsedArgs parseArgs(const std::vector<std::string>& args, const char* usage);

/// `args` with each "-o" before a "--" spelled "--output", for the commands that offer the short
/// form of that option.
std::vector<std::string> withLongOutput(const std::vector<std::string>& args);

/// Checks the number of operands; too few or too many is a UsageError naming what is wrong.
void expectOperands(const ParsedArgs& parsed, size_t least, size_t most);

/// An argument as CP932: converted from UTF-8 when the locale's codeset is UTF-8, else taken as
/// it is. Text that CP932 cannot hold is a UsageError.
std::string argumentText(const std::string& arg);

/// An argument as a piece of a message (CP932, as every message is built): converted like
/// argumentText, with a byte that CP932 cannot hold written as \xNN instead of refused.
std::string argumentShown(const std::string& arg);

/// A club named on the command line: "1" to "6", or the club's name (matched later against the
/// roster's headers). A number outside 1-6 is a UsageError.
struct ClubArgument {
  int number = -1;   // 0-5 when given as a number
  std::string name;  // CP932, when given as a name
};
ClubArgument clubArgument(const std::string& arg);
