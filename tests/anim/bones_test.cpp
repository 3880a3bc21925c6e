/*
 * Runs updatebones on a minimal hero and checks what one or a few frames leave in its bones,
 * tracks and root fields. Each test builds its own character, alters a motion, a rotation or a
 * request, walks the skeleton at kNow and reads the result back. The cases cover start times at a
 * motion switch, the root's switch request, reported errors, the order of the rotation product and
 * the choice of chains. The record of boxes already shown outlives a character, so the tests that
 * count boxes clear it.
 */
#include "anim/bones.h"

#include <gtest/gtest.h>

#include <string>

#include "anim/animmodel.h"
#include "base/oncebox.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "support/skeleton.h"
#include "tests/common/nearchecks.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

using testsupport::expectnear;
constexpr float kQuatTolerance = 1e-6f;

namespace {

using animtest::addmotion;
using animtest::timedmotion;
using animtest::turnaboutx;
using animtest::turnabouty;
using animtest::turnaboutz;

// Later than every start plus elapsed time in the cases below, so a track that starts now cannot
// be mistaken for one that carries on an old end.
constexpr std::uint32_t kNow = 5000;
// Indexes into the minimal hero's bones_vec. The tests also rely on the bone after the thigh being
// its calf and the bone after the spine lying in the spine's subtree.
constexpr std::size_t kLeftThigh = 1;
constexpr std::size_t kSpine = 9;
constexpr std::size_t kLeftHand = samplelevel::kLeftHand;

// Walks one frame. Camera and input are made anew on each call, so neither carries anything from
// one frame to the next.
void walk(CAnimModel& character, std::uint32_t now = kNow, bool player = true)
{
    CCamera camera;
    CBoneWalkInput input;
    input.player = player;
    updatebones(character, now, input, camera);
}

// Times in milliseconds. Start plus elapsed is the end a following motion takes over; a lastkey of
// 0 makes the track a pose without duration.
struct TrackState {
    std::uint32_t start, elapsed, lastkey;
};

struct ChainCase {
    const char* name;
    TrackState pos, rot, scale;  // of the motion being left
    bool repeat;                 // the slot asks for the same motion again
    std::uint32_t newpos, newrot, newscale;
};

class StartChain : public testing::TestWithParam<ChainCase> {};

// The left thigh leaves its run-out motion: the next one starts where the old one ended.
TEST_P(StartChain, CarriesTheOldMotionsEndIntoTheNewOne)
{
    const ChainCase& c = GetParam();
    CAnimModel hero = samplelevel::makeminimalhero();
    const std::int32_t walkindex = addmotion(hero, timedmotion(ST_FW_RIGHTFOOT_WALK_START, {0, 400, 800}));
    CBone& thigh = hero.bones_vec[kLeftThigh];
    CAnimotion& old = thigh.animotions_vec[0];
    // The old motion has run out, so the thigh may go on to what the legs slot asks for.
    old.finished = 1;
    // Puts a track in mid-play, with keys 0 and 1 current, so that the reset checked at the end is
    // a visible change. The key list must not be empty, as its last key is written.
    const auto set = [](auto& track, auto& keys, const TrackState& s) {
        track.starttime = s.start;
        track.elapsedtime = s.elapsed;
        keys.edit().back().time = s.lastkey;
        track.prevkey = 0;
        track.currkey = 1;
    };
    set(old.transforms.animpos, old.transforms.animpos.poskeys, c.pos);
    set(old.transforms.animrot, old.transforms.animrot.rotkeys, c.rot);
    set(old.transforms.animscale, old.transforms.animscale.scalekeys, c.scale);
    // ST_STAND is the motion already playing at index 0, so asking for it restarts that motion in
    // place.
    hero.legsmotion = c.repeat ? ST_STAND : ST_FW_RIGHTFOOT_WALK_START;

    walk(hero);

    const std::size_t next = c.repeat ? 0 : static_cast<std::size_t>(walkindex);
    EXPECT_EQ(thigh.currindex, static_cast<std::int32_t>(next));
    EXPECT_EQ(thigh.currid, hero.legsmotion);
    // On a repeat these are the old motion's own tracks, so the walk has to read their ends before
    // it overwrites their starts.
    const CTransforms& t = thigh.animotions_vec[next].transforms;
    EXPECT_EQ(t.animpos.starttime, c.newpos);
    EXPECT_EQ(t.animrot.starttime, c.newrot);
    EXPECT_EQ(t.animscale.starttime, c.newscale);
    // Skipped on a repeat, where the motion left is also the one now being sampled.
    if (!c.repeat) {
        const CTransforms& left = old.transforms;
        EXPECT_EQ(left.animrot.prevkey, -1) << "the left motion plays from its start next time";
        EXPECT_EQ(left.animscale.currkey, 0);
        EXPECT_EQ(left.animpos.currkey, 0);
    }
}

// In runOut each track carries its own end: 1000 + 300 = 1300, 1100 + 300 = 1400, 1200 + 300 =
// 1500. A start of 0 means not started and gives kNow; with one such track the others hand on
// their bare starts, 200 and not 200 + 50. A last key at 0 also gives kNow, even though that track
// started at 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartChain,
    testing::Values(ChainCase{"unstarted", {0, 0, 300}, {0, 0, 300}, {0, 0, 300}, false, kNow, kNow, kNow},
                    ChainCase{"partlyStartedTakesOnlyTheStarts", {0, 0, 300}, {200, 50, 300}, {300, 80, 300},
                              false, kNow, 200, 300},
                    ChainCase{"runOut", {1000, 300, 300}, {1100, 300, 300}, {1200, 300, 300}, false, 1300, 1400,
                              1500},
                    ChainCase{"poseTrackStartsNow", {1000, 300, 300}, {1000, 0, 0}, {1000, 300, 300}, false, 1300,
                              kNow, 1300},
                    ChainCase{"repeatReadsBeforeWriting", {1000, 300, 300}, {1100, 300, 300}, {4000, 300, 300},
                              true, 1300, 1400, 4300}),
    [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// A bone whose tracks have no position keys switches as if that track were a pose.
TEST(StartChain, ABoneWithoutPositionKeysStartsThatTrackNow)
{
    CAnimModel hero = samplelevel::makeminimalhero();
    // The legs slot is left as built, so the thigh restarts this same motion and the new starts
    // are read from the old tracks.
    CAnimotion& old = hero.bones_vec[kLeftThigh].animotions_vec[0];
    old.transforms.animpos.poskeys.clear();
    old.transforms.animpos.starttime = 1000;
    old.transforms.animrot.starttime = 1000;
    old.transforms.animscale.starttime = 1000;
    // A last key after 0 makes the rotation a timed track, which therefore carries its end: 1000 +
    // 200 = 1200.
    old.transforms.animrot.rotkeys.edit()[0].time = 200;
    old.transforms.animrot.elapsedtime = 200;
    walk(hero);
    EXPECT_EQ(old.transforms.animpos.starttime, kNow);
    EXPECT_EQ(old.transforms.animrot.starttime, 1200u);
}

// Index 0 is the standing motion and index 1 the slide added by the test. The field requestafter
// is the root's flag once the whole skeleton has been walked.
struct RootSwitchCase {
    const char* name;
    std::uint8_t request;
    std::uint8_t rootfinished;
    std::int32_t expectedindex;
    std::uint8_t requestafter;
};

class RootSwitch : public testing::TestWithParam<RootSwitchCase> {};

// The walk switches the root only on locomotion's request, then samples its new motion
// once: the displacement is the first position sample turned by the heading.
TEST_P(RootSwitch, OnlyOnRequest)
{
    const RootSwitchCase& c = GetParam();
    CAnimModel hero = samplelevel::makeminimalhero();
    CAnimotion slide = timedmotion(ST_FRONT_SLIDE, {0, 100});
    slide.transforms.animpos.poskeys.edit()[1].pos = {0.0f, 0.0f, 100.0f};
    // Both keys hold the same turn, so the sampled rotation does not depend on the time within the
    // slide.
    slide.transforms.animrot.rotkeys.edit()[0].rot = turnaboutx(0.4f);
    slide.transforms.animrot.rotkeys.edit()[1].rot = turnaboutx(0.4f);
    const std::int32_t slideindex = addmotion(hero, slide);
    // A quarter turn about y, which carries the slide's z movement onto x.
    hero.globalrot.rotation = turnabouty(1.5707964f);
    hero.legsmotion = ST_FRONT_SLIDE;
    CBone& root = hero.bones_vec[0];
    root.switchrequest = c.request;
    root.animotions_vec[0].finished = c.rootfinished;
    // The standing motion ran out 40 ms ago.
    CTransforms& standing = root.animotions_vec[0].transforms;
    // The last keys must lie after 0, or the tracks would count as poses and the slide would start
    // at kNow. Standing began at 4860 and lasted 100, so the slide starts at 4960 and is 40 ms old
    // at 5000.
    standing.animpos.poskeys.edit()[0].time = standing.animrot.rotkeys.edit()[0].time = standing.animscale.scalekeys.edit()[0].time = 100;
    animtest::settrack(root.animotions_vec[0], kNow - 140, 100);
    // A unit rotation that is neither the identity nor the slide's result, so any write to the
    // root shows.
    const CQuaternion before{0.5f, 0.5f, 0.5f, 0.5f};
    root.rotation = before;
    hero.rootrotation = before;

    walk(hero);

    EXPECT_EQ(root.currindex, c.expectedindex);
    EXPECT_EQ(root.switchrequest, c.requestafter);
    if (c.expectedindex == slideindex) {
        // 40 ms into the slide.
        expectnear(root.rotation, turnabouty(1.5707964f) * turnaboutx(0.4f), kQuatTolerance, "root rotation");
        EXPECT_EQ(hero.rootrotation, root.rotation);
        // At 40 of 100 ms the position sample is z = 40, and the heading turns it into x = 40.
        EXPECT_NEAR(hero.rootdisplacement.x, 40.0f, 1e-4f);
        EXPECT_NEAR(hero.rootdisplacement.z, 0.0f, 1e-4f);
        // The stored sample is the one before the heading is applied, hence still along z.
        EXPECT_EQ(hero.prevrootpossample, (CVector3f{0.0f, 0.0f, 40.0f}));
    } else {
        EXPECT_EQ(root.rotation, before) << "the root keeps its update's rotation";
    }
}

// The root switches only when a request meets a finished motion. Without the request it keeps
// standing although finished, and while its motion runs the request does not move it.
INSTANTIATE_TEST_SUITE_P(Cases, RootSwitch,
                         testing::Values(RootSwitchCase{"noRequest", 0, 1, 0, 0},
                                         RootSwitchCase{"requested", 1, 1, 1, 0},
                                         // The thigh switches and clears the request the root did not use.
                                         RootSwitchCase{"requestWhileRunning", 1, 0, 0, 0}),
                         [](const testing::TestParamInfo<RootSwitchCase>& info) { return std::string(info.param.name); });

// Fixture for tests that count message boxes. A box appears once per message and is only logged
// after that, so one shown by an earlier test would make the counts here come out too low; the
// record is cleared again afterwards for the tests that follow.
class BoneBoxes : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        forgetshownboxes();
    }
    void TearDown() override { forgetshownboxes(); }
};

