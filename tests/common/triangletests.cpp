/*
 * Measures how far a point is from a triangle and whether a segment meets it, from the corners
 * alone and in either winding.
 */
#include "tests/common/triangletests.h"

#include <algorithm>
#include <cmath>

namespace testsupport {

namespace {

// The distance from p to the segment ab.
float segmentdistance(const CVector3f& p, const CVector3f& a, const CVector3f& b)
{
    const CVector3f ab = b - a;
    // The floor under the divisor covers a side of zero length: along becomes 0 and the distance
    // is that to a.
    const float along = std::clamp(dot(p - a, ab) / std::max(dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return length(p - (a + ab * along));
}

} // namespace

float triangledistance(const CVector3f& p, const Triangle& t)
{
    const CVector3f n = cross(t[1] - t[0], t[2] - t[0]);
    const float area = length(n);
    // Corners in one line give no usable normal, so only the sides are measured.
    if (area > 1e-6f) {
        const CVector3f u = n * (1.0f / area);
        const CVector3f foot = p - u * dot(p - t[0], u);
        bool over = true;
        for (int k = 0; k < 3; ++k)
            over = over && dot(cross(t[(k + 1) % 3] - t[k], foot - t[k]), n) >= 0.0f;
        if (over)
            return std::fabs(dot(p - t[0], u));
    }
    return std::min({segmentdistance(p, t[0], t[1]), segmentdistance(p, t[1], t[2]), segmentdistance(p, t[2], t[0])});
}

bool segmentcrosses(const CVector3f& p, const CVector3f& q, const Triangle& t)
{
    const CVector3f d = q - p, e1 = t[1] - t[0], e2 = t[2] - t[0];
    const CVector3f h = cross(d, e2);
    const float det = dot(e1, h);
    // Also rejects a segment lying in the triangle's plane, and one of zero length.
    if (std::fabs(det) < 1e-6f)
        return false;
    const CVector3f s = p - t[0];
    const float u = dot(s, h) / det;
    const CVector3f k = cross(s, e1);
    const float v = dot(d, k) / det;
    const float w = dot(e2, k) / det;
    // w runs from 0 at p to 1 at q; touching a side or ending on the triangle counts.
    return u >= 0.0f && v >= 0.0f && u + v <= 1.0f && w >= 0.0f && w <= 1.0f;
}

} // namespace testsupport
