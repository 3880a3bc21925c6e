#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/animotions.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

CAnimModel hero() { return samplehero::makehero({0, samplehero::pelvisheight, 0}, 7); }

const CAnimotion_Data& dataof(const CAnimModel& h, std::int32_t id)
{
    for (const CAnimotion_Data& d : h.animodata_vec)
        if (d.animoid == id)
            return d;
    ADD_FAILURE() << "no data for " << id;
    return h.animodata_vec.front();
}

const CPressedKeysSettings& ruleof(const CAnimModel& h, std::int32_t from, const std::vector<std::string>& keys)
{
    for (const CPressedKeysSettings& r : dataof(h, from).pressedkeyssettings_vec)
        if (r.pressedkeys_vec == keys)
            return r;
    ADD_FAILURE() << "no rule";
    return dataof(h, from).pressedkeyssettings_vec.front();
}

const CAnimotion& rootmotion(const CAnimModel& h, std::int32_t id)
{
    for (const CAnimotion& m : h.bones_vec[0].animotions_vec)
        if (m.id == id)
            return m;
    ADD_FAILURE() << "no motion " << id;
    return h.bones_vec[0].animotions_vec.front();
}

// The controls as the help lists them: D hangs and springs up, Up and D forward, Right or Left
// with D turn while hanging, with Shift they move along; letting go of D drops him.
TEST(SampleHanging, KeysLeadWhereTheControlsSay)
{
    struct Case {
        std::int32_t from;
        std::vector<std::string> keys;
        std::int32_t target;
        bool immediate;
        std::vector<std::int32_t> calls;
    };
    const Case cases[] = {
        {ST_STAND, {"COMMA"}, HA_UP_HANGJUMP, true, {0}},
        {ST_STAND, {"UP", "COMMA"}, HA_FRONT_HANGJUMP, true, {0}},
        {ST_STAND, {"COMMA", "RALT"}, HA_FRONT_HANGLONGJUMP, true, {0}},
        {HA_CLIMB_HANG, {"COMMA", "RALT"}, HA_CLIMB_HANG_BACKSPIN_JUMP, true, {0}},
        {HA_CLIMB_HANG, {"COMMA"}, HA_CLIMB_HANG, false, {}},
        {HA_HANG, {"COMMA"}, HA_HANG, false, {}},
        {HA_HANG, {"NONE"}, ST_FALLING, true, {1}},
        {HA_HANG, {"UP"}, ST_FALLING, true, {1}},
        {HA_HANG, {"UP", "COMMA"}, HA_FH_RIGHTFOOT_HANGMOVE_START, true, {}},
        {HA_HANG, {"RIGHT", "COMMA"}, HA_RIGHT_HANGTURN, true, {}},
        {HA_HANG, {"LEFT", "COMMA"}, HA_LEFT_HANGTURN, true, {}},
        {HA_HANG, {"RIGHT", "COMMA", "RSHIFT"}, HA_RIGHT_HANGSTRAFE_START, true, {}},
        {HA_HANG, {"LEFT", "COMMA", "RSHIFT"}, HA_LEFT_HANGSTRAFE_START, true, {}},
        {HA_RIGHT_HANGSTRAFE_START, {"RIGHT", "COMMA", "RSHIFT"}, HA_RIGHT_HANGSTRAFE, false, {}},
        {HA_RIGHT_HANGSTRAFE, {"COMMA"}, HA_RIGHT_HANGSTRAFE_STOP, false, {}},
        {HA_LEFT_HANGSTRAFE, {"LEFT", "COMMA", "RSHIFT"}, HA_LEFT_HANGSTRAFE, false, {}},
        {HA_LEFT_HANGSTRAFE_STOP, {"COMMA"}, HA_HANG, false, {}},
        {HA_FH_RIGHTFOOT_HANGMOVE_START, {"UP", "COMMA"}, HA_FH_LEFTFOOT_HANGMOVE_CONTINUE, false, {}},
        {HA_FH_LEFTFOOT_HANGMOVE_CONTINUE, {"UP", "COMMA"}, HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE, false, {}},
        {HA_FH_LEFTFOOT_HANGMOVE_CONTINUE, {"COMMA"}, HA_FH_LEFTFOOT_HANGMOVE_STOP, false, {}},
        {HA_HANG_SWING, {"RIGHT", "COMMA", "RSHIFT"}, HA_HANG, false, {}},
        {HA_HANG_SWING, {"NONE"}, ST_FALLING, true, {1}},
        {HA_RIGHT_HANGTURN, {"RIGHT", "COMMA"}, HA_RIGHT_HANGTURN, false, {}},
        {HA_HANG_TOSQUOTED, {"NONE"}, SQ_SQUOTED, false, {}},
        {HA_SQ_TOHANG, {"NONE"}, HA_HANG, false, {}},
    };
    const CAnimModel h = hero();
    for (const Case& c : cases) {
        const CPressedKeysSettings& r = ruleof(h, c.from, c.keys);
        SCOPED_TRACE(::testing::Message() << c.from << " " << c.keys.front());
        EXPECT_EQ(r.instepanimoid, c.target);
        EXPECT_EQ(r.legsanimoid, c.target);
        EXPECT_EQ(r.immediate != 0, c.immediate);
        EXPECT_EQ(r.funccalls_vec, c.calls);
    }
    // On the run, slow or fast, Up and D start no hang jump: he goes over an edge with his arms up.
    for (std::int32_t from = ST_FS_RIGHTFOOT_SLOWRUN_START; from <= ST_FF_LEFTFOOT_FASTRUN_CONTINUE; ++from) {
        SCOPED_TRACE(from);
        const CPressedKeysSettings& r = ruleof(h, from, {"UP", "COMMA"});
        EXPECT_TRUE(r.legsanimoid < HA_FRONT_HANGJUMP || r.legsanimoid > HA_FRONT_HANGLONGJUMP) << r.legsanimoid;
        EXPECT_TRUE(r.funccalls_vec.empty());
    }
}

