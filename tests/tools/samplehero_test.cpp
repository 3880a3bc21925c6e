/*
 * Each test here builds the sample hero afresh and holds his tables against what the rest of the
 * program reads from them. The skeleton comes first: bone numbers, names and groups, the last also
 * checked by writing the names out as text and loading them back. After it come the skin weights,
 * the posture points, the motions' keys and the key rules that lead from motion to motion, and
 * these are tried on the real keyboard update too. The last test casts rays at the head in the
 * bind mesh and counts the colours they meet.
 */
#include "tools/samplehero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "anim/keyrules.h"
#include "base/oncebox.h"
#include "import/animmodelloader.h"
#include "import/textscan.h"
#include "tools/authoringtext.h"
#include "tools/samplelevels.h"
#include "platform/headless/headless.h"
#include "tests/common/boxes.h"

namespace GAME_TEST_FILE {

namespace {

// His soles lie `pelvisheight` below the pelvis, so this position stands him on a floor at height
// 0. The 7 is the texture number that the skin test expects to find on his one texture layer.
CAnimModel samplemodel() { return samplehero::makehero({0, samplehero::pelvisheight, 0}, 7); }

// The hero keeps his bone lists unsigned and the imported model keeps them signed, so they need
// converting before they can be compared. The braces pick the vector's iterator range constructor,
// since iterators cannot become integers.
std::vector<std::int32_t> signedlist(const std::vector<std::uint32_t>& v) { return {v.begin(), v.end()}; }

// The text import reads the hero's bone names, in his order, into his own groups and lists.
TEST(SampleHero, TheImportNamesEveryBoneIntoItsGroup)
{
    const CAnimModel h = samplemodel();
    std::vector<authoringtext::Node> nodes;
    // Only the names go into the file, so the groups and lists compared below must have been
    // worked out by the loader from the names and their order.
    for (const CBone& bone : h.bones_vec)
        nodes.emplace_back(bone.name);
    const std::string text = authoringtext::motionfile(nodes);
    TextStream file(text);
    CAnimModel_L model;
    CAnimModelLoader::loadanimotionfile(file, model, "ST_STAND.ano");
    // A wrong count stops the test here, because the loop below indexes both bone vectors with the
    // same number.
    ASSERT_EQ(model.bones_vec.size(), h.bones_vec.size());
    for (std::size_t b = 0; b < h.bones_vec.size(); ++b) {
        EXPECT_EQ(model.bones_vec[b].name, h.bones_vec[b].name);
        EXPECT_EQ(model.bones_vec[b].group, h.bones_vec[b].group) << h.bones_vec[b].name;
    }
    // Whole vectors are compared, so a bone missing, added or in a different place in the list
    // fails as well.
    EXPECT_EQ(model.legbonesids_vec, signedlist(h.legbonesids_vec));
    EXPECT_EQ(model.torsobonesids_vec, signedlist(h.torsobonesids_vec));
    EXPECT_EQ(model.armbonesids_vec, signedlist(h.armbonesids_vec));
    EXPECT_EQ(model.headbonesids_vec, signedlist(h.headbonesids_vec));
}

// The numbers the game addresses.
TEST(SampleHero, BonesSitWhereTheGameLooksForThem)
{
    const CAnimModel h = samplemodel();
    // The checks below index up to bone 32, so a shorter skeleton has to end the test at once.
    ASSERT_EQ(h.bones_vec.size(), 33u);
    struct Named {
        std::size_t bone;
        const char* name;
    };
    for (const Named& n : {Named{0, "Bip01 Pelvis"}, Named{10, "Bip01 Spine1"}, Named{32, "Bip01 Head"},
                           Named{samplelevel::kRightThigh, "Bip01 R Thigh"}, Named{samplelevel::kRightHand, "Bip01 R Hand"},
                           Named{samplelevel::kLeftHand, "Bip01 L Hand"}, Named{11, "Bip01 R Clavicle"},
                           Named{21, "Bip01 L Clavicle"}})
        EXPECT_EQ(h.bones_vec[n.bone].name, n.name);
    // The places within the lists matter here as well as the members: the torso's third entry is
    // bone 10 and the head's second is bone 32. A list too short for them makes at() throw.
    EXPECT_EQ(h.torsobonesids_vec.at(2), 10u);
    EXPECT_EQ(h.headbonesids_vec.at(1), 32u);
    // The aim overlays hold arm bones only; nothing from 9 on is a leg.
    for (std::size_t b = 12; b <= 30; ++b) {
        // Bone 21 is the left clavicle and is left out of the check, just as the loop starts at
        // 12, past the right clavicle at 11.
        if (b != 21) {
            EXPECT_EQ(h.bones_vec[b].group, CAnimModel::group_arms) << b;
        }
    }
    for (std::size_t b = 9; b <= 32; ++b)
        EXPECT_NE(h.bones_vec[b].group, CAnimModel::group_legs) << b;
    // Shot zones: 1-3 right leg, 4-7 left leg, 31-32 head.
    for (std::size_t b = 1; b <= 7; ++b)
        EXPECT_EQ(h.bones_vec[b].name.substr(0, 7), b <= 3 ? "Bip01 R" : "Bip01 L") << b;
}

// The weights are stored by bone, so a first pass over the bones gathers each vertex's total and
// number of entries, and a second pass over the vertices judges them. A vertex that no bone holds
// keeps a sum of 0 and fails there.
TEST(SampleHero, EveryVertexIsSkinnedWithWeightsSummingToOne)
{
    const CAnimModel h = samplemodel();
    const std::size_t n = h.modelpos0.verts_vec.size();
    ASSERT_GE(h.modelpos0.trifaces_vec.size(), 200u);
    std::vector<float> sum(n, 0.0f);
    std::vector<int> bones(n, 0);
    for (std::size_t b = 0; b < h.bones_vec.size(); ++b)
        for (const CVertsData& v : h.bones_vec[b].influencedverts_vec) {
            // This must come before the additions below, which would otherwise write outside both
            // arrays.
            ASSERT_LT(v.vertexindex, n);
            sum[v.vertexindex] += v.weight;
            ++bones[v.vertexindex];
            // The bind offset puts the vertex back where the mesh has it.
            const CVector3f at = samplelevel::bindposition(static_cast<std::int32_t>(b)) + v.offset;
            EXPECT_NEAR(length(at - h.modelpos0.verts_vec[v.vertexindex]), 0.0f, 1e-4f);
        }
    for (std::size_t v = 0; v < n; ++v) {
        EXPECT_NEAR(sum[v], 1.0f, 1e-6f) << v;
        // It is list entries that are counted, so a vertex entered twice under one bone counts as
        // two.
        EXPECT_TRUE(bones[v] == 1 || bones[v] == 2) << v;
    }
    ASSERT_EQ(h.modelpos0.textures_vec.size(), 1u);
    ASSERT_EQ(h.modelpos0.textures_vec[0].texturesex_vec.size(), 1u);
    EXPECT_EQ(h.modelpos0.textures_vec[0].texturesex_vec[0].texture, 7u);
    // Texture faces run parallel to the mesh's triangles, one for each; the ray test further down
    // relies on this when it looks up a colour by triangle number.
    EXPECT_EQ(h.modelpos0.textures_vec[0].texturesex_vec[0].textfaces_vec.size(), h.modelpos0.trifaces_vec.size());
    EXPECT_EQ(h.modelpos0.vertcolors_vec.size(), n);
    // His soles touch the ground `pelvisheight` below the pelvis.
    float lowest = 0.0f;
    for (const CVector3f& v : h.modelpos0.verts_vec)
        lowest = std::min(lowest, v.y);
    EXPECT_NEAR(lowest, -samplehero::pelvisheight, 0.01f);
}

TEST(SampleHero, PoseHelpersFaceHisWay)
{
    const CAnimModel h = samplemodel();
    ASSERT_EQ(h.animposehelpers.size(), 3u);
    // Standing and hanging his pelvis stands its height over his soles; squatting, lower.
    for (const std::int32_t posture : {posture_standing, posture_hanging, posture_squatting}) {
        // The six points work in pairs along the axes: 0 over 1, 2 to the left of 3, 4 ahead of 5.
        // They are measured from the pelvis, which is why point 1 lies at minus the pelvis height.
        const auto& p = h.animposehelpers[static_cast<std::size_t>(posture)].points;
        EXPECT_GT((p[0] - p[1]).y, 0.0f);
        EXPECT_GT((p[2] - p[3]).x, 0.0f);  // his left
        EXPECT_GT((p[4] - p[5]).z, 0.0f);  // his front
        const float pelvis =
            posture == posture_squatting ? samplehero::squatpelvisheight : samplehero::pelvisheight;
        EXPECT_NEAR(p[1].y, -pelvis, 0.01f) << posture;
    }
}

TEST(SampleHero, EveryBoneHoldsEveryMotionWithOrderedKeys)
{
    const CAnimModel h = samplemodel();
    const auto& table = samplehero::motions();
    const std::vector<CAnimotion>& first = h.bones_vec[0].animotions_vec;
    // The motions of the table come first and in its order, with further ones after them. The
    // checks that use `table[m]` depend on that order.
    ASSERT_GT(first.size(), table.size());
    for (std::size_t b = 0; b < h.bones_vec.size(); ++b) {
        const CBone& bone = h.bones_vec[b];
        ASSERT_EQ(bone.animotions_vec.size(), first.size());
        for (std::size_t m = 0; m < bone.animotions_vec.size(); ++m) {
            const CAnimotion& motion = bone.animotions_vec[m];
            EXPECT_EQ(motion.id, first[m].id);
            const auto& rot = motion.transforms.animrot.rotkeys;
            ASSERT_FALSE(rot.empty());
            EXPECT_EQ(rot.front().time, 0u);
            // Times must rise strictly, so two keys at the same time fail too. With the first key
            // at 0, a motion of two or more keys has a length above zero.
            for (std::size_t k = 1; k < rot.size(); ++k)
                EXPECT_GT(rot[k].time, rot[k - 1].time);
            for (const CScaleKey& s : motion.transforms.animscale.scalekeys)
                EXPECT_EQ(s.scale, (CVector3f{1, 1, 1}));
            // Motions past the table's end have no row to compare with; for them only the id, the
            // key times and the scale are checked.
            if (m >= table.size())
                continue;
            EXPECT_EQ(motion.id, table[m].id);
            EXPECT_GE(rot.size(), 2u);
            // Only the root bone's keys carry the flag; the same motion's keys on the other bones
            // must hold 0.
            for (const CRotKey& k : rot)
                EXPECT_EQ(k.flag, b == 0 ? 1 : 0) << "motion " << table[m].id;
            if (b == 0) {
                // The root's last position key must equal the table's travel exactly, with no
                // tolerance.
                EXPECT_EQ(motion.transforms.animpos.poskeys.back().pos, table[m].travel);
            }
        }
    }
    std::set<std::int32_t> ids;
    for (const CAnimotion& m : first)
        EXPECT_TRUE(ids.insert(m.id).second) << "twice: " << m.id;
    // The ground motions, those the locomotion switches to, and the vitals' motions.
    for (std::int32_t id : {0, 22, 23, 3, 4, 5, 6, 7, 8, 39, 40, 41, 42, 43, 44, 24, 25, 26, 27, 28, 29, 9, 10, 11, 12,
                            13, 14, 15, 16, 17, 18, 1, 2, 30, 46, 45, 31, 116, 117, 118, 119})
        EXPECT_EQ(ids.count(id), 1u) << id;
    // Motion data only for motions he has, each once.
    std::set<std::int32_t> data;
    for (const CAnimotion_Data& d : h.animodata_vec) {
        EXPECT_EQ(ids.count(d.animoid), 1u) << d.animoid;
        EXPECT_TRUE(data.insert(d.animoid).second) << d.animoid;
    }
}

// Every key list the input can make, in every motion, finds its rule: no sync error, and
// the rule leads to a motion the hero has, at once only when it starts something new.
TEST(SampleHero, EveryKeyListHasARuleInEveryMotion)
{
    ASSERT_EQ(samplehero::keylists().size(), 29u);
    const CAnimModel h = samplemodel();
    std::set<std::int32_t> ids;
    for (const CAnimotion& m : h.bones_vec[0].animotions_vec)
        ids.insert(m.id);
    for (std::size_t d = 0; d < h.animodata_vec.size(); ++d) {
        const CAnimotion_Data& data = h.animodata_vec[d];
        ASSERT_EQ(data.pressedkeyssettings_vec.size(), 29u);
        for (const CPressedKeysSettings& rule : data.pressedkeyssettings_vec) {
            EXPECT_EQ(ids.count(rule.instepanimoid), 1u);
            // A negative index would turn into a huge one in the cast below, so it has to stop the
            // test first.
            ASSERT_GE(rule.instepanimodata_index, 0);
            EXPECT_EQ(h.animodata_vec[static_cast<std::size_t>(rule.instepanimodata_index)].animoid, rule.instepanimoid);
            // A rule that keeps him in the motion he is already in must wait for its end.
            if (rule.instepanimoid == data.animoid) {
                EXPECT_EQ(rule.immediate, 0) << data.animoid;
            }
        }
    }
    // Boxes left from earlier tests are cleared first, so that one found at the end comes from the
    // loops below.
    platform::headless::clearmessageboxes();
    forgetshownboxes();
    CAnimModel character = h;
    for (const auto& keys : samplehero::keylists()) {
        for (std::size_t d = 0; d < h.animodata_vec.size(); ++d) {
            // The motion is set anew before every update, so whatever the previous update did to
            // this index cannot carry over and each pair of key list and motion is tried.
            character.curanimodata_index = static_cast<std::int32_t>(d);
            ombrelkeyboardupdate(character, keys, 0, 0, 1000);
        }
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(testsupport::boxes().empty()) << testsupport::boxes().front();
}

// Up and Space while walking or running jump forward at once, from a sprint the long jump;
// a stopping step runs out first.
TEST(SampleHero, UpAndSpaceOnTheMoveJumpForwardAndFromASprintLongJump)
{
    const CAnimModel h = samplemodel();
    const std::vector<std::string> keys = {"UP", "RALT"};
    // A target of -1 stands for no jump: such a rule must neither act at once nor call anything.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {ST_STAND, ST_FRONT_NORMALJUMP},
        {ST_FW_RIGHTFOOT_WALK_START, ST_FRONT_NORMALJUMP},
        {ST_FW_LEFTFOOT_WALK_CONTINUE, ST_FRONT_NORMALJUMP},
        {ST_FS_RIGHTFOOT_SLOWRUN_START, ST_FRONT_NORMALJUMP},
        {ST_FS_LEFTFOOT_SLOWRUN_CONTINUE, ST_FRONT_NORMALJUMP},
        {ST_FF_RIGHTFOOT_FASTRUN_START, ST_FRONT_NORMALLONGJUMP},
        {ST_FF_RIGHTFOOT_FASTRUN_CONTINUE, ST_FRONT_NORMALLONGJUMP},
        {ST_FF_LEFTFOOT_FASTRUN_START, ST_FRONT_NORMALLONGJUMP},
        {ST_FF_LEFTFOOT_FASTRUN_CONTINUE, ST_FRONT_NORMALLONGJUMP},
        {ST_FW_RIGHTFOOT_WALK_STOP, -1},
        {ST_FS_LEFTFOOT_SLOWRUN_STOP, -1},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from);
        const auto data = std::find_if(h.animodata_vec.begin(), h.animodata_vec.end(),
                                       [from](const CAnimotion_Data& d) { return d.animoid == from; });
        ASSERT_NE(data, h.animodata_vec.end());
        const std::vector<CPressedKeysSettings>& rules = data->pressedkeyssettings_vec;
        // The key lists are compared as vectors, so the order counts: a rule stored as RALT, UP
        // would not be found.
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const CPressedKeysSettings& r) { return r.pressedkeys_vec == keys; });
        ASSERT_NE(rule, rules.end());
        if (to < 0) {
            EXPECT_EQ(rule->immediate, 0);
            EXPECT_TRUE(rule->funccalls_vec.empty());
            continue;
        }
        // The target is held in three places, the motion id, the legs' id and the index into the
        // motion data, and all three must agree.
        EXPECT_EQ(rule->instepanimoid, to);
        EXPECT_EQ(rule->legsanimoid, to);
        EXPECT_EQ(h.animodata_vec[static_cast<std::size_t>(rule->instepanimodata_index)].animoid, to);
        EXPECT_EQ(rule->immediate, 1);
        EXPECT_EQ(rule->funccalls_vec, std::vector<std::int32_t>{0});
    }
}

