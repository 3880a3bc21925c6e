/*
 * Checks the sample hero's climbing, squatting and crawling motions in two ways. The first test
 * treats the key rules as a state machine: each table row names a motion, the keys held and the
 * motion that must follow, along with the side effects of the change. The second walks the motion
 * ids themselves and checks posture, track timing and pelvis movement. Both build their own hero
 * and find a motion's data through motiondata, which the first also uses to work out the index a
 * rule should store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using Keys = std::vector<std::string>;

// The motion data of `id` in the sample hero, null when he has none.
const CAnimotion_Data* motiondata(const CAnimModel& h, std::int32_t id)
{
    // The result points into the hero's own vector, so it is valid only while that hero lives and
    // the vector is not resized. The index check in the first test depends on this, as it
    // subtracts the vector's start from such a pointer.
    const auto found = std::find_if(h.animodata_vec.begin(), h.animodata_vec.end(),
                                    [id](const CAnimotion_Data& d) { return d.animoid == id; });
    return found == h.animodata_vec.end() ? nullptr : &*found;
}

// On the wall D holds on; S squats, holds the squat and with an arrow crawls.
TEST(SampleClimbing, KeysLeadWhereTheControlsSay)
{
    struct Case {
        std::int32_t from;
        // Compared as a whole vector with the rule's keys, so order and count both matter:
        // {"RIGHT", "COMMA"} does not match a rule for {"RIGHT", "COMMA", "RSHIFT"}.
        Keys keys;
        std::int32_t target;
        bool immediate;
        // Set on rows where letting go of the hold drops the hero; the rule must then carry
        // exactly the one function call 1, and on all other rows none.
        bool fall;
        bool clearsrise;
    };
    // COMMA is the hold key on the wall and QUOTE the squat key. Climbing up runs from the start
    // motion through left and right continues in turn while UP is held; releasing UP or pressing
    // DOWN leads to the stop of the current foot, and the stop returns to the hang even with UP
    // still held. Leaving out COMMA on the wall means falling at once.
    const Case cases[] = {
        {HA_TOCLIMB_HANG, {"COMMA"}, HA_CLIMB_HANG, false, false, false},
        {HA_CLIMB_HANG, {"COMMA"}, HA_CLIMB_HANG, false, false, false},
        {HA_CLIMB_HANG, {"NONE"}, ST_FALLING, true, true, false},
        {HA_CLIMB_HANG, {"UP", "COMMA"}, HA_UC_RIGHTFOOT_START, true, false, false},
        {HA_CLIMB_HANG, {"DOWN", "COMMA"}, HA_DC_RIGHTFOOT_START, true, false, false},
        {HA_CLIMB_HANG, {"RIGHT", "COMMA", "RSHIFT"}, HA_RIGHT_CLIMBMOVE_START, true, false, false},
        {HA_CLIMB_HANG, {"LEFT", "COMMA", "RSHIFT"}, HA_LEFT_CLIMBMOVE_START, true, false, false},
        {HA_CLIMB_HANG, {"RIGHT", "COMMA"}, HA_CLIMB_HANG, false, false, false},
        {HA_UC_RIGHTFOOT_START, {"UP", "COMMA"}, HA_UC_LEFTFOOT_CONTINUE, false, false, false},
        {HA_UC_LEFTFOOT_CONTINUE, {"UP", "COMMA"}, HA_UC_RIGHTFOOT_CONTINUE, false, false, false},
        {HA_UC_RIGHTFOOT_CONTINUE, {"COMMA"}, HA_UC_RIGHTFOOT_STOP, false, false, false},
        {HA_UC_LEFTFOOT_CONTINUE, {"DOWN", "COMMA"}, HA_UC_LEFTFOOT_STOP, false, false, false},
        {HA_UC_RIGHTFOOT_STOP, {"UP", "COMMA"}, HA_CLIMB_HANG, false, false, false},
        {HA_UC_RIGHTFOOT_CONTINUE, {"UP"}, ST_FALLING, true, true, false},
        {HA_DC_LEFTFOOT_CONTINUE, {"DOWN", "COMMA"}, HA_DC_RIGHTFOOT_CONTINUE, false, false, false},
        {HA_RIGHT_CLIMBMOVE_START, {"RIGHT", "COMMA", "RSHIFT"}, HA_RIGHT_CLIMBMOVE_CONTINUE, false, false, false},
        {HA_LEFT_CLIMBMOVE_CONTINUE, {"COMMA"}, HA_LEFT_CLIMBMOVE_STOP, false, false, false},
        {ST_STAND, {"QUOTE"}, SQ_SQUOTING, true, false, true},
        {SQ_SQUOTING, {"QUOTE"}, SQ_SQUOTED, false, false, false},
        {SQ_SQUOTED, {"QUOTE"}, SQ_SQUOTED, false, false, false},
        {SQ_SQUOTED, {"NONE"}, ST_UNSQUOTING, false, false, true},
        {SQ_SQUOTED, {"UP", "QUOTE"}, SQ_FC_RIGHTFOOT_CRAWL_START, true, false, false},
        {SQ_SQUOTED, {"DOWN", "QUOTE"}, SQ_BC_RIGHTFOOT_CRAWL_START, true, false, false},
        {SQ_SQUOTED, {"RIGHT", "QUOTE"}, SQ_RIGHT_CRAWLTURN, true, false, false},
        {SQ_SQUOTED, {"RIGHT", "QUOTE", "RSHIFT"}, SQ_RIGHT_CRAWLSTRAFE_START, true, false, false},
        {SQ_SQUOTED, {"LEFT", "QUOTE", "RSHIFT"}, SQ_LEFT_CRAWLSTRAFE_START, true, false, false},
        {SQ_FC_RIGHTFOOT_CRAWL_START, {"UP", "QUOTE"}, SQ_FC_LEFTFOOT_CRAWL_CONTINUE, false, false, false},
        {SQ_FC_LEFTFOOT_CRAWL_CONTINUE, {"QUOTE"}, SQ_FC_LEFTFOOT_CRAWL_STOP, false, false, false},
        {SQ_FC_LEFTFOOT_CRAWL_STOP, {"UP", "QUOTE"}, SQ_SQUOTED, false, false, false},
        {SQ_BC_RIGHTFOOT_CRAWL_CONTINUE, {"DOWN", "QUOTE"}, SQ_BC_LEFTFOOT_CRAWL_CONTINUE, false, false, false},
        {SQ_RIGHT_CRAWLSTRAFE_CONTINUE, {"RIGHT", "QUOTE", "RSHIFT"}, SQ_RIGHT_CRAWLSTRAFE_CONTINUE, false, false, false},
        {SQ_LEFT_CRAWLTURN, {"QUOTE"}, SQ_SQUOTED, false, false, false},
        {ST_UNSQUOTING, {"QUOTE"}, ST_STAND, false, false, false},
    };
    const CAnimModel h = samplehero::makehero({0, samplehero::pelvisheight, 0}, 7);
    for (const Case& c : cases) {
        // Start motion, first key and key count together tell the rows apart in a failure message,
        // for example RIGHT with 2 keys from RIGHT with 3.
        SCOPED_TRACE(::testing::Message() << c.from << " " << c.keys.front() << " " << c.keys.size());
        const CAnimotion_Data* data = motiondata(h, c.from);
        // Stops the test before the null pointer would be dereferenced on the next line.
        ASSERT_NE(data, nullptr);
        const auto rule = std::find_if(data->pressedkeyssettings_vec.begin(), data->pressedkeyssettings_vec.end(),
                                       [&c](const CPressedKeysSettings& r) { return r.pressedkeys_vec == c.keys; });
        ASSERT_NE(rule, data->pressedkeyssettings_vec.end());
        EXPECT_EQ(rule->legsanimoid, c.target);
        EXPECT_EQ(rule->instepanimoid, c.target);
        const CAnimotion_Data* target = motiondata(h, c.target);
        ASSERT_NE(target, nullptr);
        // The rule stores the target's position in animodata_vec, not its motion id: a target that
        // is the third entry needs index 2. Reordering that vector without updating the rules
        // breaks this link.
        EXPECT_EQ(rule->legsanimodata_index, static_cast<std::int32_t>(target - h.animodata_vec.data()));
        EXPECT_EQ(rule->immediate != 0, c.immediate);
        EXPECT_EQ(rule->funccalls_vec, c.fall ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
        // Looks for an entry that sets the flag_risecleared slot to 0. The result is compared both
        // ways, so rows without clearsrise fail if their rule has such an entry.
        const bool clears = std::any_of(rule->colltestconfigdata_vec.begin(), rule->colltestconfigdata_vec.end(),
                                        [](const CPressedKeysSettings::CCollTestConfigData& d) {
                                            return d.value == 0 && d.index == CAnimModel::flag_risecleared;
                                        });
        EXPECT_EQ(clears, c.clearsrise);
    }
}

// The wall's motions hang, the squat's and crawls' squat; the pelvis switches the collision
// response on; an up-climb rises at least 3 units in a 16 ms frame; strafes go his own way.
TEST(SampleClimbing, MotionsCarryWhatLocomotionReads)
{
    const CAnimModel h = samplehero::makehero({0, samplehero::pelvisheight, 0}, 7);
    // Relies on the ids being consecutive, with the climbing ones before the squatting ones; the
    // skipped span is not held to the rules below.
    for (std::int32_t id = HA_CLIMB_HANG; id <= SQ_LEFT_CRAWLSTRAFE_STOP; ++id) {
        if (id >= HA_TOCLIMB_HANG && id <= HA_SQ_TOHANG)
            continue;
        SCOPED_TRACE(id);
        const CAnimotion_Data* data = motiondata(h, id);
        ASSERT_NE(data, nullptr);
        // HA_LEFT_CLIMBMOVE_STOP is the last hanging id, so a new wall motion numbered after it
        // would be expected to squat.
        EXPECT_EQ(data->posture, id <= HA_LEFT_CLIMBMOVE_STOP ? posture_hanging : posture_squatting);
        const auto motion = std::find_if(h.bones_vec[0].animotions_vec.begin(), h.bones_vec[0].animotions_vec.end(),
                                         [id](const CAnimotion& m) { return m.id == id; });
        ASSERT_NE(motion, h.bones_vec[0].animotions_vec.end());
        const std::vector<CRotKey>& rot = motion->transforms.animrot.rotkeys;
        ASSERT_GE(rot.size(), 2u);
        for (const CRotKey& k : rot)
            EXPECT_EQ(k.flag, 1);
        const CPosKey& last = motion->transforms.animpos.poskeys.back();
        EXPECT_EQ(last.time, rot.back().time);
        if (id == HA_UC_RIGHTFOOT_CONTINUE || id == HA_UC_LEFTFOOT_CONTINUE) {
            // Averages the rise over the whole track and scales it to 16 ms: 75 units in 400 ms
            // gives exactly 3 and passes, 60 units gives 2.4 and fails. Only the last key's height
            // is read, so the track is taken to start at 0.
            EXPECT_GE(last.pos.y / static_cast<float>(last.time) * 16.0f, 3.0f);
        }
        // His right is negative x and his left positive x; swapping the signs would send each
        // strafe the wrong way.
        if (id == HA_RIGHT_CLIMBMOVE_CONTINUE || id == SQ_RIGHT_CRAWLSTRAFE_CONTINUE) {
            EXPECT_LT(last.pos.x, 0.0f);
        }
        if (id == HA_LEFT_CLIMBMOVE_CONTINUE || id == SQ_LEFT_CRAWLSTRAFE_CONTINUE) {
            EXPECT_GT(last.pos.x, 0.0f);
        }
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