// A child wanting its parent's motion takes the parent's index without looking.
TEST_F(BoneBoxes, AChildTakesItsParentsIndexForTheSameMotion)
{
    CAnimModel hero = samplelevel::makeminimalhero();
    addmotion(hero, timedmotion(ST_FW_RIGHTFOOT_WALK_START, {0, 400}));
    hero.legsmotion = ST_FW_RIGHTFOOT_WALK_START;
    // The calf's own list would not find the walk: the search is not made.
    hero.bones_vec[kLeftThigh + 1].animotions_vec[1].id = ST_FRONT_SLIDE;
    walk(hero);
    // The thigh finds the walk at index 1. The calf gets 1 as well, though its own entry there has
    // another id, and the empty box list confirms that no search failed.
    EXPECT_EQ(hero.bones_vec[kLeftThigh].currindex, 1);
    EXPECT_EQ(hero.bones_vec[kLeftThigh + 1].currindex, 1);
    EXPECT_TRUE(platform::headless::messageboxes().empty());
}

// An empty legs slot at the root, a motion the bone lacks: the bone restarts what it plays,
// the box comes once and later frames only log it.
TEST_F(BoneBoxes, AMissingMotionShowsOnceAndTheBoneRestartsItsOwn)
{
    CAnimModel hero = samplelevel::makeminimalhero();
    hero.legsmotion = NONE;
    // The second frame shows no box, so its report can be seen only in the error output.
    testing::internal::CaptureStderr();
    for (std::uint32_t frame = 0; frame < 2; ++frame) {
        // Raised anew each frame because the walk clears it, and without it the root would not try
        // to switch.
        hero.bones_vec[0].switchrequest = 1;
        walk(hero, kNow + frame * 40);
        EXPECT_EQ(hero.bones_vec[0].currindex, 0);
        EXPECT_EQ(hero.bones_vec[kLeftThigh].currindex, 0);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    const auto& boxes = platform::headless::messageboxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_EQ(boxes[0].text, "animotion not found: at updatebones(...)");
    EXPECT_NE(log.find("ERROR: animotion not found: at updatebones(...) (repeated)"), std::string::npos) << log;
    // The bone records the id that was asked for even though it goes on playing index 0.
    EXPECT_EQ(hero.bones_vec[0].currid, NONE);
}

// An index of -1 is caught like one past the end, and the box text names only the latter. The
// spine and what hangs from it are skipped for the frame, while the other chains are still posed.
TEST_F(BoneBoxes, ABadMotionIndexLeavesTheSubtreeAndShowsOnce)
{
    CAnimModel hero = samplelevel::makeminimalhero();
    hero.bones_vec[kSpine].currindex = -1;
    // A marker position: it survives only if the walk does not reach this bone.
    hero.bones_vec[kSpine + 1].position = {1.0f, 2.0f, 3.0f};
    walk(hero);
    walk(hero, kNow + 40);
    EXPECT_EQ(hero.bones_vec[kSpine + 1].position, (CVector3f{1.0f, 2.0f, 3.0f}));
    EXPECT_NE(hero.bones_vec[kLeftThigh].position, CVector3f{}) << "the legs are posed";
    ASSERT_EQ(platform::headless::messageboxes().size(), 1u);
    EXPECT_EQ(platform::headless::messageboxes()[0].text, "currindex > animotions.size(): at updatebones(...)");
}

// The last sampler on a bone decides: a one-key scale track ends the motion every frame.
TEST(BoneSwitch, AOneKeyScaleTrackFinishesEveryFrame)
{
    CAnimModel hero = samplelevel::makeminimalhero();
    CAnimotion& motion = hero.bones_vec[kLeftThigh].animotions_vec[0];
    // The second rotation key lies far beyond the 80 ms the three frames span, so the rotation
    // track alone would leave the motion running.
    motion.transforms.animrot.rotkeys.push_back(CRotKey{0, 0, 10000, CQuaternion{}});
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        walk(hero, kNow + frame * 40);
        // Scale is sampled after rotation and both write this flag, so the one-key track's verdict
        // stands. Changing the order of the samplers would change when motions end.
        EXPECT_EQ(motion.finished, 1) << frame;
        EXPECT_EQ(motion.transforms.animrot.currkey, 1) << "re-entered from its first key every frame";
    }
}

