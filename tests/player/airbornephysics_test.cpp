/*
 * Checks the arithmetic of falls and jumps without a world, by calling the physics functions on
 * bare state structs with chosen ticks. A step reads the clock and returns or hands out the
 * frame's displacement; a separate advance call then applies gravity to the stored velocity for
 * that step's duration, so the order is step, move, advance. The later tests cover fall damage,
 * the corners of the box probed under a ceiling, and the agreement of the stepped jump with its
 * closed-form arc.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "player/airbornephysics.h"
#include "player/locomotionframe.h"

namespace GAME_TEST_FILE {

namespace {

// 1000 / 26 is 38.46, cut to whole milliseconds because the ticks are integers.
constexpr std::uint32_t kPhysFrame = 38;   // 26 frames a second

// A fall about to begin. The stale tick lies past the ticks the tests pass in: were it used, 1000
// - 12345 would wrap to a step of over four billion milliseconds.
CAnimModel::CFallPhysc restarted()
{
    CAnimModel::CFallPhysc fall;
    fall.restart = 1;
    fall.lasttick = 12345;
    return fall;
}

TEST(FallStep, TheFirstStepRestartsTheClockAndMovesNothing)
{
    CAnimModel::CFallPhysc fall = restarted();
    const CVector3f at{5.0f, 300.0f, -7.0f};
    EXPECT_EQ(fallphysicsstep(fall, at, 1000), CVector3f{});
    EXPECT_EQ(fall.restart, 0);
    EXPECT_EQ(fall.lasttick, 1000u);
    EXPECT_EQ(fall.startpoint, at);
    EXPECT_EQ(fall.fallstart, at);
    EXPECT_EQ(fall.stepseconds, 0.0f);
}

TEST(FallStep, TheSecondStepFallsByHalfGravityTimesTheStepSquared)
{
    // One frame at 26 a second, and a whole second.
    const struct {
        std::uint32_t ms;
        float dy;
    } cases[] = {{kPhysFrame, -0.5f * 980.0f * 0.038f * 0.038f}, {1000, -490.0f}};
    for (const auto& c : cases) {
        CAnimModel::CFallPhysc fall = restarted();
        const CVector3f at{0.0f, 300.0f, 0.0f};
        // The result is dropped: this call only consumes the restart and sets the clock to 1000,
        // so the next one measures c.ms.
        fallphysicsstep(fall, at, 1000);
        // The clock is not restarted a second time: the start stays where the fall began.
        const CVector3f s = fallphysicsstep(fall, at - CVector3f(0, 50, 0), 1000 + c.ms);
        EXPECT_NEAR(s.y, c.dy, 1e-4f * std::fabs(c.dy)) << c.ms;
        EXPECT_EQ(s.x, 0.0f);
        EXPECT_EQ(s.z, 0.0f);
        EXPECT_EQ(fall.fallstart, at);
        EXPECT_NEAR(fall.stepseconds, 0.001f * static_cast<float>(c.ms), 1e-7f);
    }
}

// Carried velocity is a displacement per step, not scaled by time, while fall velocity is scaled.
// After 100 ms x is 6 + 100 * 0.1 = 16 and y is -200 * 0.1 - 490 * 0.01 = -24.9. The restart
// leaves the preset fall velocity alone.
TEST(FallStep, TheCarriedVelocityIsAddedWholeEvenWithoutTime)
{
    CAnimModel::CFallPhysc fall = restarted();
    fall.carriedvelocity = {6.0f, 0.0f, -3.0f};
    fall.fallvelocity = {100.0f, -200.0f, 0.0f};
    EXPECT_EQ(fallphysicsstep(fall, {}, 500), fall.carriedvelocity);
    EXPECT_EQ(fallphysicsstep(fall, {}, 500), fall.carriedvelocity);
    const CVector3f s = fallphysicsstep(fall, {}, 600);
    EXPECT_NEAR(s.x, 6.0f + 10.0f, 1e-5f);
    EXPECT_NEAR(s.y, -20.0f - 4.9f, 1e-4f);
    EXPECT_NEAR(s.z, -3.0f, 1e-6f);
}

TEST(FallStep, TheClockWrapsAsAnUnsignedDifference)
{
    CAnimModel::CFallPhysc fall;
    fall.restart = 0;
    fall.lasttick = 0xFFFFFFF0u;
    // 0x10 - 0xFFFFFFF0 is 0x20 in 32 bits, so 32 ms passed across the wrap.
    fallphysicsstep(fall, {}, 0x10u);
    EXPECT_NEAR(fall.stepseconds, 0.032f, 1e-7f);
}

TEST(FallStep, SpeedReachesAThousandAfterAboutOneSecond)
{
    CAnimModel::CFallPhysc fall = restarted();
    std::uint32_t now = 1000;
    fallphysicsstep(fall, {}, now);
    // The restarting step lasted zero seconds, so this adds no speed and the count below starts
    // from rest.
    advancefall(fall);
    int frames = 0;
    while (std::fabs(fall.fallvelocity.y) < 1000.0f && frames < 100) {
        now += kPhysFrame;
        fallphysicsstep(fall, {}, now);
        advancefall(fall);
        ++frames;
    }
    // After 26 frames the speed is 980 * 0.988 = 968, after 27 it is 1005.
    EXPECT_EQ(frames, 27);      // 27 x 0.038 = 1.026 s
    EXPECT_NEAR(static_cast<float>(now - 1000) * 0.001f, 1.02f, 0.01f);
}

TEST(JumpVelocity, GravityTakesTheRiseAndKeepsTheRun)
{
    CAnimModel::CJumpPhysc jump;
    jump.launchvelocity = {30.0f, 460.0f, -300.0f};
    jump.stepseconds = 0.5f;
    // 460 - 980 * 0.5 = -30; the split vertical and horizontal parts are refreshed from the new
    // velocity.
    advancejump(jump);
    EXPECT_EQ(jump.launchvelocity, CVector3f(30.0f, -30.0f, -300.0f));
    EXPECT_EQ(jump.verticalvelocity, CVector3f(0.0f, -30.0f, 0.0f));
    EXPECT_EQ(jump.horizontalvelocity, CVector3f(30.0f, 0.0f, -300.0f));
}

struct DamageCase {
    const char* name;
    std::int32_t family;
    float height;       // fall start above the landing
    float health;
    // The returned damage is not capped by the health left: "clamped" returns 5 with 3 to lose,
    // and health stops at 0.
    float damage;
    float healthafter;
};

class FallDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(FallDamage, CostsFivePerHundredUnitsOfAPlainFallOverNinety)
{
    const DamageCase& c = GetParam();
    CAnimModel hero;
    hero.animmodelaccess.health = c.health;
    hero.fallphysc.fallstart = {0.0f, 500.0f, 0.0f};
    // A negative height puts the landing above the start; "upward" lands at 600 and still costs 5,
    // since the distance counts without its sign.
    EXPECT_NEAR(falldamage(hero, c.family, 500.0f - c.height), c.damage, 1e-3f);
    EXPECT_NEAR(hero.animmodelaccess.health, c.healthafter, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FallDamage,
    testing::Values(DamageCase{"ninety", ST_FALLING, 90.0f, 100.0f, 0.0f, 100.0f},
                    DamageCase{"justover", ST_FALLING, 90.1f, 100.0f, 4.505f, 95.495f},
                    DamageCase{"hundred", ST_FALLING, 100.0f, 100.0f, 5.0f, 95.0f},
                    DamageCase{"threehundred", ST_FALLING, 300.0f, 100.0f, 15.0f, 85.0f},
                    DamageCase{"twothousand", ST_FALLING, 2000.0f, 100.0f, 100.0f, 0.0f},
                    DamageCase{"upward", ST_FALLING, -100.0f, 100.0f, 5.0f, 95.0f},
                    DamageCase{"clamped", ST_FALLING, 100.0f, 3.0f, 5.0f, 0.0f},
                    DamageCase{"hangingfall", HA_HANG_WHENFALLING, 300.0f, 100.0f, 0.0f, 100.0f},
                    DamageCase{"jump", ST_FRONT_NORMALJUMP, 300.0f, 100.0f, 0.0f, 100.0f}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(CeilingBox, HangsBodyHighFromTheCeilingAroundTheCentre)
{
    const CVector3f Q{10.0f, 100.0f, -20.0f};
    const std::array<CVector3f, 8> c = ceilingboxcorners(Q, 50.0f, 180.0f, 60.0f);
    // The top is the centre's 100 plus 60, raised by a further 0.01; the bottom has no such
    // margin.
    const float top = 160.01f;
    const float bottom = 100.0f + 60.0f - 180.0f;
    const std::array<CVector3f, 8> want = {
        CVector3f(-40, bottom, -70), CVector3f(-40, top, -70), CVector3f(60, top, -70), CVector3f(60, bottom, -70),
        CVector3f(60, top, 30),      CVector3f(60, bottom, 30), CVector3f(-40, top, 30), CVector3f(-40, bottom, 30)};
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_NEAR(c[k].x, want[k].x, 1e-4f) << k;
        EXPECT_NEAR(c[k].y, want[k].y, 1e-4f) << k;
        EXPECT_NEAR(c[k].z, want[k].z, 1e-4f) << k;
    }
}

// The arc the hints ask is the one the jump physics steps: frame by frame, at the game's frame
// rate, the stepped jump stays on it, and turns into a fall where the arc says.
TEST(JumpArc, TheSteppedFrontJumpFollowsTheArcAndEndsWhereItSays)
{
    CAnimModel hero;
    const JumpArc arc = jumparc(hero, ST_FRONT_NORMALJUMP);
    ASSERT_TRUE(arc.valid);
    EXPECT_EQ(arc.runup, 0.0f) << "a hero without motions has no run-up";
    CAnimModel::CJumpPhysc& jump = hero.jumpphysc;
    const CVector3f start{10.0f, 500.0f, -20.0f};
    CVector3f at = start;
    const std::uint32_t t0 = 5000;
    float fellfrom = 0.0f;
    for (int k = 0; k < 200; ++k) {
        // Each tick is computed from the frame number, so rounding never accumulates; steps last
        // 38 or 39 ms.
        const std::uint32_t tick = t0 + static_cast<std::uint32_t>(k * 1000 / 26);
        CVector3f v, d;
        // A false return ends the jump before this frame's move, so the drop is taken from the
        // last position reached.
        if (!jump.step(at, tick, v, d, ST_FRONT_NORMALJUMP, CQuaternion{})) {
            fellfrom = start.y - at.y;
            break;
        }
        at = at + v + d;
        // Must follow the step, which moves with the speed the frame began with.
        advancejump(jump);
        const float seconds = static_cast<float>(tick - t0) * 0.001f;
        EXPECT_NEAR(at.y - start.y, archeight(arc, seconds), 0.05f) << "frame " << k;
        EXPECT_NEAR(at.z - start.z, arcforward(arc, seconds), 0.05f) << "frame " << k;
    }
    // Also catches a jump that never ended, which would leave the drop at 0.
    ASSERT_GT(fellfrom, arc.droplimit);
    EXPECT_NEAR(arcfallstart(arc), fellfrom, 1.0f);
}

}  // namespace

} // namespace GAME_TEST_FILE
