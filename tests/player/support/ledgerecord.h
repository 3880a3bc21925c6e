#pragma once
#include <cstdint>

#include <gtest/gtest.h>

#include "tests/player/support/heroworld.h"

namespace ledgeworld {

// The hero's ledge record names model `model`'s edge on z = `z` by its vertices, their
// positions and its edge index.
::testing::AssertionResult recordsledge(heroworld::World& world, std::int32_t model, float z);

}  // namespace ledgeworld