// What a viewer looking straight at the head from in front (+z, the way he faces) or from
// behind sees: the colour band of the first face each ray meets, over a grid across the head.
std::map<samplehero::ClothBand, int> heroheadseenfrom(const CModel& m, float towards)
{
    const CVector3f head = samplelevel::bindposition(32);
    const auto& layer = m.textures_vec.at(0).texturesex_vec.at(0);
    std::map<samplehero::ClothBand, int> seen;
    // The grid has 20 columns and 26 rows, 520 rays in all, which is the measure for the counts
    // expected below. The steps are exact in floating point, so the last column and row are not
    // lost to rounding.
    for (float x = -9.5f; x <= 9.5f; x += 1.0f)
        for (float y = 1.5f; y <= 26.5f; y += 1.0f) {
            // Each ray starts 100 units back against its own direction: with `towards` at -1 it
            // starts at z +100 from the head and looks along -z, which is the view from in front.
            const CVector3f from = head + CVector3f{x, y, -100.0f * towards};
            const CVector3f dir{0.0f, 0.0f, towards};
            float nearest = 1.0e9f;
            std::size_t hit = m.trifaces_vec.size();
            for (std::size_t f = 0; f < m.trifaces_vec.size(); ++f) {
                const auto& v = m.trifaces_vec[f].vertindices;
                const CVector3f a = m.verts_vec[v[0]], e1 = m.verts_vec[v[1]] - a, e2 = m.verts_vec[v[2]] - a;
                // This is the Möller-Trumbore test: u and w place the hit within the triangle and
                // t is the distance along the ray, as `dir` has length 1. A determinant near 0
                // means the ray runs parallel to the face. Its sign is not looked at, so faces
                // turned either way are hit.
                const CVector3f p = cross(dir, e2);
                const float det = dot(e1, p);
                if (std::fabs(det) < 1e-9f)
                    continue;
                const CVector3f s = from - a;
                const float u = dot(s, p) / det;
                const CVector3f q = cross(s, e1);
                const float w = dot(dir, q) / det;
                const float t = dot(e2, q) / det;
                if (u < 0.0f || w < 0.0f || u + w > 1.0f || t <= 0.0f || t >= nearest)
                    continue;
                nearest = t;
                hit = f;
            }
            // The triangle count doubles as the mark for no hit; rays that pass him by are not
            // counted under any band.
            if (hit == m.trifaces_vec.size())
                continue;
            // The bands share the texture's width equally, so u times their number, cut to a whole
            // number, gives the band: with 8 bands, u = 0.55 gives 4.4 and so band 4. One corner
            // is enough only while a face keeps to a single band.
            const float u = layer.textcoords_vec[layer.textfaces_vec[hit].coordindices[0]].x;
            ++seen[static_cast<samplehero::ClothBand>(static_cast<int>(u * static_cast<float>(samplehero::clothbands)))];
        }
    return seen;
}

