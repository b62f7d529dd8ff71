#include "base/text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  // Around the length that is formatted once on the stack.
  for (std::size_t n : {253u, 254u, 255u, 256u}) {
    const std::string text(n, 'y');
    EXPECT_EQ(formatText("<%s>", text.c_str()), "<" + text + ">") << n;
  }
}

TEST(Text, Utf8IsToldFromCp932) {
  struct Case {
    std::string bytes;
    int line;
    bool mark;
  };
  const Case cases[] = {
      {"plain ASCII\nis both\n", 0, false},
      {"a\n" + cp932("山田 テスト　ｱｲｳ") + "\n", 0, false},          // CP932, half-width kana included
      {"a\nb\n\xE5\xB1\xB1\xE7\x94\xB0\n", 3, false},                // UTF-8 from line 3 on
      {"\xEF\xBB\xBF" "abc\n", 1, true},                             // a byte-order mark
      {"a\n\xC0\xAF\n", 0, false},                                   // an overlong form is no UTF-8
      {"a\xE5\xB1\n", 0, false},                                     // nor is a cut sequence
  };
  for (const Case& c : cases) {
    bool mark = !c.mark;
    EXPECT_EQ(utf8EvidenceLine(c.bytes, mark), c.line) << cp932ToUtf8(c.bytes);
    EXPECT_EQ(mark, c.mark) << cp932ToUtf8(c.bytes);
  }
}

TEST(Text, FullWidthSpaceAndQuotedExcerpts) {
  EXPECT_TRUE(hasFullWidthSpace(cp932("山田　太郎")));
  // 0x81 0x40 straddling two characters is not a full-width space: "ａ" is 0x82 0x81, "@" is 0x40.
  EXPECT_EQ(cp932("ａ"), "\x82\x81");
  EXPECT_FALSE(hasFullWidthSpace(cp932("ａ") + "@"));
  EXPECT_EQ(quoted("Rs"), "\"Rs\"");
  EXPECT_EQ(quoted(std::string(30, 'y'), 24), "\"" + std::string(24, 'y') + "...\"");
  // A cut never splits a two-byte character.
  EXPECT_EQ(quoted("x" + cp932("山山山"), 4), "\"x" + cp932("山") + "...\"");
}

TEST(Text, TextCp932CannotHoldIsShownByteByByte) {
  EXPECT_EQ(cp932Escaped("山田"), cp932("山田"));
  EXPECT_EQ(cp932Escaped("a\xF0\x9F\x98\x80z"), "a\\xF0\\x9F\\x98\\x80z");  // an emoji
  EXPECT_EQ(cp932Escaped("\xFF"), "\\xFF");                                // no UTF-8 at all
}

// A text reads as the lines its editor showed, whichever of the three line ends it was saved
// with, and each line keeps the end it had so that a rewrite can give it back.
TEST(Text, LinesEndAtLfCrLfOrCrAlone) {
  const struct {
    std::string_view text;
    std::vector<std::pair<std::string, std::string>> lines;  // text, end
    bool crOnly;
  } cases[] = {
      {"", {}, false},
      {"a\nb\n", {{"a", "\n"}, {"b", "\n"}}, false},
      {"a\r\nb\r\n", {{"a", "\r\n"}, {"b", "\r\n"}}, false},
      {"a\rb\r", {{"a", "\r"}, {"b", "\r"}}, true},
      {"a\r\rb", {{"a", "\r"}, {"", "\r"}, {"b", ""}}, true},
      {"a\n\r\nb", {{"a", "\n"}, {"", "\r\n"}, {"b", ""}}, false},
      {"a\r", {{"a", "\r"}}, true},
      {"no end", {{"no end", ""}}, false},
      // A stray CR in a file of LF lines does not make it a file of CR lines.
      {"a\rb\nc\n", {{"a", "\r"}, {"b", "\n"}, {"c", "\n"}}, false},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<std::string, std::string>> seen;
    for (std::string_view rest = c.text; !rest.empty();) {
      const TextLine line = takeLine(rest);
      seen.emplace_back(line.text, line.end);
    }
    EXPECT_EQ(seen, c.lines) << c.text;
    EXPECT_EQ(endsLinesWithCrOnly(c.text), c.crOnly) << c.text;
  }
}
