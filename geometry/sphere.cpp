/*
 * Solves for the moment t at which a segment meets a sphere or ellipsoid, or a moving one meets a
 * plane, and for the contact point q. A miss returns false with t and q untouched. The plane
 * sweeps accept only t from 0 to 1, while the segment test leaves that range to its caller.
 * Ellipsoids meet planes in unit space, and the contact is carried back through fromunit.
 */
#include "geometry/sphere.h"

#include <cmath>

bool CSphere::intersectsegment(const CVector3f& c, const CVector3f& s, const CVector3f& v, CVector3f& q,
                               float& t) const
{
    const CVector3f m = s - c;
    const float r2 = radius * radius;
    float a, b, cc;
    if (isellipsoid == 0) {
        a = dot(v, v);
        b = 2.0f * dot(m, v);
        cc = dot(m, m) - r2;
    } else {
        // Scaling y and z by rx / ry and rx / rz turns the ellipsoid into a sphere of rx.
        const float k1 = yscale * yscale;
        const float k2 = zscale * zscale;
        a = v.x * v.x + k1 * v.y * v.y + k2 * v.z * v.z;
        b = 2.0f * (m.x * v.x + k1 * m.y * v.y + k2 * m.z * v.z);
        cc = m.x * m.x + k1 * m.y * m.y + k2 * m.z * m.z - r2;
    }
    // A segment of no length would divide by zero below.
    if (a == 0.0f || std::isnan(a))
        return false;
    const float disc = b * b - 4.0f * a * cc;
    // Not-a-number inputs miss rather than report an undefined root.
    if (!(disc >= 0.0f))
        return false;
    // The smaller root is the entry: radius 1 at the origin, s = (-3, 0, 0), v = (4, 0, 0) give a
    // = 16, b = -24, cc = 8, disc = 64, so t = 0.5 and q = (-1, 0, 0). A start inside the sphere
    // gives a negative t.
    t = disc > 0.0f ? (-std::sqrt(disc) - b) / (2.0f * a) : -b / (2.0f * a);
    q = s + v * t;
    return true;
}

bool operator==(const CSphere& a, const CSphere& b)
{
    return a.isellipsoid == b.isellipsoid && a.yscale == b.yscale && a.zscale == b.zscale && a.radius == b.radius &&
           a.semiaxislengths == b.semiaxislengths && a.centre == b.centre && a.semiaxes == b.semiaxes &&
           a.tounit == b.tounit && a.fromunit == b.fromunit;
}

bool sweepsphereplane(const CSphere& sphere, const CPlane& P, const CVector3f& p, const CVector3f& v, CVector3f& q,
                      float& t)
{
    const CVector3f n = P.unitnormal();
    const float d = P.unitequation.w;
    const float r = sphere.radius;
    const float e = dot(n, v);
    if (e == 0.0f || std::isnan(e))
        return false;
    // The moment the centre is r in front of the plane.
    const float tt = -(dot(n, p) + (d - r)) / e;
    // A centre 3 in front with r = 1 and e = -4 gives tt = 0.5; one already nearer than r and
    // still approaching gives a negative tt, a miss.
    if (tt > 1.0f || !(tt >= 0.0f))
        return false;
    t = tt;
    q = (p + v * tt) - n * r;
    return true;
}

bool sweepellipsoidplane(const CSphere& sphere, const CPlane& P, const CVector3f& v, CVector3f& q, float& t)
{
    CMatrix4x4f inverse = sphere.tounit;
    if (!inverse.invert())
        return false;
    return sweepellipsoidplane(sphere, transposed(inverse), P, v, q, t);
}

bool sweepellipsoidplane(const CSphere& sphere, const CMatrix4x4f& X, const CPlane& P, const CVector3f& v,
                         CVector3f& q, float& t)
{
    CPlane up;
    transformplaneby(P, X, up);
    const CVector3f vu = transformdirection(sphere.tounit, v);
    const CVector3f n = up.unitnormal();
    const float e = dot(n, vu);
    if (e == 0.0f)
        return false;
    // In unit space the shape is the unit sphere at the origin.
    const float tt = -(up.unitequation.w - 1.0f) / e;
    // Written as a negation so that a tt that is not a number misses too.
    if (tt > 1.0f || !(tt >= 0.0f))
        return false;
    t = tt;
    // The contact lies one unit radius behind the moved centre, against the plane's normal.
    q = transformpoint(sphere.fromunit, vu * tt - n);
    return true;
}
