// What a resolved shot shows at the muzzle: the weapon's particles at the hand and a short
// light on the visible world corners it reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "render/characterlight.h"
#include "render/visibility.h"
#include "scene/scene.h"
#include "support/armedhero.h"
#include "weapons/muzzleeffects.h"

namespace GAME_TEST_FILE {

using namespace weapontest;

namespace {

using Adds = std::vector<CScene::CDynLight::CDynLightModel_Affected::CVertColorData>;

// Muzzle at the origin, reach 5. Vertex 0 faces it at 3, vertex 1 lies exactly at the
// reach, vertex 2 at 4.9 faces away, vertex 3 is far. Triangle 0 = (0, 1, 2), triangle
// 1 = (3, 0, 2) share vertices 0 and 2.
CScene muzzlescene()
{
    // Seen from the origin the vertices lie 3, 5, 4.9 and 100 away, so against a range of 5 only
    // the first and third come under it.
    CScene scene;
    CModelEx wall;
    CModel& mesh = wall.model;
    mesh.verts_vec = {{0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 4.9f}, {100.0f, 0.0f, 0.0f}};
    // The one normal points along +z. At vertex 0 (z = -3) that is straight at the muzzle, at
    // vertex 2 (z = 4.9) straight away from it, so a corner gets either the full facing share or
    // none.
    mesh.vertnormals_vec = {{0.0f, 0.0f, 1.0f}};
    mesh.vertcolors_vec = {{0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    CTriangle t0;
    t0.vertindices = {0, 1, 2};
    t0.colorindices = {0, 1, 1};
    CTriangle t1;
    t1.vertindices = {3, 0, 2};
    t1.colorindices = {1, 0, 1};
    mesh.trifaces_vec = {t0, t1};
    scene.models_vec.push_back(wall);

    COctreeNode leaf;
    leaf.model_octree_rep_vec.push_back({0, {0, 1}});
    scene.octreenodes_vec.push_back(leaf);
    // Light reaches the wall through the visible leaves, so without this entry the mesh would stay
    // dark.
    scene.camera.visibleleaves_vec = {0};

    CAnimModel hero = armedhero();
    hero.shotorigin = {};
    scene.hero = hero;
    CWeaponProperties properties = pistol("");
    properties.muzzlelight.range = 5.0f;
    properties.muzzlelight.constantattenuation = 2.0f;
    properties.muzzlelight.lifetime = 60.0f;
    properties.muzzlelight.color = {1.0f, 0.5f, 2.0f};
    scene.worldweapons.push_back(properties);
    return scene;
}

} // namespace

// The added colour is light colour times vertex colour times attenuation: {1, 0.5, 2} * {0.5, 1,
// 1} / 2 = {0.25, 0.25, 1}. The number before it is four times the corner's place in the mesh, at
// three corners a triangle, so corner 2 of triangle 0 gives 8. A vertex shared within one face
// list is recorded once, at the first corner that names it.
TEST(MuzzleLight, ReachFacingAndSharedCorners)
{
    CScene scene = muzzlescene();
    addmuzzleeffects(scene, scene.hero, 4000);
    ASSERT_EQ(scene.dynlights_vec.size(), 1u);
    const CScene::CDynLight& light = scene.dynlights_vec[0];
    EXPECT_EQ(light.duration, 60u);
    EXPECT_EQ(light.starttime, 4000u);
    ASSERT_EQ(light.affectedmodels_vec.size(), 1u);
    EXPECT_EQ(light.affectedmodels_vec[0].modelindex, 0);
    EXPECT_EQ(light.affectedmodels_vec[0].inactive, 0);
    // Corner 0 of triangle 0 lit at 1/2; the corner at exactly the reach skipped; the corner
    // facing away recorded dark; triangle 1 adds nothing: its near vertices are done.
    const Adds expected = {{0, {0.25f, 0.25f, 1.0f}}, {8, {0.0f, 0.0f, 0.0f}}};
    EXPECT_EQ(light.affectedmodels_vec[0].vertcoloradds_vec, expected);
}

// Vertices count as done only within one face list. The second leaf names triangle 1 again, where
// vertex 0 is corner 1 and vertex 2 is corner 2, so the records sit at 4 * (3 + 1) = 16 and 4 * (3
// + 2) = 20.
TEST(MuzzleLight, EachFaceListLightsItsOwnCorners)
{
    CScene scene = muzzlescene();
    COctreeNode second;
    second.model_octree_rep_vec.push_back({0, {1}});
    scene.octreenodes_vec.push_back(second);
    scene.camera.visibleleaves_vec = {0, 1};
    addmuzzleeffects(scene, scene.hero, 4000);
    ASSERT_EQ(scene.dynlights_vec.size(), 1u);
    ASSERT_EQ(scene.dynlights_vec[0].affectedmodels_vec.size(), 2u);
    const Adds again = {{16, {0.25f, 0.25f, 1.0f}}, {20, {0.0f, 0.0f, 0.0f}}};
    EXPECT_EQ(scene.dynlights_vec[0].affectedmodels_vec[1].vertcoloradds_vec, again);
}

// A mesh built without vertex colours takes the light as a white one would.
TEST(MuzzleLight, AnUncolouredMeshIsLitAsWhite)
{
    CScene scene = muzzlescene();
    scene.models_vec[0].model.vertcolors_vec.clear();
    addmuzzleeffects(scene, scene.hero, 4000);
    ASSERT_EQ(scene.dynlights_vec.size(), 1u);
    ASSERT_EQ(scene.dynlights_vec[0].affectedmodels_vec.size(), 1u);
    // Red rises from 0.25 to 1 * 1 / 2 = 0.5, as the vertex colour no longer halves it.
    const Adds expected = {{0, {0.5f, 0.25f, 1.0f}}, {8, {0.0f, 0.0f, 0.0f}}};
    EXPECT_EQ(scene.dynlights_vec[0].affectedmodels_vec[0].vertcoloradds_vec, expected);
}

TEST(MuzzleLight, NothingInReachMakesNoLight)
{
    CScene scene = muzzlescene();
    scene.worldweapons[0].muzzlelight.range = 0.0f;
    addmuzzleeffects(scene, scene.hero, 4000);
    EXPECT_TRUE(scene.dynlights_vec.empty());

    // The range is put back so that the empty leaf list alone accounts for the second result.
    scene.worldweapons[0].muzzlelight.range = 5.0f;
    scene.camera.visibleleaves_vec.clear();
    addmuzzleeffects(scene, scene.hero, 4000);
    EXPECT_TRUE(scene.dynlights_vec.empty()) << "only visible leaves are lit";
}

// The last millisecond still counts: a light started at 4000 for 60 ms is kept at 4060 and dropped
// at 4061.
TEST(MuzzleLight, LifeInWholeMilliseconds)
{
    CScene scene = muzzlescene();
    addmuzzleeffects(scene, scene.hero, 4000);
    applydynlights(scene, 4060);
    EXPECT_EQ(scene.dynlights_vec.size(), 1u);
    applydynlights(scene, 4061);
    EXPECT_TRUE(scene.dynlights_vec.empty()) << "60.0 lasts 60 ms, not the float's bits";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::uint32_t longest = 2147483647u;
    // Fractions are cut off, not rounded, so 60.9 gives 60. Negative values and NaN give 0, and
    // values past the largest signed 32-bit number, infinity included, stop at that number.
    const std::pair<float, std::uint32_t> rows[] = {{60.0f, 60}, {60.9f, 60}, {0.4f, 0}, {-5.0f, 0}, {-0.0f, 0},
                                                    {nan, 0},    {3e9f, longest}, {std::numeric_limits<float>::infinity(), longest}};
    for (const auto& [stored, ms] : rows)
        EXPECT_EQ(muzzlelightlife(stored), ms) << stored;
}

TEST(MuzzleLight, AttenuationSharedWithCharacters)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        float constant, linear, quadratic, distance, expected;
    };
    // The factor is 1 / (constant + linear * d + quadratic * d * d), so the second row is 1 / (1 +
    // 2 + 4). A sum that is zero, infinite or NaN gives 1 instead.
    const Row rows[] = {
        {4.0f, 1.0f, 1.0f, 0.0f, 0.25f},  // at the light: 1 / constant
        {1.0f, 1.0f, 1.0f, 2.0f, 1.0f / 7.0f},
        {0.0f, 0.0f, 0.0f, 3.0f, 1.0f},   // no terms: unattenuated, not infinite
        {inf, 0.0f, 0.0f, 1.0f, 1.0f},
        {0.0f, inf, 0.0f, 0.0f, 1.0f},    // infinity times 0
        {-2.0f, 0.0f, 0.0f, 1.0f, -0.5f}, // kept as computed
    };
    for (const Row& row : rows)
        EXPECT_EQ(lightattenuation(row.constant, row.linear, row.quadratic, row.distance), row.expected)
            << row.constant << " " << row.linear << " " << row.distance;
}

TEST(MuzzleParticles, BurstAtTheHandUnturned)
{
    CScene scene = muzzlescene();
    CParticleEmitter emitter;
    emitter.emitterbillboards.resize(2);
    emitter.emitterbillboards[0].timetolive = 150;
    emitter.emitterbillboards[0].basepos = {9.0f, 9.0f, 9.0f};
    // Two emitters of two billboards each: one burst copies a single emitter, so the list grows
    // from 1 to 3 and not to 5.
    scene.worldweapons[0].particleemittermanager.particleemitter_vec = {emitter, emitter};
    scene.billboardsmanager.billboards_vec.resize(1);
    CAnimModelAccess::CWeapon& weapon = heldweapon(scene.hero);
    weapon.handoffset = {1.0f, 2.0f, 3.0f};
    weapon.effectpoint = {0.0f, 0.0f, 7.0f};
    // The expected place leaves this rotation out. Bone position, hero position, hand offset and
    // effect point are simply added, the last two giving (1, 2, 3) + (0, 0, 7) = (1, 2, 10).
    scene.hero.bones_vec[kHandBone].rotation = {0.0f, 0.0f, 1.0f, 0.0f};

    addmuzzleeffects(scene, scene.hero, 4000);
    const std::vector<CBillBoard>& list = scene.billboardsmanager.billboards_vec;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].basepos, CVector3f{}) << "billboards already there stay";
    const CVector3f place = scene.hero.bones_vec[kHandBone].position + scene.hero.position + CVector3f{1.0f, 2.0f, 10.0f};
    for (std::size_t b = 1; b < 3; ++b) {
        EXPECT_EQ(list[b].basepos, place);
        EXPECT_EQ(list[b].starttick, 4000u);
    }
    EXPECT_EQ(list[1].timetolive, 150u);
    EXPECT_EQ(scene.worldweapons[0].particleemittermanager.currentemitter, 0u);
    EXPECT_EQ(scene.dynlights_vec.size(), 1u);

    scene.worldweapons[0].particleemittermanager.particleemitter_vec.clear();
    // The first light is still counted at 4100 although its 60 ms are over, because expiry happens
    // in applydynlights(), which is not called here.
    addmuzzleeffects(scene, scene.hero, 4100);
    EXPECT_EQ(list.size(), 3u) << "no emitter: no particles";
    EXPECT_EQ(scene.dynlights_vec.size(), 2u) << "the light all the same";
}

TEST(MuzzleParticles, NoCurrentWeaponShowsNothing)
{
    CScene scene = muzzlescene();
    scene.hero.animmodelaccess.curweapon_index = -1;
    addmuzzleeffects(scene, scene.hero, 4000);
    EXPECT_TRUE(scene.dynlights_vec.empty());
}

} // namespace GAME_TEST_FILE
