#pragma once
#include <cstdint>
#include <vector>
#include "geometry/geometry.h"
#include "scene/worldrecords.h"

// A box-shaped door swinging about `axis` through its mesh's node position (the hinge).
// It starts closed; the level file gives its speed, opening angle, axis, world object and
// corner points.
struct CPhyscAnimModel_Door {
    std::int32_t state = 0;                 // 0 closed, 1 opening, 2 stopped, 3 closing
    std::int32_t nextdir = -1;              // after a refused step: -1 none, 0 open, 1 close
    float angspeed = 0.0f;                  // radians per second
    float maxangle = 0.0f;                  // radians
    float angle = 0.0f;                     // current opening, 0 closed
    std::int32_t lasttick = 0;              // tick of the last step
    CVector3f axis{0.0f, 1.0f, 0.0f};       // unit rotation axis
    CModelEx modelex;                       // mesh, culling box, decals, hit queue, flags
    std::vector<CVector3f> doorverts_tmp = std::vector<CVector3f>(8);  // the eight drawn corners
};
