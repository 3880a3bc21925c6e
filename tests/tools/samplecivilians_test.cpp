/*
 * Checks the civilian templates built by samplecivilians against the sample hero's skeleton and
 * against the colours and motion lists the same module reports. Each test builds its own templates
 * through templates(), so nothing carries over between tests and their order does not matter. A
 * kind is both a position in the template vector and a number passed to kindcolour and motionids,
 * and the first test ties that position to npctype. The motion test shows that the bones carry
 * exactly the list motionids gives, which lets the idle-rule test look motions up in that list
 * instead of walking the bones.
 */
#include "tools/samplecivilians.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "anim/animotions.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using samplecivilians::kindcount;

// The five numbers are texture ids in kind order, so kind k wears texture 3 + k; the colour test
// counts on that run when it looks for 3 + a.
std::vector<CNPC_Template> templates() { return samplecivilians::maketemplates({3, 4, 5, 6, 7}); }

bool has(const std::vector<std::int32_t>& ids, std::int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The kinds in order, each on the hero's 33 bones with their names and lists, the child
// smaller: its head stands lower above its pelvis.
TEST(SampleCivilians, FiveKindsOnTheHerosSkeleton)
{
    const std::vector<CNPC_Template> t = templates();
    // A wrong count must end the test here, because the loop and the checks after it index the
    // vector by kind.
    ASSERT_EQ(t.size(), static_cast<std::size_t>(kindcount));
    const CAnimModel hero = samplehero::makehero({}, 1);
    for (std::int32_t k = 0; k < kindcount; ++k) {
        const CAnimModel& body = t[static_cast<std::size_t>(k)].animmodel;
        EXPECT_EQ(t[static_cast<std::size_t>(k)].npctype, k);
        // The inner loop uses one index for both skeletons, so unequal bone counts have to stop
        // the test before it starts.
        ASSERT_EQ(body.bones_vec.size(), hero.bones_vec.size());
        for (std::size_t b = 0; b < body.bones_vec.size(); ++b) {
            EXPECT_EQ(body.bones_vec[b].name, hero.bones_vec[b].name);
            EXPECT_EQ(body.bones_vec[b].children, hero.bones_vec[b].children);
        }
        EXPECT_EQ(body.legbonesids_vec, hero.legbonesids_vec);
        EXPECT_EQ(body.torsobonesids_vec, hero.torsobonesids_vec);
        EXPECT_EQ(body.armbonesids_vec, hero.armbonesids_vec);
        EXPECT_EQ(body.headbonesids_vec, hero.headbonesids_vec);
        ASSERT_EQ(body.animposehelpers.size(), 3u) << k;
    }
    // Adds only the vertical offsets of bones 10 and 31, so the result is a height relative to the
    // pelvis and does not depend on where the model stands. Renumbering the hero's bones would
    // make these two indices measure something else.
    const auto neck = [](const CAnimModel& m) { return m.bones_vec[10].offset.y + m.bones_vec[31].offset.y; };
    EXPECT_LT(neck(t[samplecivilians::child].animmodel), 0.8f * neck(t[samplecivilians::young_man].animmodel));
    EXPECT_LT(t[samplecivilians::child].animmodel.animposehelpers[0].points[0].y,
              t[samplecivilians::young_man].animmodel.animposehelpers[0].points[0].y);
}

// Each kind's clothes are a colour of its own, saturated, and its body wears it.
TEST(SampleCivilians, KindsWearColoursFarApart)
{
    const std::vector<CNPC_Template> t = templates();
    for (std::int32_t a = 0; a < kindcount; ++a) {
        const CVector3f c = samplecivilians::kindcolour(a);
        const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
        // The spread between the strongest and weakest channel stands for saturation: a grey gives
        // 0, (0.9, 0.5, 0.4) gives 0.5 and fails, (0.9, 0.1, 0.1) gives 0.8 and passes.
        EXPECT_GT(hi - lo, 0.7f) << a;
        // The clothes' colour is the shirt band of the kind's own cloth image.
        EXPECT_EQ(samplecivilians::kindcolours(a).shirt, c) << a;
        const CModel& body = t[static_cast<std::size_t>(a)].animmodel.modelpos0;
        ASSERT_FALSE(body.textures_vec.empty());
        EXPECT_EQ(body.textures_vec[0].texturesex_vec[0].texture, static_cast<std::uint32_t>(3 + a)) << a;
        // Starting at a + 1 compares each pair of kinds once and never a kind with itself, whose
        // distance of 0 would fail.
        for (std::int32_t b = a + 1; b < kindcount; ++b)
            EXPECT_GT(length(c - samplecivilians::kindcolour(b)), 0.5f) << a << " " << b;
    }
}

// Every motion the civilians' behaviour can ask for is on every bone, with its data and the
// posture class of its name; the armed kinds alone go on guard. Tracks run to their end.
TEST(SampleCivilians, EveryMotionTheBehaviourPlaysIsOnEveryBone)
{
    std::vector<std::int32_t> needed = {ST_STAND, DEATH_UPRIGHT, DEATH_SQUOTED, DEATH_UPRIGHT_POSE, DEATH_SQUOTED_POSE,
                                        SHIELDFACEANDHEAD};
    // The loops over id ranges include both ends and take every number between, so a motion id
    // inserted inside one of these ranges is at once demanded of every kind.
    for (std::int32_t id = ST_FW_RIGHTFOOT_WALK_START; id <= ST_FS_LEFTFOOT_SLOWRUN_STOP; ++id)
        needed.push_back(id);
    for (std::int32_t id = NPC_STATIONARY_1; id <= NPC_HEAD_SHUFFLE_4; ++id)
        needed.push_back(id);
    for (std::int32_t id = ST_TO_TAKECOVER_SHOTSFIRED; id <= SQ_PASSOUT_POSTURE; ++id)
        needed.push_back(id);
    const std::vector<CNPC_Template> t = templates();
    for (std::int32_t k = 0; k < kindcount; ++k) {
        const CAnimModel& body = t[static_cast<std::size_t>(k)].animmodel;
        const bool armed = k == samplecivilians::old_man || k == samplecivilians::young_man;
        std::vector<std::int32_t> want = needed;
        std::vector<std::int32_t> armedonly;
        for (std::int32_t id = ONGUARD; id <= ST_LEGS_ONGUARD_POSTURE_2; ++id)
            armedonly.push_back(id);
        for (std::int32_t id = weaponanimoid(0, 0); id <= weaponanimoid(4, 9); ++id)
            armedonly.push_back(id);
        // An armed kind must have these ids, so they join its wanted list. For the other kinds the
        // check is made on motionids(k), and the equality with each bone's ids below extends the
        // absence to the bones.
        for (std::int32_t id : armedonly)
            if (armed)
                want.push_back(id);
            else
                EXPECT_FALSE(has(samplecivilians::motionids(k), id)) << k << " " << id;
        for (const CBone& bone : body.bones_vec) {
            std::vector<std::int32_t> ids;
            for (const CAnimotion& m : bone.animotions_vec) {
                ids.push_back(m.id);
                // The last rotation key sets the motion's length, and the position and scale
                // tracks must end at that same time. Calling back() requires all three tracks to
                // hold at least one key.
                const std::uint32_t end = m.transforms.animrot.rotkeys.back().time;
                EXPECT_EQ(m.transforms.animpos.poskeys.back().time, end) << m.id;
                EXPECT_EQ(m.transforms.animscale.scalekeys.back().time, end) << m.id;
            }
            // Vector equality also covers order and repeats, so all bones list the same motions at
            // the same positions.
            EXPECT_EQ(ids, samplecivilians::motionids(k)) << bone.name;
            for (std::int32_t id : want)
                EXPECT_TRUE(has(ids, id)) << k << " " << bone.name << " " << id;
        }
        ASSERT_EQ(body.animodata_vec.size(), body.bones_vec[0].animotions_vec.size());
        for (const CAnimotion_Data& data : body.animodata_vec) {
            std::int32_t id = -1, posture = -1;
            // Turns the id into its name and reads the posture back out of that name; entries
            // whose name does not resolve are passed over. The temporary string lives until the
            // call returns, which keeps the c_str() pointer valid for it.
            if (animotionnameid(std::string(animotionname(data.animoid)).c_str(), id, posture)) {
                EXPECT_EQ(data.posture, posture) << data.animoid;
            }
        }
    }
}

// Walking and running move the pelvis forward, the child by less; standing still does not.
TEST(SampleCivilians, FootCyclesCarryTheirTravel)
{
    const std::vector<CNPC_Template> t = templates();
    // Travel is the z of bone 0's last position key minus that of its first. A motion that is not
    // found gives -1, which fails the checks against 10 and 0 below.
    auto travel = [](const CAnimModel& m, std::int32_t id) {
        for (const CAnimotion& motion : m.bones_vec[0].animotions_vec)
            if (motion.id == id)
                return motion.transforms.animpos.poskeys.back().pos.z - motion.transforms.animpos.poskeys.front().pos.z;
        return -1.0f;
    };
    const CAnimModel& man = t[samplecivilians::young_man].animmodel;
    const CAnimModel& child = t[samplecivilians::child].animmodel;
    for (std::int32_t id = ST_FW_RIGHTFOOT_WALK_START; id <= ST_FS_LEFTFOOT_SLOWRUN_STOP; ++id) {
        EXPECT_GT(travel(man, id), 10.0f) << id;
        EXPECT_LT(travel(child, id), travel(man, id)) << id;
        // Also catches a motion missing from the child, since its -1 would pass the comparison
        // with the man just above.
        EXPECT_GT(travel(child, id), 0.0f) << id;
    }
    EXPECT_EQ(travel(man, ST_STAND), 0.0f);
}

// Natural values: waits of 3 to 8 s between walks, full health, and idle rules running on
// each standing activity, every change motion one the body carries.
TEST(SampleCivilians, TemplateValuesAndIdleRules)
{
    for (const CNPC_Template& t : templates()) {
        EXPECT_GE(t.walkwaittime, 3000u);
        EXPECT_LE(t.walkwaittime, 8000u);
        EXPECT_EQ(t.animmodel.animmodelaccess.health, 100.0f);
        EXPECT_EQ(t.lifetime, 10000u);
        EXPECT_EQ(t.autoanimchange.isactive, 1);
        // A set, because several rules may share one base motion; the comparison after the loop
        // asks which bases occur, not how many rules there are.
        std::set<std::int32_t> bases;
        const std::vector<std::int32_t> ids = samplecivilians::motionids(t.npctype);
        for (const CNPC::CAutoAnimChange::CAnimChangeData& rule : t.autoanimchange.animchangedata_vec) {
            bases.insert(rule.animo0ofchange);
            EXPECT_GE(rule.bodypartid, 0);
            EXPECT_LE(rule.bodypartid, 5);
            // An empty list would let the loop below pass without checking anything.
            ASSERT_FALSE(rule.changeanims_vec.empty());
            for (std::int32_t id : rule.changeanims_vec)
                EXPECT_TRUE(has(ids, id)) << id;
        }
        EXPECT_EQ(bases, (std::set<std::int32_t>{NPC_STATIONARY_1, NPC_STATIONARY_2, NPC_STATIONARY_3}));
    }
}

} // namespace

} // namespace GAME_TEST_FILE
