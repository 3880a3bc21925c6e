#pragma once
#include "geometry/geometry.h"

// Vector helpers shared by the camera's steps (follow, sweep, aiming box).

// v divided by its length when that exceeds 0.00001; a shorter vector is kept as it is.
CVector3f cameraunit(const CVector3f& v);

// The rotation by `angle` radians about the unit `axis`: (cos(angle/2), axis sin(angle/2)).
CQuaternion axisrotation(const CVector3f& axis, float angle);
