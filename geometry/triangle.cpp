/*
 * Drops one coordinate of a triangle and decides by the signs of edge sides whether a point lies
 * inside. The sphere and line tests first find a point on the plane, then hand it to that same
 * flat test. Degenerate triangles must be turned away before it, since a zero edge side makes the
 * sign product zero and lets points through.
 */
#include "geometry/triangle.h"

#include <cmath>

namespace {

struct Flat {
    float a = 0.0f;
    float b = 0.0f;
};

// The triangle and a point seen along the dominant axis of the raw normal.
struct FlatTriangle {
    Flat corner[3];
    int dropped = 0;

    FlatTriangle(const CVector3f& c0, const CVector3f& c1, const CVector3f& c2, const CPlane& plane)
    {
        const float ax = std::fabs(plane.equation.x);
        const float ay = std::fabs(plane.equation.y);
        const float az = std::fabs(plane.equation.z);
        // Dropping the largest component keeps the projection from collapsing to a line: a normal
        // (0, 3, -4) drops z and keeps x and y.
        dropped = (ax >= ay && ax >= az) ? 0 : (ay >= az ? 1 : 2);
        corner[0] = flatten(c0);
        corner[1] = flatten(c1);
        corner[2] = flatten(c2);
    }

    Flat flatten(const CVector3f& p) const
    {
        switch (dropped) {
        case 0: return {p.y, p.z};
        case 1: return {p.x, p.z};
        default: return {p.x, p.y};
        }
    }

    // u . (w - A), u being edge e's perpendicular (-(B - A).b, (B - A).a).
    float edgeside(int e, const Flat& w) const
    {
        const Flat& a = corner[e];
        const Flat& b = corner[(e + 1) % 3];
        const float ua = -(b.b - a.b);
        const float ub = b.a - a.a;
        // The sign tells the side and flips with the winding. For corners (0,0), (1,0), (0,1),
        // edge 0 gives the third corner 1.
        return ua * (w.a - a.a) + ub * (w.b - a.b);
    }
};

}  // namespace

bool istriangledegenerate(const CVector3f& c0, const CVector3f& c1, const CVector3f& c2, const CPlane& plane)
{
    const CVector3f n = plane.rawnormal();
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z) || lengthsq(n) == 0.0f)
        return true;
    // An edge whose opposite corner lies on its line cannot reject anything.
    const FlatTriangle flat(c0, c1, c2, plane);
    for (int e = 0; e < 3; ++e) {
        const float side = flat.edgeside(e, flat.corner[(e + 2) % 3]);
        if (side == 0.0f || std::isnan(side))
            return true;
    }
    return false;
}

bool pointintriangle(const CVector3f& c0, const CVector3f& c1, const CVector3f& c2, const CPlane& plane,
                     const CVector3f& q)
{
    const FlatTriangle flat(c0, c1, c2, plane);
    const Flat fq = flat.flatten(q);
    for (int e = 0; e < 3; ++e) {
        // Comparing with the opposite corner's side makes either winding work. A point on the
        // border gives 0 and passes, while a NaN fails the negated comparison.
        const float s = flat.edgeside(e, flat.corner[(e + 2) % 3]) * flat.edgeside(e, fq);
        if (!(s >= 0.0f))
            return false;
    }
    return true;
}

bool pointontriangleface(const CVector3f& c0, const CVector3f& c1, const CVector3f& c2, const CPlane& plane,
                         const CVector3f& q)
{
    return !istriangledegenerate(c0, c1, c2, plane) && pointintriangle(c0, c1, c2, plane, q);
}

bool spheretriangle(const CSphere& sphere, const CVector3f& c0, const CVector3f& c1, const CVector3f& c2,
                    const CPlane& plane, const CVector3f& c)
{
    if (istriangledegenerate(c0, c1, c2, plane))
        return false;
    const CVector3f f = projectpointonplane(plane, c);
    const float r = sphere.radius;
    return r * r > lengthsq(c - f) && pointintriangle(c0, c1, c2, plane, f);
}

bool segmenttriangle(const CVector3f& c0, const CVector3f& c1, const CVector3f& c2, const CPlane& plane,
                     const CVector3f& p, const CVector3f& v, CVector3f& q, float& t)
{
    if (istriangledegenerate(c0, c1, c2, plane))
        return false;
    const CVector3f n = plane.unitnormal();
    const float a = dot(n, v);
    if (a == 0.0f)
        return false;
    // Solves n . (p + t v) + w = 0: on the plane z = 0, a start at z = 2 with v.z = -4 gives t =
    // 0.5.
    float tt = -(dot(n, p) + plane.unitequation.w) / a;
    // Crossings a hair beyond either end are taken at that end.
    if (tt > 1.001f || tt < -1.001f)
        return false;
    if (tt > 1.0f)
        tt = 1.0f;
    else if (tt < -1.0f)
        tt = -1.0f;
    // Taken from the clamped t, so q and t agree even if q then sits slightly off the plane.
    const CVector3f x = p + v * tt;
    if (!pointintriangle(c0, c1, c2, plane, x))
        return false;
    q = x;
    t = tt;
    return true;
}
