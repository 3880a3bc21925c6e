/*
 * Poses a small sample civilian once through updatenpcbones and checks what that leaves in its
 * model: the index of the light chosen for it and the positions and normals of its skinned
 * vertices. The helpers build a civilian from a template and give one hand bone known vertex
 * weights, so the expected points can be worked out from the bone's own pose. Further tests check
 * that the right mouse button has no influence and that a model without skinned vertices is left
 * without them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "geometry/quaternion.h"
#include "npc/npc.h"
#include "npc/npcframe.h"
#include "scene/scene.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

namespace {

constexpr std::uint32_t kBoneTick = 4000;

CNPC civilian(const CVector3f& position = {})
{
    CNPC_Template templ;
    templ.animmodel = samplelevel::makeminimalhero(position);
    return CNPC(templ);
}

CLightObject light(const CVector3f& position, float range)
{
    CLightObject l;
    l.position = position;
    l.range = range;
    return l;
}

struct LightCase {
    const char* name;
    std::vector<CLightObject> lights;
    // Indices into lights. Their order matters, since it settles which of two equal ranges is
    // chosen.
    std::vector<std::uint32_t> visible;
    std::int32_t chosen;
};

TEST(CivilianBones, LightIsTheSmallestRangeHoldingTheCivilianInItsQuarter)
{
    // A range of 400 reaches a quarter of that, 100: a light at 99.9 counts and one at exactly 100
    // does not. A light 90 away with range 400 beats one 10 away with range 800, because the
    // smaller range wins over the shorter distance.
    const std::vector<LightCase> cases = {
        {"no light listed", {light({10, 0, 0}, 400)}, {}, -1},
        {"exactly a quarter range away", {light({100, 0, 0}, 400)}, {0}, -1},
        {"just inside a quarter range", {light({99.9f, 0, 0}, 400)}, {0}, 0},
        {"a smaller range farther away wins", {light({10, 0, 0}, 800), light({0, 0, 90}, 400)}, {0, 1}, 1},
        {"equal ranges: the first listed", {light({0, 0, 50}, 400), light({10, 0, 0}, 400)}, {1, 0}, 1},
        {"listed twice", {light({10, 0, 0}, 800), light({0, 0, 90}, 400)}, {1, 0, 1, 0}, 1},
        {"only listed lights count", {light({10, 0, 0}, 800), light({0, 0, 90}, 400)}, {0}, 0},
    };
    for (const LightCase& c : cases) {
        CScene scene;
        scene.lightobjects_vec = c.lights;
        scene.visiblelights_vec = c.visible;
        CNPC npc = civilian();
        // No case has a light 7, so an expected -1 shows that the old index was overwritten and
        // not just left alone.
        npc.animmodel.nearestlight_index = 7;
        updatenpcbones(scene, npc, kBoneTick, {});
        EXPECT_EQ(npc.animmodel.nearestlight_index, c.chosen) << c.name;
    }
}

// Vertex 0 weighs 1 on the right hand, vertex 1 half on it, vertex 2 on no bone.
CNPC skinnedcivilian()
{
    CNPC npc = civilian({300.0f, 0.0f, -200.0f});
    CAnimModel& body = npc.animmodel;
    body.modelpos0.verts_vec.resize(3);
    // The records start with values other than 0, so a vertex that is not cleared before the
    // weighted sums are added would show in the results.
    body.skinnedverts_vec.assign(3, CToRenderVertData{{5.0f, 5.0f, 5.0f}, {1.0f, 1.0f, 1.0f}});
    CBone& hand = body.bones_vec[samplelevel::kRightHand];
    hand.influencedverts_vec = {{0, 1.0f, {3.0f, -2.0f, 7.0f}, {}}, {1, 0.5f, {3.0f, -2.0f, 7.0f}, {}}};
    return npc;
}

TEST(CivilianBones, SkinningAddsWeightedPosedOffsetsWithoutRenormalising)
{
    CScene scene;
    CNPC npc = skinnedcivilian();
    updatenpcbones(scene, npc, kBoneTick, {});
    const CAnimModel& body = npc.animmodel;
    const CBone& hand = body.bones_vec[samplelevel::kRightHand];
    // The order is scale, rotate, then move by the bone's position. The expected point is built
    // from the pose the call left in the bone, so it has to be computed after updatenpcbones.
    const CVector3f scaled{3.0f * hand.scale.x, -2.0f * hand.scale.y, 7.0f * hand.scale.z};
    const CVector3f posed = rotatebyquaternion(hand.rotation, scaled) + hand.position;
    ASSERT_GT(length(posed), 1.0f) << "the hand is posed away from the origin";
    const std::vector<CToRenderVertData>& v = body.skinnedverts_vec;
    EXPECT_NEAR(length(v[0].position - posed), 0.0f, 1e-4f);
    EXPECT_NEAR(length(v[1].position - posed * 0.5f), 0.0f, 1e-4f) << "weights summing to 0.5 halve it";
    EXPECT_EQ(v[2].position, CVector3f{}) << "an unweighted vertex is cleared and stays 0";
    for (const CToRenderVertData& vert : v)
        EXPECT_EQ(vert.normal, CVector3f{});
}

TEST(CivilianBones, TheRightButtonChangesNothing)
{
    CScene scene;
    CNPC up = skinnedcivilian();
    CNPC down = skinnedcivilian();
    CNPCFrameShared held;
    held.rightbutton = true;
    updatenpcbones(scene, up, kBoneTick, {});
    updatenpcbones(scene, down, kBoneTick, held);
    EXPECT_EQ(up.animmodel, down.animmodel);
    EXPECT_EQ(scene.camera.orbitrotation, CQuaternion{});
}

// A skin mesh with vertices but no triangle gives its copies no skinned vertices, while the
// bones still weigh vertices: nothing may be written past the records there are.
TEST(CivilianBones, ACopyWithoutSkinnedVerticesIsPosedWithoutWritingPastThem)
{
    CNPC_Template templ;
    templ.animmodel = samplelevel::makeminimalhero();
    // Four model vertices make the bone's index 3 valid for the mesh, while the list of skinned
    // vertices stays empty. A bound taken from the mesh would let the write through.
    templ.animmodel.modelpos0.verts_vec.resize(4);
    templ.animmodel.bones_vec[0].influencedverts_vec = {{3, 1.0f, {1.0f, 2.0f, 3.0f}, {}}};
    CNPC npc(templ);
    // The test means something only if the list is empty before the call, so it stops here if the
    // template ever starts to fill it.
    ASSERT_TRUE(npc.animmodel.skinnedverts_vec.empty());
    CScene scene;
    updatenpcbones(scene, npc, kBoneTick, {});
    EXPECT_TRUE(npc.animmodel.skinnedverts_vec.empty());
}

}  // namespace

} // namespace GAME_TEST_FILE
