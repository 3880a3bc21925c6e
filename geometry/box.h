#pragma once
#include <array>
#include <cstdint>
#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "geometry/sphere.h"
#include "geometry/vector.h"

// The margin every level build leaves all round a world object's or a door's culling box
// beyond its mesh, so that a body resting on a face is met inside the box, not touching it.
inline constexpr float cullingboxmargin = 1.0f;

// Oriented box: the collision and culling volume of characters, world models, doors,
// octree nodes and the sky box. Owners set `axes` and `centre` (plus `sizes`, the matrices
// and `sphere` where they use them), then call computecorners, setupfaces, computeplanes
// and setupfaceedges in that order. Its member order is its stored order in level files.
struct CBox {
    // Edge (0..11) and corner (0..7) indices of one face.
    struct CFaceCyl_Sphere {
        std::uint16_t cylinders[4] = {0, 0, 0, 0};
        std::uint16_t spheres[4] = {0, 0, 0, 0};
    };

    std::array<float, 3> sizes{};                    // extents along the axes (their lengths)
    std::array<CVector3f, 3> axes{};                 // full-length edge vectors a0, a1, a2
    CVector3f centre;
    std::array<CPlane, 6> planes{};                  // inward faces: n . p + d > 0 inside
    std::array<CQuad, 6> quads{};                    // corner indices of each face
    std::array<CVector3f, 8> corners{};
    std::array<CFaceCyl_Sphere, 6> facecylspheres{};
    CMatrix4x4f worldtobox;                          // rows: unit axes; translation -(block centre)
    CMatrix4x4f worldtoboxtransposed;                // full transpose of worldtobox
    CSphere sphere;                                  // bounding sphere: radius |a0 + a1 + a2| / 2

    // Corners from centre and axes: c0 = centre - (a0 + a1 + a2) / 2, then the fixed order.
    void computecorners();
    // The fixed corner quads of the six faces.
    void setupfaces();
    // The six face planes from the corners (face 2k at the start of axis k, 2k + 1 at its end);
    // inward for a right-handed set of axes.
    void computeplanes();
    // The fixed edge and corner index sets of the six faces.
    void setupfaceedges();
    // True when `other` lies wholly behind one of this box's planes (touching counts as
    // outside). Conservative: false does not prove an overlap.
    bool outsideplanes(const CBox& other) const;
};

bool operator==(const CBox::CFaceCyl_Sphere& a, const CBox::CFaceCyl_Sphere& b);

// True when `box` lies wholly behind one of the planes (unit equations, normals inward),
// tested in order; a box touching a plane from outside counts as behind it. A box's own
// planes, the view frustum and the sky box all cull with it.
bool boxoutsideplanes(const std::array<CPlane, 6>& planes, const CBox& box);
bool operator==(const CBox& a, const CBox& b);

// Where the segment p + t v, t in [0, 1], enters `box` through a face turned towards it
// (borders included, lower face number first): true with t. A start inside finds no entry.
// Needs `worldtobox`, `sizes` and `corners` current; t is written only on true.
bool BoxCollision(const CBox& box, const CVector3f& p, const CVector3f& v, float& t);

// Whether the segment from a to b meets `box` grown by `margin` on every side (a start or an
// end inside counts). Reads only `centre` and `axes`; a box with an axis of length 0 is met
// by every segment, since it gives no side to reject by.
bool segmentmeetsbox(const CBox& box, const CVector3f& a, const CVector3f& b, float margin);
