#include "options.h"

#include <sstream>

#include "text.h"

namespace {

struct OptionNames {
  std::set<std::string> valued;
  std::set<std::string> flags;
};

bool isSynopsisLine(const std::string& line) {
  return line.rfind("usage: ", 0) == 0 || line.rfind("   or: ", 0) == 0;
}

std::string stripBrackets(std::string word) {
  while (!word.empty() && (word.front() == '[' || word.front() == '(')) word.erase(0, 1);
  while (!word.empty() && (word.back() == ']' || word.back() == ')')) word.pop_back();
  return word;
}

OptionNames optionsOf(const char* usage) {
  OptionNames names;
  std::istringstream text(usage);
  std::string line;
  while (std::getline(text, line)) {
    if (!isSynopsisLine(line)) continue;
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    for (size_t i = 0; i < tokens.size(); ++i) {
      std::string name = stripBrackets(tokens[i]);
      if (name.rfind("--", 0) != 0 || name.size() < 3) continue;
      // A value follows inside the same bracket group: "[--squad 1|2]" or "--for PLAYER".
      bool closes = tokens[i].back() == ']';
      bool valueFollows = !closes && i + 1 < tokens.size() && tokens[i + 1].front() != '[' &&
                          tokens[i + 1].front() != '-';
      (valueFollows ? names.valued : names.flags).insert(name);
    }
  }
  return names;
}

}  // namespace

const std::string* ParsedArgs::value(const std::string& option) const {
  auto it = values.find(option);
  return it == values.end() ? nullptr : &it->second;
}

ParsedArgs parseArgs(const std::vector<std::string>& args, const char* usage) {
  OptionNames known = optionsOf(usage);
  ParsedArgs parsed;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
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
    if (known.valued.count(name)) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) throw UsageError("option '" + argumentShown(name) + "' needs a value");
        value = args[++i];
      }
      if (!parsed.values.emplace(name, value).second) throw UsageError("option '" + argumentShown(name) + "' given twice");
    } else if (known.flags.count(name)) {
      if (inlineValue) throw UsageError("option '" + argumentShown(name) + "' takes no value");
      if (!parsed.flags.insert(name).second) throw UsageError("option '" + argumentShown(name) + "' given twice");
    } else {
      throw UsageError("unknown option '" + argumentShown(name) + "'");
    }
  }
  return parsed;
}

void expectOperands(const ParsedArgs& parsed, size_t least, size_t most) {
  size_t n = parsed.operands.size();
  if (n > most) throw UsageError("unexpected argument '" + argumentShown(parsed.operands[most]) + "'");
  if (n < least) throw UsageError(least - n == 1 ? "an argument is missing" : "arguments are missing");
}

std::string argumentText(const std::string& arg) {
  if (!consoleIsUtf8()) return arg;
  try {
    return cp932(arg);
  } catch (const std::exception&) {
    throw UsageError("'" + argumentShown(arg) + "' holds characters that a league file cannot hold");
  }
}

std::string argumentShown(const std::string& arg) { return consoleIsUtf8() ? cp932Escaped(arg) : arg; }

ClubArgument clubArgument(const std::string& arg) {
  ClubArgument club;
  if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
    if (arg.size() > 1 || arg[0] < '1' || arg[0] > '6') throw UsageError("club '" + argumentShown(arg) + "' is not a number from 1 to 6");
    club.number = arg[0] - '1';
  } else {
    club.name = argumentText(arg);
  }
  return club;
}

std::vector<std::string> withLongOutput(const std::vector<std::string>& args) {
  std::vector<std::string> out = args;
  for (std::string& arg : out) {
    if (arg == "--") break;
    if (arg == "-o") arg = "--output";
  }
  return out;
}
