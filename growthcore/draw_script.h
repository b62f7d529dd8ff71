// Test support: run a growth step on an exact script of random numbers.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "random_source.h"

using Draws = std::vector<int32_t>;

/// The parts of a script one after another.
inline Draws joined(std::initializer_list<Draws> parts) {
  Draws all;
  for (const Draws& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

/// Runs `step` on exactly `draws`: a draw too many throws, a draw too few fails the test.
template <typename Step>
void withDraws(const Draws& draws, Step step) {
  ScriptedRandom random(draws);
  ScopedRandomSource scope(random);
  step();
  EXPECT_TRUE(random.exhausted()) << "used " << random.used() << " of " << draws.size() << " draws";
}
