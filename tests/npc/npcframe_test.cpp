/*
 * Runs updatenpcs on small hand-built scenes to pin down which civilians the view test lists, and
 * that one out of view is still moved, posed and skinned. A last test covers gatherblockingmodels,
 * which picks the solid world objects out of a list of octree nodes. Frustum planes and civilian
 * boxes are written directly, so the expected results follow from plain numbers, with no GL
 * matrices to set up first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "npc/npc.h"
#include "npc/npcframe.h"
#include "npc/npcupdate.h"
#include "scene/scene.h"
#include "tests/anim/support/skeleton.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

namespace {

constexpr std::uint32_t kFrameTick = 1000;

// The inside is where dot(inward, p) + d is positive: inward (1, 0, 0) with d = 100 keeps x above
// -100.
CPlane plane(const CVector3f& inward, float d)
{
    CPlane p;
    p.setequation(inward, d);
    return p;
}

// A view of x in [-100, 100], y and z in [-1000, 1000].
void setview(CScene& scene)
{
    scene.camera.frustumplanes = {plane({1, 0, 0}, 100),  plane({-1, 0, 0}, 100), plane({0, 1, 0}, 1000),
                                  plane({0, -1, 0}, 1000), plane({0, 0, 1}, 1000), plane({0, 0, -1}, 1000)};
}

CNPC framecivilian(const CVector3f& position)
{
    CNPC_Template templ;
    templ.animmodel = samplelevel::makeminimalhero(position);
    return CNPC(templ);
}

// The view test reads the box as the last frame left it: a civilian with a 20-unit cube
// centred on `centre`, standing far from it so that nothing else decides.
CNPC boxedcivilian(const CVector3f& centre)
{
    CNPC npc = framecivilian({0.0f, 0.0f, 5000.0f});
    npc.animmodel.mainbox = samplelevel::makeaxisbox(centre, {20.0f, 20.0f, 20.0f});
    // A marker that differs from kFrameTick, so a civilian the view test passed over can be told
    // from one it stamped with the frame's time.
    npc.lastseentime = 77;
    return npc;
}

TEST(CivilianFrame, TheViewTestListsCiviliansInViewInOrder)
{
    struct ViewCase {
        const char* name;
        float x;
        bool seen;
    };
    // The boxes reach 10 units to each side of x. At 110 the box spans 100 to 120 and merely
    // touches the right plane, which counts as outside; at -105 it spans -115 to -95 and its last
    // 5 units are in view; at -110.01 it ends at -100.01, just short of the left plane.
    const std::vector<ViewCase> cases = {
        {"inside", 0.0f, true},
        {"outside", 300.0f, false},
        {"straddling the right plane", 100.0f, true},
        {"touching it from outside", 110.0f, false},
        {"straddling the left plane", -105.0f, true},
        {"just outside the left plane", -110.01f, false},
    };
    CScene scene;
    setview(scene);
    // Stale entries, which the update has to drop before it lists the indices of this frame.
    scene.visiblenpcs_vec = {9, 9, 9};
    for (const ViewCase& c : cases)
        scene.NPCs_vec.push_back(boxedcivilian({c.x, 0.0f, 0.0f}));

    updatenpcs(scene, kFrameTick, {});

    std::vector<std::uint32_t> expected;
    for (std::uint32_t i = 0; i < cases.size(); ++i) {
        if (cases[i].seen)
            expected.push_back(i);
        EXPECT_EQ(scene.NPCs_vec[i].lastseentime, cases[i].seen ? kFrameTick : 77u) << cases[i].name;
    }
    EXPECT_EQ(scene.visiblenpcs_vec, expected);
}

TEST(CivilianFrame, WithoutCiviliansTheListIsOnlyEmptied)
{
    CScene scene;
    // Indices left from an earlier frame; if they stayed, they would point past the end of the
    // empty NPCs_vec.
    scene.visiblenpcs_vec = {0, 1};
    updatenpcs(scene, kFrameTick, {});
    EXPECT_TRUE(scene.visiblenpcs_vec.empty());
}

// An unseen walker on a floor walks its motion, is settled and posed all the same.
TEST(CivilianFrame, AnUnseenCivilianStillMovesAndIsPosed)
{
    CScene scene;
    setview(scene);
    CModelEx floor;
    floor.model = samplelevel::makefloormesh("floor", 0.0f, 2000.0f, 0);
    floor.modelbox = samplelevel::makeaxisbox({0.0f, 0.0f, 0.0f}, {4000.0f, 2.0f, 4000.0f});
    scene.models_vec.push_back(floor);
    COctreeNode root;
    root.box = samplelevel::makeaxisbox({0.0f, 0.0f, 0.0f}, {10000.0f, 10000.0f, 10000.0f});
    COctreeNode::CModel_Octree_Rep rep;
    rep.modelindex = 0;
    for (std::uint32_t t = 0; t < scene.models_vec[0].model.trifaces_vec.size(); ++t)
        rep.face_indices_vec.push_back(t);
    root.model_octree_rep_vec.push_back(rep);
    scene.octreenodes_vec.push_back(root);

    // x = 500 is beyond the right plane at 100, and the box set below spans 470 to 530, so this
    // civilian stays out of view through both frames.
    CNPC npc = framecivilian({500.0f, 1.0f, 0.0f});
    // A stationary civilian: a walker without a path would stop at once.
    npc.properties.iswalker = 0;
    CAnimotion walk = animtest::timedmotion(ST_FW_RIGHTFOOT_WALK_CONTINUE, {0, 400});
    // The motion carries the body 80 units in 400 ticks, so the 200 ticks between the two updates
    // must move it by 40.
    walk.transforms.animpos.poskeys.edit()[1].pos = {0.0f, 0.0f, 80.0f};
    animtest::addmotion(npc.animmodel, walk);
    npc.animmodel.legsmotion = ST_FW_RIGHTFOOT_WALK_CONTINUE;
    npc.animmodel.modelpos0.verts_vec.resize(1);
    npc.animmodel.skinnedverts_vec.assign(1, CToRenderVertData{});
    // One vertex with full weight and no offset from the hand bone: once skinned, it must lie
    // exactly at the bone's position.
    npc.animmodel.bones_vec[samplelevel::kRightHand].influencedverts_vec = {{0, 1.0f, {0.0f, 0.0f, 0.0f}, {}}};
    npc.animmodel.mainbox = samplelevel::makeaxisbox({500.0f, 90.0f, 0.0f}, {60.0f, 180.0f, 60.0f});
    npc.lastseentime = 77;
    scene.NPCs_vec.push_back(std::move(npc));
    const std::vector<std::uint32_t> nodes{0};

    updatenpcs(scene, kFrameTick, nodes);       // the walk switches in
    updatenpcs(scene, kFrameTick + 200, nodes);  // half of it

    const CNPC& after = scene.NPCs_vec[0];
    EXPECT_TRUE(scene.visiblenpcs_vec.empty());
    EXPECT_EQ(after.lastseentime, 77u);
    EXPECT_NEAR(after.animmodel.position.z, 40.0f, 0.01f) << "walked half the motion";
    EXPECT_NEAR(after.animmodel.position.x, 500.0f, 0.01f);
    EXPECT_EQ(after.removeflag, 0);
    EXPECT_EQ(after.animmodel.legsmotion, ST_FW_RIGHTFOOT_WALK_CONTINUE) << "not stopped";
    const CBone& hand = after.animmodel.bones_vec[samplelevel::kRightHand];
    EXPECT_GT(length(hand.position), 1.0f) << "posed";
    EXPECT_EQ(after.animmodel.skinnedverts_vec[0].position, hand.position) << "skinned";
}

TEST(CivilianFrame, BlockingListKeepsSolidObjectsInsideTheSkyBoxOncePerNode)
{
    CScene scene;
    scene.skybox.cube = samplelevel::makeaxisbox({0.0f, 0.0f, 0.0f}, {1000.0f, 1000.0f, 1000.0f});
    const auto object = [](float x, std::uint8_t colltest, std::int32_t liquid) {
        CModelEx m;
        m.colltest = colltest;
        m.isliquid = liquid;
        m.modelbox = samplelevel::makeaxisbox({x, 0.0f, 0.0f}, {10.0f, 10.0f, 10.0f});
        return m;
    };
    // Objects 0, 1, 2 and 4 lie within the sky box, which spans -500 to 500; object 3 at x = 900
    // spans 895 to 905 and lies outside.
    scene.models_vec = {object(0, 1, 0), object(0, 0, 0), object(0, 1, 1), object(900, 1, 0), object(100, 1, 0)};
    const auto node = [](float x, std::vector<std::int32_t> models) {
        COctreeNode n;
        n.box = samplelevel::makeaxisbox({x, 0.0f, 0.0f}, {200.0f, 200.0f, 200.0f});
        for (std::int32_t m : models) {
            COctreeNode::CModel_Octree_Rep rep;
            rep.modelindex = m;
            n.model_octree_rep_vec.push_back(rep);
        }
        return n;
    };
    // The second node spans 1900 to 2100, outside the sky box, so its otherwise valid objects 0
    // and 4 must not be added. The first and third nodes both name 0 and 4: repeats across nodes
    // are kept, in the order each node lists them.
    scene.octreenodes_vec = {node(0, {0, 1, 2, 3, 4}), node(2000, {0, 4}), node(100, {4, 0})};
    // The old content has to go: the result is replaced, not appended to.
    std::vector<std::uint32_t> out{42};
    gatherblockingmodels(scene, {0, 1, 2}, out);
    // Not tested for collisions (1), liquid (2), outside the cube (3), in a node outside it.
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0, 4, 4, 0}));
}

}  // namespace

} // namespace GAME_TEST_FILE
