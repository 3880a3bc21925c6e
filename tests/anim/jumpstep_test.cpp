#include <gtest/gtest.h>

#include <algorithm>

#include "anim/animmodel.h"
#include "support/skeleton.h"

namespace GAME_TEST_FILE {

namespace {

constexpr std::uint32_t kJumpNow = 8000;

struct Jump {
    CAnimModel::CJumpPhysc physc;
    CVector3f vertical{-1.0f, -1.0f, -1.0f};
    CVector3f horizontal{-1.0f, -1.0f, -1.0f};

    bool step(const CVector3f& position, std::uint32_t now, std::int32_t id,
              const CQuaternion& heading = CQuaternion{})
    {
        return physc.step(position, now, vertical, horizontal, id, heading);
    }
};

TEST(JumpStep, TheFirstStepCapturesTheStartAndMovesNothing)
{
    Jump j;
    const CVector3f at{10.0f, 50.0f, -20.0f};
    EXPECT_TRUE(j.step(at, kJumpNow, ST_FRONT_NORMALJUMP, animtest::turnabouty(1.5707964f)));
    EXPECT_EQ(j.vertical, CVector3f{});
    EXPECT_EQ(j.horizontal, CVector3f{});
    EXPECT_EQ(j.physc.restart, 0);
    EXPECT_EQ(j.physc.perjumpdata_index, 0);
    EXPECT_EQ(j.physc.startposition, at);
    EXPECT_EQ(j.physc.lasttick, kJumpNow);
    // (0, 460, 300) turned a quarter about +y: forward becomes +x.
    EXPECT_NEAR(j.physc.horizontalvelocity.x, 300.0f, 1e-3f);
    EXPECT_NEAR(j.physc.horizontalvelocity.z, 0.0f, 1e-3f);
    EXPECT_EQ(j.physc.horizontalvelocity.y, 0.0f);
}

TEST(JumpStep, TwentyMillisecondsRiseByTheLaunchLessHalfGravity)
{
    Jump j;
    ASSERT_TRUE(j.step({}, kJumpNow, ST_FRONT_NORMALJUMP));
    // The launch is turned once: a later heading changes nothing.
    ASSERT_TRUE(j.step({}, kJumpNow + 20, ST_UP_NORMALJUMP, animtest::turnabouty(1.0f)));
    EXPECT_NEAR(j.vertical.y, 9.004f, 1e-4f);
    EXPECT_EQ(j.vertical.x, 0.0f);
    EXPECT_EQ(j.vertical.z, 0.0f);
    EXPECT_NEAR(j.horizontal.z, 6.0f, 1e-5f);
    EXPECT_EQ(j.horizontal.y, 0.0f);
    EXPECT_NEAR(j.physc.stepseconds, 0.02f, 1e-7f);
}

struct DropCase {
    const char* name;
    std::int32_t id;
    float sink;     // below the start
    bool moves;
};

class JumpDrop : public testing::TestWithParam<DropCase> {};

TEST_P(JumpDrop, EndsBelowTheMotionsDropLimit)
{
    const DropCase& c = GetParam();
    Jump j;
    ASSERT_TRUE(j.step({0.0f, 100.0f, 0.0f}, kJumpNow, c.id));
    j.vertical = {-1.0f, -1.0f, -1.0f};
    EXPECT_EQ(j.step({0.0f, 100.0f - c.sink, 0.0f}, kJumpNow + 40, c.id), c.moves);
    EXPECT_EQ(j.physc.lasttick, kJumpNow + 40) << "the clock moves either way";
    if (!c.moves) {
        EXPECT_EQ(j.vertical, (CVector3f{-1.0f, -1.0f, -1.0f}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpDrop,
                         testing::Values(DropCase{"limitZeroAtTheStart", ST_UP_NORMALJUMP, 0.0f, true},
                                         DropCase{"limitZeroAnyLower", ST_UP_NORMALJUMP, 0.001f, false},
                                         DropCase{"limitTwentyAtTwenty", ST_FRONT_NORMALJUMP, 20.0f, true},
                                         DropCase{"limitTwentyBeyond", ST_FRONT_NORMALJUMP, 20.01f, false}),
                         [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// A motion with no launch in the table is no jump: nothing is captured or written.
TEST(JumpStep, AMotionOutsideTheTableIsRefused)
{
    Jump j;
    const CAnimModel::CJumpPhysc before = j.physc;
    EXPECT_FALSE(j.step({1.0f, 2.0f, 3.0f}, kJumpNow, ST_STAND));
    EXPECT_EQ(j.physc, before);
    EXPECT_EQ(j.vertical, (CVector3f{-1.0f, -1.0f, -1.0f}));
    EXPECT_EQ(j.horizontal, (CVector3f{-1.0f, -1.0f, -1.0f}));
}

// Locomotion slows the launch by gravity after each airborne frame; the step reads the
// slowed launch every call, so the arc tops out and comes down past the drop limit.
TEST(JumpStep, WithTheLaunchSlowedEachFrameTheArcLands)
{
    Jump j;
    CVector3f position{0.0f, 0.0f, 0.0f};
    float highest = 0.0f;
    std::uint32_t now = kJumpNow;
    int frames = 0;
    while (j.step(position, now, ST_UP_NORMALJUMP) && frames < 200) {
        position = position + j.vertical + j.horizontal;
        highest = std::max(highest, position.y);
        j.physc.launchvelocity = j.physc.launchvelocity + j.physc.gravity * j.physc.stepseconds;
        now += 38;
        ++frames;
    }
    EXPECT_LT(frames, 200) << "the jump ends";
    EXPECT_GT(frames, 20);
    // v^2 / 2g = 108: the stepped arc reaches about that.
    EXPECT_NEAR(highest, 108.0f, 12.0f);
    EXPECT_LT(position.y, 0.0f);
}

}  // namespace

} // namespace GAME_TEST_FILE
