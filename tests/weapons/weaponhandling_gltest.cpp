// The hero's weapon handling: the state machine, the aim by the mouse and the return blend.
// Offscreen window: the cursor is read back through it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/ogl.h"
#include "support/armedhero.h"
#include "weapons/weaponhandling.h"

namespace GAME_TEST_FILE {

using namespace weapontest;

namespace {

constexpr std::int32_t kButtonDown = 0x8000;
// Short form for the table below, where W + n is the weapon's motion number n.
constexpr std::int32_t W = kFirstWeaponMotion;

// Gives each test a fresh hero, a small window for the cursor, and alpha and cameramode values
// that the handling can change. Tests set the state, call handle() with a cursor position, and
// read the outcome from the weapon, the hero and cursor(). The position passed in is independent
// of the real cursor, so a warp can be told from a cursor that was left alone.
class WeaponHandling : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // A fatal failure in SetUp skips the test body, so no test runs without its window.
        ASSERT_TRUE(platform::createwindow("weapons", 8, 8, 16));
        // These sizes put the centre at (400, 300), the point from which the aim tests measure
        // their offsets.
        screenwidth = 801;
        screenheight = 601;
    }

    void TearDown() override { platform::destroywindow(); }

    // One handling call with the cursor at (x, y).
    void handle(std::int32_t left, std::int32_t right, int x, int y, std::uint32_t tick = 5000)
    {
        heldweapon(hero).updateplayerhandling(left, right, {x, y}, hero, tick, alpha, cameramode);
    }

    CAnimModel hero = armedhero();
    float alpha = 0.7f;
    std::int32_t cameramode = 3;
};

// Reads the real cursor, not the position given to handle(). The -1 start values cannot be
// mistaken for one of the expected positions.
CVector2i cursor()
{
    int x = -1;
    int y = -1;
    platform::cursorpos(x, y);
    return {x, y};
}

// One row of the state table: the state, the motion flag and the buttons going in, then the state
// and upper-body motion expected after a single call.
struct StateRow {
    std::int32_t state;
    bool armsfinished;
    std::int32_t left;
    std::int32_t right;
    std::int32_t nextstate;
    std::int32_t upperbody;  // wanted motion of the torso, arms and head afterwards
};

TEST_F(WeaponHandling, StateTable)
{
    // Drawing runs from -1 through 0 and 1 to the ready state 2. From there the left button leads
    // through 3 to the aim at 4, and the right button through 6 and 7 back to the holster. State 5
    // returns to 2. Wherever the state changes in these rows, the new motion's number equals the
    // new state, such as W + 3 for state 3; otherwise the upper body keeps standing.
    const StateRow rows[] = {
        {-1, false, kButtonDown, 0, 0, W + 0},       // drawing starts at once
        {-1, true, 0, kButtonDown, -1, ST_STAND},    // the right button alone does nothing
        {0, false, kButtonDown, 0, 0, ST_STAND},     // waits for the motion's end
        {0, true, 0, 0, 1, W + 1},
        {1, true, 0, 0, 2, W + 2},
        {1, false, 0, 0, 1, ST_STAND},
        {2, true, kButtonDown, kButtonDown, 3, W + 3},  // left wins
        {2, true, 0, kButtonDown, 6, W + 6},
        {2, true, 0, 0, 2, ST_STAND},
        {2, false, kButtonDown, 0, 2, ST_STAND},     // a click before the pose ends is not seen
        {3, true, 0, 0, 4, W + 4},
        {3, false, 0, 0, 3, ST_STAND},
        {5, true, 0, kButtonDown, 2, W + 2},
        {5, false, 0, 0, 5, ST_STAND},
        {6, true, 0, 0, 7, W + 7},
        {6, false, 0, 0, 6, ST_STAND},
        {7, false, 0, 0, 7, ST_STAND},
    };
    for (const StateRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "state " << row.state << " finished " << row.armsfinished << " left "
                                        << row.left << " right " << row.right);
        hero = armedhero();
        heldweapon(hero).state = row.state;
        // Sets the flag on the motion each bone plays now, which is how the handling learns that a
        // pose has ended.
        setfinished(hero, row.armsfinished);
        handle(row.left, row.right, 10, 20);
        const CAnimModelAccess::CWeapon& weapon = heldweapon(hero);
        EXPECT_EQ(weapon.state, row.nextstate);
        EXPECT_EQ(hero.torsomotion, row.upperbody);
        EXPECT_EQ(hero.armsmotion, row.upperbody);
        EXPECT_EQ(hero.headmotion, row.upperbody);
        EXPECT_EQ(hero.legsmotion, ST_STAND);
        EXPECT_EQ(weapon.leftbutton, row.left);
        EXPECT_EQ(weapon.rightbutton, row.right);
        EXPECT_EQ(weapon.cursorx, 10);
        EXPECT_EQ(weapon.cursory, 20);
    }
}

