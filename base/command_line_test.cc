/*
 * Tests the option parser against one small table that has a flag, options with values and a short
 * name. The cases cover what is accepted, which argument a refusal blames and how it is worded,
 * the lookup of parsed options, and the operand count.
 */
#include "base/command_line.h"

#include <gtest/gtest.h>

namespace {

const OptionSpec kOptions[] = {
    {.name = "--squad", .value = "1|2"},
    {.name = "--all", .help = "every player, the prospects too"},
    {.name = "--for", .value = "PLAYER", .required = true},
    {.name = "--output", .value = "FILE", .help = "write to FILE\nand nowhere else", .shortName = 'o'},
};

// ParsedArgs keeps a pointer to its syntax, so the syntax must outlive each result; at namespace
// scope it does.
const CommandSyntax kSyntax = {"demo", "NAME [NAME]", kOptions, "Does nothing.\n", "Exit status 0.\n"};

TEST(ParseArgs, ReadsTheDeclaredOptionsAnywhere) {
  // "--b" is declared nowhere, yet it passes as an operand because "--" came before it. The value
  // given as "-o" is found under "--output", the name it is stored by.
  ParsedArgs parsed = parseArgs({"a", "--squad", "2", "--all", "--for=x y", "-o", "f", "--", "--b"}, kSyntax);
  EXPECT_EQ(parsed.operands, (std::vector<std::string>{"a", "--b"}));
  EXPECT_EQ(*parsed.value("--squad"), "2");
  EXPECT_EQ(*parsed.value("--for"), "x y");
  EXPECT_EQ(*parsed.value("--output"), "f");
  EXPECT_TRUE(parsed.has("--all"));

  const ParsedArgs none = parseArgs({"a"}, kSyntax);
  EXPECT_EQ(none.value("--squad"), nullptr);
  EXPECT_FALSE(none.has("--all"));
  // The value of an option is taken as it is, even when it looks like an option.
  EXPECT_EQ(*parseArgs({"--for", "-o"}, kSyntax).value("--for"), "-o");
}

TEST(ParseArgs, RefusesWhatTheTableDoesNotDeclareNamingTheArgument) {
  const struct {
    std::vector<std::string> args;
    const char* argument;  // as typed, for a program that names it in its own words
  } bad[] = {
      {{"--not-an-option"}, "--not-an-option"},
      {{"--squad"}, "--squad"},
      {{"a", "--squad", "1", "--squad=2"}, "--squad=2"},
      {{"--all=yes"}, "--all=yes"},
      {{"--all", "--all"}, "--all"},
      {{"-x"}, "-x"},
      {{"-o"}, "-o"},
      {{"-o", "a", "--output", "b"}, "--output"},
      {{"-o=a"}, "-o=a"},
      {{"--outp", "a"}, "--outp"},
      {{"--ouput=f"}, "--ouput=f"},
  };
  // A repeat blames the second occurrence, and "-o" and "--output" count as the same option.
  // "-o=a" is refused because "=" splits off a value only after "--", and "--outp" because names
  // are not completed.
  for (const auto& c : bad) {
    try {
      parseArgs(c.args, kSyntax);
      ADD_FAILURE() << c.argument << " was taken";
    } catch (const UsageError& e) {
      // The whole argument as typed, "=f" included, whereas the message quotes just the name.
      EXPECT_EQ(e.argument(), c.argument);
    }
  }
}

TEST(ParseArgs, NamesTheOptionMeantAndLeavesNegativeNumbersToTheCommand) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--sqaud", "1"}, "unknown option '--sqaud' (did you mean '--squad'?)"},
      {{"--ouput=f"}, "unknown option '--ouput' (did you mean '--output'?)"},
      {{"--zzzzzzzz"}, "unknown option '--zzzzzzzz'"},
  };
  // "--sqaud" is two replacements from "--squad", within the three that seven characters allow;
  // "--zzzzzzzz" is eight away from each declared name, with five allowed.
  for (const auto& c : cases) {
    try {
      parseArgs(c.args, kSyntax);
      ADD_FAILURE() << c.args[0] << " was taken";
    } catch (const UsageError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // "-1" is all digits after the dash and so an operand by itself; "-x" needs the "--".
  EXPECT_EQ(parseArgs({"-1", "--", "-x"}, kSyntax).operands, (std::vector<std::string>{"-1", "-x"}));
}

TEST(ParsedArgs, AskingForAnUndeclaredNameIsAProgrammingError) {
  const ParsedArgs parsed = parseArgs({"--all", "--output", "f"}, kSyntax);
  // A misspelt name, a flag asked for as a value and the other way round, a short name.
  EXPECT_THROW(parsed.value("--ouptut"), std::logic_error);
  EXPECT_THROW(parsed.value("--all"), std::logic_error);
  EXPECT_THROW(parsed.has("--output"), std::logic_error);
  // Short names work on the command line, but lookups take the long name.
  EXPECT_THROW(parsed.value("-o"), std::logic_error);
  EXPECT_THROW(parsed.has("--everything"), std::logic_error);
}

TEST(ExpectOperands, NamesTheFirstArgumentTooMany) {
  ParsedArgs parsed = parseArgs({"a", "b", "c"}, kSyntax);
  EXPECT_NO_THROW(expectOperands(parsed, 1, 3));
  try {
    // Three operands with at most two allowed: the one at index 2, "c", is blamed.
    expectOperands(parsed, 1, 2);
    FAIL();
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(), "unexpected argument 'c'");
    EXPECT_EQ(e.argument(), "c");
  }
  try {
    // Two are missing, hence the plural, and there is no argument to name.
    expectOperands(parsed, 5, 5);
    FAIL();
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(), "arguments are missing");
    EXPECT_EQ(e.argument(), "");
  }
}

}  // namespace
