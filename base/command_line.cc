#include "base/command_line.h"

#include <string>
#include <vector>

#include "base/closest_names.h"
#include "base/console.h"
#include "base/text.h"

namespace {

const OptionSpec* findOption(const CommandSyntax& syntax, const std::string& name) {
  for (const OptionSpec& o : syntax.options) {
    if (name == o.name) return &o;
    if (o.shortName && name.size() == 2 && name[0] == '-' && name[1] == o.shortName) return &o;
  }
  return nullptr;
}

}  // namespace

const OptionSpec& ParsedArgs::declared(const std::string& name, bool valued) const {
  const OptionSpec* o = findOption(*syntax_, name);
  if (o == nullptr || name != o->name || (o->value != nullptr) != valued)
    throw std::logic_error(std::string("the command line of '") + syntax_->command + "' declares no " +
                           (valued ? "option with a value" : "flag") + " named '" + name + "'");
  return *o;
}

bool ParsedArgs::has(const std::string& flag) const { return flags_.count(declared(flag, false).name) != 0; }

const std::string* ParsedArgs::value(const std::string& option) const {
  auto it = values_.find(declared(option, true).name);
  return it == values_.end() ? nullptr : &it->second;
}

ParsedArgs parseArgs(const std::vector<std::string>& args, const CommandSyntax& syntax) {
  ParsedArgs parsed(syntax);
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-1" is a number that the command judges ('league season -1'), never an option.
    const bool negativeNumber = arg.size() >= 2 && arg[0] == '-' && arg.find_first_not_of("0123456789", 1) == std::string::npos;
    if (optionsEnded || arg.size() < 2 || arg[0] != '-' || negativeNumber) {
      parsed.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg;
    std::string value;
    bool inlineValue = false;
    if (size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    const OptionSpec* option = findOption(syntax, name);
    if (option == nullptr) {
      std::vector<std::string> names;
      for (const OptionSpec& o : syntax.options) names.push_back(o.name);
      throw UsageError("unknown option '" + argumentShown(name) + "'" + didYouMean(argumentShown(name), names), arg);
    }
    if (option->value) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) throw UsageError("option '" + argumentShown(name) + "' needs a value", arg);
        value = args[++i];
      }
      if (!parsed.values_.emplace(option->name, value).second)
        throw UsageError("option '" + argumentShown(option->name) + "' given twice", arg);
    } else {
      if (inlineValue) throw UsageError("option '" + argumentShown(name) + "' takes no value", arg);
      if (!parsed.flags_.insert(option->name).second)
        throw UsageError("option '" + argumentShown(option->name) + "' given twice", arg);
    }
  }
  return parsed;
}

void expectOperands(const ParsedArgs& parsed, size_t least, size_t most) {
  size_t n = parsed.operands.size();
  if (n > most)
    throw UsageError("unexpected argument '" + argumentShown(parsed.operands[most]) + "'", parsed.operands[most]);
  if (n < least) throw UsageError(least - n == 1 ? "an argument is missing" : "arguments are missing");
}

namespace {

// Under a locale that is not UTF-8 (cron, a bare env -i) a name typed on a UTF-8 terminal still
// arrives as UTF-8. Bytes the league files' reader would refuse as UTF-8 text are read as such,
// so such a name finds its player and is never stored as UTF-8.
bool arrivesAsUtf8(const std::string& arg) {
  bool hasMark = false;
  return consoleIsUtf8() || utf8EvidenceLine(arg, hasMark) != 0;
}

}  // namespace

std::string argumentText(const std::string& arg) {
  if (!arrivesAsUtf8(arg)) return arg;
  try {
    return cp932(arg);
  } catch (const std::exception&) {
    throw UsageError("'" + argumentShown(arg) + "' holds characters that a league file cannot hold", arg);
  }
}

std::vector<std::string> argumentReadings(const std::string& arg) {
  // Under a locale that is not UTF-8, bytes taken for UTF-8 may be CP932 as a CP932 terminal
  // typed them; UTF-8 that CP932 cannot hold then has that reading alone.
  if (consoleIsUtf8() || !arrivesAsUtf8(arg) || !isCp932Text(arg)) return {argumentText(arg)};
  try {
    return {argumentText(arg), arg};
  } catch (const UsageError&) {
    return {arg};
  }
}

std::string argumentShown(const std::string& arg) { return arrivesAsUtf8(arg) ? cp932Escaped(arg) : arg; }
