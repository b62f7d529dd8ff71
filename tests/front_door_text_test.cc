// Front-door cases: see front_door.h.
#include <gtest/gtest.h>

#include "front_door.h"

namespace {

TEST(FrontDoorHarness, ARefusedCommandChangesNoFile) {
  DoorCase c;
  c.name = "unknown club";
  c.commandLine = {"league", "show", "7"};
  c.status = 2;
  c.errHas = "club '7'";
  runDoorCase(c);
}

}  // namespace
