/*
 * Checks how one frame of the hero's locomotion is handed to a family of motions, and the helpers
 * around it: switching motions, starting a fall, measuring a contact's height, stopping a walk and
 * pushing his body off a contact. The dispatch tests and the wedged ones run whole frames in a
 * small World and read the hero afterwards. The tests of switching, falling and pushing instead
 * build a CLocomotionFrame by hand, so that the motions it was dispatched with can differ from
 * those now on the hero. Runs within one World build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "player/locomotionfamilies.h"
#include "player/locomotionframe.h"
#include "support/heroworld.h"

namespace GAME_TEST_FILE {

using namespace collisionworld;
using namespace heroworld;

namespace {

// The legs motion picks the family, but two groups also need the flags: a hang turn gives none off
// the ledge, and HA_HANG gives dropbelowledge only with both the ledge and the keys, none with
// either alone. Motions that no family moves, such as ST_RIGHT_TURN, must come out as none.
TEST(LocomotionDispatch, FamilyByLegsMotion)
{
    struct Row {
        std::int32_t legs;
        bool onledge;
        bool keys;
        Family family;
    };
    const Row rows[] = {
        {ST_BUMPONJUMP, false, false, Family::bumprecoil},
        {ST_STAND, false, false, Family::standing},
        {ST_FRONT_SLIDE, false, false, Family::slides},
        {ST_BACK_SLIDE, false, false, Family::slides},
        {ST_FW_RIGHTFOOT_WALK_START, false, false, Family::walking},
        {ST_FW_LEFTFOOT_WALK_STOP, false, false, Family::walking},
        {ST_BW_LEFTFOOT_WALK_STOP, false, false, Family::walking},
        {ST_RIGHT_STRAFE_START, false, false, Family::walking},
        {ST_LEFT_STRAFE_STOP, false, false, Family::walking},
        {ST_FRONT_SKID, false, false, Family::walking},
        {ST_F3S_LEFTFOOT_3STEPS, false, false, Family::walking},
        {ST_F3S_RIGHTFOOT_3STEPS, false, false, Family::walking},
        {ST_FS_RIGHTFOOT_SLOWRUN_START, false, false, Family::running},
        {ST_FF_LEFTFOOT_FASTRUN_CONTINUE, false, false, Family::running},
        {ST_FRONT_NORMALJUMP, false, false, Family::jumpfall},
        {HA_CLIMB_HANG_BACKSPIN_JUMP, false, false, Family::jumpfall},
        {ST_FALLING, false, false, Family::jumpfall},
        {HA_HANG_WHENFALLING, false, false, Family::jumpfall},
        {ST_UNSQUOTING, false, false, Family::unsquoting},
        {HA_RIGHT_HANGTURN, true, false, Family::hangturn},
        {HA_LEFT_HANGTURN, true, false, Family::hangturn},
        {HA_LEFT_HANGTURN, false, false, Family::none},
        {HA_FH_RIGHTFOOT_HANGMOVE_START, false, false, Family::hangmove},
        {HA_LEFT_HANGSTRAFE_STOP, false, false, Family::hangmove},
        {HA_UC_RIGHTFOOT_START, false, false, Family::climbing},
        {HA_LEFT_CLIMBMOVE_STOP, false, false, Family::climbing},
        {HA_HANG, true, true, Family::dropbelowledge},
        {HA_HANG_SWING, true, true, Family::dropbelowledge},
        {HA_HANG, true, false, Family::none},
        {HA_HANG, false, true, Family::none},
        {SQ_FC_RIGHTFOOT_CRAWL_START, false, false, Family::crawling},
        {SQ_BC_LEFTFOOT_CRAWL_STOP, false, false, Family::crawling},
        {SQ_RIGHT_CRAWLSTRAFE_CONTINUE, false, false, Family::crawling},
        {SQ_LEFT_CRAWLSTRAFE_START, false, false, Family::crawling},
        {ST_RIGHT_TURN, false, false, Family::none},
        {ST_RISEFROMFALL, false, false, Family::none},
        {ST_SQUOTING_TOPICK, false, false, Family::none},
        {HA_TOCLIMB_HANG, false, false, Family::none},
        {SQ_SQUOTED, false, false, Family::none},
        {SQ_RIGHT_CRAWLTURN, false, false, Family::none},
        {SHIELDFACEANDHEAD, false, false, Family::none},
    };
    // EXPECT_EQ lets the loop go on after a failure, so the legs value is streamed to tell which
    // row failed.
    for (const Row& row : rows)
        EXPECT_EQ(locomotionfamily(row.legs, row.onledge, row.keys), row.family) << row.legs;
}

// Nothing below: a standing hero falls at once, so a fall tells that the family ran.
TEST(LocomotionDispatch, CollisionSwitchOffRunsNoFamily)
{
    World world({}, {0.0f, 100.0f, 0.0f});
    // This flag is the only thing changed by hand between the two runs. The first must leave
    // motion and position untouched, or the second would not start from the same standing hero.
    world.hero().flags[CAnimModel::flag_collisiontest] = 0;
    world.run(ST_STAND);
    EXPECT_EQ(world.hero().legsmotion, ST_STAND);
    EXPECT_EQ(world.hero().position, CVector3f(0.0f, 100.0f, 0.0f));

    world.hero().flags[CAnimModel::flag_collisiontest] = 1;
    world.run(ST_STAND);
    EXPECT_EQ(world.hero().legsmotion, ST_FALLING);
    // The fall has to be marked as starting afresh, besides the change of motion.
    EXPECT_EQ(world.hero().fallphysc.restart, 1);
}

TEST(LocomotionDispatch, FallWithArmsBusyKeepsTheUpperBody)
{
    World world({}, {0.0f, 100.0f, 0.0f});
    // Arms and legs differ at dispatch, so the upper body is not in step and the fall may take the
    // legs only. Track 0 is then marked finished, while 3 and 4, which belong to the upper body,
    // are left running.
    world.run(ST_STAND, BARETTAS_HOLD_POSTURE1);
    const CAnimModel& hero = world.hero();
    EXPECT_EQ(hero.legsmotion, ST_FALLING);
    EXPECT_EQ(hero.armsmotion, BARETTAS_HOLD_POSTURE1);
    EXPECT_EQ(hero.torsomotion, BARETTAS_HOLD_POSTURE1);
    EXPECT_TRUE(world.finished(0));
    EXPECT_FALSE(world.finished(3));
    EXPECT_FALSE(world.finished(4));
}

struct SwitchCase {
    std::int32_t legs, arms;      // as dispatched
    // Picks the rule for the upper body: instep switches it when arms and legs were dispatched
    // with the same motion, runstop when the arms were in a run.
    UpperSwitch upper;
    std::int32_t upperafter;      // slots of the upper body after the switch
    // Whether tracks 3 to 5 are marked finished. It goes together with the slots: true in the rows
    // where the upper body changes motion, false where it keeps its own.
    bool uppermarked;
};

TEST(SwitchMotionNow, LegsThenUpperBodyByTheDispatchedSlots)
{
    // Under runstop the arms' own run decides what follows: a slow run gives ST_STAND, a fast one
    // SHIELDFACEANDHEAD. With slow legs and fast arms the result is therefore SHIELDFACEANDHEAD,
    // although the legs go to ST_STAND.
    const SwitchCase cases[] = {
        {ST_FW_RIGHTFOOT_WALK_START, ST_FW_RIGHTFOOT_WALK_START, UpperSwitch::instep, ST_STAND, true},
        {ST_FW_RIGHTFOOT_WALK_START, BARETTAS_HOLD_POSTURE1, UpperSwitch::instep, BARETTAS_HOLD_POSTURE1, false},
        {ST_FS_RIGHTFOOT_SLOWRUN_START, ST_FS_LEFTFOOT_SLOWRUN_STOP, UpperSwitch::runstop, ST_STAND, true},
        {ST_FF_RIGHTFOOT_FASTRUN_START, ST_FF_LEFTFOOT_FASTRUN_CONTINUE, UpperSwitch::runstop, SHIELDFACEANDHEAD, true},
        // The run rule reads only the arms slot, in step with the legs or not.
        {ST_FS_RIGHTFOOT_SLOWRUN_START, ST_FF_RIGHTFOOT_FASTRUN_START, UpperSwitch::runstop, SHIELDFACEANDHEAD, true},
        {ST_FF_RIGHTFOOT_FASTRUN_START, BARETTAS_HOLD_POSTURE1, UpperSwitch::runstop, BARETTAS_HOLD_POSTURE1, false},
        {ST_FF_RIGHTFOOT_FASTRUN_START, ST_FW_RIGHTFOOT_WALK_START, UpperSwitch::runstop, ST_FW_RIGHTFOOT_WALK_START,
         false},
    };
    for (const SwitchCase& c : cases) {
        // A new World for each case, since the finished marks and the switch request left by one
        // case would satisfy the checks of the next.
        World world({}, {});
        CAnimModel& hero = world.hero();
        hero.armsmotion = hero.torsomotion = hero.headmotion = c.arms;
        // Starts in another posture than the one asked for, so that the check for standing proves
        // the switch wrote it.
        hero.posture = posture_squatting;
        CLocomotionFrame frame{world.scene, hero, world.nodes, world.tick, c.legs, c.arms, {}};
        switchmotionnow(frame, ST_STAND, posture_standing, c.upper);
        EXPECT_EQ(hero.bones_vec[0].switchrequest, 1);
        // Tracks 0 to 2 go with the legs and are marked in every case, whatever the upper body
        // does.
        EXPECT_TRUE(world.finished(0) && world.finished(1) && world.finished(2));
        EXPECT_EQ(hero.posture, posture_standing);
        EXPECT_EQ(hero.legsmotion, ST_STAND);
        EXPECT_EQ(hero.curanimodata_index, 0);
        EXPECT_EQ(hero.armsmotion, c.upperafter) << c.arms;
        EXPECT_EQ(hero.torsomotion, c.upperafter);
        EXPECT_EQ(hero.headmotion, c.upperafter);
        EXPECT_EQ(world.finished(3), c.uppermarked);
        EXPECT_EQ(world.finished(4), c.uppermarked);
        EXPECT_EQ(world.finished(5), c.uppermarked);
    }
}

TEST(SwitchMotionNow, SlotsAsDispatchedDecideAfterARewrite)
{
    World world({}, {});
    CAnimModel& hero = world.hero();
    CLocomotionFrame frame{world.scene, hero, world.nodes, world.tick, ST_STAND, ST_STAND, {}};
    // The slots now differ, but the dispatch saw them equal.
    hero.armsmotion = BARETTAS_HOLD_POSTURE1;
    // With the upper rule left to its default, equal slots in the frame carry the arms along. Had
    // the hero's present slots been compared, the arms would have kept BARETTAS_HOLD_POSTURE1.
    switchmotionnow(frame, ST_FRONT_SLIDE, posture_standing);
    EXPECT_EQ(hero.armsmotion, ST_FRONT_SLIDE);
}

TEST(SwitchMotionNow, BumpSkipsTheMotionData)
{
    World world({}, {});
    CAnimModel& hero = world.hero();
    // A value that neither switch below would write for ST_BUMPONJUMP, so it shows whether the
    // index was touched.
    hero.curanimodata_index = 2;
    CLocomotionFrame frame{world.scene, hero, world.nodes, world.tick, ST_FALLING, ST_FALLING, {}};
    switchmotionnow(frame, ST_BUMPONJUMP, posture_standing, UpperSwitch::instep, false);
    EXPECT_EQ(hero.curanimodata_index, 2);
    EXPECT_EQ(hero.legsmotion, ST_BUMPONJUMP);
    EXPECT_EQ(hero.armsmotion, ST_BUMPONJUMP);

    // The same switch with the last argument at its default does set the index, to 4 for this
    // motion.
    switchmotionnow(frame, ST_BUMPONJUMP, posture_standing);
    EXPECT_EQ(hero.curanimodata_index, 4);
}

TEST(StartFall, RestartsTheFallWithItsVelocities)
{
    World world({}, {});
    CAnimModel& hero = world.hero();
    CLocomotionFrame frame{world.scene, hero, world.nodes, world.tick, ST_STAND, ST_STAND, {}};
    // The first velocity is kept as given; the second is carried on at 0.6 of its size, so 10
    // becomes 6 and -5 becomes -3.
    startfall(frame, {1.0f, 2.0f, 3.0f}, {10.0f, 0.0f, -5.0f});
    EXPECT_EQ(hero.legsmotion, ST_FALLING);
    EXPECT_EQ(hero.armsmotion, ST_FALLING);
    EXPECT_EQ(hero.curanimodata_index, 3);
    EXPECT_EQ(hero.fallphysc.restart, 1);
    EXPECT_EQ(hero.fallphysc.fallvelocity, CVector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(hero.fallphysc.carriedvelocity, CVector3f(6.0f, 0.0f, -3.0f));
}

TEST(ContactRise, HeightAboveTheFeet)
{
    World world({}, {0.0f, 10.0f, 0.0f});
    EXPECT_FLOAT_EQ(contactrise(world.hero(), {5.0f, 24.0f, 0.0f}, {0.0f, 10.0f, 0.0f}), 14.0f);
    // The feet are taken from the position passed in, not from the hero's own, which is still at y
    // 10: 24 - 20 leaves 4.
    EXPECT_FLOAT_EQ(contactrise(world.hero(), {5.0f, 24.0f, 0.0f}, {0.0f, 20.0f, 0.0f}), 4.0f);
}

// Where a walk stops: any contact above a step's height; within it, a face steeper than 30
// degrees from level (a kerb's 45 degree bevel), never an edge or a corner, which he steps up.
// Down taken as the world's, and turned, as the scene may hold another.
TEST(WalkStopsAt, ContactsAboveAStepAndFacesTooSteep)
{
    constexpr float kDegree = 0.017453292f;
    // A unit normal leaning towards -x: 0 degrees points straight up, 90 is a wall's (-1, 0, 0),
    // and 180 points straight down, as under an overhang.
    const auto tilted = [&](float degrees) {
        return CVector3f{-std::sin(degrees * kDegree), std::cos(degrees * kDegree), 0.0f};
    };
    struct Case {
        const char* name;
        float rise;
        std::optional<float> facetilt;  // the face's slope in degrees; none for an edge or corner
        bool stops;
    };
    // The rows close in on both limits: a rise of exactly kStepRise is still stepped up while half
    // a unit more stops him, and 29 degrees passes where 31 does not.
    const Case cases[] = {
        {"edge at a step", kStepRise, std::nullopt, false},
        {"edge over a step", kStepRise + 0.5f, std::nullopt, true},
        {"edge below his feet", -5.0f, std::nullopt, false},
        {"level floor at a step", kStepRise, 0.0f, false},
        {"level floor over a step", kStepRise + 0.5f, 0.0f, true},
        {"ramp of 20 degrees", 5.0f, 20.0f, false},
        {"ramp of 29 degrees", 5.0f, 29.0f, false},
        {"slope of 31 degrees", 5.0f, 31.0f, true},
        {"kerb's bevel of 45 degrees", 3.0f, 45.0f, true},
        {"wall within a step", 10.0f, 90.0f, true},
        {"overhang's underside within a step", 10.0f, 180.0f, true},
    };
    const CVector3f down{0.0f, -1.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept in a named local because the call below takes a pointer into it; a null pointer
        // stands for an edge or a corner.
        const std::optional<CVector3f> n = c.facetilt ? std::optional(tilted(*c.facetilt)) : std::nullopt;
        EXPECT_EQ(walkstopsat(c.rise, n ? &*n : nullptr, down), c.stops);
        // The same world turned upside down: his down is up.
        const std::optional<CVector3f> flipped = n ? std::optional(-*n) : std::nullopt;
        // Normal and down are both negated, so the slope between them is the same and the answer
        // must be too. A rule that read the normal's y alone would fail here.
        EXPECT_EQ(walkstopsat(c.rise, flipped ? &*flipped : nullptr, -down), c.stops);
    }
}

struct PushCase {
    CVector3f contact;     // relative to the ellipsoid's centre at contact
    bool pushed;
    float dx, dz;          // the trial's move
};

// In the first row the contact is 18 from the axis at +x. Moving him 14 towards -x leaves it 32
// away, two outside the radius of 30.
TEST(PushOut, OffTheContactTwoUnitsClear)
{
    // Semi-axes 30, 90, 30: a contact 0.8 down the side is 0.6 out, so the outline needs 0.4
    // of the radius (12 units) and two more.
    const PushCase cases[] = {
        {{18.0f, -72.0f, 0.0f}, true, -14.0f, 0.0f},
        {{0.0f, -72.0f, -18.0f}, true, 0.0f, 14.0f},
        {{0.0f, -90.0f, 0.0f}, false, 0.0f, 0.0f},   // under the pole: no direction
        {{30.0f, 0.0f, 0.0f}, false, 0.0f, 0.0f},    // on the outline: nothing to push
    };
    for (const PushCase& c : cases) {
        World world({}, {100.0f, 50.0f, -40.0f});
        CAnimModel& hero = world.hero();
        CLocomotionFrame frame{world.scene, hero, world.nodes, world.tick, ST_STAND, ST_STAND, {}};
        const CVector3f motion{0.0f, -40.0f, 0.0f};
        frame.hitrecord.t = 0.5f;
        // At t 0.5 of a drop of 40 the centre is 20 below its start. The push has to be measured
        // about this centre; about the starting one, the contact would seem 92 down instead of 72.
        const CVector3f centre = hero.position + hero.centreoffset + motion * 0.5f;
        frame.hitrecord.point = centre + c.contact;
        CVector3f trial = hero.position;
        EXPECT_EQ(pushout(frame, trial, motion), c.pushed);
        EXPECT_NEAR(trial.x, 100.0f + c.dx, 0.001f);
        // The push is sideways only, so the height must come through exactly, while x and z are
        // computed and get a tolerance.
        EXPECT_EQ(trial.y, 50.0f);
        EXPECT_NEAR(trial.z, -40.0f + c.dz, 0.001f);
    }
}

TEST(PushOut, SingularEllipsoidGivesUp)
{
    World world({}, {});
    CAnimModel& hero = world.hero();
    // A zero on the diagonal leaves the matrix without an inverse. The contact below is set off
    // the axis, so it is not the lack of a direction that makes the push fail.
    hero.collsphere.tounit.at(1, 1) = 0.0f;
    CLocomotionFrame frame{world.scene, hero, world.nodes, world.tick, ST_STAND, ST_STAND, {}};
    frame.hitrecord.point = hero.position + CVector3f(18.0f, 18.0f, 0.0f);
    CVector3f trial = hero.position;
    EXPECT_FALSE(pushout(frame, trial, {0.0f, -40.0f, 0.0f}));
    EXPECT_EQ(trial, hero.position);
}

// A grating of thin bars 20 above the feet, 10 apart, far to either side: every push off one
// bar meets the next, and the probe loop gives up with the hero where he stood.
std::vector<CModelEx> grating()
{
    std::vector<CModelEx> bars;
    // Bars start at x 5, 15, 25 and so on, and likewise at -5, -15. Each is 1 wide, which leaves
    // gaps of 9, far too narrow for a body 60 across.
    for (int k = -150; k <= 150; ++k) {
        const float x = 10.0f * static_cast<float>(k) + 5.0f;
        bars.push_back(makequad({x, 20.0f, -300.0f}, {x, 20.0f, 300.0f}, {x + 1.0f, 20.0f, 300.0f},
                                {x + 1.0f, 20.0f, -300.0f}));
    }
    return bars;
}

TEST(PushOut, WedgedHeroStaysAfterTheLastPass)
{
    World world(grating(), {0.0f, 0.0f, 0.0f});
    world.run(ST_STAND);
    EXPECT_EQ(world.hero().position, CVector3f(0.0f, 0.0f, 0.0f));
    // Still standing and with nothing marked finished: giving up must not turn into a fall or any
    // other switch.
    EXPECT_EQ(world.hero().legsmotion, ST_STAND);
    EXPECT_FALSE(world.finished(1));
}

TEST(PushOut, WedgedRecoilCostsTwoHealthEveryFrame)
{
    World world(grating(), {0.0f, 0.0f, 0.0f});
    world.hero().bones_vec[1].animotions_vec[0].finished = 1;
    world.run(ST_BUMPONJUMP);
    world.run(ST_BUMPONJUMP);
    // Two frames at 2 each take 4 off a starting 100. The recoil must also still be the motion
    // afterwards, since that is what makes the cost come again.
    EXPECT_EQ(world.hero().animmodelaccess.health, 96.0f);
    EXPECT_EQ(world.hero().legsmotion, ST_BUMPONJUMP);
    EXPECT_EQ(world.hero().position, CVector3f(0.0f, 0.0f, 0.0f));
}

}  // namespace

} // namespace GAME_TEST_FILE
