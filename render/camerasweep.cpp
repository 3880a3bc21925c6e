#include <cmath>

#include "geometry/sweep.h"
#include "render/camera.h"
#include "render/cameraupdate.h"
#include "render/model.h"

namespace {

// The edge and corner tests work where the sphere has radius 1: world offsets times 1/30.
constexpr float kInvSweepRadius = 0.033333335f;
// A contact this close to square with the motion does not count as found, yet it still
// lowers the bound.
constexpr float kDirectionFilter = 0.1f;

}  // namespace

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
