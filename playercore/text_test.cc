#include "text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(Text, Cp932Conversions) {
  const std::pair<const char*, std::string> cases[] = {
      {"歳", "\x8d\xce"}, {"素質", "\x91\x66\x8e\xbf"}, {"山田", "\x8e\x52\x93\x63"}, {"A-z 0", "A-z 0"}, {"", ""}};
  for (const auto& [utf8, sjis] : cases) {
    EXPECT_EQ(cp932(utf8), sjis) << utf8;
    EXPECT_EQ(cp932ToUtf8(sjis), utf8) << utf8;
  }
  EXPECT_THROW(cp932("\xF0\x9F\x98\x80"), std::runtime_error);  // an emoji has no CP932 form
  // A lead byte without its second byte cannot be shown; it becomes U+FFFD.
  EXPECT_EQ(cp932ToUtf8("a\x8d"), "a\xEF\xBF\xBD");
}

TEST(Text, FormatTextCountsBytes) {
  EXPECT_EQ(formatText("%-6s|%3d|%1.2f", cp932("山田").c_str(), 7, 1.375), "\x8e\x52\x93\x63  |  7|1.38");
  EXPECT_EQ(formatText("%s", ""), "");
  std::string big(5000, 'x');
  EXPECT_EQ(formatText("<%s>", big.c_str()), "<" + big + ">");
}
