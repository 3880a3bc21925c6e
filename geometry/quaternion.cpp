/*
 * Rotates vectors by unit quaternions and blends two rotations, dividing the blend by its length
 * so that it can serve as a rotation again.
 */
#include "geometry/quaternion.h"

#include <cmath>

CVector3f rotatebyquaternion(const CQuaternion& q, const CVector3f& v)
{
    // The scalar 1 adds only to r.w, since q * conjugate(q) has no vector part.
    const CQuaternion r = (q * CQuaternion(1.0f, v.x, v.y, v.z)) * conjugate(q);
    return {r.x, r.y, r.z};
}

void nlerp(const CQuaternion& from, const CQuaternion& to, CQuaternion& out, float t)
{
    if (from == to) {
        out = to;
        return;
    }
    // Blend along the shorter arc.
    const CQuaternion b = dot(from, to) < 0.0f ? CQuaternion(-to.w, -to.x, -to.y, -to.z) : to;
    const float s = 1.0f - t;
    const CQuaternion r(s * from.w + t * b.w, s * from.x + t * b.x, s * from.y + t * b.y, s * from.z + t * b.z);
    const float len = std::sqrt(dot(r, r));
    out = CQuaternion(r.w / len, r.x / len, r.y / len, r.z / len);
}
