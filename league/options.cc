#include "options.h"

#include <string>
#include <vector>

#include "text.h"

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
    const OptionSpec* option = findOption(syntax, name);
    if (option == nullptr) throw UsageError("unknown option '" + argumentShown(name) + "'");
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
    // The full-width digits of a Japanese keyboard, as CP932 writes them: "１" is 82 50.
    if (club.name.size() == 2 && club.name[0] == '\x82' && club.name[1] >= '\x50' && club.name[1] <= '\x55') {
      club.number = club.name[1] - '\x50';
      club.name.clear();
    }
  }
  return club;
}
