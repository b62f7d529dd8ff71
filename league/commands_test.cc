#include "league/commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "test_util/e2e_util.h"

namespace {

const Command* const kEveryCommand[] = {&kNewCommand,   &kShowCommand,  &kClubsCommand, &kProspectsCommand,
                                        &kSignCommand,  &kSwapCommand,  &kUndoCommand,  &kCheckCommand,     &kViewCommand,
                                        &kExportCommand, &kRecoverCommand, &kMovesCommand, &kRenameCommand, &kSeasonCommand, &kLogCommand,
                                        &kConfigCommand, &kRetireCommand};

// The n-th of the words a usage offers for a value ("json|csv|sqlite"), or "1" for a name such
// as FILE that offers none.
std::string alternative(const std::string& offered, int n) {
  if (offered.find('|') == std::string::npos) return "1";
  std::size_t start = 0;
  for (int i = 0; i < n && offered.find('|', start) != std::string::npos; ++i) start = offered.find('|', start) + 1;
  return offered.substr(start, offered.find('|', start) - start);
}


TEST(CommandTable, NoUsageLineRunsPastEightyColumns) {
  EXPECT_EQ(terminalColumns("abc"), 3u);
  EXPECT_EQ(terminalColumns("港南 1"), 6u);
  for (const Command* c : kEveryCommand) {
    std::size_t start = 0;
    const std::string text = usageText(*c->syntax);
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = text.substr(start, end - start);
      EXPECT_LE(terminalColumns(line), 80u) << "league help " << c->name << ": " << line;
    }
    EXPECT_EQ(start, text.size()) << c->name << ": the usage ends with a line end";
  }
}

TEST(CommandTable, EachUsageNamesItsCommandAndDeclaresEachOptionOnce) {
  for (const Command* c : kEveryCommand) {
    EXPECT_EQ(usageText(*c->syntax).rfind(std::string("usage: league ") + c->name, 0), 0u) << c->name;
    EXPECT_STREQ(c->syntax->command, c->name);
    std::set<std::string> names;
    for (const OptionSpec& o : c->syntax->options) {
      EXPECT_EQ(std::string(o.name).rfind("--", 0), 0u) << c->name << " " << o.name;
      EXPECT_TRUE(names.insert(o.name).second) << c->name << " " << o.name;
      if (o.shortName) {
        EXPECT_TRUE(names.insert(std::string("-") + o.shortName).second) << c->name << " " << o.name;
      }
    }
  }
}

// Every option a command's code asks for must be one its table declares: the command line is
// checked with every option given, so each lookup runs, and none may be a programming error.
TEST(CommandTable, EveryOptionTheCodeAsksForIsDeclared) {
  for (const Command* c : kEveryCommand) {
    bool prepared = false;
    for (int operands = 0; operands <= 2; ++operands) {
      // A value for every option, or ("#0", "#1") each option's first or second alternative of
      // the usage ("age|points|..."), so that commands whose options take words are reached too.
      for (const char* value : {"1", "json", "#0", "#1"}) {
        std::vector<std::string> args(operands, "1");
        for (const OptionSpec& o : c->syntax->options) {
          args.push_back(o.name);
          if (o.value) args.push_back(value[0] == '#' ? alternative(o.value, value[1] - '0') : value);
        }
        try {
          const Steps steps = c->prepare(parseArgs(args, *c->syntax));
          prepared = prepared || static_cast<bool>(steps);
        } catch (const UsageError&) {
          // A command line the command refuses; the lookups before the refusal ran all the same.
        } catch (const std::logic_error& e) {
          ADD_FAILURE() << c->name << ": " << e.what();
        }
      }
    }
    EXPECT_TRUE(prepared) << c->name << " accepted no command line with all its options";
  }
}

}  // namespace