// --- The rotation rule, with rotations that do not commute.

struct RuleCase {
    const char* name;
    std::size_t bone;
    bool weapon;
    // In these rows 4 is the aiming state; 3 is not.
    std::int32_t state;       // the weapon's handling state
    std::uint8_t mouseaim;
    bool player;
    // Handed over as input.weaponstate. It matters in the rows where player is false; the player
    // rows leave it at -2.
    std::int32_t civilianstate;
    std::uint8_t aimoff;
    char product;             // 'p' plain, 'm' mouse aim, 'a' aim without the mouse
};

class RotationRule : public testing::TestWithParam<RuleCase> {};

// Sets up one bone with known factors, walks one frame and compares with the product for the case.
// Read from the left, the factors are aim, correction, heading and the motion's key.
TEST_P(RotationRule, ComposesAimCorrectionHeadingAndKey)
{
    const RuleCase& c = GetParam();
    CAnimModel hero = samplelevel::makeminimalhero();
    // Correction and heading turn about x and y and stand between turns about z, so moving either
    // of them within the product gives a different rotation.
    const CQuaternion A = turnaboutz(0.3f), K = turnaboutx(0.5f), H = turnabouty(0.7f), L = turnaboutz(-1.1f);
    hero.globalrot.rotation = H;
    // The axis points along z with length 3, while the expected pitch is a plain turn about z: the
    // length must not enter the result.
    hero.collsphere.semiaxes[0] = {0.0f, 0.0f, 3.0f};
    CBone& bone = hero.bones_vec[c.bone];
    bone.aimrot = A;
    bone.correctionrot = K;
    bone.animotions_vec[0].transforms.animrot.rotkeys.edit()[0].rot = L;
    hero.flags[CAnimModel::flag_armaimoff] = c.aimoff;
    if (c.weapon) {
        CAnimModelAccess::CWeapon weapon;
        weapon.owned = 1;
        weapon.state = c.state;
        weapon.mouseaim = c.mouseaim;
        weapon.pitch = 0.6f;
        hero.animmodelaccess.weapons_vec.push_back(weapon);
        // Selects the weapon just added, which relies on the minimal hero having none of its own.
        hero.animmodelaccess.curweapon_index = 0;
    }

    CCamera camera;
    // Built here instead of through walk(), which has no way to pass a weapon state.
    CBoneWalkInput input;
    input.player = c.player;
    input.weaponstate = c.civilianstate;
    updatebones(hero, kNow, input, camera);

    // The pitch enters with its sign reversed: 0.6 becomes a turn of -0.6 about z.
    const CQuaternion P = turnaboutz(-0.6f);
    const CQuaternion I;
    // With the mouse the pitch replaces the bone's stored aim, so A drops out of the product.
    // Without it the stored aim stays and the pitch is multiplied in after it. With the aim
    // switched off the stored aim itself is overwritten with the identity, not just left out of
    // this frame.
    switch (c.product) {
    case 'm':
        expectnear(bone.aimrot, P, kQuatTolerance, "the pitch is stored");
        expectnear(bone.rotation, P * K * H * L, kQuatTolerance, "mouse aim");
        break;
    case 'a':
        EXPECT_EQ(bone.aimrot, A);
        expectnear(bone.rotation, A * P * K * H * L, kQuatTolerance, "aim without the mouse");
        break;
    default:
        EXPECT_EQ(bone.aimrot, c.aimoff ? I : A);
        expectnear(bone.rotation, (c.aimoff ? I : A) * K * H * L, kQuatTolerance, "plain");
    }
}

