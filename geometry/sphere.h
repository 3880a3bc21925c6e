#pragma once
#include <array>
#include <cstdint>
#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "geometry/vector.h"

// A sphere of `radius`, or an ellipsoid with semi-axes rx, ry, rz along the world axes
// (the collision shape of every character). `tounit` carries the ellipsoid onto the unit
// sphere at the origin, `fromunit` back; the character code keeps the members consistent.
struct CSphere {
    std::uint8_t isellipsoid = 0;              // 0 sphere, non-zero axis-aligned ellipsoid
    float yscale = 0.0f;                       // rx / ry
    float zscale = 0.0f;                       // rx / rz
    float radius = 0.0f;                       // sphere radius, or rx
    std::array<float, 3> semiaxislengths{};    // rx, ry, rz
    CVector3f centre;
    std::array<CVector3f, 3> semiaxes{};       // the vectors the lengths were taken from
    CMatrix4x4f tounit;                        // world -> unit-sphere space
    CMatrix4x4f fromunit;                      // unit-sphere space -> world

    // The line s + t v against this shape placed at c: true with the smaller root t (any
    // sign, callers keep their range) and its point q; false for a miss or a zero v.
    bool intersectsegment(const CVector3f& c, const CVector3f& s, const CVector3f& v, CVector3f& q, float& t) const;
};

bool operator==(const CSphere& a, const CSphere& b);

// A sphere of `radius` moving from p by t v, t in [0, 1], first touching P from its
// positive side: true with t and the touching point q; nothing is written on false.
bool sweepsphereplane(const CSphere& sphere, const CPlane& P, const CVector3f& p, const CVector3f& v, CVector3f& q,
                      float& t);

// The ellipsoid moving by t v, t in [0, 1], first touching P, worked out in its unit space:
// true with t and the world touching point q; false when parallel, out of range or when
// `tounit` is singular.
bool sweepellipsoidplane(const CSphere& sphere, const CPlane& P, const CVector3f& v, CVector3f& q, float& t);

// The same with X = transposed(inverse(tounit)) at hand (transformplane's X), so a sweep
// over many planes inverts the matrix once.
bool sweepellipsoidplane(const CSphere& sphere, const CMatrix4x4f& X, const CPlane& P, const CVector3f& v,
                         CVector3f& q, float& t);
