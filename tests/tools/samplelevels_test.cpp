#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

namespace {

// The pose fit centres the collision volumes at half the sum of a posture's six helper
// points; the volume's height axis runs from p1 to p0. The sample hero's volumes must sit
// on his feet: centred half way between p1 (the feet) and p0 (the top).
TEST(SampleHero, EveryPostureCentresItsCollisionVolumeHalfWayUp)
{
    const CAnimModel hero = samplelevel::makeminimalhero({100, 0, -50});
    ASSERT_EQ(hero.animposehelpers.size(), 3u);
    for (std::size_t posture = 0; posture < hero.animposehelpers.size(); ++posture) {
        SCOPED_TRACE(posture);
        const auto& p = hero.animposehelpers[posture].points;
        CVector3f sum;
        for (const CVector3f& point : p)
            sum += point;
        const CVector3f centreoffset = sum * 0.5f;
        const CVector3f halfway = (p[0] + p[1]) * 0.5f;
        EXPECT_NEAR(centreoffset.x, halfway.x, 1e-4f);
        EXPECT_NEAR(centreoffset.y, halfway.y, 1e-4f);
        EXPECT_NEAR(centreoffset.z, halfway.z, 1e-4f);
        EXPECT_EQ(p[1], CVector3f{}) << "the height axis starts at the feet";
        EXPECT_GT(p[0].y, 90.0f);
        // Width and depth axes of non-zero length, across the height axis.
        EXPECT_GT(length(p[2] - p[3]), 1.0f);
        EXPECT_GT(length(p[4] - p[5]), 1.0f);
        EXPECT_EQ(dot(p[2] - p[3], p[0] - p[1]), 0.0f);
        EXPECT_EQ(dot(p[4] - p[5], p[0] - p[1]), 0.0f);
    }
}

// Locomotion on the ground runs while the root's current rotation key carries the collision
// flag: every key of the added motions' roots carries it, no other bone's does.
TEST(SampleHero, GroundMotionsSwitchTheCollisionResponseOn)
{
    CAnimModel hero = samplelevel::makeminimalhero();
    samplelevel::addgroundmotions(hero);
    const std::int32_t ids[] = {ST_FRONT_SLIDE, ST_BACK_SLIDE, ST_BUMPONJUMP, ST_FRONT_SKID,
                                ST_F3S_LEFTFOOT_3STEPS, ST_F3S_RIGHTFOOT_3STEPS, SHIELDFACEANDHEAD};
    for (const CBone& bone : hero.bones_vec)
        ASSERT_EQ(bone.animotions_vec.size(), 8u);
    for (std::size_t m = 1; m < 8; ++m) {
        SCOPED_TRACE(m);
        for (std::size_t b = 0; b < hero.bones_vec.size(); ++b) {
            const CAnimotion& motion = hero.bones_vec[b].animotions_vec[m];
            EXPECT_EQ(motion.id, ids[m - 1]);
            ASSERT_GE(motion.transforms.animrot.rotkeys.size(), 2u);
            for (const CRotKey& key : motion.transforms.animrot.rotkeys)
                EXPECT_EQ(key.flag, b == 0 ? 1 : 0);
        }
        // Its rules: a slide goes on sliding, anything else stands at its end.
        const CAnimotion_Data& data = hero.animodata_vec[m];
        EXPECT_EQ(data.animoid, ids[m - 1]);
        const bool slide = ids[m - 1] == ST_FRONT_SLIDE || ids[m - 1] == ST_BACK_SLIDE;
        for (const CPressedKeysSettings& rule : data.pressedkeyssettings_vec) {
            EXPECT_EQ(rule.legsanimoid, slide ? ids[m - 1] : ST_STAND);
            EXPECT_EQ(hero.animodata_vec[static_cast<std::size_t>(rule.legsanimodata_index)].animoid, rule.legsanimoid);
        }
        EXPECT_EQ(data.pressedkeyssettings_vec.size(), hero.animodata_vec[0].pressedkeyssettings_vec.size());
    }
}

TEST(SampleHero, JumpsTakeOffAtTheirMarkerAndFallsAreMarkedThroughout)
{
    CAnimModel hero = samplelevel::makeminimalhero();
    samplelevel::addairbornemotions(hero);
    const std::int32_t ids[] = {ST_FRONT_NORMALJUMP, ST_UP_NORMALJUMP, ST_BACK_SPINJUMP, ST_FRONT_NORMALLONGJUMP,
                                ST_RIGHT_SPINJUMP,   ST_LEFT_SPINJUMP, ST_FALLING,       HA_HANG_WHENFALLING};
    for (std::size_t m = 1; m <= 8; ++m) {
        const std::int32_t id = ids[m - 1];
        const bool fall = id == ST_FALLING || id == HA_HANG_WHENFALLING;
        SCOPED_TRACE(id);
        for (std::size_t b = 0; b < hero.bones_vec.size(); ++b) {
            const CAnimotion& motion = hero.bones_vec[b].animotions_vec[m];
            EXPECT_EQ(motion.id, id);
            const std::vector<CRotKey>& keys = motion.transforms.animrot.rotkeys;
            ASSERT_EQ(keys.size(), fall ? 2u : 4u);
            for (std::size_t k = 0; k < keys.size(); ++k) {
                EXPECT_EQ(keys[k].flag, b == 0 ? 1 : 0);
                EXPECT_EQ(keys[k].marker, fall || k >= 2 ? 1 : 0) << k;
                if (k > 0) {
                    EXPECT_GT(keys[k].time, keys[k - 1].time);
                }
            }
        }
        const CAnimotion_Data& data = hero.animodata_vec[m];
        EXPECT_EQ(data.animoid, id);
        EXPECT_EQ(data.posture, id == HA_HANG_WHENFALLING ? posture_hanging : posture_standing);
        for (const CPressedKeysSettings& rule : data.pressedkeyssettings_vec) {
            EXPECT_EQ(rule.legsanimoid, fall ? id : ST_STAND);
            EXPECT_EQ(hero.animodata_vec[static_cast<std::size_t>(rule.legsanimodata_index)].animoid, rule.legsanimoid);
        }
    }
    // Standing: Space, alone or with an arrow, jumps at once and arms the jump's physics; the
    // first rule for those keys is the jump's.
    const std::vector<CPressedKeysSettings>& rules = hero.animodata_vec[0].pressedkeyssettings_vec;
    const std::pair<std::vector<std::string>, std::int32_t> jumps[] = {{{"UP", "RALT"}, ST_FRONT_NORMALJUMP},
                                                                       {{"RALT"}, ST_UP_NORMALJUMP},
                                                                       {{"DOWN", "RALT"}, ST_BACK_SPINJUMP},
                                                                       {{"RIGHT", "RALT"}, ST_RIGHT_SPINJUMP},
                                                                       {{"LEFT", "RALT"}, ST_LEFT_SPINJUMP}};
    for (const auto& [keys, id] : jumps) {
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const CPressedKeysSettings& r) { return r.pressedkeys_vec == keys; });
        ASSERT_NE(rule, rules.end()) << id;
        EXPECT_EQ(rule->legsanimoid, id);
        EXPECT_EQ(rule->instepanimoid, id);
        EXPECT_EQ(hero.animodata_vec[static_cast<std::size_t>(rule->instepanimodata_index)].animoid, id);
        EXPECT_EQ(rule->immediate, 1);
        EXPECT_EQ(rule->funccalls_vec, std::vector<std::int32_t>{0});
    }
}

