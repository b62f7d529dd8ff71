#include "league/options.h"

#include <string>
#include <vector>

#include "base/text.h"
#include "league/name_match.h"

namespace {

// The option as the synopsis shows it: "--squad 1|2", bracketed unless required.
std::string synopsisWord(const OptionSpec& o) {
  std::string word = o.name;
  if (o.value) word += std::string(" ") + o.value;
  return o.required ? word : "[" + word + "]";
}

// "  -o, --output FILE   write to FILE ...": the help starts three blanks after the option and
// its continuation lines line up under it.
std::string optionLines(const OptionSpec& o) {
  std::string head = "  ";
  if (o.shortName) head += std::string("-") + o.shortName + ", ";
  head += o.name;
  if (o.value) head += std::string(" ") + o.value;
  head += "   ";
  std::string out;
  std::string help = o.help;
  for (std::size_t start = 0; start <= help.size();) {
    std::size_t end = help.find('\n', start);
    if (end == std::string::npos) end = help.size();
    out += (start == 0 ? head : std::string(head.size(), ' ')) + help.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out;
}

const OptionSpec* findOption(const CommandSyntax& syntax, const std::string& name) {
  for (const OptionSpec& o : syntax.options) {
    if (name == o.name) return &o;
    if (o.shortName && name.size() == 2 && name[0] == '-' && name[1] == o.shortName) return &o;
  }
  return nullptr;
}

}  // namespace

std::string usageText(const CommandSyntax& syntax) {
  // The synopsis wraps before 80 columns, its next lines under the first operand or option.
  const std::string head = std::string("usage: league ") + syntax.command;
  std::vector<std::string> words;
  if (*syntax.operands) words.push_back(syntax.operands);
  for (const OptionSpec& o : syntax.options) words.push_back(synopsisWord(o));
  std::string text = head;
  std::size_t lineStart = 0;
  for (const std::string& word : words) {
    if (text.size() - lineStart + 1 + word.size() > 80 && text.size() - lineStart > head.size()) {
      text += "\n" + std::string(head.size(), ' ');
      lineStart = text.size() - head.size();
    }
    text += " " + word;
  }
  text += "\n";
  text += syntax.description;
  for (const OptionSpec& o : syntax.options)
    if (o.help) text += optionLines(o);
  return text + syntax.epilogue;
}

const OptionSpec& ParsedArgs::declared(const std::string& name, bool valued) const {
  const OptionSpec* o = findOption(*syntax_, name);
  if (o == nullptr || name != o->name || (o->value != nullptr) != valued)
    throw std::logic_error(std::string("league ") + syntax_->command + " declares no " +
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
      throw UsageError("unknown option '" + argumentShown(name) + "'" + didYouMean(argumentShown(name), names));
    }
    if (option->value) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) throw UsageError("option '" + argumentShown(name) + "' needs a value");
        value = args[++i];
      }
      if (!parsed.values_.emplace(option->name, value).second)
        throw UsageError("option '" + argumentShown(option->name) + "' given twice");
    } else {
      if (inlineValue) throw UsageError("option '" + argumentShown(name) + "' takes no value");
      if (!parsed.flags_.insert(option->name).second)
        throw UsageError("option '" + argumentShown(option->name) + "' given twice");
    }
  }
  return parsed;
}

void expectOperands(const ParsedArgs& parsed, size_t least, size_t most) {
  size_t n = parsed.operands.size();
  if (n > most) throw UsageError("unexpected argument '" + argumentShown(parsed.operands[most]) + "'");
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
    throw UsageError("'" + argumentShown(arg) + "' holds characters that a league file cannot hold");
  }
}

std::string argumentShown(const std::string& arg) { return arrivesAsUtf8(arg) ? cp932Escaped(arg) : arg; }

ClubArgument clubArgument(const std::string& arg) {
  ClubArgument club;
  club.name = argumentText(arg);
  // Digits as typed on either keyboard: ASCII, or the full-width ones of a Japanese keyboard,
  // which CP932 writes as 82 4F ("０") to 82 58 ("９").
  std::string digits;
  for (std::size_t i = 0; i < club.name.size(); ++i) {
    const char c = club.name[i];
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == '\x82' && i + 1 < club.name.size() && club.name[i + 1] >= '\x4f' && club.name[i + 1] <= '\x58') {
      digits += static_cast<char>('0' + (club.name[++i] - '\x4f'));
    } else {
      return club;
    }
  }
  // A number that is no club's is left as a name, which no club has either: "7", "０" and a
  // misspelt name get one answer, the list of the clubs.
  if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '6') {
    club.number = digits[0] - '1';
    club.name.clear();
  }
  return club;
}
