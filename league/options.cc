#include "options.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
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
        if (i + 1 >= args.size()) throw UsageError("option '" + name + "' needs a value");
        value = args[++i];
      }
      if (!parsed.values.emplace(name, value).second) throw UsageError("option '" + name + "' given twice");
    } else if (known.flags.count(name)) {
      if (inlineValue) throw UsageError("option '" + name + "' takes no value");
      if (!parsed.flags.insert(name).second) throw UsageError("option '" + name + "' given twice");
    } else {
      throw UsageError("unknown option '" + name + "'");
    }
  }
  return parsed;
}

void expectOperands(const ParsedArgs& parsed, size_t least, size_t most) {
  size_t n = parsed.operands.size();
  if (n > most) throw UsageError("unexpected argument '" + parsed.operands[most] + "'");
  if (n < least) throw UsageError(least - n == 1 ? "an argument is missing" : "arguments are missing");
}

namespace {

bool localeIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  std::setlocale(LC_NUMERIC, "C");
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

std::string argumentText(const std::string& arg) {
  if (!localeIsUtf8()) return arg;
  try {
    return cp932(arg);
  } catch (const std::exception&) {
    throw UsageError("'" + arg + "' holds characters that a league file cannot hold");
  }
}

std::string consoleText(const std::string& sjis) { return localeIsUtf8() ? cp932ToUtf8(sjis) : sjis; }

ClubArgument clubArgument(const std::string& arg) {
  ClubArgument club;
  if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
    if (arg.size() > 1 || arg[0] < '1' || arg[0] > '6') throw UsageError("club '" + arg + "' is not a number from 1 to 6");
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
