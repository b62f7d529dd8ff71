#include "commands.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const Command* const kEveryCommand[] = {&kNewCommand,   &kShowCommand,  &kProspectsCommand, &kSignCommand,
                                        &kSwapCommand,  &kUndoCommand,  &kCheckCommand,     &kViewCommand,
                                        &kExportCommand, &kRecoverCommand, &kMovesCommand, &kRenameCommand, &kSeasonCommand, &kLogCommand};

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
      for (const char* value : {"1", "json"}) {
        std::vector<std::string> args(operands, "1");
        for (const OptionSpec& o : c->syntax->options) {
          args.push_back(o.name);
          if (o.value) args.push_back(value);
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
