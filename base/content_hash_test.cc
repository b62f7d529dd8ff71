#include "base/content_hash.h"

#include <gtest/gtest.h>

// The published FNV-1a 64 values: a wrong offset basis or prime gives other fingerprints, and
// records written by one build would no longer verify in another.
TEST(ContentHash, GivesThePublishedFnv1aValues) {
  const struct {
    const char* bytes;
    const char* hash;
  } cases[] = {
      {"", "cbf29ce484222325"},
      {"a", "af63dc4c8601ec8c"},
      {"foobar", "85944171f73967e8"},
  };
  for (const auto& c : cases) EXPECT_EQ(hashText(contentHash(c.bytes)), c.hash) << '"' << c.bytes << '"';
}
