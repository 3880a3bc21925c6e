#pragma once
#include <array>
#include "geometry/geometry.h"

// True when `box` lies wholly behind one of the planes (unit equations, normals inward),
// tested in order; a box touching a plane from outside counts as behind it. The same test
// culls octree nodes and world models against the view frustum.
bool boxoutsideplanes(const std::array<CPlane, 6>& planes, const CBox& box);
