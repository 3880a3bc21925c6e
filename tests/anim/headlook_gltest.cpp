/*
 * Runs updatebones on a small hero in a headless 800 x 600 setup and checks how the mouse look
 * starts, steps, ends and blends back, and what the head plays without it. A test seeds the look,
 * camera and input directly, walks one or two frames, then reads the head's rotation, the look
 * state and the cursor. The mouse offset becomes pitch and yaw, those become lookrot, and lookrot
 * multiplies the body, aim and correction rotations from the left. Screen size and platform are
 * globals, so the fixture sets and clears them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/animmodel.h"
#include "anim/bones.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "shell/ogl.h"
#include "support/skeleton.h"
#include "tests/common/nearchecks.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

using testsupport::expectnear;
constexpr float kQuatTolerance = 1e-6f;

namespace {

using animtest::turnaboutx;
using animtest::turnabouty;
using animtest::turnaboutz;

// Large enough that the start times taken back from it, at most 500 ms, do not wrap below zero in
// unsigned arithmetic.
constexpr std::uint32_t kNow = 7000;
constexpr std::size_t kHead = 32;
constexpr std::size_t kFirstArm = 11;  // the arm list's first bone

// The rotation by `angle` about a unit axis, as the look builds it.
CQuaternion about(const CVector3f& axis, float angle)
{
    // A unit quaternion holds the cosine of half the angle, then the axis times its sine. For
    // -0.02 about +x, half is -0.01, giving about (0.99995, -0.01, 0, 0).
    const double half = static_cast<double>(angle * 0.5f);
    const float s = static_cast<float>(std::sin(half));
    return {static_cast<float>(std::cos(half)), axis.x * s, axis.y * s, axis.z * s};
}

// The hero on an 800 x 600 screen, his ellipsoid across +x and up +y, his head with its
// own overlays and key so that every product shows its order.
class HeadLook : public testing::Test {
protected:
    CAnimModel hero = samplelevel::makeminimalhero();
    CCamera camera;
    CBoneWalkInput input;
    // SetUp writes H to the body's global rotation, A and K to the head's aim and correction
    // overlays and L to its first rotation key, so a test can state the expected head as a product
    // of these four.
    CQuaternion H = turnabouty(0.4f), A = turnaboutz(0.3f), K = turnaboutx(0.2f), L = turnaboutz(-0.9f);

    void SetUp() override
    {
        platform::headless::reset();
        // A fatal failure here makes gtest skip the test body, so no test runs without its window.
        ASSERT_TRUE(platform::createwindow("head", 16, 16, 16));
        screenwidth = 800;
        screenheight = 600;
        hero.globalrot.rotation = H;
        hero.collsphere.semiaxes = {CVector3f{25.0f, 0.0f, 0.0f}, CVector3f{0.0f, 90.0f, 0.0f}, CVector3f{0.0f, 0.0f, 15.0f}};
        CBone& head = hero.bones_vec[kHead];
        head.aimrot = A;
        head.correctionrot = K;
        head.animotions_vec[0].transforms.animrot.rotkeys.edit()[0].rot = L;
        // A scale other than 1 lets a test tell from head().scale that the scale track was
        // sampled.
        head.animotions_vec[0].transforms.animscale.scalekeys.edit()[0].scale = {2.0f, 2.0f, 2.0f};
        // The starting input meets the conditions for a look, with the cursor resting on the
        // centre; each test changes just what it is about.
        input.player = true;
        input.rightbutton = true;
        input.cursor = {400, 300};
    }
    void TearDown() override
    {
        // Zeroed so that later tests in the same program do not inherit this screen size.
        screenwidth = 0;
        screenheight = 0;
        platform::headless::reset();
    }

    CBone& head() { return hero.bones_vec[kHead]; }
    CHeadMouseControl& look() { return hero.headmousecontrol; }
    void walk(std::uint32_t now = kNow) { updatebones(hero, now, input, camera); }
    CVector2i cursor()
    {
        CVector2i c;
        EXPECT_TRUE(platform::cursorpos(c.x, c.y));
        return c;
    }
};

// With the upper body in step and the camera following, the button starts the look: the
// mouse offset from the centre turns the head, and the cursor goes back to the centre.
TEST_F(HeadLook, StartsWhenTheUpperBodyIsInStep)
{
    // A head motion that runs on, so that no switch touches its tracks.
    CTransforms& tracks = head().animotions_vec[0].transforms;
    tracks.animrot.rotkeys.push_back(CRotKey{0, 0, 10000, CQuaternion{}});
    tracks.animscale.scalekeys.push_back(CScaleKey{10000, {2.0f, 2.0f, 2.0f}});
    tracks.animpos.poskeys.push_back(CPosKey{10000, {}});
    // Ten pixels right of and ten above the centre: pitch steps by (290 - 300) * 0.002 and yaw by
    // (400 - 410) * 0.002, so both come to -0.02.
    input.cursor = {410, 290};
    walk();
    EXPECT_EQ(look().active, 1);
    EXPECT_EQ(camera.mode, 1);
    EXPECT_EQ(hero.alpha, 0.2f);
    const float d = -10.0f * 0.002f;
    EXPECT_EQ(look().pitch, d);
    EXPECT_EQ(look().yaw, d);
    const CQuaternion lookrot = about({0.0f, 1.0f, 0.0f}, d) * about({1.0f, 0.0f, 0.0f}, d);
    expectnear(look().lookrot, lookrot, kQuatTolerance, "pitch first, then yaw on the left");
    // L is missing from the product: the head's own motion does not enter its rotation while the
    // look is on.
    expectnear(head().rotation, lookrot * H * A * K, kQuatTolerance, "head");
    EXPECT_EQ(cursor(), (CVector2i{400, 300}));
    EXPECT_EQ(head().scale, (CVector3f{2.0f, 2.0f, 2.0f})) << "sampled once at the start";

    // Looking on: the head's tracks are not sampled.
    const CAnimotion before = head().animotions_vec[0];
    input.cursor = {400, 300};
    // The walk takes its offset from input.cursor, not from the platform. Moving the platform's
    // cursor away shows that it is centred again, since the first walk had already left it at the
    // centre.
    platform::headless::setcursorpos(5, 5);
    walk(kNow + 40);
    EXPECT_EQ(head().animotions_vec[0], before);
    expectnear(head().rotation, lookrot * H * A * K, kQuatTolerance, "a centred cursor moves nothing");
    EXPECT_EQ(cursor(), (CVector2i{400, 300})) << "the cursor is centred all the same";
}

// One mouse step against one limit. The cursor is off the centre on the tested axis alone, and its
// side decides whether the maximum or the minimum is under test.
struct LimitCase {
    const char* name;
    CVector2i cursor;
    bool pitch;          // the axis stepped
    bool exactlimit;     // the step would land exactly on the limit
};

class HeadLimits : public HeadLook, public testing::WithParamInterface<LimitCase> {};

// A step that reaches a limit is dropped whole; one just inside is taken.
TEST_P(HeadLimits, AreStrict)
{
    const LimitCase& c = GetParam();
    // The look is seeded as already running, with the button still held from SetUp, so the walk
    // goes straight to stepping the angles.
    look().active = 1;
    camera.mode = 1;
    look().pitch = 0.5f;
    look().yaw = -0.5f;
    const float d = c.pitch ? static_cast<float>(c.cursor.y - 300) * 0.002f : static_cast<float>(400 - c.cursor.x) * 0.002f;
    const float start = c.pitch ? look().pitch : look().yaw;
    // The same float sum as the expected step, so the limit can be met to the last bit. A cursor y
    // of 310 gives 0.5 + 0.02, an x of 460 gives -0.5 - 0.12.
    float limit = start + d;
    // One float further out in the direction of the step is the narrowest margin that still lets
    // it through.
    if (!c.exactlimit)
        limit = std::nextafter(limit, d > 0.0f ? 10.0f : -10.0f);
    // A reference into the hero, so the assignment below changes the bound that the walk will
    // read.
    float& bound = c.pitch ? (d > 0.0f ? look().pitchmax : look().pitchmin) : (d > 0.0f ? look().yawmax : look().yawmin);
    bound = limit;
    input.cursor = c.cursor;

    walk();

    const float after = c.pitch ? look().pitch : look().yaw;
    EXPECT_EQ(after, c.exactlimit ? start : start + d);
    // The seeded pitch and yaw are not zero, so a lookrot still at identity shows that a dropped
    // step does not rebuild it either.
    EXPECT_EQ(look().lookrot == CQuaternion{}, c.exactlimit);
    EXPECT_EQ(cursor(), (CVector2i{400, 300}));
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadLimits,
                         testing::Values(LimitCase{"pitchDownOnTheLimit", {400, 310}, true, true},
                                         LimitCase{"pitchDownInside", {400, 310}, true, false},
                                         LimitCase{"pitchUpOnTheLimit", {400, 250}, true, true},
                                         LimitCase{"yawLeftOnTheLimit", {350, 300}, false, true},
                                         LimitCase{"yawRightOnTheLimit", {460, 300}, false, true},
                                         LimitCase{"yawRightInside", {460, 300}, false, false}),
                         [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Dying during the look takes the release path, whatever the button does.
TEST_F(HeadLook, DeathReleasesTheLook)
{
    // The button stays held from SetUp, which leaves the dead flag as the cause of the release.
    look().active = 1;
    camera.mode = 1;
    hero.alpha = 0.2f;
    camera.orbitrotation = turnabouty(1.0f);
    // An identity of length two: normalised it drops out of the product, otherwise the head's
    // rotation would come out twice as long.
    look().lookrot = CQuaternion{2.0f, 0.0f, 0.0f, 0.0f};
    hero.flags[CAnimModel::flag_isdead] = 1;
    walk();
    EXPECT_EQ(look().active, 0);
    EXPECT_EQ(look().returning, 1);
    EXPECT_EQ(camera.mode, 0);
    EXPECT_EQ(camera.orbitrotation, CQuaternion{});
    EXPECT_EQ(hero.alpha, 1.0f);
    EXPECT_EQ(look().returnstart, kNow);
    // The release remembers the motion of the first arm bone, so that a later change of the arms
    // can be noticed during the return.
    EXPECT_EQ(look().returnid, hero.bones_vec[kFirstArm].currid);
    expectnear(head().rotation, H * A * K, kQuatTolerance, "the look normalised, then composed");
}

TEST_F(HeadLook, ReturnsOverASecond)
{
    input.rightbutton = false;
    look().returning = 1;
    // 500 ms of the 1000 ms return have passed, which gives the blend weight 0.5 used below.
    look().returnstart = kNow - 500;
    // This has to match what the arms play, or the return would end at once, as in the arms test
    // further down.
    look().returnid = ST_STAND;
    look().lookrot = turnaboutx(1.0f);
    walk();
    CQuaternion half;
    nlerp(turnaboutx(1.0f), CQuaternion{}, half, 0.5f);
    expectnear(head().rotation, half * H * A * K, kQuatTolerance, "half way back");
    EXPECT_EQ(look().returning, 1);
    EXPECT_EQ(head().scale, (CVector3f{2.0f, 2.0f, 2.0f}));

    // Holding the button again when the return is over only resets.
    input.rightbutton = true;
    const CQuaternion kept = head().rotation;
    // Exactly 1000 ms after returnstart, so the return counts as over on the boundary itself.
    walk(kNow + 500);
    EXPECT_EQ(look().returning, 0);
    EXPECT_EQ(look().lookrot, CQuaternion{});
    EXPECT_EQ(look().returnid, NONE);
    EXPECT_EQ(head().rotation, kept) << "the head keeps last frame's rotation";
    EXPECT_EQ(camera.mode, 0) << "no new look in the same frame";
}

// The arms changing motion ends the return at once; the head bones then play the arms'
// motion from the arms' own cursors.
TEST_F(HeadLook, AnArmsChangeEndsTheReturnAndTheHeadFollowsTheArms)
{
    input.rightbutton = false;
    const std::int32_t index = animtest::addmotion(hero, animtest::timedmotion(ST_FW_RIGHTFOOT_WALK_START, {0, 400, 800}));
    CBone& arm = hero.bones_vec[kFirstArm];
    arm.currindex = index;
    arm.currid = ST_FW_RIGHTFOOT_WALK_START;
    CAnimotion& armmotion = arm.animotions_vec[static_cast<std::size_t>(index)];
    armmotion.finished = 0;
    // The arm's track began 500 ms ago and has yet to be advanced. With keys at 0, 400 and 800,
    // the walk should move it between keys 1 and 2.
    animtest::settrack(armmotion, kNow - 500, 0);
    look().returning = 1;
    // Just 100 ms into the return, so time cannot be what ends it.
    look().returnstart = kNow - 100;
    look().returnid = ST_STAND;
    look().lookrot = turnaboutx(1.0f);
    hero.armsmotion = ST_FW_RIGHTFOOT_WALK_START;

    walk();

    EXPECT_EQ(look().returning, 0);
    EXPECT_EQ(look().lookrot, CQuaternion{});
    EXPECT_EQ(hero.headmotion, ST_FW_RIGHTFOOT_WALK_START);
    for (std::uint32_t h : hero.headbonesids_vec) {
        const CBone& bone = hero.bones_vec[h];
        EXPECT_EQ(bone.currid, ST_FW_RIGHTFOOT_WALK_START) << h;
        EXPECT_EQ(bone.currindex, index) << h;
        const CTransforms& t = bone.animotions_vec[static_cast<std::size_t>(index)].transforms;
        // The head bones take over the arm's start time instead of starting the motion afresh at
        // kNow.
        EXPECT_EQ(t.animrot.starttime, kNow - 500) << h;
        EXPECT_EQ(t.animrot.currkey, 2) << h;
        EXPECT_EQ(t.animscale.prevkey, 1) << h;
        EXPECT_EQ(t.animpos.elapsedtime, armmotion.transforms.animpos.elapsedtime) << h;
    }
    // The walk's keys are identity: H * L * A * K with L the identity.
    expectnear(head().rotation, H * A * K, kQuatTolerance, "resynchronised head");
}

struct IdleCase {
    const char* name;
    bool player;
    bool button;
    bool armsapart;     // the arms play another motion than the legs
    bool aiming;
    char product;       // 'h' H*L*A*K, 'a' A*K*H*L, 's' staring S*H*A*K
};

class HeadIdle : public HeadLook, public testing::WithParamInterface<IdleCase> {};

TEST_P(HeadIdle, ComposesTheHeadsMotion)
{
    const IdleCase& c = GetParam();
    input.player = c.player;
    input.rightbutton = c.button;
    input.headsupplied = c.product == 's';
    const CQuaternion S = turnabouty(-1.3f);
    // Written in every case, but it may survive into the product just when headsupplied is set;
    // otherwise the walk has to replace it.
    head().rotation = S;
    // With the arms' slot on another motion than the legs', the upper body is out of step and a
    // held button cannot start the look.
    if (c.armsapart) {
        animtest::addmotion(hero, animtest::timedmotion(ST_FW_RIGHTFOOT_WALK_START, {0, 400}));
        hero.armsmotion = ST_FW_RIGHTFOOT_WALK_START;
    }
    if (c.aiming) {
        CAnimModelAccess::CWeapon weapon;
        weapon.owned = 1;
        weapon.state = 4;
        weapon.mouseaim = 0;
        hero.animmodelaccess.weapons_vec.push_back(weapon);
        hero.animmodelaccess.curweapon_index = 0;
    }
    walk();
    EXPECT_EQ(look().active, 0);
    EXPECT_EQ(camera.mode, 0);
    EXPECT_EQ(head().scale, (CVector3f{2.0f, 2.0f, 2.0f}));
    switch (c.product) {
    case 'h':
        expectnear(head().rotation, H * L * A * K, kQuatTolerance, "button without the look");
        break;
    case 's':
        expectnear(head().rotation, S * H * A * K, kQuatTolerance, "staring");
        break;
    default:
        expectnear(head().rotation, A * K * H * L, kQuatTolerance, "the head's motion with the overlays");
    }
}

// The first two cases differ in the aiming weapon alone, which switches the product from H*L*A*K
// to A*K*H*L. The third civilian-free case drops the button, and civilianNeverLooks holds it with
// the arms in step, so the missing player flag is what prevents the look.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadIdle,
    testing::Values(IdleCase{"buttonArmsApart", true, true, true, false, 'h'},
                    IdleCase{"buttonArmsApartAiming", true, true, true, true, 'a'},
                    IdleCase{"noButton", true, false, false, false, 'a'},
                    IdleCase{"civilianNeverLooks", false, true, false, false, 'a'},
                    IdleCase{"civilianStaring", false, false, false, false, 's'}),
    [](const testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

}  // namespace

} // namespace GAME_TEST_FILE
