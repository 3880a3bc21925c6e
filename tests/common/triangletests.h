#pragma once
// Where a point stands against a triangle given by its corners, for the tests that check the
// camera's eye against the walls.

#include <array>

#include "geometry/geometry.h"

namespace testsupport {

using Triangle = std::array<CVector3f, 3>;

// The distance from p to the triangle: to its plane when p stands over it, else to its nearest side.
float triangledistance(const CVector3f& p, const Triangle& t);
// Whether the segment from `p` to `q` passes through the triangle.
bool segmentcrosses(const CVector3f& p, const CVector3f& q, const Triangle& t);

} // namespace testsupport
