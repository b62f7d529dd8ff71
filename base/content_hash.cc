/*
 * Formats a hash with its leading zeros kept: 255 becomes 00000000000000ff.
 */
#include "base/content_hash.h"

#include <cstdio>

std::string hashText(std::uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}
