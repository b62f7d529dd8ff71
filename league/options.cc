#include "league/options.h"

#include <string>
#include <vector>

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
