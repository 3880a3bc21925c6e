/*
 * Derives a box's corners, planes and face tables from its centre and its three axes, which are
 * full edge vectors, and tests boxes and segments against boxes. computeplanes reads the corners,
 * so computecorners must run first. Faces come in pairs: 2k lies at the corner 0 end of axis k and
 * 2k + 1 at the far end, an order that the tables and BoxCollision share. BoxCollision also needs
 * sizes and worldtobox to be up to date, while segmentmeetsbox works from centre and axes alone.
 */
#include "geometry/box.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Corner indices of each face: the quad, and the O, X, Y, D corners of its plane
// n = (Y - O) x (X - O), d = -n . D.
constexpr std::uint32_t kFaceQuads[6][4] = {{0, 1, 6, 7}, {5, 4, 2, 3}, {7, 5, 3, 0},
                                            {1, 2, 4, 6}, {3, 2, 1, 0}, {7, 6, 4, 5}};
constexpr int kFacePlaneCorners[6][4] = {{1, 0, 6, 1}, {4, 5, 2, 4}, {7, 0, 5, 7},
                                         {2, 1, 4, 1}, {0, 1, 3, 0}, {6, 7, 4, 6}};
// Cylinder and sphere numbers are not corner numbers: face 0 has corners 0, 1, 6, 7 but spheres 0,
// 3, 4, 7. Each cylinder is listed by two faces and each sphere by three.
constexpr std::uint16_t kFaceCylinders[6][4] = {{0, 3, 4, 7}, {1, 2, 5, 6}, {0, 1, 8, 11},
                                                {2, 3, 9, 10}, {4, 5, 8, 9}, {6, 7, 10, 11}};
constexpr std::uint16_t kFaceSpheres[6][4] = {{0, 3, 4, 7}, {1, 2, 5, 6}, {0, 1, 4, 5},
                                              {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};

// Below this a segment component counts as running along the face.
constexpr float kParallel = 0.0001f;

}  // namespace

// Edges of 2, 4 and 6 along x, y and z around the origin put corner 0 at (-1, -2, -3) and the
// opposite corner, 4, at (1, 2, 3).
void CBox::computecorners()
{
    const CVector3f& a0 = axes[0];
    const CVector3f& a1 = axes[1];
    const CVector3f& a2 = axes[2];
    const CVector3f c0 = centre - ((a0 + a1) + a2) * 0.5f;
    corners[0] = c0;
    corners[1] = c0 + a1;
    corners[2] = (c0 + a0) + a1;
    corners[3] = c0 + a0;
    corners[4] = ((c0 + a0) + a1) + a2;
    corners[5] = (c0 + a0) + a2;
    corners[6] = (c0 + a1) + a2;
    corners[7] = c0 + a2;
}

void CBox::setupfaces()
{
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < 4; ++i)
            quads[f].indices[i] = kFaceQuads[f][i];
}

void CBox::computeplanes()
{
    for (int f = 0; f < 6; ++f) {
        const CVector3f& o = corners[kFacePlaneCorners[f][0]];
        const CVector3f& x = corners[kFacePlaneCorners[f][1]];
        const CVector3f& y = corners[kFacePlaneCorners[f][2]];
        const CVector3f& on = corners[kFacePlaneCorners[f][3]];
        // With right-handed axes this normal points into the box, which is why boxoutsideplanes
        // takes negative distances as outside. Its length is the face's area, not 1.
        const CVector3f n = cross(y - o, x - o);
        planes[f].setequation(n, -dot(n, on));
    }
}

void CBox::setupfaceedges()
{
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < 4; ++i) {
            facecylspheres[f].cylinders[i] = kFaceCylinders[f][i];
            facecylspheres[f].spheres[i] = kFaceSpheres[f][i];
        }
}

bool CBox::outsideplanes(const CBox& other) const { return boxoutsideplanes(planes, other); }

// Compares the centre's distance with half the box's extent along the normal; a box 2 wide along
// it is outside from -1 down, so mere touching counts as outside. False does not prove an overlap,
// as a box beyond an edge can straddle both planes there.
bool boxoutsideplanes(const std::array<CPlane, 6>& planes, const CBox& box)
{
    for (const CPlane& plane : planes) {
        const CVector3f n = plane.unitnormal();
        const float half = 0.5f * (std::fabs(dot(n, box.axes[0])) + std::fabs(dot(n, box.axes[1])) +
                                   std::fabs(dot(n, box.axes[2])));
        if (plane.distance(box.centre) <= -half)
            return true;
    }
    return false;
}

