#pragma once
// Steps a player takes in the play tests: standing somewhere, walking up to an item to take it.

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/common/playtest.h"

namespace testsupport {

// Puts him on the ground at `feet` facing `angle` (0 is +z, pi/2 is +x), as if he had
// walked there, and lets `settle` frames swing the camera round behind him.
void standat(PlayTest& play, const CVector3f& feet, float angle, int settle = 10);

// Holds the use key while walking up to an item; true once `taken` holds, within `seconds`.
// The pelvis's motions are recorded into `motions` when given.
bool walkandtake(PlayTest& play, const std::function<bool()>& taken, double seconds,
                 std::vector<std::int32_t>* motions = nullptr);

// The current weapon drawn with a left click and, once it is ready, raised to the aim by
// a press of one frame (held on, it would fire at once); true once it aims, each step
// within `seconds`. The cursor rests at the screen centre.
bool drawandraise(PlayTest& play, double seconds = 3.0);

} // namespace testsupport
