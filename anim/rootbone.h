#pragma once
#include <cstdint>

#include "geometry/quaternion.h"

class CAnimModel;

// The per-frame root update of a character: switches the root bone's motion when due,
// applies the heading change of a finished turn motion (turning `camerarotation` with it),
// rotates and moves the root by the motion's root track, refits the pose box and the
// collision ellipsoid and leaves the ellipsoid's centre at position plus centre offset.
// `player` is set for the hero, whose root switches may also reset `camerarotation`.
void updaterootbone(CAnimModel& character, std::uint32_t tick, CQuaternion& camerarotation, bool player);
