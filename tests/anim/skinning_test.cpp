/*
 * Checks skinning and the turning of carried equipment axes on a small character with
 * hand-computed results. Skinning clears the skinned vertices and then adds up what each bone
 * contributes to the vertices it names; the axis functions turn stored axes by the rotation of a
 * link bone and write them to separate current axes. The output fields start with conspicuous
 * values where a missed clear or an unwanted write has to show.
 */
#include "anim/skinning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/common/nearchecks.h"

namespace GAME_TEST_FILE {

using testsupport::expectnear;
constexpr float kSkinTolerance = 1e-5f;

namespace {

constexpr float kHalfSqrt2 = 0.70710678f;
// Components are w, x, y, z and hold the half angle: cos 45 and sin 45 degrees give a turn of 90
// degrees.
const CQuaternion kQuarterTurnY{kHalfSqrt2, 0.0f, kHalfSqrt2, 0.0f};  // +x to -z

CBone bone(const CQuaternion& rotation, const CVector3f& position, const CVector3f& scale,
           std::vector<CVertsData> verts)
{
    CBone b;
    b.rotation = rotation;
    b.position = position;
    b.scale = scale;
    b.influencedverts_vec = std::move(verts);
    return b;
}

// Three skin vertices, two bones; vertex 2 is moved by no bone.
CAnimModel twobonecharacter()
{
    CAnimModel c;
    c.modelpos0.verts_vec.resize(3);
    // Nonzero positions and normals, so that vertices left uncleared would fail the checks for
    // zero.
    c.skinnedverts_vec.resize(3, {{7.0f, 7.0f, 7.0f}, {1.0f, 2.0f, 3.0f}});
    // Bone 1 scales x by 2 before it turns: (1, 0, 0) becomes (2, 0, 0) and then (0, 0, -2).
    // Turning first would give (0, 0, -1), since the x scale would find nothing to stretch. The
    // nines in its last field must not reach the result.
    c.bones_vec = {
        bone({}, {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {{0, 0.5f, {1.0f, 0.0f, 0.0f}, {}}, {1, 1.0f, {0.0f, 0.0f, 3.0f}, {}}}),
        bone(kQuarterTurnY, {5.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f}, {{0, 0.75f, {1.0f, 0.0f, 0.0f}, {9.0f, 9.0f, 9.0f}}}),
    };
    return c;
}

TEST(Skinning, WeightedSumOfTurnedScaledOffsetsPlusBonePositions)
{
    CAnimModel c = twobonecharacter();
    skincharacter(c);
    // Bone 0: 0.5 (1, 10, 0); bone 1: 0.75 ((0, 0, -2) + (5, 0, 0)). The weights sum to
    // 1.25, so the vertex lies farther out than either bone puts it.
    expectnear(c.skinnedverts_vec[0].position, {4.25f, 5.0f, -1.5f}, kSkinTolerance, "vertex 0");
    expectnear(c.skinnedverts_vec[1].position, {0.0f, 10.0f, 3.0f}, kSkinTolerance, "vertex 1");
    EXPECT_EQ(c.skinnedverts_vec[2].position, CVector3f{}) << "moved by no bone";
    for (const CToRenderVertData& v : c.skinnedverts_vec)
        EXPECT_EQ(v.normal, CVector3f{}) << "normals are the draw data's";
}

TEST(Skinning, OnlyTheSkinnedVerticesThereAreAreWritten)
{
    // A skin without triangles has vertices but no skinned vertices.
    CAnimModel none = twobonecharacter();
    none.skinnedverts_vec.clear();
    skincharacter(none);
    EXPECT_TRUE(none.skinnedverts_vec.empty());

    // Fewer skinned vertices than the bones name: the others are left out.
    CAnimModel fewer = twobonecharacter();
    // Bone 0 still names vertex 1, which now lies past the end of the output, so the index has to
    // be checked before writing.
    fewer.skinnedverts_vec.resize(1);
    skincharacter(fewer);
    ASSERT_EQ(fewer.skinnedverts_vec.size(), 1u);
    expectnear(fewer.skinnedverts_vec[0].position, {4.25f, 5.0f, -1.5f}, kSkinTolerance, "vertex 0");

    // Clearing stops at the skin mesh's vertex count.
    CAnimModel more = twobonecharacter();
    // The skin mesh has three vertices, so index 3 lies beyond the clearing and keeps its sevens.
    more.skinnedverts_vec.resize(4, {{7.0f, 7.0f, 7.0f}, {}});
    more.clearskinnedverts();
    EXPECT_EQ(more.skinnedverts_vec[2].position, CVector3f{});
    EXPECT_EQ(more.skinnedverts_vec[3].position, (CVector3f{7.0f, 7.0f, 7.0f}));
}

TEST(CarriedAxes, TurnedByTheirLinkBones)
{
    CAnimModel c = twobonecharacter();
    // Its scale is zero, yet the hand axes below come out at full length: axes take the bone's
    // rotation and neither its scale nor its position.
    c.bones_vec.push_back(bone({0.0f, 1.0f, 0.0f, 0.0f}, {}, {}, {}));  // half turn about x
    CAnimModelAccess::CWeapon weapon;
    weapon.holsterbone = 1;
    weapon.handbone = 2;
    weapon.holsteraxes_vec = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    weapon.handaxes_vec = weapon.holsteraxes_vec;
    // A slot that holds only ammunition packs has no link bones: its points stay.
    CAnimModelAccess::CWeapon packsonly = weapon;
    // The copy still has its source axes, so the missing link bones alone must keep it from being
    // turned; -1 is no valid index into the bones.
    packsonly.holsterbone = packsonly.handbone = -1;
    packsonly.curholsteraxes_vec = {{4.0f, 4.0f, 4.0f}, {}, {}};
    packsonly.curhandaxes_vec = {{5.0f, 5.0f, 5.0f}, {}, {}};
    // The skipped slot comes first, so a loop that stopped there would leave the second weapon
    // unturned.
    c.animmodelaccess.weapons_vec = {packsonly, weapon};
    CAnimModelAccess::CBackPack pack;
    pack.linkbone = 2;
    pack.linkbone_xyzaxes_hel_vec = {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}};
    c.animmodelaccess.backpacks_vec = {pack};

    turnweaponaxes(c);
    turnbackpackaxes(c);

    const CAnimModelAccess::CWeapon& skipped = c.animmodelaccess.weapons_vec[0];
    EXPECT_EQ(skipped.curholsteraxes_vec, packsonly.curholsteraxes_vec);
    EXPECT_EQ(skipped.curhandaxes_vec, packsonly.curhandaxes_vec);
    const CAnimModelAccess::CWeapon& turned = c.animmodelaccess.weapons_vec[1];
    expectnear(turned.curholsteraxes_vec[0], {0.0f, 0.0f, -1.0f}, kSkinTolerance, "holster x");
    expectnear(turned.curholsteraxes_vec[2], {1.0f, 0.0f, 0.0f}, kSkinTolerance, "holster z");
    expectnear(turned.curhandaxes_vec[1], {0.0f, -1.0f, 0.0f}, kSkinTolerance, "hand y");
    expectnear(turned.curhandaxes_vec[2], {0.0f, 0.0f, -1.0f}, kSkinTolerance, "hand z");
    const std::vector<CVector3f>& axes = c.animmodelaccess.backpacks_vec[0].axes_vec;
    expectnear(axes[0], {0.0f, -1.0f, 0.0f}, kSkinTolerance, "backpack x");
    expectnear(axes[1], {0.0f, 0.0f, -1.0f}, kSkinTolerance, "backpack y");
    expectnear(axes[2], {1.0f, 0.0f, 0.0f}, kSkinTolerance, "backpack z");
}

}  // namespace

} // namespace GAME_TEST_FILE