// The hanging motions: the postures the volumes follow, the collision response on throughout,
// the take-off marked on the jumps, the pelvis square to the ledge and the climb rising onto it.
TEST(SampleHanging, MotionsCarryWhatLocomotionReads)
{
    const CAnimModel h = hero();
    for (std::int32_t id : {47, 48, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 86, 87, 89}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(dataof(h, id).posture, posture_hanging);
        const CAnimotion& m = rootmotion(h, id);
        const std::vector<CRotKey>& keys = m.transforms.animrot.rotkeys;
        ASSERT_GE(keys.size(), 2u);
        EXPECT_GT(keys.back().time, 0u);
        bool tookoff = false;
        for (const CRotKey& k : keys) {
            EXPECT_EQ(k.flag, 1);
            tookoff = tookoff || k.marker != 0;
            // The jumps mark every key from the take-off on.
            if (id >= HA_FRONT_HANGJUMP) {
                EXPECT_EQ(k.marker != 0, tookoff);
            }
            if (id != HA_RIGHT_HANGTURN && id != HA_LEFT_HANGTURN) {
                EXPECT_EQ(k.rot, CQuaternion{});
            }
        }
        const bool jump = (id >= HA_FRONT_HANGJUMP && id <= HA_FRONT_HANGLONGJUMP) || id == HA_CLIMB_HANG_BACKSPIN_JUMP;
        EXPECT_EQ(tookoff, jump);
        EXPECT_EQ(m.transforms.animpos.poskeys.back().time, keys.back().time);
    }
    EXPECT_EQ(dataof(h, HA_HANG_TOSQUOTED).posture, posture_squatting);
    const CVector3f rise = rootmotion(h, HA_HANG_TOSQUOTED).transforms.animpos.poskeys.back().pos;
    // From his hands at the top to squatting on it.
    const float height = h.animposehelpers[posture_hanging].points[0].y - h.animposehelpers[posture_squatting].points[1].y;
    EXPECT_NEAR(rise.y, height, 10.0f);
    EXPECT_GT(rise.z, 0.0f);
    // Strafes go his own way: right is -x.
    EXPECT_LT(rootmotion(h, HA_RIGHT_HANGSTRAFE).transforms.animpos.poskeys.back().pos.x, 0.0f);
    EXPECT_GT(rootmotion(h, HA_LEFT_HANGSTRAFE).transforms.animpos.poskeys.back().pos.x, 0.0f);
}

}  // namespace

} // namespace GAME_TEST_FILE