// His face shows the way he faces: from in front, skin with eyes, pupils and brows, a mouth;
// from behind, hair alone. The face's bands are coloured apart from the skin and the hair.
TEST(SampleHero, FromInFrontHisHeadShowsAFaceAndFromBehindHair)
{
    const CAnimModel h = samplemodel();
    std::map<samplehero::ClothBand, int> front = heroheadseenfrom(h.modelpos0, -1.0f);
    std::map<samplehero::ClothBand, int> back = heroheadseenfrom(h.modelpos0, 1.0f);
    EXPECT_GT(front[samplehero::band_skin], 150);
    EXPECT_GE(front[samplehero::band_eyes], 6);
    EXPECT_GE(front[samplehero::band_lips], 6);
    EXPECT_GE(front[samplehero::band_hair], 30) << "pupils, brows and the fringe";
    EXPECT_GT(back[samplehero::band_hair], 380);
    // Looking up a band that no ray met adds it with a count of 0, so the sum works for absent
    // bands; this is also why the maps are not const.
    EXPECT_EQ(back[samplehero::band_skin] + back[samplehero::band_eyes] + back[samplehero::band_lips], 0);

    const samplehero::BodyColours& c = samplehero::herocolours();
    for (const CVector3f& feature : {c.eyes, c.lips, c.hair})
        EXPECT_GT(length(feature - c.skin), 0.3f);
    // The pupils are counted under the hair's band, so the eyes must stand apart from that colour
    // too, or the pupils would not show.
    EXPECT_GT(length(c.eyes - c.hair), 0.3f);
}

} // namespace

} // namespace GAME_TEST_FILE
