/*
 * Compares the usage text built from a made-up command's option table with a literal expected
 * string, then does the same for a command with no operands and no options.
 */
#include "league/options.h"

#include <gtest/gtest.h>

namespace {

// Neither --squad nor --for has a help text, so both appear in the synopsis alone; --all and
// --output also get lines below it.
const OptionSpec kOptions[] = {
    {.name = "--squad", .value = "1|2"},
    {.name = "--all", .help = "every player, the prospects too"},
    {.name = "--for", .value = "PLAYER", .required = true},
    {.name = "--output", .value = "FILE", .help = "write to FILE\nand nowhere else", .shortName = 'o'},
};

const CommandSyntax kSyntax = {"demo", "NAME [NAME]", kOptions, "Does nothing.\n", "Exit status 0.\n"};

TEST(UsageText, ComesFromTheOptionTable) {
  EXPECT_EQ(usageText(kSyntax),
            // 81 columns on one line, so the synopsis wraps under its first word.
            "usage: league demo NAME [NAME] [--squad 1|2] [--all] --for PLAYER\n"
            "                   [--output FILE]\n"
            "Does nothing.\n"
            "  --all   every player, the prospects too\n"
            "  -o, --output FILE   write to FILE\n"
            "                      and nowhere else\n"
            "Exit status 0.\n");
  // With nothing to list, the synopsis ends right at the command's name.
  const CommandSyntax bare = {"bare", "", {}, "Text.\n"};
  EXPECT_EQ(usageText(bare), "usage: league bare\nText.\n");
}

}  // namespace
