/*
 * Compares jsonString's output with exact literals, from the empty text to script markup.
 */
#include "leaguepage/json_text.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonString, EscapesWhatJsonAndAScriptElementCannotHoldAsIs) {
  // The last case holds multi-byte characters and 0x7f, which must pass unchanged because only
  // bytes below 0x20 count as control characters here.
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"", "\"\""},
      {"Sato \"Ace\" \\ 1", "\"Sato \\\"Ace\\\" \\\\ 1\""},
      {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {"</script><b>&", "\"\\u003c/script\\u003e\\u003cb\\u003e\\u0026\""},
      {"\xe5\xb1\xb1\xe7\x94\xb0 \x7f", "\"\xe5\xb1\xb1\xe7\x94\xb0 \x7f\""},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonString(c.text), c.json) << c.text;
}

}  // namespace
