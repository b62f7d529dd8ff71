// Test support: the generators' parameter draws checked against exact scripts of random numbers.
#pragma once

#include <gtest/gtest.h>

#include <span>

#include "base/text.h"
#include "newplayers/growth_parameters.h"
#include "test_util/draw_script.h"

/// One script of draws and the parameters it must give, the potential as the registry writes it.
struct ParameterCase {
  Draws draws;
  const char* potential;
  int growthYears;
  int age;
};

/// Checks that `draw` gives each case's parameters from exactly that case's draws.
template <typename Draw>
void expectParameterDraws(Draw draw, std::span<const ParameterCase> cases) {
  for (const ParameterCase& c : cases) {
    withDraws(c.draws, [&] {
      const GrowthParameters p = draw();
      EXPECT_EQ(formatText("%1.2f", p.potential), c.potential);
      EXPECT_EQ(p.growthYears, c.growthYears);
      EXPECT_EQ(p.age, c.age);
    });
  }
}
