// The one hash of the system: what fingerprints a file's bytes in a commit record and an undo
// level, and what turns a name into a seed. One function, so two records of the same bytes can
// never disagree about them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// 64-bit FNV-1a of `bytes`: cheap, and a cut, a lost line or a changed byte changes it. The
/// records it guards are no secret, so guarding against a crafted one is their readers' job.
inline std::uint64_t contentHash(std::string_view bytes, std::uint64_t from = 14695981039346656037ULL) {
  std::uint64_t h = from;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

/// A hash as the records write it: 16 lowercase hex digits.
std::string hashText(std::uint64_t hash);
