#pragma once
// A hero, flat panels and octree leaves built in code for the camera tests. Header only,
// so that the render and player test programs can both use it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "anim/animmodel.h"
#include "geometry/geometry.h"
#include "scene/scene.h"
#include "tests/common/octreeleaf.h"

#include <gtest/gtest.h>

namespace camerafixtures {

// Where the fixture hero's bones sit, relative to its position.
inline const CVector3f kHeadBone{0.0f, 170.0f, 0.0f};   // bone 32, the head
inline const CVector3f kRootBone{0.0f, 90.0f, 0.0f};    // bone 0
inline const CVector3f kTorsoBone{0.0f, 120.0f, 0.0f};  // bone 9, the second torso bone
inline const CVector3f kArmBone{20.0f, 140.0f, 0.0f};   // bone 12, the aiming arm

// A standing hero at `position` facing +z with heading 0: its ellipsoid's semi-axes run
// across to +x (its left), up and forward; every bone plays ST_STAND.
inline CAnimModel makehero(const CVector3f& position = {})
{
    CAnimModel hero;
    hero.position = position;
    hero.bones_vec.resize(CAnimModel::minbones);
    for (CBone& b : hero.bones_vec)
        b.currid = ST_STAND;
    hero.bones_vec[0].position = kRootBone;
    hero.bones_vec[9].position = kTorsoBone;
    hero.bones_vec[12].position = kArmBone;
    hero.bones_vec[32].position = kHeadBone;
    hero.headbonesids_vec = {31, 32};
    hero.torsobonesids_vec = {0, 9, 10};
    hero.collsphere.semiaxes = {CVector3f{30.0f, 0.0f, 0.0f}, CVector3f{0.0f, 90.0f, 0.0f},
                                CVector3f{0.0f, 0.0f, 20.0f}};
    return hero;
}

// An axis-aligned box from its centre and half extents, corners and planes computed.
inline CBox makebox(const CVector3f& centre, const CVector3f& half)
{
    CBox box;
    box.axes = {CVector3f{2.0f * half.x, 0.0f, 0.0f}, CVector3f{0.0f, 2.0f * half.y, 0.0f},
                CVector3f{0.0f, 0.0f, 2.0f * half.z}};
    box.sizes = {2.0f * half.x, 2.0f * half.y, 2.0f * half.z};
    box.centre = centre;
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    box.setupfaceedges();
    return box;
}

// One flat triangle about `centre` in the plane of u and v, facing along u x v: corners
// centre - u - v/2, centre + u - v/2 and centre + v, so every point within |u|/3 of the
// centre (for |u| = |v|) lies on it well clear of its edges. Its box is padded by one unit.
inline CModelEx makepanel(const CVector3f& centre, const CVector3f& u, const CVector3f& v)
{
    CModelEx panel;
    CModel& mesh = panel.model;
    mesh.verts_vec = {(centre - u) - v * 0.5f, (centre + u) - v * 0.5f, centre + v};
    CTriangle tri;
    tri.vertindices = {0, 1, 2};
    for (std::size_t k = 0; k < 3; ++k)
        tri.cornerpoints[k] = mesh.verts_vec[k];
    const CVector3f n = cross(tri.cornerpoints[1] - tri.cornerpoints[0], tri.cornerpoints[2] - tri.cornerpoints[0]);
    tri.plane.setequation(n, -dot(n, tri.cornerpoints[0]));
    mesh.trifaces_vec.push_back(tri);

    CVector3f lo = mesh.verts_vec[0];
    CVector3f hi = mesh.verts_vec[0];
    for (const CVector3f& p : mesh.verts_vec)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    panel.modelbox = makebox((lo + hi) * 0.5f, (hi - lo) * 0.5f + CVector3f{1.0f, 1.0f, 1.0f});
    return panel;
}

// Walls around the fixture hero's head at the origin, `d` units from the head bone's
// vertical line (or above the head for the ceiling), each facing the head, which they
// cover by at least 100 units every way.
constexpr float kWallReach = 200.0f;
inline CModelEx wallbehind(float d)
{
    return makepanel(kHeadBone + CVector3f{0.0f, 0.0f, -d}, {kWallReach, 0.0f, 0.0f}, {0.0f, kWallReach, 0.0f});
}
inline CModelEx wallfront(float d)
{
    return makepanel(kHeadBone + CVector3f{0.0f, 0.0f, d}, {0.0f, kWallReach, 0.0f}, {kWallReach, 0.0f, 0.0f});
}
inline CModelEx wallleft(float d)
{
    return makepanel(kHeadBone + CVector3f{d, 0.0f, 0.0f}, {0.0f, 0.0f, kWallReach}, {0.0f, kWallReach, 0.0f});
}
inline CModelEx wallright(float d)
{
    return makepanel(kHeadBone + CVector3f{-d, 0.0f, 0.0f}, {0.0f, kWallReach, 0.0f}, {0.0f, 0.0f, kWallReach});
}
inline CModelEx ceiling(float d)
{
    return makepanel(kHeadBone + CVector3f{0.0f, d, 0.0f}, {kWallReach, 0.0f, 0.0f}, {0.0f, 0.0f, kWallReach});
}

// A door whose object is `panel`.
inline CPhyscAnimModel_Door makedoor(CModelEx panel)
{
    CPhyscAnimModel_Door door;
    door.modelex = std::move(panel);
    return door;
}

using testsupport::makeleaf;

// A scene with the fixture hero at the origin and the camera looking along +z.
inline CScene makescene()
{
    CScene scene;
    scene.hero = makehero();
    scene.camera.look = {0.0f, 0.0f, 1.0f};
    return scene;
}

inline void expectnear(const CVector3f& actual, const CVector3f& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace camerafixtures