bool operator==(const CBox::CFaceCyl_Sphere& a, const CBox::CFaceCyl_Sphere& b)
{
    for (int i = 0; i < 4; ++i)
        if (a.cylinders[i] != b.cylinders[i] || a.spheres[i] != b.spheres[i])
            return false;
    return true;
}

bool operator==(const CBox& a, const CBox& b)
{
    return a.sizes == b.sizes && a.axes == b.axes && a.centre == b.centre && a.planes == b.planes &&
           a.quads == b.quads && a.corners == b.corners && a.facecylspheres == b.facecylspheres &&
           a.worldtobox == b.worldtobox && a.worldtoboxtransposed == b.worldtoboxtransposed && a.sphere == b.sphere;
}

// The segment runs from p to p + v, and t is the fraction of v at the entry point, written only on
// a hit. A start inside the box gives false, because the faces it could enter by lie behind it.
bool BoxCollision(const CBox& box, const CVector3f& p, const CVector3f& v, float& t)
{
    // Box frame: origin at corner 0, axes along the rows of worldtobox's block.
    CMatrix4x4f frame = box.worldtobox;
    // Corner 0 is rotated first and then negated as the translation, so it maps to the origin and
    // the box spans 0 to sizes[k] on each axis.
    const CVector3f origin = transformdirection(frame, box.corners[0]);
    frame.m[12] = -origin.x;
    frame.m[13] = -origin.y;
    frame.m[14] = -origin.z;
    const CVector3f pb = transformpoint(frame, p);
    const CVector3f vb = transformdirection(frame, v);

    // Only faces turned towards the segment can be entered.
    bool candidate[6] = {true, true, true, true, true, true};
    for (int k = 0; k < 3; ++k) {
        const float vk = vb[k];
        // Dropping both faces avoids dividing by a near-zero component below. It also means that
        // the last branch sees only negative values.
        if (std::fabs(vk) < kParallel) {
            candidate[2 * k] = false;
            candidate[2 * k + 1] = false;
        } else if (vk > kParallel) {
            candidate[2 * k + 1] = false;
        } else if (vk < kParallel) {
            candidate[2 * k] = false;
        }
    }

    for (int f = 0; f < 6; ++f) {
        if (!candidate[f])
            continue;
        // Face 3, for example, gives k = 1 and the coordinate sizes[1]; the hit is then checked on
        // axes 2 and 0.
        const int k = f / 2;
        const float facecoord = (f % 2 == 0) ? 0.0f : box.sizes[k];
        const float s = (facecoord - pb[k]) / vb[k];
        if (s < 0.0f || s > 1.0f)
            continue;
        const CVector3f h = pb + vb * s;
        const int j1 = (k + 1) % 3;
        const int j2 = (k + 2) % 3;
        if (h[j1] >= 0.0f && h[j1] <= box.sizes[j1] && h[j2] >= 0.0f && h[j2] <= box.sizes[j2]) {
            // The first hit is enough: a line enters a convex box at one point, so another
            // accepted face could only share it on an edge.
            t = s;
            return true;
        }
    }
    return false;
}

// Cuts the segment's range 0 to 1 down by the box's extent on each axis, taking the axes as
// perpendicular; what is left is the part inside. Touching and starting inside count as meeting.
// The margin moves the faces outwards without rounding the corners, so near a corner the reach
// exceeds margin.
bool segmentmeetsbox(const CBox& box, const CVector3f& a, const CVector3f& b, float margin)
{
    const CVector3f from = a - box.centre;
    const CVector3f along = b - a;
    float enter = 0.0f, leave = 1.0f;
    for (const CVector3f& axis : box.axes) {
        const float size = length(axis);
        // A flat axis has no direction to normalise, so the box counts as met unless an earlier
        // axis has ruled it out.
        if (size == 0.0f)
            return true;
        const CVector3f unit = axis * (1.0f / size);
        const float half = size * 0.5f + margin;
        const float start = dot(from, unit), run = dot(along, unit);
        if (std::fabs(run) < kParallel) {
            if (std::fabs(start) > half)
                return false;
            continue;
        }
        // With half 1, start -3 and run 4 this gives 0.5 and 1; a negative run yields them in
        // reverse, hence the swap.
        float t0 = (-half - start) / run, t1 = (half - start) / run;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}