// A new motion can start only when the old one counts as finished, so the switch sets that flag
// for the bones it takes over. Bone 0 is in the torso list but is expected to stay unfinished, as
// are the legs, bones 1 to 8.
TEST_F(WeaponHandling, SwitchMarksOnlyTheUpperBodyFinished)
{
    handle(kButtonDown, 0, 0, 0);
    for (std::uint32_t bone = 0; bone < hero.bones_vec.size(); ++bone) {
        const CBone& b = hero.bones_vec[bone];
        const bool upper = bone >= 9;  // the test skeleton's torso past the root, arms and head
        EXPECT_EQ(b.animotions_vec[static_cast<std::size_t>(b.currindex)].finished, upper ? 1 : 0) << bone;
    }
}

TEST_F(WeaponHandling, HolsteredHandsTheUpperBodyBackInStepWithTheLegs)
{
    heldweapon(hero).state = 7;
    // Runs while the bones still play motion 0, so it ends the standing motions; the legs move to
    // the jump afterwards.
    setfinished(hero, true);
    hero.legsmotion = kJumpMotion;
    for (std::uint32_t bone : hero.legbonesids_vec) {
        hero.bones_vec[bone].currindex = 1;
        hero.bones_vec[bone].currid = kJumpMotion;
    }
    // Bone 1 stands for the legs. Its times 4000, 40, 4001 and 41 all differ, so a field copied to
    // the wrong track would be noticed.
    CAnimotion& legs = hero.bones_vec[1].animotions_vec[1];
    legs.finished = 0;
    legs.transforms.animrot.prevkey = 0;
    legs.transforms.animrot.currkey = 1;
    legs.transforms.animrot.starttime = 4000;
    legs.transforms.animrot.elapsedtime = 40;
    legs.transforms.animpos.starttime = 4001;
    legs.transforms.animscale.elapsedtime = 41;
    CAnimotion& oldarm = hero.bones_vec[12].animotions_vec[0];
    // Both keys are moved away from the start so the rewind to -1 and 0 can be seen; a motion left
    // at its end would resume there the next time it is played.
    oldarm.transforms.animrot.prevkey = 1;
    oldarm.transforms.animrot.currkey = 1;

    handle(0, 0, 0, 0);

    EXPECT_EQ(heldweapon(hero).state, -1);
    EXPECT_EQ(hero.torsomotion, kJumpMotion);
    EXPECT_EQ(hero.armsmotion, kJumpMotion);
    EXPECT_EQ(hero.headmotion, kJumpMotion);
    EXPECT_EQ(oldarm.finished, 0);
    EXPECT_EQ(oldarm.transforms.animrot.prevkey, -1);
    EXPECT_EQ(oldarm.transforms.animrot.currkey, 0);
    // One torso bone, the first and last arm bones and a head bone. The whole motion is compared,
    // so its key positions and times must match the legs' as well as its id.
    for (std::uint32_t bone : {9u, 12u, 30u, 32u}) {
        const CBone& b = hero.bones_vec[bone];
        EXPECT_EQ(b.currindex, 1) << bone;
        EXPECT_EQ(b.currid, kJumpMotion) << bone;
        EXPECT_EQ(b.animotions_vec[1], legs) << bone;
    }
    EXPECT_EQ(hero.bones_vec[0].currindex, 0);  // the root plays the legs' motion by itself
}

TEST_F(WeaponHandling, AimPitchClampsAndOnlyTheHeightIsCentred)
{
    struct Row {
        float pitch;
        int y;
        float expected;
    };
    // Each pixel above the centre at 300 adds 0.002: y = 200 turns 0.5 into 0.7. At y = 250 the
    // sum 1.0 + 0.1 exceeds the limit and becomes 1.04, and y = 350 mirrors that below.
    for (const Row& row : {Row{1.0f, 250, 1.04f}, Row{-1.0f, 350, -1.04f}, Row{0.5f, 200, 0.7f}}) {
        hero = armedhero();
        CAnimModelAccess::CWeapon& weapon = heldweapon(hero);
        weapon.state = 4;
        weapon.pitch = row.pitch;
        hero.bones_vec[0].currid = kJumpMotion;  // no turning: x is re-centred as well
        handle(0, 0, 123, row.y);
        EXPECT_FLOAT_EQ(weapon.pitch, row.expected) << row.y;
        EXPECT_EQ(alpha, 0.2f);
        EXPECT_EQ(cameramode, 2);
        EXPECT_EQ(hero.globalrot.angle, 0.0f);
    }
    hero = armedhero();
    heldweapon(hero).state = 4;
    handle(400, 0, 400, 250);
    EXPECT_EQ(cursor(), (CVector2i{400, 300}));  // height centred, x left for the turn test
}

