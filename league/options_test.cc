#include "options.h"

#include <gtest/gtest.h>

namespace {

const char kUsage[] =
    "usage: league demo NAME [NAME] [--squad 1|2] [--all]\n"
    "   or: league demo --for PLAYER --replace\n"
    "Some text that names --not-an-option and is not read as a synopsis.\n";

TEST(ParseArgs, ReadsOptionsFromTheSynopsisLinesOfTheUsage) {
  ParsedArgs parsed = parseArgs({"a", "--squad", "2", "--all", "--for=x y", "--replace", "--", "--b"}, kUsage);
  EXPECT_EQ(parsed.operands, (std::vector<std::string>{"a", "--b"}));
  EXPECT_EQ(*parsed.value("--squad"), "2");
  EXPECT_EQ(*parsed.value("--for"), "x y");
  EXPECT_EQ(parsed.value("--missing"), nullptr);
  EXPECT_TRUE(parsed.has("--all"));
  EXPECT_TRUE(parsed.has("--replace"));
  EXPECT_EQ(parsed.flags.size(), 2u);
}

TEST(ParseArgs, RefusesWhatTheUsageDoesNotAllow) {
  const std::vector<std::vector<std::string>> bad = {
      {"--not-an-option"}, {"--squad"}, {"--squad", "1", "--squad=2"}, {"--all=yes"}, {"--all", "--all"}, {"-x"}};
  for (const auto& args : bad) EXPECT_THROW(parseArgs(args, kUsage), UsageError) << args[0];
}

TEST(ExpectOperands, NamesTheFirstArgumentTooMany) {
  ParsedArgs parsed = parseArgs({"a", "b", "c"}, kUsage);
  EXPECT_NO_THROW(expectOperands(parsed, 1, 3));
  try {
    expectOperands(parsed, 1, 2);
    FAIL();
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(), "unexpected argument 'c'");
  }
  EXPECT_THROW(expectOperands(parsed, 4, 5), UsageError);
}

}  // namespace
