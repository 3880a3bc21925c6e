// Climbing: moves on a climbable wall, stops, the ledge an up-climb takes hold of, and the
// drop from a ledge onto the wall below it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/headless/headless.h"
#include "player/climbing.h"
#include "player/ledgegeometry.h"
#include "player/locomotionfamilies.h"
#include "support/ledgerecord.h"
#include "support/ledgeworld.h"

namespace GAME_TEST_FILE {

namespace {

using namespace ledgeworld;
using heroworld::World;

constexpr float kDeg = 3.1415927f / 180.0f;

// A climbable wall facing -z on z = 0, 400 wide.
CModelEx wall(float top = 250.0f, bool climbable = true) { return turnedwall(0.0f, -200, 200, climbable, top); }

// The hero holding the wall: facing +z turned by `yaw`, feet at `feety`, centre at z.
World onwall(std::vector<CModelEx> models, float feety, float z = -31.0f, float yaw = 0.0f,
             const CVector3f& r = {30.0f, 90.0f, 30.0f})
{
    World w(std::move(models), {0.0f, feety, z}, r);
    makeposable(w.hero());
    w.hero().posture = posture_hanging;
    w.hero().globalrot.setangle(yaw);
    w.hero().refreshrootpose(w.tick);
    return w;
}

void climb(World& w, std::int32_t legs, const CVector3f& motion, std::int32_t arms)
{
    w.hero().rootdisplacement = motion;
    w.run(legs, arms);
}
void climb(World& w, std::int32_t legs, const CVector3f& motion) { climb(w, legs, motion, legs); }

bool onledge(World& w) { return w.hero().flags[CAnimModel::flag_onledge] != 0; }

// Height of the fitted box's top front corners for a hero on the wall at feet 0.
float handheight()
{
    World probe = onwall({}, 0.0f);
    probe.hero().mainbox.computecorners();
    return probe.hero().mainbox.corners[4].y;
}

TEST(Climb, MovesStopsOrSlidesByWhatTheWallOffers)
{
    struct Case {
        std::string name;
        std::vector<CModelEx> models;
        std::int32_t legs;
        CVector3f motion;
        float z;
        bool stops;
        CVector3f moved;
    };
    const Case cases[] = {
        // Pulled in to one unit off the wall after the move.
        {"free", {wall()}, HA_UC_RIGHTFOOT_CONTINUE, {0, 10, 0}, -32.0f, false, {0, 10, 1}},
        {"down", {wall()}, HA_DC_LEFTFOOT_CONTINUE, {0, -10, 0}, -31.0f, false, {0, -10, 0}},
        {"not climbable", {wall(250, false)}, HA_UC_RIGHTFOOT_CONTINUE, {0, 10, 0}, -31.0f, true, {}},
        {"wall ends below the box top", {wall(150)}, HA_UC_RIGHTFOOT_CONTINUE, {0, 10, 0}, -31.0f, true, {}},
        // The head meets it halfway: one unit back from there.
        {"ceiling", {wall(), block({-200, 185, -200}, {200, 200, -10})}, HA_UC_RIGHTFOOT_CONTINUE, {0, 10, 0}, -31.0f,
         true, {0, 4, 0}},
        // Pressed into the wall: carried along it instead.
        {"sideways slide", {wall()}, HA_RIGHT_CLIMBMOVE_CONTINUE, {10, 0, 5}, -31.0f, false, {10, 0, 0}},
        // n . forward = -0.8: an obstacle, met at three quarters of the motion.
        {"leaning face", {turnedwall(std::acos(0.8f), -300, 300, true)}, HA_RIGHT_CLIMBMOVE_CONTINUE, {0, 0, 10},
         -45.0f, true, {0, 0, 6.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w = onwall(c.models, 0.0f, c.z);
        const CVector3f start = w.hero().position;
        climb(w, c.legs, c.motion);
        const CAnimModel& h = w.hero();
        EXPECT_EQ(h.legsmotion, c.stops ? HA_CLIMB_HANG : c.legs);
        EXPECT_EQ(h.posture, posture_hanging);
        EXPECT_NEAR(h.position.x, start.x + c.moved.x, 1e-3f);
        EXPECT_NEAR(h.position.y, start.y + c.moved.y, 1e-3f);
        EXPECT_NEAR(h.position.z, start.z + c.moved.z, 1e-3f);
        EXPECT_FALSE(onledge(w));
    }
}

TEST(Climb, TheUpperBodyFollowsAFailedWallTestAlwaysAndOtherStopsOnlyInStep)
{
    struct Case {
        std::vector<CModelEx> models;
        std::int32_t arms;
        std::int32_t expectedarms;
    };
    const CModelEx ceiling = block({-200, 185, -200}, {200, 200, -10});
    const Case cases[] = {
        {{wall(250, false)}, ST_STAND, HA_CLIMB_HANG},
        {{wall(250, false)}, HA_UC_RIGHTFOOT_CONTINUE, HA_CLIMB_HANG},
        {{wall(), ceiling}, ST_STAND, ST_STAND},
        {{wall(), ceiling}, HA_UC_RIGHTFOOT_CONTINUE, HA_CLIMB_HANG},
    };
    for (const Case& c : cases) {
        World w = onwall(c.models, 0.0f);
        climb(w, HA_UC_RIGHTFOOT_CONTINUE, {0, 10, 0}, c.arms);
        EXPECT_EQ(w.hero().legsmotion, HA_CLIMB_HANG);
        EXPECT_EQ(w.hero().armsmotion, c.expectedarms) << c.arms;
    }
}

TEST(Climb, ACivilianInTheWayHoldsHimStill)
{
    World w = onwall({wall()}, 0.0f);
    heroworld::makegrid(w.scene, 20, {-1000.0f, -1000.0f});
    const CVector3f start = w.hero().position;
    // The cell scale is a shade under a hundredth: x = 0 lies in column 9.
    w.scene.NPCs_vec.push_back(heroworld::makenpc({20.0f, 0.0f, -60.0f}, {9, 9}, false, {{9, 9}}));
    climb(w, HA_UC_RIGHTFOOT_CONTINUE, {0, 10, 0});
    EXPECT_EQ(w.hero().legsmotion, HA_CLIMB_HANG);
    EXPECT_EQ(w.hero().position, start);
}

TEST(Climb, TheWallRaysMaySpreadByLessThanAQuarter)
{
    // Forward semi-axis 32: the rays run 96 from the back face; the near half of the wall is
    // met at 0.75, the far half at 0.984375 or at 1.
    for (const float farz : {22.5f, 24.0f}) {
        SCOPED_TRACE(farz);
        const CVector3f r{30.0f, 90.0f, 32.0f};
        CModelEx far = block({-200, -100, farz}, {0, 600, farz + 50});
        far.canclimb = 1;
        World w = onwall({far, turnedwall(0.0f, 0, 200, true)}, 0.0f, -40.0f, 0.0f, r);
        const CVector3f start = w.hero().position;
        climb(w, HA_DC_RIGHTFOOT_CONTINUE, {0, -10, 0});
        const bool even = farz < 24.0f;
        EXPECT_EQ(w.hero().legsmotion, even ? HA_DC_RIGHTFOOT_CONTINUE : HA_CLIMB_HANG);
        EXPECT_NEAR(w.hero().position.y, start.y + (even ? -10.0f : 0.0f), 1e-3f);
    }
}

TEST(Climb, AnEdgeMetAheadOfTheBodysFrontStopsHimInPlace)
{
    // A climbable corner one unit into the plane of the body's front, beside him.
    CModelEx corner = block({40, -100, -2}, {200, 400, 100});
    corner.canclimb = 1;
    World w = onwall({corner, wall()}, 0.0f);
    CLocomotionFrame frame = framefor(w, HA_RIGHT_CLIMBMOVE_CONTINUE);
    CVector3f motion{50, 0, 0};
    EXPECT_EQ(climbsweep(frame, motion), ClimbSweep::stopinplace);
    EXPECT_EQ(frame.hitrecord.kind, CCollResult::kind_edge);

    World run = onwall({corner, wall()}, 0.0f);
    const CVector3f start = run.hero().position;
    climb(run, HA_RIGHT_CLIMBMOVE_CONTINUE, {50, 0, 0});
    EXPECT_EQ(run.hero().legsmotion, HA_CLIMB_HANG);
    EXPECT_EQ(run.hero().position, start);
}

// The rim of a climbable wall `above` over the top front corners of a hero at feet 0.
World underrim(float above, std::vector<CModelEx> more = {}, float z = -31.0f, float yaw = 0.0f)
{
    more.insert(more.begin(), wall(handheight() + above));
    return onwall(more, 0.0f, z, yaw);
}

TEST(ClimbLedge, AnUpClimbTakesTheRimWithinThisFramesStep)
{
    struct Case {
        std::int32_t legs;
        float step;
        bool caught;
    };
    // The rim lies 9.9 up and 1 in from the hand corners: 99.01 squared. Past it the wall
    // rays from the top of the box find no wall.
    for (const Case& c : {Case{HA_UC_RIGHTFOOT_CONTINUE, 10, true}, Case{HA_UC_LEFTFOOT_START, 10, true},
                          Case{HA_UC_RIGHTFOOT_CONTINUE, 9, false}, Case{HA_DC_RIGHTFOOT_CONTINUE, 10, false},
                          Case{HA_RIGHT_CLIMBMOVE_CONTINUE, 10, false}}) {
        SCOPED_TRACE(c.legs * 100 + static_cast<int>(c.step));
        World w = underrim(9.9f);
        const CVector3f start = w.hero().position;
        climb(w, c.legs, {0, c.step, 0});
        const CAnimModel& h = w.hero();
        EXPECT_EQ(onledge(w), c.caught);
        if (!c.caught) {
            const bool wallleft = c.step < 9.9f;
            EXPECT_EQ(h.legsmotion, wallleft ? c.legs : HA_CLIMB_HANG);
            EXPECT_NEAR(h.position.y, start.y + (wallleft ? c.step : 0.0f), 1e-3f);
            continue;
        }
        EXPECT_EQ(h.legsmotion, HA_HANG);
        EXPECT_EQ(h.posture, posture_hanging);
        // Hands on the rim's line, two units back from it.
        EXPECT_NEAR(h.position.y, start.y + 9.9f, 1e-3f);
        EXPECT_NEAR(h.position.z, -2.0f - h.collsphere.semiaxislengths[2], 1e-3f);
        EXPECT_TRUE(recordsledge(w, 0, 0.0f));
    }
}

TEST(ClimbLedge, TurnsOntoARimTwentyDegreesOffButNotThirty)
{
    for (const float yaw : {20.0f, -20.0f, 30.0f}) {
        SCOPED_TRACE(yaw);
        World w = underrim(1.0f, {}, -45.0f, yaw * kDeg);
        climb(w, HA_UC_RIGHTFOOT_CONTINUE, {0, 10, 0});
        const bool caught = yaw < 25.0f;
        EXPECT_EQ(onledge(w), caught);
        if (caught)
            EXPECT_NEAR(w.hero().globalrot.angle, 0.0f, 1e-3f);
        else
            EXPECT_NEAR(w.hero().globalrot.angle, yaw * kDeg, 1e-6f);
    }
}

TEST(ClimbLedge, TheNearerOfTwoRimsWinsAndATieGoesToTheFirstGathered)
{
    // A second rim at the same height a hundred units behind the hero.
    const CModelEx behind = block({-200, 0, -400}, {200, handheight() + 6.0f, -100});
    for (int order = 0; order < 2; ++order) {
        World w = order == 0 ? underrim(6.0f, {behind}) : onwall({behind, wall(handheight() + 6.0f)}, 0.0f);
        climb(w, HA_UC_RIGHTFOOT_CONTINUE, {0, 100, 0});
        ASSERT_TRUE(onledge(w));
        EXPECT_EQ(w.hero().edgehangdata.edgepoints[0].z, 0.0f);
        EXPECT_EQ(w.hero().edgehangdata.hangmodel_index, order);
    }
    World tie = underrim(6.0f, {wall(handheight() + 6.0f)});
    climb(tie, HA_UC_RIGHTFOOT_CONTINUE, {0, 10, 0});
    ASSERT_TRUE(onledge(tie));
    EXPECT_EQ(tie.hero().edgehangdata.hangmodel_index, 0);
}

TEST(ClimbLedge, AnOverhangWithinThirtyUnitsLeavesTheRimToTheWallTest)
{
    const float hands = handheight();
    World w = underrim(9.9f, {block({-200, hands + 25.0f, -100}, {200, hands + 40.0f, -5})});
    climb(w, HA_UC_RIGHTFOOT_CONTINUE, {0, 10, 0});
    EXPECT_FALSE(onledge(w));
    // The wall ends below the raised box top: no wall to climb on either.
    EXPECT_EQ(w.hero().legsmotion, HA_CLIMB_HANG);
}

// The hero hanging on the rim at 250 of `models`' first, settled one unit from its wall.
World hangingon(std::vector<CModelEx> models)
{
    World w(std::move(models), {0.0f, 60.0f, -40.0f});
    makeposable(w.hero());
    const CModel& mesh = w.scene.models_vec[0].model;
    hangon(w, 0, static_cast<std::uint32_t>(vertexat(mesh, {-200, 250, 0})),
           static_cast<std::uint32_t>(vertexat(mesh, {200, 250, 0})));
    w.run(HA_HANG);
    return w;
}

class Drop : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
    void TearDown() override { platform::headless::reset(); }
};

TEST_F(Drop, NeedsBothKeysAndAnEvenClimbableWall)
{
    struct Case {
        std::string name;
        std::vector<CModelEx> models;
        bool down;
        bool d;
        bool drops;
    };
    // A rim that is no climbing wall over a wall that is, or over one turned 30 degrees.
    const CModelEx lip = block({-200, 240, 0}, {200, 250, 50});
    const Case cases[] = {
        {"both keys", {wall()}, true, true, true},
        {"Down alone", {wall()}, true, false, false},
        {"D alone", {wall()}, false, true, false},
        {"not climbable", {wall(250, false)}, true, true, false},
        {"climbable below the lip", {lip, turnedwall(0.0f, -200, 200, true, 240)}, true, true, true},
        {"receding", {lip, turnedwall(30.0f * kDeg, -200, 200, true, 240)}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w = hangingon(c.models);
        const CVector3f start = w.hero().position;
        platform::headless::setkey(platform::key_down, c.down);
        platform::headless::setkey(platform::key_d, c.d);
        w.run(HA_HANG);
        EXPECT_EQ(w.hero().legsmotion, c.drops ? HA_TOCLIMB_HANG : HA_HANG);
        EXPECT_EQ(onledge(w), !c.drops);
        EXPECT_NEAR(w.hero().position.y, start.y - (c.drops ? 5.0f : 0.0f), 1e-3f);
        platform::headless::reset();
    }
}

TEST_F(Drop, PutsTheBodysFrontOneUnitFromTheWallAndFiveLower)
{
    World w = hangingon({wall()});
    w.hero().position.z -= 3.0f;
    w.hero().refreshrootpose(w.tick);
    const CVector3f start = w.hero().position;
    CLocomotionFrame frame = framefor(w, HA_HANG_SWING);
    frame.arms = ST_STAND;
    dropbelowledge(frame);
    const CAnimModel& h = w.hero();
    EXPECT_EQ(h.legsmotion, HA_TOCLIMB_HANG);
    EXPECT_EQ(h.armsmotion, HA_TOCLIMB_HANG);
    EXPECT_EQ(h.posture, posture_hanging);
    EXPECT_FALSE(onledge(w));
    EXPECT_NEAR(h.position.z + h.centreoffset.z + h.collsphere.semiaxislengths[2], -1.0f, 1e-3f);
    EXPECT_NEAR(h.position.y, start.y - 5.0f, 1e-3f);
}

}  // namespace

} // namespace GAME_TEST_FILE