TEST_F(WeaponHandling, MouseLeftTurnsTheStandingHero)
{
    heldweapon(hero).state = 4;
    // 100 pixels left of the centre at 0.002 each give 0.2. The quaternion turns about y and holds
    // half of it, hence the cosine and sine of 0.1.
    handle(0, 0, 300, 300);
    EXPECT_FLOAT_EQ(hero.globalrot.angle, 0.2f);
    EXPECT_FLOAT_EQ(hero.globalrot.rotation.w, static_cast<float>(std::cos(0.1)));
    EXPECT_FLOAT_EQ(hero.globalrot.rotation.y, static_cast<float>(std::sin(0.1)));
    EXPECT_EQ(hero.globalrot.rotation.x, 0.0f);
    EXPECT_EQ(cursor(), (CVector2i{400, 300}));
}

TEST_F(WeaponHandling, CursorWarpsOnlyWhenNeeded)
{
    heldweapon(hero).state = 4;
    // (7, 7) is a marker: the handling is told another position, so finding the cursor still here
    // proves that no warp took place.
    platform::warpcursor(7, 7);
    handle(0, 0, 400, 300);
    EXPECT_EQ(cursor(), (CVector2i{7, 7})) << "standing at the centre: no warp";

    hero.bones_vec[0].currid = kJumpMotion;
    handle(0, 0, 300, 300);
    EXPECT_EQ(hero.globalrot.angle, 0.0f) << "a jump only recentres";
    EXPECT_EQ(cursor(), (CVector2i{400, 300}));
    platform::warpcursor(7, 7);
    handle(0, 0, 400, 300);
    EXPECT_EQ(cursor(), (CVector2i{400, 300})) << "outside the turning motions: a warp every call";
}

TEST_F(WeaponHandling, ReturnBlendThenLowering)
{
    CAnimModelAccess::CWeapon& weapon = heldweapon(hero);
    weapon.state = 4;
    weapon.pitch = 0.6f;
    // Starts the return at tick 1000. It lasts 1000 ms, so 1500 is the midpoint and 2000 the first
    // tick at which it is complete.
    releaseaim(weapon, hero, 1000);
    ASSERT_EQ(weapon.busy, 1);
    ASSERT_EQ(weapon.mouseaim, 0);
    EXPECT_EQ(cursor(), (CVector2i{400, 300}));

    handle(0, 0, 0, 0, 1500);
    // Halfway between none and the turn by +0.6 about the side axis (x here) is the turn by +0.3.
    const CQuaternion& half = hero.bones_vec[12].aimrot;
    EXPECT_NEAR(half.w, std::cos(0.15), 1e-6);
    EXPECT_NEAR(half.x, std::sin(0.15), 1e-6);
    EXPECT_EQ(half.y, 0.0f);
    // The turn is applied to the arm bones and to bone 32. Bones 21 and 31 are in the head list
    // too but stay unturned, as does torso bone 11.
    for (std::size_t bone : {20u, 22u, 30u, 32u})
        EXPECT_EQ(hero.bones_vec[bone].aimrot, half) << bone;
    for (std::size_t bone : {11u, 21u, 31u})
        EXPECT_EQ(hero.bones_vec[bone].aimrot, CQuaternion{}) << bone;
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(cameramode, 0);
    EXPECT_EQ(weapon.state, 4);

    // The call at 1500 left 1.0 and 0 here. Other values are set so that a write by the completing
    // call would show.
    alpha = 0.5f;
    cameramode = 3;
    // The blend ends and the state moves on to 5 in the same call, so the lowering motion W + 5
    // starts without a frame in between.
    handle(0, 0, 0, 0, 2000);
    EXPECT_EQ(weapon.state, 5);
    EXPECT_EQ(weapon.busy, 0);
    EXPECT_EQ(weapon.mouseaim, 1);
    EXPECT_EQ(weapon.pitch, 0.0f);
    EXPECT_EQ(weapon.aimrots[0], CQuaternion{});
    EXPECT_EQ(hero.bones_vec[12].aimrot, CQuaternion{});
    EXPECT_EQ(hero.bones_vec[32].aimrot, CQuaternion{});
    EXPECT_EQ(hero.armsmotion, W + 5);
    EXPECT_EQ(alpha, 0.5f) << "the completing call leaves alpha and camera alone";
    EXPECT_EQ(cameramode, 3);
}

} // namespace

} // namespace GAME_TEST_FILE
