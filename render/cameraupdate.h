#pragma once
#include <cstdint>

#include "geometry/geometry.h"

// Vector helpers shared by the camera's steps (follow, sweep, aiming box).

// v divided by its length when that exceeds 0.00001; a shorter vector is kept as it is.
CVector3f cameraunit(const CVector3f& v);

// The rotation by `angle` radians about the unit `axis`: (cos(angle/2), axis sin(angle/2)).
CQuaternion axisrotation(const CVector3f& axis, float angle);

// Walking or crawling backwards (not the step's start): the follow view looks at him from
// before him, the opposite side of his head.
bool isbackwardmotion(std::int32_t id);

// The eye keeps this far from every face, the near plane's distance. Swept along the line of
// sight it also keeps the near plane's rectangle clear: at a 60 degree view on a 4:3 screen its
// corners lie 9.6 off that line.
inline constexpr float cameraclearance = 10.0f;
// The follow camera's longest reach from the head: 275 plus the largest zoom offset.
inline constexpr float camerafollowreach = 400.0f;
// A wall that pulls the follow view's eye in behind him raises it by half of what it lost, up
// to cameramaxlift, looking down past him; it rises or sinks by at most camerariseperframe a
// frame, so a wall coming into the sweep does not tip the view at once.
inline constexpr float cameramaxlift = 150.0f;
inline constexpr float camerariseperframe = 12.0f;
