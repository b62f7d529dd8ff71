// Test support: run a step on an exact script of random numbers, written as pieces so that a test
// can say "ten draws of 50" as one piece.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "playercore/random_source.h"

using Draws = std::vector<int32_t>;

/// The pieces of a script one after another.
inline Draws drawScript(std::initializer_list<Draws> pieces) {
  Draws all;
  for (const Draws& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

/// `count` draws of `value`.
inline Draws repeatedDraws(int count, int32_t value) { return Draws(count, value); }

/// Runs `step` on exactly `draws`: a draw too many throws, a draw too few fails the test.
template <typename Step>
void withDraws(const Draws& draws, Step step) {
  ScriptedRandom random(draws);
  ScopedRandomSource scope(random);
  step();
  EXPECT_TRUE(random.exhausted()) << "used " << random.used() << " of " << draws.size() << " draws";
}
