// Reading a command line: one table of options per command or program is the parser, so a name
// the table does not declare can neither be given nor asked for. `league` and the batch programs
// read theirs through it.
#pragma once

#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

/// A command line that does not fit the command's usage: exit status 2.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message, std::string argument = "")
      : std::runtime_error(message), argument_(std::move(argument)) {}

  /// The argument that does not fit, as it was typed; empty when none is to blame (one missing).
  const std::string& argument() const { return argument_; }

 private:
  std::string argument_;
};

/// One option a command declares: "--name VALUE" when it takes a value, "--name" as a flag.
struct OptionSpec {
  const char* name;              // "--output"
  const char* value = nullptr;   // the value's name in the usage ("FILE"); nullptr for a flag
  const char* help = nullptr;    // its line under the description, continued after "\n"; none when nullptr
  char shortName = 0;            // 'o' for "-o", 0 for none
  bool required = false;         // shown without brackets in the synopsis
};

/// A command's syntax: its operands and options, and the text of its usage. A `league` command's
/// usage is "usage: league COMMAND OPERANDS OPTIONS...", then the description, the option lines
/// of the options that have help, and the epilogue (see usageText).
struct CommandSyntax {
  const char* command;                // "show"
  const char* operands;               // "[CLUB]", "" for none
  std::span<const OptionSpec> options;
  const char* description;            // text before the option lines, each line ending in "\n"
  const char* epilogue = "";          // text after them
};

/// A command line split into operands, options with a value and flags. Options are asked for by
/// the name the table declares; asking for another name is a programming error (std::logic_error),
/// so a misspelt name fails the first time the code runs instead of reading as "not given".
class ParsedArgs {
 public:
  explicit ParsedArgs(const CommandSyntax& syntax) : syntax_(&syntax) {}

  std::vector<std::string> operands;

  /// Whether the flag was given.
  bool has(const std::string& flag) const;
  /// The value given to an option, or nothing when it was not given.
  const std::string* value(const std::string& option) const;

 private:
  friend ParsedArgs parseArgs(const std::vector<std::string>& args, const CommandSyntax& syntax);
  const OptionSpec& declared(const std::string& name, bool valued) const;

  const CommandSyntax* syntax_;
  std::map<std::string, std::string> values_;
  std::set<std::string> flags_;
};

/// Splits `args` by the options the syntax declares. Options may come anywhere, as "--name value"
/// or "--name=value" (a short one as "-o value"); "--" ends them. An option the table does not
/// declare, a missing value, a value given to a flag or a repeated option is a UsageError naming
/// that argument.
ParsedArgs parseArgs(const std::vector<std::string>& args, const CommandSyntax& syntax);

/// Checks the number of operands; too few or too many is a UsageError naming what is wrong.
void expectOperands(const ParsedArgs& parsed, size_t least, size_t most);

/// An argument as CP932: converted from UTF-8 when the locale's codeset is UTF-8 or the bytes
/// are UTF-8 text by the rule the league files are read by, else taken as it is. Text that
/// CP932 cannot hold is a UsageError.
std::string argumentText(const std::string& arg);

/// The ways an argument naming something may be meant, most likely first: argumentText alone,
/// or, under a locale that is not UTF-8, for bytes that read both as UTF-8 and as CP932 text,
/// the UTF-8 reading and then the bytes as they are (a CP932 terminal sends such bytes too).
/// A name is looked up under each, and the first that names someone is the one meant.
std::vector<std::string> argumentReadings(const std::string& arg);

/// An argument as a piece of a message (CP932, as every message is built): converted like
/// argumentText, with a byte that CP932 cannot hold written as \xNN instead of refused.
std::string argumentShown(const std::string& arg);
