/*
 * Captures what code prints and builds small name pools, so that tests can check console bytes and
 * known names.
 */
#include "test_util/generator_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

std::string captureConsole(const std::function<void()>& body) {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  try {
    body();
  } catch (...) {
    // The capture must end here too, since googletest allows one at a time.
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    throw;
  }
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

static std::vector<NameSlot> slotsOf(const std::vector<std::string>& names) {
  std::vector<NameSlot> slots(names.size());
  // Names must fit a NameSlot, since their full length is copied.
  for (std::size_t i = 0; i < names.size(); ++i) std::memcpy(slots[i].data(), names[i].data(), names[i].size());
  return slots;
}

FamilyGivenPools poolsOf(const std::vector<std::string>& surnames, const std::vector<std::string>& givenNames) {
  return {slotsOf(surnames), slotsOf(givenNames)};
}
