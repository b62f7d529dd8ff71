// Front-door cases: see front_door.h.
#include <gtest/gtest.h>

#include "front_door.h"