// Pitch is applied only on an arm bone with a weapon in state 4: state 3 and the spine stay plain,
// and aimoff wins over an aiming weapon. A civilian follows the input: with 4 there it gets the
// mouse product although its weapon is in state 0, and with 0 there a weapon in state 4 gives the
// other aim product even with mouseaim set.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotationRule,
    testing::Values(RuleCase{"plainWithoutWeapon", kLeftHand, false, 0, 1, true, -2, 0, 'p'},
                    RuleCase{"mouseAim", kLeftHand, true, 4, 1, true, -2, 0, 'm'},
                    RuleCase{"aimWithoutTheMouse", kLeftHand, true, 4, 0, true, -2, 0, 'a'},
                    RuleCase{"notAiming", kLeftHand, true, 3, 1, true, -2, 0, 'p'},
                    RuleCase{"aimOffResetsTheAim", kLeftHand, true, 4, 1, true, -2, 1, 'p'},
                    RuleCase{"aimOffOnAnyBone", kSpine, false, 0, 1, true, -2, 1, 'p'},
                    RuleCase{"spineIsNoArm", kSpine, true, 4, 1, true, -2, 0, 'p'},
                    RuleCase{"civilianAimsByItsSequence", kLeftHand, true, 0, 1, false, 4, 0, 'm'},
                    RuleCase{"civilianWeaponAimingOnItsOwn", kLeftHand, true, 4, 1, false, 0, 0, 'a'}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Children of the root outside the leg and torso chains are never visited.
TEST(BoneWalk, TheRootLeadsOnlyTheLegAndTorsoChains)
{
    CAnimModel hero = samplelevel::makeminimalhero();
    // Only the group changes; the spine remains the root's child. Its position staying at 7 shows
    // that the walk picks the root's children by group, so a bone put in the wrong group is not
    // posed.
    hero.bones_vec[kSpine].group = CAnimModel::group_arms;
    hero.bones_vec[kSpine].position = {7.0f, 7.0f, 7.0f};
    walk(hero);
    EXPECT_EQ(hero.bones_vec[kSpine].position, (CVector3f{7.0f, 7.0f, 7.0f}));
    EXPECT_EQ(hero.bones_vec[kSpine].currid, 0);
    EXPECT_EQ(hero.bones_vec[kSpine].animotions_vec[0].finished, 1) << "not switched";
}

}  // namespace

} // namespace GAME_TEST_FILE