// GL draws the side from which a triangle runs counter-clockwise and culls the other; the
// plane must face the same way, out of the solid.
void expectfacingout(const CModel& mesh, const CVector3f& inside)
{
    ASSERT_FALSE(mesh.trifaces_vec.empty());
    for (std::size_t t = 0; t < mesh.trifaces_vec.size(); ++t) {
        SCOPED_TRACE(t);
        const CTriangle& tri = mesh.trifaces_vec[t];
        const CVector3f& v0 = mesh.verts_vec[tri.vertindices[0]];
        const CVector3f& v1 = mesh.verts_vec[tri.vertindices[1]];
        const CVector3f& v2 = mesh.verts_vec[tri.vertindices[2]];
        const CVector3f front = normalised(cross(v1 - v0, v2 - v0));
        const CVector3f middle = (v0 + v1 + v2) * (1.0f / 3.0f);
        EXPECT_GT(dot(front, middle - inside), 0.0f) << "counter-clockwise seen from outside";
        const CVector3f n = tri.plane.unitnormal();
        EXPECT_NEAR(n.x, front.x, 1e-5f);
        EXPECT_NEAR(n.y, front.y, 1e-5f);
        EXPECT_NEAR(n.z, front.z, 1e-5f);
        EXPECT_LT(tri.plane.distance(inside), 0.0f);
        for (std::uint32_t k : tri.normalindices)
            EXPECT_GT(dot(mesh.vertnormals_vec[k], mesh.verts_vec[k] - inside), 0.0f) << "vertex " << k;
    }
}

TEST(SampleMeshes, BoxAndFloorFaceOutOfTheirSolids)
{
    const CVector3f centre{300, 5, -40};
    const CModel box = samplelevel::makeboxmesh("box", centre, {10, 20, 30}, 1);
    EXPECT_EQ(box.trifaces_vec.size(), 12u);
    expectfacingout(box, centre);

    const CModel floor = samplelevel::makefloormesh("floor", 7.0f, 100.0f, 1);
    EXPECT_EQ(floor.trifaces_vec.size(), 2u);
    expectfacingout(floor, {0, 6, 0});
    for (const CTriangle& tri : floor.trifaces_vec)
        EXPECT_EQ(tri.plane.unitnormal(), (CVector3f{0, 1, 0}));
}

} // namespace

} // namespace GAME_TEST_FILE
