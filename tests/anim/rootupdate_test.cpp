/*
 * Runs the root bone update, the root pose refresh and the enlarged box builder on a sample hero
 * and checks what they leave in the model: heading, view, root displacement, flags, correction
 * rotations and collision volumes. A shared helper sets the root to one motion and the legs slot
 * to another, so that a single update passes through the end or the switch under test. The loop
 * and jump tests instead update one hero repeatedly; every call there builds on the start times
 * and current keys left by the call before, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "anim/animmodel.h"
#include "anim/rootbone.h"
#include "support/skeleton.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

namespace {

using animtest::addmotion;
using animtest::timedmotion;
using animtest::turnaboutx;
using animtest::turnabouty;

// In milliseconds, far beyond the last keys at 400 or 800 ms, so a track started at 0 would have
// run out by this time.
constexpr std::uint32_t kRootNow = 5000;
constexpr float kEighth = 0.7853982f;
constexpr float kQuarter = 1.5707964f;

// Compares component by component, so q and -q count as different although they are the same
// rotation; expected values must have the sign the update produces.
void expectrootnear(const CQuaternion& actual, const CQuaternion& expected, const std::string& what)
{
    EXPECT_NEAR(actual.w, expected.w, 1e-5f) << what;
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// Positions need a wider tolerance than quaternion components: near 150, neighbouring floats
// already lie about 1.5e-5 apart.
void expectrootnear(const CVector3f& actual, const CVector3f& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The sample hero whose root plays `playing` to its end, with the legs slot on `next`.
CAnimModel heroendingmotion(std::int32_t playing, std::int32_t next)
{
    CAnimModel hero = samplelevel::makeminimalhero();
    // The sample hero already has the standing motion at index 0, so it is not added again. The
    // first motion added here therefore gets index 1, which several tests below use directly.
    if (playing != ST_STAND)
        addmotion(hero, timedmotion(playing, {0, 400}));
    if (next != ST_STAND && next != playing)
        addmotion(hero, timedmotion(next, {0, 400}));
    CBone& root = hero.bones_vec[0];
    // The root refers to its motion by index and by id, and both must name the same one, so the
    // index is looked up from the id.
    for (std::size_t k = 0; k < root.animotions_vec.size(); ++k) {
        if (root.animotions_vec[k].id == playing)
            root.currindex = static_cast<std::int32_t>(k);
    }
    root.currid = playing;
    // Requesting the id that is already playing makes the motion repeat; a different id makes the
    // next update switch to it.
    hero.legsmotion = next;
    return hero;
}

// Both turns are in radians about +y and have opposite signs for the hero: in heroRight the
// heading goes from 0.5 to 0.5 - 0.7854 = -0.2854 while the view turns by +0.7854.
struct TurnCase {
    const char* name;
    std::int32_t ended;
    bool player;
    float headingturn;
    float viewturn;
};

class RootTurn : public testing::TestWithParam<TurnCase> {};

// A finished turn motion turns the heading by 45 degrees; only the hero's view follows.
TEST_P(RootTurn, ByAnEighthWhenATurnEnds)
{
    const TurnCase& c = GetParam();
    CAnimModel hero = heroendingmotion(c.ended, c.ended);
    hero.globalrot.angle = 0.5f;
    hero.globalrot.rotation = turnabouty(0.5f);
    // The starting view is tilted about x because turns about x and y do not commute; the check on
    // the view thus also fixes that the turn is multiplied on the right.
    const CQuaternion viewbefore = turnaboutx(0.3f);
    CQuaternion view = viewbefore;

    updaterootbone(hero, kRootNow, view, c.player);

    // The heading is stored twice, as an angle and as a rotation, and the two must stay in step
    // after the turn.
    EXPECT_NEAR(hero.globalrot.angle, 0.5f + c.headingturn, 1e-6f);
    expectrootnear(hero.globalrot.rotation, turnabouty(0.5f + c.headingturn), "heading rebuilt");
    expectrootnear(view, viewbefore * turnabouty(c.viewturn), "view");
    EXPECT_EQ(hero.bones_vec[0].currid, c.ended) << "the turn plays again";
}

// The last two rows are the counterexamples: a civilian's heading turns but the view passed in
// stays, and a finished walk changes neither.
INSTANTIATE_TEST_SUITE_P(Cases, RootTurn,
                         testing::Values(TurnCase{"heroRight", ST_RIGHT_TURN, true, -kEighth, kEighth},
                                         TurnCase{"heroLeftHanging", HA_LEFT_HANGTURN, true, kEighth, -kEighth},
                                         TurnCase{"heroRightCrawling", SQ_RIGHT_CRAWLTURN, true, -kEighth, kEighth},
                                         TurnCase{"civilianLeavesTheView", ST_LEFT_TURN, false, kEighth, 0.0f},
                                         TurnCase{"aWalkDoesNotTurn", ST_FW_RIGHTFOOT_WALK_START, false, 0.0f, 0.0f}),
                         [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

struct ViewCase {
    const char* name;
    std::int32_t next;
    bool player;
    bool reset;
};

class RootView : public testing::TestWithParam<ViewCase> {};

TEST_P(RootView, ResetsWhenTheHeroStartsToMove)
{
    const ViewCase& c = GetParam();
    CAnimModel hero = heroendingmotion(ST_STAND, c.next);
    // Differs from the identity, so that a reset can be told from a view left alone.
    const CQuaternion before = turnabouty(0.4f);
    CQuaternion view = before;
    updaterootbone(hero, kRootNow, view, c.player);
    EXPECT_EQ(hero.bones_vec[0].currid, c.next);
    EXPECT_EQ(view, c.reset ? CQuaternion{} : before);
}

// Hanging and squatting switch the motion just as walking does but keep the view, so a switch by
// itself is not enough for a reset.
INSTANTIATE_TEST_SUITE_P(Cases, RootView,
                         testing::Values(ViewCase{"walk", ST_FW_RIGHTFOOT_WALK_START, true, true},
                                         ViewCase{"hang", HA_HANG, true, false},
                                         ViewCase{"squat", SQ_SQUOTING, true, false},
                                         ViewCase{"civilianWalk", ST_FW_RIGHTFOOT_WALK_START, false, false}),
                         [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// A repeating motion restarts exactly one length later, its root motion from zero.
TEST(RootUpdate, ALoopRestartsOneLengthLaterFromZero)
{
    CAnimModel hero = samplelevel::makeminimalhero();
    CAnimotion walk = timedmotion(ST_FW_RIGHTFOOT_WALK_CONTINUE, {0, 400});
    // Moves 80 units along +z in 400 ms, or 0.2 units per millisecond; the quarter turn of the
    // heading then takes +z to +x.
    walk.transforms.animpos.poskeys.edit()[1].pos = {0.0f, 0.0f, 80.0f};
    const std::int32_t index = addmotion(hero, walk);
    hero.legsmotion = ST_FW_RIGHTFOOT_WALK_CONTINUE;
    hero.globalrot.angle = kQuarter;
    hero.globalrot.rotation = turnabouty(kQuarter);
    CQuaternion view;
    const CVector3f forward = rotatebyquaternion(turnabouty(kQuarter), {0.0f, 0.0f, 1.0f});

    updaterootbone(hero, 1000, view, true);  // switches in: starts now
    // This reference is used to the end of the test, so no motion may be added after it is taken:
    // growing the vector could move its elements.
    CAnimotion& motion = hero.bones_vec[0].animotions_vec[static_cast<std::size_t>(index)];
    EXPECT_EQ(motion.transforms.animpos.starttime, 1000u);
    updaterootbone(hero, 1200, view, true);
    expectrootnear(hero.rootdisplacement, forward * 40.0f, "half way");
    // At 430 ms the motion is 30 ms past its last key. The position stops at 80, so this step is
    // 80 - 40 = 40, and the restart waits for the next call.
    updaterootbone(hero, 1430, view, true);  // runs out: the last key
    expectrootnear(hero.rootdisplacement, forward * 40.0f, "to the end");
    EXPECT_EQ(motion.finished, 1);

    updaterootbone(hero, 1450, view, true);
    // The new start is 1000 + 400, not the frame's own time 1450, so the overshoot is kept: 50 ms
    // into the round gives 80 * 50 / 400 = 10 units. All three tracks must restart together to
    // stay aligned.
    for (std::uint32_t start : {motion.transforms.animpos.starttime, motion.transforms.animrot.starttime,
                                motion.transforms.animscale.starttime})
        EXPECT_EQ(start, 1400u);
    expectrootnear(hero.rootdisplacement, forward * 10.0f, "50 ms into the next round, from zero");
    EXPECT_EQ(motion.finished, 0);
}

// The collision switch comes from the key the last frame left current (or the next
// motion's first key at a switch); the marker counts only on jumps and falls.
TEST(RootUpdate, TakesTheCollisionSwitchAndTheJumpMarkerFromTheRotationKeys)
{
    CAnimModel hero = samplelevel::makeminimalhero();
    CAnimotion jump = timedmotion(ST_FRONT_NORMALJUMP, {0, 400, 800});
    jump.transforms.animrot.rotkeys.edit()[0].flag = 0;
    jump.transforms.animrot.rotkeys.edit()[1].flag = 1;
    jump.transforms.animrot.rotkeys.edit()[1].marker = 1;
    addmotion(hero, jump);
    hero.legsmotion = ST_FRONT_NORMALJUMP;
    CQuaternion view;
    // The collision switch lags by a frame: at 500 ms key 1 has been passed, but key 0, left
    // current by the frame before, still supplies 0; at 600 ms key 1 supplies 1. The marker comes
    // from the key being approached: key 1 at 0 ms, key 2 at 500 ms.
    const struct {
        std::uint32_t ms;
        std::uint8_t collision, marker;
    } frames[] = {{0, 0, 1}, {500, 0, 0}, {600, 1, 0}};
    for (const auto& f : frames) {
        updaterootbone(hero, kRootNow + f.ms, view, true);
        EXPECT_EQ(hero.flags[CAnimModel::flag_collisiontest], f.collision) << f.ms;
        EXPECT_EQ(hero.flags[CAnimModel::flag_markerreached], f.marker) << f.ms;
        EXPECT_EQ(hero.flags[CAnimModel::flag_rootupdated0], 1);
        EXPECT_EQ(hero.flags[CAnimModel::flag_rootupdated1], 1);
    }

    // The same key on a walk marks nothing.
    CAnimModel walker = heroendingmotion(ST_STAND, ST_FW_RIGHTFOOT_WALK_START);
    walker.bones_vec[0].animotions_vec[1].transforms.animrot.rotkeys.edit()[1].marker = 1;
    // This is the switching frame, the same moment at which the jump reported its marker.
    updaterootbone(walker, kRootNow, view, true);
    EXPECT_EQ(walker.flags[CAnimModel::flag_markerreached], 0);
}

// A turn played by the legs alone leans the upper body with the root, before the heading.
TEST(RootUpdate, TurnsLeanTheUpperBodyOnlyWhenItPlaysApart)
{
    // The upper body plays apart when the arm bone's motion id differs from the leg bone's.
    // Setting the first bone of each list is enough to decide it.
    for (bool apart : {false, true}) {
        CAnimModel hero = heroendingmotion(ST_STAND, ST_RIGHT_TURN);
        // Both keys get the same rotation, so the sampled turn does not depend on the time within
        // the motion.
        for (CRotKey& key : hero.bones_vec[0].animotions_vec[1].transforms.animrot.rotkeys.edit())
            key.rot = turnaboutx(0.3f);
        hero.bones_vec[hero.armbonesids_vec[0]].currid = apart ? ST_STAND : ST_RIGHT_TURN;
        hero.bones_vec[hero.legbonesids_vec[0]].currid = ST_RIGHT_TURN;
        hero.globalrot.rotation = turnabouty(1.0f);
        CQuaternion view;
        updaterootbone(hero, kRootNow, view, true);
        // Bones 9 to 32 take the lean and bone 8, just below the range, does not. The expected
        // value has the 0.3 about x without the heading's 1.0 about y.
        for (std::size_t b = 9; b <= 32; ++b)
            EXPECT_EQ(hero.bones_vec[b].correctionrot, apart ? turnaboutx(0.3f) : CQuaternion{}) << b;
        EXPECT_EQ(hero.bones_vec[8].correctionrot, CQuaternion{});
    }
}

TEST(RootUpdate, WhileTheHeadLooksOnlyTheHeadIsCorrected)
{
    CAnimModel hero = heroendingmotion(ST_STAND, ST_STAND);
    hero.bones_vec[0].animotions_vec[0].transforms.animrot.rotkeys.edit()[0].rot = turnaboutx(0.3f);
    // A value that is neither the identity nor the root's turn, so that both clearing and
    // overwriting this bone would show.
    hero.bones_vec[20].correctionrot = turnabouty(0.1f);
    hero.headmousecontrol.returning = 1;
    CQuaternion view;
    updaterootbone(hero, kRootNow, view, true);
    EXPECT_EQ(hero.bones_vec[32].correctionrot, turnaboutx(0.3f));
    EXPECT_EQ(hero.bones_vec[20].correctionrot, turnabouty(0.1f));
}

// Rising from a squat: the clearance box over the shrunk footprint, one unit short of the
// full height, until locomotion found it clear.
TEST(RootUpdate, BuildsTheStandUpBoxWhileRisingUncleared)
{
    for (std::uint8_t cleared : {0, 1}) {
        CAnimModel hero = heroendingmotion(ST_UNSQUOTING, ST_UNSQUOTING);
        hero.position = {100.0f, 0.0f, 0.0f};
        hero.flags[CAnimModel::flag_risecleared] = cleared;
        CQuaternion view;
        updaterootbone(hero, kRootNow, view, true);
        // A cleared rise builds no box, which leaves the corners at their default of zero.
        const std::array<CVector3f, 8>& k = hero.standupbox.corners;
        if (cleared) {
            EXPECT_EQ(k[0], CVector3f{});
            continue;
        }
        // Standing helpers: half-axes 25 across (-x), 15 deep (-z); the squat is 99.9 high.
        const CVector3f c{100.0f, 92.85f, 0.0f};
        // The footprint is shrunk to 0.4 of the standing half-axes, 25 * 0.4 = 10 and 15 * 0.4 =
        // 6, while D is half the squatting height, 99.9 / 2 = 49.95.
        const CVector3f A{-10.0f, 0.0f, 0.0f}, B{0.0f, 0.0f, -6.0f}, D{0.0f, 49.95f, 0.0f};
        expectrootnear(k[0], c - A - B - D, "corner 0");
        expectrootnear(k[3], c + A - B - D, "corner 3");
        expectrootnear(k[5], c + A + B - D, "corner 5");
        expectrootnear(k[7], c - A + B - D, "corner 7");
        // The upright edges join corners 0-1, 3-2, 5-4 and 7-6, low corner first. Each is 2 *
        // 92.85 - 1 = 184.7 long.
        for (int low : {0, 3, 5, 7}) {
            const int high = low == 0 ? 1 : low == 3 ? 2 : low == 5 ? 4 : 6;
            expectrootnear(k[high] - k[low], {0.0f, 184.7f, 0.0f}, "rise");
        }
        EXPECT_GT(hero.standupbox.planes[0].distance(c), 0.0f) << "planes computed, inward";
    }
}

// The extents are half-sizes along the world axes, so a quarter turn swaps the 25 across and the
// 15 deep while the height stays.
struct RefreshCase {
    const char* name;
    float heading;
    std::array<float, 3> extents;
};

class RootRefresh : public testing::TestWithParam<RefreshCase> {};

// The volumes follow a new heading without a motion switch or root motion.
TEST_P(RootRefresh, FitsTheVolumesUnderTheNewHeading)
{
    const RefreshCase& c = GetParam();
    CAnimModel hero = samplelevel::makeminimalhero({0.0f, 10.0f, 0.0f});
    CQuaternion view;
    // This first update supplies the centre offset. The offset is vertical, so the later turn
    // about y must not change it.
    updaterootbone(hero, kRootNow, view, true);
    const CVector3f offset = hero.centreoffset;
    hero.globalrot.angle = c.heading;
    hero.globalrot.rotation = turnabouty(c.heading);
    hero.position = {50.0f, 10.0f, 0.0f};
    // Arbitrary values that must survive, because a refresh poses the root without computing a new
    // step of root motion.
    hero.rootdisplacement = {1.0f, 2.0f, 3.0f};

    hero.refreshrootpose(kRootNow + 40);

    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(hero.collextents[i], c.extents[i], 1e-3f) << i;
    EXPECT_EQ(hero.centreoffset, offset);
    expectrootnear(hero.collsphere.centre, hero.position + offset, "ellipsoid centre");
    expectrootnear(hero.mainbox.centre, hero.position + offset, "box centre");
    expectrootnear(hero.collsphere.semiaxes[0], rotatebyquaternion(turnabouty(c.heading), {-25.0f, 0.0f, 0.0f}), "across");
    EXPECT_EQ(hero.rootdisplacement, (CVector3f{1.0f, 2.0f, 3.0f}));
    EXPECT_NEAR(hero.bodyheight, 185.8f, 1e-3f);
    // The matrix scales along the world axes without turning into the ellipsoid's own: after the
    // quarter turn its first entry is 1 / 15, not 1 / 25.
    EXPECT_NEAR(hero.collsphere.tounit.at(0, 0), 1.0f / c.extents[0], 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RootRefresh,
                         testing::Values(RefreshCase{"straight", 0.0f, {25.0f, 92.85f, 15.0f}},
                                         RefreshCase{"quarterTurn", kQuarter, {15.0f, 92.85f, 25.0f}}),
                         [](const testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.name); });

TEST(RootRefresh, SquattingTheVolumesFollowTheHeadingAndNoStandUpBox)
{
    CAnimModel hero = heroendingmotion(ST_UNSQUOTING, ST_UNSQUOTING);
    hero.posture = posture_squatting;
    // A tilt in the key separates the two results: the bone combines heading and key, while the
    // squatting volumes use the heading and ignore the tilt.
    for (CRotKey& key : hero.bones_vec[0].animotions_vec[1].transforms.animrot.rotkeys.edit())
        key.rot = turnaboutx(0.5f);
    hero.globalrot.rotation = turnabouty(kQuarter);
    hero.refreshrootpose(kRootNow);
    expectrootnear(hero.bones_vec[0].rotation, turnabouty(kQuarter) * turnaboutx(0.5f), "the bone keeps its turn");
    expectrootnear(hero.rootrotation, turnabouty(kQuarter), "the volumes the heading");
    EXPECT_EQ(hero.standupbox.corners[0], CVector3f{});
    EXPECT_EQ(hero.bones_vec[0].currindex, 1);
}

// An axis grows by 2.2 times the probe's component along it, taken without sign, over the box
// size. In the falling case that is 1 + 2.2 * 160 / 100 = 4.52; the axes across the fall keep a
// factor of 1.
struct EnlargeCase {
    const char* name;
    CVector3f probe;
    std::array<float, 3> growth;  // axis length factors
};

class EnlargedBox : public testing::TestWithParam<EnlargeCase> {};

TEST_P(EnlargedBox, GrowsEachAxisByTheProbesReach)
{
    const EnlargeCase& c = GetParam();
    CAnimModel hero = samplelevel::makeminimalhero();
    hero.mainbox = samplelevel::makeaxisbox({0.0f, 50.0f, 0.0f}, {40.0f, 100.0f, 60.0f});
    // Differs from the main box's centre, so the result shows that the enlarged box is placed at
    // the centre passed in.
    const CVector3f centre{5.0f, 6.0f, 7.0f};
    hero.buildenlargedbox(c.probe, centre);

    const CBox& box = hero.enlargedbox;
    const std::array<float, 3> sizes{40.0f, 100.0f, 60.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(box.sizes[i], sizes[i] * c.growth[i], 1e-3f) << i;
        expectrootnear(box.axes[i], hero.mainbox.axes[i] * c.growth[i], "axis");
    }
    EXPECT_EQ(box.centre, centre);
    expectrootnear(transformpoint(box.worldtobox, centre), {}, "centred");
    // The axes span full edges, so half an axis reaches the face. The matrix keeps world units:
    // the result is half the size, not 0.5 or 1.
    expectrootnear(transformpoint(box.worldtobox, centre + box.axes[1] * 0.5f), {0.0f, box.sizes[1] * 0.5f, 0.0f},
               "half up");
    EXPECT_EQ(box.worldtoboxtransposed, transposed(box.worldtobox));
    EXPECT_NEAR(box.sphere.radius, length(box.axes[0] + box.axes[1] + box.axes[2]) * 0.5f, 1e-3f);
    CVector3f sum;
    for (const CVector3f& corner : box.corners)
        sum = sum + corner;
    expectrootnear(sum * 0.125f, centre, "corners round the centre");
}

INSTANTIATE_TEST_SUITE_P(Cases, EnlargedBox,
                         testing::Values(EnlargeCase{"still", {}, {1.0f, 1.0f, 1.0f}},
                                         EnlargeCase{"sumOfTheAxes", {40.0f, 100.0f, 60.0f}, {3.2f, 3.2f, 3.2f}},
                                         EnlargeCase{"falling", {0.0f, -160.0f, 0.0f}, {1.0f, 4.52f, 1.0f}}),
                         [](const testing::TestParamInfo<EnlargeCase>& info) { return std::string(info.param.name); });

}  // namespace

} // namespace GAME_TEST_FILE
