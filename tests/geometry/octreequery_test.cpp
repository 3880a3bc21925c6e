/*
 * Tests the octree queries from the inside out: a box, a point and a triangle against a volume,
 * then the walks that collect leaf nodes and decide whether a volume is free. Cubes with planes on
 * simple numbers let the cases tell touching from overlapping. The scenes are built by hand, with
 * nodes in one vector that name their children by index and leaves that name models and doors by
 * index. A box that merely touches a volume's plane is outside it, while a triangle lying in that
 * plane is not at margin 0.
 */
#include <gtest/gtest.h>

#include "geometry/octreequery.h"
#include "shell/ogl.h"
#include "support/collisionworld.h"

namespace GAME_TEST_FILE {

using namespace collisionworld;

namespace {

// The volume of most cases: planes at -1 and +1 on every axis (exact unit equations).
CBox unitvolume()
{
    return makecube({}, 2.0f);
}

// The mesh has a single triangle, which is why the clipping test passes triangle index 0.
CModelEx onetriangle(const CVector3f& a, const CVector3f& b, const CVector3f& c)
{
    return makemesh({a, b, c}, {{0, 1, 2}});
}

TEST(OctreeQuery, BoxOutsideVolumeCountsTouchingAsOutside)
{
    const CBox volume = unitvolume();
    struct Case {
        const char* what;
        CBox box;
        bool outside;
    };
    // A cube of edge 2 centred at x = 2 spans 1 to 3 and so just touches the +x plane; at 1.999 it
    // starts at 0.999 and overlaps. The turned boxes reach half of each slanted axis towards the
    // volume: 2 - 0.5 - 0.5 = 1 touches, 1.9 - 1 = 0.9 crosses.
    const Case cases[] = {
        {"touching the +x face from outside", makecube({2, 0, 0}, 2), true},
        {"a hair inside the +x face", makecube({1.999f, 0, 0}, 2), false},
        {"touching the -z face", makecube({0, 0, -1.5f}, 1), true},
        {"overlapping the centre", makecube({0.5f, 0.5f, 0.5f}, 1), false},
        {"enclosing the volume", makecube({}, 10), false},
        {"far below", makecube({0, -10, 0}, 2), true},
        {"turned 45 degrees, corner touching +x", makebox({2, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 2}), true},
        {"turned 45 degrees, corner across +x", makebox({1.9f, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 2}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boxoutsidevolume(volume, c.box), c.outside) << c.what;
}

TEST(OctreeQuery, PointInsideVolumeIsStrictAndHonoursTheMargin)
{
    const CBox volume = unitvolume();
    struct Case {
        const char* what;
        CVector3f p;
        float margin;
        bool inside;
    };
    // The depth behind each plane must exceed the margin. At x = 0.5 the depth is 0.5, which fails
    // margin 0.5 and passes 0.25. A negative margin widens the volume: a depth of -9 passes -10,
    // and -10.5 does not.
    const Case cases[] = {
        {"centre", {0, 0, 0}, 0, true},
        {"on the +x plane", {1, 0, 0}, 0, false},
        {"on the -y plane", {0, -1, 0}, 0, false},
        {"0.5 inside, margin 0.5", {0.5f, 0, 0}, 0.5f, false},
        {"0.5 inside, margin 0.25", {0.5f, 0, 0}, 0.25f, true},
        {"9 outside every plane, margin -10", {10, 10, 10}, -10, true},
        {"10.5 outside +x, margin -10", {11.5f, 0, 0}, -10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointinsidevolume(volume, c.p, c.margin), c.inside) << c.what;
}

TEST(OctreeQuery, TriangleOutsideVolumeClipsPlaneByPlane)
{
    const CBox volume = unitvolume();
    struct Case {
        const char* what;
        CModelEx model;
        float margin;
        bool outside;
    };
    // The triangle passing by a corner has no single plane with its three corners outside, so a
    // plane-by-plane corner test would keep it. Clipping settles it: the part with x up to 1 has y
    // of at least 2, and the +y plane removes that. Margin -1 moves the planes out to 2, which
    // brings x = 1.5 inside.
    const Case cases[] = {
        {"wholly inside", onetriangle({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}), 0, false},
        {"all corners beyond +x", onetriangle({2, -5, 0}, {3, 5, 0}, {2, 5, 5}), 0, true},
        {"lying in the +x plane", onetriangle({1, 0, 0}, {1, 0.5f, 0}, {1, 0, 0.5f}), 0, false},
        {"lying in the +x plane, margin 0.001", onetriangle({1, 0, 0}, {1, 0.5f, 0}, {1, 0, 0.5f}), 0.001f, true},
        {"crossing +x keeps its inside part", onetriangle({0, 0, 0}, {3, 0, 0}, {0, 0.5f, 0}), 0, false},
        {"corners outside different planes, spanning the volume", onetriangle({-5, -5, 0}, {5, -5, 0}, {0, 5, 0}),
         0, false},
        {"corners outside different planes, passing by a corner", onetriangle({3, 0, 0}, {0, 3, 0}, {3, 3, 0}), 0,
         true},
        {"0.5 beyond +x, margin -1", onetriangle({1.5f, 0, 0}, {1.5f, 0.5f, 0}, {1.5f, 0, 0.5f}), -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triangleoutsidevolume(volume, c.model, 0, c.margin), c.outside) << c.what;
}

// Node 0 holds, in this order: 2 (children 4 and 3), 1, 5 (its only child 6 lies outside)
// and 7, which touches the volume's +z face from outside.
CScene makeoctree()
{
    CScene scene;
    scene.octreenodes_vec.resize(8);
    auto& n = scene.octreenodes_vec;
    n[0].box = makecube({}, 100);
    n[0].childnodes_vec = {2, 1, 5, 7};
    n[1].box = makecube({0.5f, 0, 0}, 1);
    n[2].box = makecube({}, 2);
    // Listed as 4 before 3 so that the expected result shows the order of the child list, not of
    // the indices.
    n[2].childnodes_vec = {4, 3};
    n[3].box = makecube({-0.5f, 0, 0}, 1);
    n[4].box = makecube({0, 0.5f, 0}, 1);
    n[5].box = makecube({}, 2);
    n[5].childnodes_vec = {6};
    // Spans x from 2.5 to 3.5, clear of the volume, although its parent overlaps it.
    n[6].box = makecube({3, 0, 0}, 1);
    n[7].box = makecube({0, 0, 2}, 2);
    for (std::uint32_t i = 0; i < n.size(); ++i)
        n[i].nodeindex = i;
    return scene;
}

TEST(OctreeQuery, CollectsOnlyLeavesDepthFirstAndSkipsTouchingNodes)
{
    const CScene scene = makeoctree();
    std::vector<std::uint32_t> nodes{99};
    collectoctreenodesinbox(scene, unitvolume(), nodes, 0);
    // Appended after what the list held; 5 is never listed though all its children fail.
    EXPECT_EQ(nodes, (std::vector<std::uint32_t>{99, 4, 3, 1}));

    nodes.clear();
    // The root spans -50 to 50 and contains this box, but its children do not reach z = 29. A node
    // with children is not listed in their place.
    collectoctreenodesinbox(scene, makecube({0, 0, 30}, 2), nodes, 0);
    EXPECT_TRUE(nodes.empty());
}

TEST(OctreeQuery, PlayerQueryBoxIsTheCubeAroundTheCentreOffset)
{
    EXPECT_EQ(queryboxsize, 30000.0f);
    CScene scene;
    addleaf(scene, makecube({}, 100000), {});
    // The children are named before they exist. Each addleaf call appends one node, so the next
    // three become 1, 2 and 3, and they must be in place before the query walks the tree.
    scene.octreenodes_vec[0].childnodes_vec = {1, 2, 3};
    addleaf(scene, makecube({14000, 0, 0}, 1000), {});  // reaches into the cube
    addleaf(scene, makecube({17000, 0, 0}, 1000), {});  // wholly beyond +x
    addleaf(scene, makecube({0, 0, -14000}, 1000), {});
    // The character stands at (1000, 0, 0) with a centre offset of 90 in y, so the cube spans x
    // from -14000 to 16000 and has its top at y = 15090.
    const CAnimModel hero = makecharacter({1000, 90, 0}, {20, 50, 20}, {0, 90, 0});

    std::vector<std::uint32_t> nodes;
    collectplayeroctreenodes(scene, hero, nodes);
    EXPECT_EQ(nodes, (std::vector<std::uint32_t>{1, 3}));
    const CBox& q = scene.querybox;
    EXPECT_EQ(q.centre, CVector3f(1000, 90, 0));
    EXPECT_EQ(q.axes[0], CVector3f(30000, 0, 0));
    EXPECT_EQ(q.axes[1], CVector3f(0, 30000, 0));
    EXPECT_EQ(q.axes[2], CVector3f(0, 0, 30000));
    EXPECT_TRUE(pointinsidevolume(q, {15999, 90, 0}, 0));
    EXPECT_FALSE(pointinsidevolume(q, {16000, 90, 0}, 0));
    EXPECT_TRUE(pointinsidevolume(q, {1000, 15089, 0}, 0));
    EXPECT_FALSE(pointinsidevolume(q, {1000, 15091, 0}, 0));

    // The list is appended to, not cleared.
    collectplayeroctreenodes(scene, hero, nodes);
    EXPECT_EQ(nodes, (std::vector<std::uint32_t>{1, 3, 1, 3}));
}

TEST(OctreeQuery, EmptyOctreeCollectsNothingAndIsFree)
{
    CScene scene;
    const CAnimModel hero = makecharacter({0, 0, 0}, {20, 50, 20});
    std::vector<std::uint32_t> nodes;
    collectplayeroctreenodes(scene, hero, nodes);
    EXPECT_TRUE(nodes.empty());
    // The query box is set up even when there are no nodes to walk.
    EXPECT_EQ(scene.querybox.axes[0], CVector3f(30000, 0, 0));
    EXPECT_TRUE(isvolumefree(scene, unitvolume(), 0));
}

TEST(OctreeQuery, IsVolumeFreeSeesEveryWorldModelButNoDoor)
{
    CScene scene;
    const std::uint32_t floor = addmodel(scene, makefloor(0, 100));
    CModelEx ghost = makewallfacingminusx(50, 100);
    // The cleared collision flag does not exempt this wall: a volume cutting it must still count
    // as occupied.
    ghost.colltest = 0;
    const std::uint32_t wall = addmodel(scene, std::move(ghost));
    // Doors are numbered apart from models, so this door and the floor both have index 0 in their
    // own lists.
    const std::uint32_t door = adddoor(scene, makewallfacingminusx(-50, 100));
    addleaf(scene, makecube({}, 1000), {});
    scene.octreenodes_vec[0].childnodes_vec = {1, 2};
    addleaf(scene, makecube({0, 0, 0}, 200), {floor});
    addleaf(scene, makecube({0, 0, 0}, 200), {wall}, {door});

    struct Case {
        const char* what;
        CBox volume;
        bool free;
    };
    // The resting cube spans y from 0 to 10, so the floor lies in its bottom plane and counts as
    // inside at margin 0. The cube at the door starts at y = 15, clear of the floor, which leaves
    // the door as the one thing it cuts. The last cube lies beyond the root's reach of 500.
    const Case cases[] = {
        {"above the floor, clear of the walls", makecube({0, 20, 0}, 10), true},
        {"cutting the floor", makecube({0, 0, 0}, 10), false},
        {"resting on the floor (face in its plane)", makecube({0, 5, 0}, 10), false},
        {"cutting the wall without the collision flag", makecube({50, 20, 0}, 10), false},
        {"cutting only the door", makecube({-50, 20, 0}, 10), true},
        {"outside the root", makecube({5000, 0, 0}, 10), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isvolumefree(scene, c.volume, 0), c.free) << c.what;
}

}  // namespace

} // namespace GAME_TEST_FILE
