#pragma once
// The walks that stop him at an edge of Tolvan2, shared by the play tests and the hints' benchmark:
// where he is stood and the heading he then walks till the walk's pull-back stops him (the crate
// tiers' edges, the jump platforms', the brick block's; two off the high tier askew, where his
// body comes down on the middle tier's far rim).

#include "geometry/vector.h"

namespace testsupport {

struct EdgeWalk {
    CVector3f feet;
    float heading;
};

inline constexpr float kEdgeWalkPi = 3.14159265f;
inline constexpr EdgeWalk kEdgeWalks[] = {{{-650.0f, 171.0f, 700.0f}, kEdgeWalkPi},
                                          {{-650.0f, 171.0f, 700.0f}, -0.5f * kEdgeWalkPi},
                                          {{-550.0f, 171.0f, 700.0f}, 0.5f * kEdgeWalkPi},
                                          {{-650.0f, 86.0f, 450.0f}, -0.5f * kEdgeWalkPi},
                                          {{460.0f, 71.0f, 1200.0f}, kEdgeWalkPi},
                                          {{600.0f, 151.0f, 1200.0f}, kEdgeWalkPi},
                                          {{800.0f, 226.0f, 1200.0f}, -0.5f * kEdgeWalkPi},
                                          {{460.0f, 71.0f, 1200.0f}, 0.0f},
                                          {{1000.0f, 301.0f, 1200.0f}, -0.5f * kEdgeWalkPi},
                                          {{-910.0f, 251.0f, -100.0f}, -0.5f * kEdgeWalkPi},
                                          {{-690.0f, 171.0f, 640.0f}, kEdgeWalkPi - 0.39f},
                                          {{-540.0f, 171.0f, 640.0f}, 0.39f - kEdgeWalkPi}};

} // namespace testsupport
