/*
 * Length, scaling and projection helpers, with the segment distance built on the projection and
 * its class.
 */
#include "geometry/vector.h"

#include <cmath>

float length(const CVector3f& v)
{
    return std::sqrt(lengthsq(v));
}

CVector3f normalised(const CVector3f& v)
{
    const float len = length(v);
    if (!(len > 0.0f))
        return v;
    return {v.x / len, v.y / len, v.z / len};
}

CVector3f unit(const CVector3f& v)
{
    const float len = length(v);
    if (!(len > 0.00001f))
        return v;
    return {v.x / len, v.y / len, v.z / len};
}

CVector3f projectonto(const CVector3f& v, const CVector3f& w)
{
    // A zero w divides 0 by 0, and projectionclass reports the resulting NaN as 2.
    const float s = dot(v, w) / dot(w, w);
    return w * s;
}

int projectionclass(const CVector3f& v, const CVector3f& w)
{
    const float lp = length(projectonto(v, w));
    const float lw = length(w);
    // A zero (or undefined) projection: the foot is the start itself, or w has no length.
    if (lp == 0.0f || std::isnan(lp))
        return 2;
    if (lp > lw)
        return 0;
    // Length loses direction: v = (-1,0,0) on w = (2,0,0) projects within |w| but behind the
    // start.
    if (!(dot(v, w) >= 0.0f))
        return 0;
    return 1;
}

bool pointsegmentdistsq(const CVector3f& p, const CVector3f& a, const CVector3f& b, float& d2)
{
    const CVector3f s = b - a;
    const CVector3f v = p - a;
    const int cls = projectionclass(v, s);
    if (cls == 2) {
        d2 = lengthsq(v);
        return true;
    }
    // By Pythagoras, v = (3,4,0) along x gives 25 - 9 = 16. It is written even when false is
    // returned.
    d2 = lengthsq(v) - lengthsq(projectonto(v, s));
    return cls == 1;
}
