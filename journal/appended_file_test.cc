#include "journal/appended_file.h"

#include <gtest/gtest.h>

#include <optional>

#include "journal/transaction.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

using AppendedFile = ScratchDir;

struct Case {
  const char* what;
  std::optional<std::string> before;  // nothing: no file
  std::string after;
};

// Two appends, so that the second meets the end the first one left.
const Case kCases[] = {
    {"no file", std::nullopt, "A 1\nB 2\n"},
    {"an empty file", "", "A 1\nB 2\n"},
    {"a last line with its line end", "Z 0\n", "Z 0\nA 1\nB 2\n"},
    {"a last line without its line end", "Z 0", "Z 0\nA 1\nB 2\n"},
    {"a last line ending in a carriage return", "Z 0\r", "Z 0\r\nA 1\nB 2\n"},
};

TEST_F(AppendedFile, NewLinesNeverJoinTheLastOne) {
  for (const Case& c : kCases) {
    removeFileIfExists("history.txt");
    if (c.before) put("history.txt", *c.before);
    appendLines("history.txt", "A 1\n");
    appendLines("history.txt", "B 2\n");
    EXPECT_EQ(contentOf("history.txt"), c.after) << c.what;
  }
}

// Inside a run the end of the file is the end of what the run staged so far.
TEST_F(AppendedFile, InsideARunTheStagedEndCounts) {
  for (const Case& c : kCases) {
    removeFileIfExists("history.txt");
    if (c.before) put("history.txt", *c.before);
    beginTransaction("rookiegen");
    appendLines("history.txt", "A 1\n");
    appendLines("history.txt", "B 2\n");
    EXPECT_EQ(contentOf("history.txt"), c.after) << c.what;
    commitTransaction();
    EXPECT_EQ(contentOf("history.txt"), c.after) << c.what;
  }
}

}  // namespace
