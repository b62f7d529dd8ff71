#include "base/console.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "base/text.h"

TEST(Console, MessagesShowControlCharactersEscaped) {
  // The console has not been set to UTF-8 here, so the CP932 bytes stay as they are.
  const std::pair<std::string, std::string> cases[] = {
      {cp932("山田") + "\x01" + cp932("太郎"), cp932("山田") + "\\x01" + cp932("太郎")},
      {"a\nb\tc\x1b[2J\x7f", "a\\x0Ab\\x09c\\x1B[2J\\x7F"},
      // "ソ" ends in 0x5C, the backslash: it is a character, not an escape, and stays whole.
      {cp932("ソ") + "x01", cp932("ソ") + "x01"},
      // A lead byte cut from its second byte would take an escape's backslash for it.
      {"a\x83\x01", "a\\x83\\x01"},
      {"a\x83", "a\\x83"},
      {"", ""},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(consoleText(message), shown) << cp932ToUtf8(message);
}
