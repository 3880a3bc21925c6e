#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/sweep.h"
#include "geometry/triangle.h"
#include "render/camera.h"
#include "render/cameraupdate.h"
#include "render/model.h"

namespace {

// The edge and corner tests work where the sphere has radius 1: world offsets times 1/30.
constexpr float kInvSweepRadius = 0.033333335f;
// A contact this close to square with the motion does not count as found, yet it still
// lowers the bound.
constexpr float kDirectionFilter = 0.1f;

// The point of the triangle nearest to p.
CVector3f nearestontriangle(const CVector3f& p, const CVector3f& a, const CVector3f& b, const CVector3f& c)
{
    const CVector3f ab = b - a, ac = c - a, ap = p - a;
    const float d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    const CVector3f bp = p - b;
    const float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    const CVector3f cp = p - c;
    const float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float w = 1.0f / (va + vb + vc);
    return a + ab * (vb * w) + ac * (vc * w);
}

}  // namespace

bool CCamera::sweepclearance(const CVector3f& start, const CVector3f& motion, float r, const CTriangle& tri, float& t)
{
    if (istriangledegenerate(tri))
        return false;
    const std::array<CVector3f, 3>& c = tri.cornerpoints;
    // Already within reach: the distance to a triangle only grows or shrinks along a straight
    // motion, so the first moment is now when the motion closes in, and never when it does not.
    const CVector3f off = start - nearestontriangle(start, c[0], c[1], c[2]);
    if (lengthsq(off) < r * r) {
        if (!(dot(motion, off) < 0.0f))
            return false;
        t = 0.0f;
        return true;
    }

    float first = 2.0f;
    // The face from whichever side the sphere starts on.
    const CVector3f n = tri.plane.unitnormal();
    const float from = dot(n, start) + tri.plane.unitequation.w;
    const float side = from < 0.0f ? -1.0f : 1.0f;
    const float closing = -side * dot(n, motion);
    if (closing > 0.0f) {
        const float u = (side * from - r) / closing;
        if (u >= 0.0f && u <= 1.0f && pointontriangleface(tri, start + motion * u - n * (side * r)))
            first = u;
    }
    for (int k = 0; k < 3; ++k) {
        const CVector3f& a = c[k];
        const CVector3f& b = c[(k + 1) % 3];
        CVector3f point, centre;
        float u = 0.0f;
        if (sweepellipsoidedge(start, motion, a, b - a, point, centre, r * r, u))
            first = std::min(first, u);
        if (sweepellipsoidvertex(motion, a - start, point, r * r, u))
            first = std::min(first, u);
    }
    if (first > 1.0f)
        return false;
    t = first;
    return true;
}

// The camera's edge and corner contacts are those of the characters' swept spheres.
bool CCamera::sweepsphereedge(const CVector3f& s, const CVector3f& e, const CVector3f& a, const CVector3f& v, float r,
                              CVector3f& point, float& u)
{
    CVector3f centre;
    return sweepellipsoidedge(s, e - s, a, v, point, centre, r * r, u);
}

bool CCamera::sweepspherepoint(const CVector3f& v, const CVector3f& p, float r2, CVector3f& point, float& u)
{
    return sweepellipsoidvertex(v, p, point, r2, u);
}

bool CCamera::sweepspheretriedges(const CVector3f& start, const CVector3f& motion, float& t, const CTriangle& tri)
{
    const CVector3f m = motion * kInvSweepRadius;
    const CVector3f d = cameraunit(m);
    const CVector3f p[3] = {(tri.cornerpoints[0] - start) * kInvSweepRadius,
                            (tri.cornerpoints[1] - start) * kInvSweepRadius,
                            (tri.cornerpoints[2] - start) * kInvSweepRadius};

    bool found = false;
    const auto candidate = [&](bool touched, const CVector3f& contact, float u) {
        if (!touched || !(u >= 0.0f && u <= 1.0f) || !(u < t))
            return;
        t = u;
        if (std::fabs(dot(cameraunit(contact), d)) > kDirectionFilter)
            found = true;
    };

    for (int k = 0; k < 3; ++k) {
        const CVector3f& a = p[k];
        const CVector3f& b = p[(k + 1) % 3];
        CVector3f contact;
        float u = 0.0f;
        bool touched = sweepsphereedge({}, m, a, b - a, 1.0f, contact, u);
        candidate(touched, contact, u);
        touched = sweepspherepoint(m, a, 1.0f, contact, u);
        candidate(touched, contact, u);
        touched = sweepspherepoint(m, b, 1.0f, contact, u);
        candidate(touched, contact, u);
    }
    return found;
}
