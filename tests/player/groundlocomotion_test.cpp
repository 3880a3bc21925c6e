#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "player/civiliansinway.h"
#include "player/locomotionfamilies.h"
#include "player/locomotionframe.h"
#include "player/movehints.h"
#include "support/heroworld.h"

namespace GAME_TEST_FILE {

using namespace collisionworld;
using namespace heroworld;

namespace {

constexpr float kDegree = 0.017453292f;

// Horizontal, facing up.
CModelEx levelfloor(float x0, float x1, float z0, float z1, float y)
{
    return makequad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
}

// A slope of `degrees` falling toward +x, through (0, y0) and spanning x0 .. x1.
CModelEx incline(float degrees, float x0, float x1, float y0 = 0.0f)
{
    const float t = std::tan(degrees * kDegree);
    return makequad({x0, y0 - x0 * t, -300.0f}, {x0, y0 - x0 * t, 300.0f}, {x1, y0 - x1 * t, 300.0f},
                    {x1, y0 - x1 * t, -300.0f});
}

// A wall across x = x0, facing -x, from y0 to y1.
CModelEx upright(float x0, float y0, float y1)
{
    return makequad({x0, y0, -300.0f}, {x0, y0, 300.0f}, {x0, y1, 300.0f}, {x0, y1, -300.0f});
}

void face(CAnimModel& hero, const CVector3f& forward)
{
    hero.collsphere.semiaxes[2] = forward * hero.collsphere.semiaxislengths[2];
}

// Sets the body height so that the floor sweep's contact from the hero's position rises exactly
// `rise` above his feet; returns the kind of that contact.
std::int32_t riseclass(World& world, float rise)
{
    const CVector3f probe = world.scene.floorprobe;
    const CCollResult hit = heroworld::tunerise(world, probe, probe * 4.0f, rise);
    EXPECT_EQ(contactrise(world.hero(), hit.point, world.hero().position), rise);
    return hit.kind;
}

// ---- standing and the recoil after a bump

struct SlopeCase {
    float degrees;
    CVector3f forward;
    std::int32_t legs;
};

TEST(Standing, StandsOnGentleSlopesSlidesOnSteepOnes)
{
    const SlopeCase cases[] = {
        {29.0f, {0.0f, 0.0f, 1.0f}, ST_STAND},
        {29.0f, {1.0f, 0.0f, 0.0f}, ST_STAND},
        {31.0f, {1.0f, 0.0f, 0.0f}, ST_FRONT_SLIDE},
        {31.0f, {-1.0f, 0.0f, 0.0f}, ST_BACK_SLIDE},
    };
    for (const SlopeCase& c : cases) {
        World world({incline(c.degrees, -300.0f, 300.0f)}, {0.0f, 5.0f, 0.0f});
        face(world.hero(), c.forward);
        world.run(ST_STAND);
        EXPECT_EQ(world.hero().legsmotion, c.legs) << c.degrees;
        EXPECT_NE(world.hero().position.y, 5.0f);
    }
}

TEST(Standing, NearlyVerticalFaceUnderAShortBodyHoldsHim)
{
    // A short body touches a face leaning 0.005 (or 0.02) off vertical at its side, low enough
    // to stand: the first counts as a wall to stand by, the second as a slope.
    const float leans[] = {0.005f, 0.02f};
    const std::int32_t legs[] = {ST_STAND, ST_BACK_SLIDE};
    for (int i = 0; i < 2; ++i) {
        const float b = leans[i];
        const float a = std::sqrt(1.0f - b * b);
        // Through (30 + 20 b / a, 10) with normal (-a, b, 0): the side meets it 20 units down.
        const float x0 = 30.0f + 20.0f * b / a;
        auto at = [&](float y) { return x0 + (y - 10.0f) * b / a; };
        CModelEx plane = makequad({at(-300.0f), -300.0f, -300.0f}, {at(-300.0f), -300.0f, 300.0f},
                                  {at(300.0f), 300.0f, 300.0f}, {at(300.0f), 300.0f, -300.0f});
        World world({plane}, {0.0f, 0.0f, 0.0f}, {30.0f, 10.0f, 30.0f});
        world.run(ST_STAND);
        EXPECT_EQ(world.hero().legsmotion, legs[i]) << b;
        EXPECT_NEAR(world.hero().position.y, -9.0f, 0.1f);
    }
}

struct StepCase {
    int shape;              // 0 floor face, 1 edge, 2 corner
    float rise;
    bool lifted;
};

// A floor under the feet; the top edge of a wall beside them; the top corner of two walls. The
// walls have no tops: a downward sweep meets a top's plane before its rim.
std::vector<CModelEx> stepshape(int shape)
{
    if (shape == 0)
        return {levelfloor(-300.0f, 300.0f, -300.0f, 300.0f, 0.0f)};
    if (shape == 1)
        return {upright(10.0f, -300.0f, 0.0f)};
    return {makemesh({{10, 0, 10}, {10, 0, 300}, {10, -300, 10}}, {{0, 1, 2}}),
            makemesh({{10, 0, 10}, {10, -300, 10}, {300, 0, 10}}, {{0, 1, 2}})};
}

TEST(Standing, StepLimitByContactKind)
{
    const StepCase cases[] = {
        {0, 14.0f, true}, {0, 15.0f, false},
        {1, 14.0f, true}, {1, 15.0f, true}, {1, 16.0f, false},
        {2, 14.0f, true}, {2, 15.0f, false},
    };
    const std::int32_t kinds[] = {CCollResult::kind_face, CCollResult::kind_edge, CCollResult::kind_corner};
    for (const StepCase& c : cases) {
        World world(stepshape(c.shape), {0.0f, 5.0f, 0.0f});
        ASSERT_EQ(riseclass(world, c.rise), kinds[c.shape]);
        world.run(ST_STAND);
        const float y = world.hero().position.y;
        if (c.lifted)
            EXPECT_EQ(y, 5.0f + c.rise + 1.0f) << c.shape << " " << c.rise;
        else
            EXPECT_EQ(y, 5.0f) << c.shape << " " << c.rise;
        EXPECT_EQ(world.hero().legsmotion == ST_STAND, c.lifted || c.shape == 0);
    }
}

TEST(Standing, NothingBelowFallsFromWhereHeStands)
{
    World world({levelfloor(-300.0f, 300.0f, -300.0f, 300.0f, 0.0f)}, {0.0f, 41.0f, 0.0f});
    world.run(ST_STAND);
    EXPECT_EQ(world.hero().legsmotion, ST_FALLING);
    EXPECT_EQ(world.hero().position, CVector3f(0.0f, 41.0f, 0.0f));
}

TEST(BumpRecoil, WaitsForTheRecoilToFinish)
{
    World world({}, {0.0f, 100.0f, 0.0f});
    world.run(ST_BUMPONJUMP);
    EXPECT_EQ(world.hero().legsmotion, ST_BUMPONJUMP);
    EXPECT_EQ(world.hero().animmodelaccess.health, 100.0f);
}

struct BumpCase {
    bool floor;
    float health;
    std::int32_t legs;
    float y;
    float healthafter;
};

TEST(BumpRecoil, CostsTwoHealthThenStandsOrFalls)
{
    const BumpCase cases[] = {
        {false, 100.0f, ST_FALLING, 30.0f, 98.0f},
        {true, 100.0f, ST_STAND, 1.0f, 98.0f},
        {true, 1.5f, ST_STAND, 1.0f, -0.5f},
    };
    for (const BumpCase& c : cases) {
        std::vector<CModelEx> models;
        if (c.floor)
            models.push_back(levelfloor(-300.0f, 300.0f, -300.0f, 300.0f, 0.0f));
        World world(std::move(models), {0.0f, 30.0f, 0.0f});
        world.hero().animmodelaccess.health = c.health;
        world.hero().bones_vec[1].animotions_vec[0].finished = 1;
        world.run(ST_BUMPONJUMP);
        EXPECT_EQ(world.hero().legsmotion, c.legs);
        EXPECT_NEAR(world.hero().position.y, c.y, 0.001f);
        EXPECT_EQ(world.hero().animmodelaccess.health, c.healthafter);
    }
}

TEST(BumpRecoil, AnEdgeAtFifteenIsAWallHere)
{
    World world(stepshape(1), {0.0f, 5.0f, 0.0f});
    ASSERT_EQ(riseclass(world, 15.0f), CCollResult::kind_edge);
    world.hero().bones_vec[1].animotions_vec[0].finished = 1;
    world.run(ST_BUMPONJUMP);
    EXPECT_NE(world.hero().legsmotion, ST_STAND);
    EXPECT_EQ(world.hero().position.y, 5.0f);
}

// ---- slides

struct SlideWorld {
    World world;
    explicit SlideWorld(std::vector<CModelEx> models, float x = -60.0f)
        : world(std::move(models), {x, 10.0f - x * std::tan(40.0f * kDegree), 0.0f})
    {
        // Feet ten units above a 40 degree slope through the origin, facing along +z.
    }
};

TEST(Slides, TurnsDownhillOrUphillAndStepsDownhill)
{
    const std::int32_t slides[] = {ST_FRONT_SLIDE, ST_BACK_SLIDE};
    for (std::int32_t legs : slides) {
        SlideWorld s({incline(40.0f, -600.0f, 600.0f)});
        const CVector3f start = s.world.hero().position;
        s.world.run(legs);
        const CAnimModel& hero = s.world.hero();
        const float heading = legs == ST_FRONT_SLIDE ? 1.5707964f : -1.5707964f;
        EXPECT_NEAR(hero.globalrot.angle, heading, 0.0001f);
        EXPECT_NEAR(hero.globalrot.rotation.y, std::sin(heading * 0.5f), 0.0001f);
        EXPECT_NEAR(hero.position.x, start.x + 50.0f, 0.001f);
        EXPECT_LT(hero.position.y, start.y - 40.0f);
        EXPECT_EQ(hero.legsmotion == ST_FRONT_SLIDE || hero.legsmotion == ST_BACK_SLIDE, true);
        EXPECT_TRUE(s.world.finished(1));
    }
}

TEST(Slides, EndsStandingOnLevelGroundAtTheFoot)
{
    SlideWorld s({incline(40.0f, -600.0f, 0.0f), levelfloor(0.0f, 600.0f, -300.0f, 300.0f, 0.0f)}, -20.0f);
    s.world.run(ST_FRONT_SLIDE);
    EXPECT_EQ(s.world.hero().legsmotion, ST_STAND);
    EXPECT_NEAR(s.world.hero().position.x, 30.0f, 0.001f);
    EXPECT_NEAR(s.world.hero().position.y, 1.0f, 0.001f);
}

TEST(Slides, FallsOffADropFromTheSteppedPosition)
{
    SlideWorld s({incline(40.0f, -600.0f, 0.0f), levelfloor(0.0f, 600.0f, -300.0f, 300.0f, -100.0f)}, -20.0f);
    const float y = s.world.hero().position.y;
    s.world.run(ST_FRONT_SLIDE);
    EXPECT_EQ(s.world.hero().legsmotion, ST_FALLING);
    EXPECT_NEAR(s.world.hero().position.x, 30.0f, 0.001f);
    EXPECT_EQ(s.world.hero().position.y, y);
}

TEST(Slides, HighFloorAfterTheStepIsNoFloor)
{
    SlideWorld s({incline(40.0f, -600.0f, 0.0f), levelfloor(0.0f, 600.0f, -300.0f, 300.0f, 0.0f)}, -20.0f);
    s.world.hero().bodyheight = 300.0f;   // feet 60 below the ellipsoid
    s.world.run(ST_FRONT_SLIDE);
    EXPECT_EQ(s.world.hero().legsmotion, ST_FALLING);
    EXPECT_NEAR(s.world.hero().position.x, 30.0f, 0.001f);
}

TEST(Slides, WallAcrossTheSlopeStopsTheStepOneUnitShort)
{
    SlideWorld s({incline(40.0f, -600.0f, 600.0f), upright(0.0f, -600.0f, 600.0f)}, -60.0f);
    face(s.world.hero(), {1.0f, 0.0f, 0.0f});
    s.world.run(ST_FRONT_SLIDE);
    // The ellipsoid's front (30 ahead) meets the wall after 30 of the 50 units.
    EXPECT_NEAR(s.world.hero().position.x, -31.0f, 0.001f);
    EXPECT_EQ(s.world.hero().legsmotion, ST_FRONT_SLIDE);
}

TEST(Slides, CivilianAheadStopsHimBeforeTheStep)
{
    SlideWorld s({incline(40.0f, -600.0f, 600.0f)}, -60.0f);
    CScene& scene = s.world.scene;
    makegrid(scene, 20, {-1050.0f, -1050.0f});
    const CVector3f start = s.world.hero().position;
    // The stepped position (x -10) lies in column 10, row 10; the hero in column 9.
    scene.NPCs_vec.push_back(makenpc({-20.0f, start.y - 40.0f, 40.0f}, {10, 10}, false, {{10, 10}}));
    s.world.run(ST_FRONT_SLIDE);
    EXPECT_EQ(s.world.hero().legsmotion, ST_STAND);
    EXPECT_NEAR(s.world.hero().position.x, start.x, 0.001f);
    EXPECT_NEAR(s.world.hero().position.y, start.y, 0.001f);
}

TEST(Slides, LevelUnderTheFirstProbeAddsATenthOnly)
{
    World world({levelfloor(-300.0f, 300.0f, -300.0f, 300.0f, 0.0f)}, {0.0f, 30.0f, 0.0f});
    world.run(ST_FRONT_SLIDE);
    EXPECT_EQ(world.hero().legsmotion, ST_STAND);
    EXPECT_NEAR(world.hero().position.y, 0.1f, 0.0001f);
}

// ---- walking and running over a course

World walker(std::vector<CModelEx> models, const CVector3f& feet, const CVector3f& motion)
{
    World world(std::move(models), feet);
    world.hero().rootdisplacement = motion;
    return world;
}

CModelEx plainground() { return levelfloor(-300.0f, 300.0f, -300.0f, 300.0f, 0.0f); }

TEST(Walking, HeadOnWallStopsHimOneUnitShort)
{
    World world = walker({plainground(), upright(40.0f, -10.0f, 300.0f)}, {0.0f, 1.0f, 0.0f}, {20.0f, 0.0f, 0.0f});
    world.run(ST_FW_RIGHTFOOT_WALK_CONTINUE);
    EXPECT_EQ(world.hero().legsmotion, ST_STAND);
    EXPECT_NEAR(world.hero().position.x, 9.0f, 0.001f);
    EXPECT_NEAR(world.hero().position.y, 1.0f, 0.001f);
}

// A walk into the narrow corner of two walls along the line between them: the move slides him
// from one wall to the other pass after pass. Carried on a few passes at a time, the frame's hero
// left alone between, it ends as the move made at once does, wherever the shares fall.
TEST(Walking, AMoveMadeAShareAtATimeEndsAsOneMadeAtOnce)
{
    const auto corner = [] {
        // Each wall faces the hero: its corners wound the same way seen from the corner's inside.
        const CVector3f apexlow{60.0f, -10.0f, 0.0f}, apexhigh{60.0f, 300.0f, 0.0f};
        const CModelEx left = makequad({-300.0f, -10.0f, 120.0f}, {-300.0f, 300.0f, 120.0f}, apexhigh, apexlow);
        const CModelEx right = makequad(apexlow, apexhigh, {-300.0f, 300.0f, -120.0f}, {-300.0f, -10.0f, -120.0f});
        return World({plainground(), left, right}, {-40.0f, 1.0f, 0.0f});
    };
    const CVector3f way{20.0f, 0.0f, 0.0f};
    World once = corner();
    CLocomotionFrame whole{once.scene, once.hero(), once.nodes, once.tick, ST_STAND, ST_STAND, {}};
    CVector3f trial = once.hero().position, motion = way;
    const GroundMove moved = groundmove(whole, trial, motion);
    for (const int share : {1, 3, 24}) {
        SCOPED_TRACE(testing::Message() << share << " passes at a time");
        World world = corner();
        CLocomotionFrame frame{world.scene, world.hero(), world.nodes, world.tick, ST_STAND, ST_STAND, {}};
        GroundMoveRun run{world.hero().position, way};
        std::optional<GroundMove> ended;
        int shares = 0;
        while (!ended && shares < 10000) {
            int passes = share;
            ended = groundmoveon(frame, run, passes);
            ++shares;
            EXPECT_TRUE(ended || passes == 0) << "a share ends only when its passes are spent";
        }
        ASSERT_TRUE(ended.has_value());
        EXPECT_EQ(*ended, moved);
        EXPECT_EQ(run.trial, trial);
        EXPECT_EQ(run.motion, motion);
        if (share == 1) {
            EXPECT_GT(shares, 3) << "the corner takes many passes";
        }
    }
}

TEST(Walking, FreeWalkSettlesOneUnitAboveTheFloor)
{
    World world = walker({plainground()}, {0.0f, 3.0f, 0.0f}, {20.0f, 0.0f, 5.0f});
    world.run(ST_LEFT_STRAFE_CONTINUE);
    EXPECT_EQ(world.hero().legsmotion, ST_LEFT_STRAFE_CONTINUE);
    EXPECT_NEAR(world.hero().position.x, 20.0f, 0.001f);
    EXPECT_NEAR(world.hero().position.y, 1.0f, 0.001f);
    EXPECT_NEAR(world.hero().position.z, 5.0f, 0.001f);
}

TEST(Walking, ShallowWallIsSlidAlongOneUnitOff)
{
    // A wall along z = 33 - x tan 20 degrees, facing the hero 31 units away. (From farther off
    // the contact would lie within 45 degrees of his motion, seen from where he started.)
    const float t = std::tan(20.0f * kDegree);
    auto at = [&](float x, float y) { return CVector3f(x, y, 33.0f - x * t); };
    World world = walker({plainground(), makequad(at(-300, -100), at(-300, 300), at(300, 300), at(300, -100))},
                         {0.0f, 1.0f, 0.0f}, {60.0f, 0.0f, 0.0f});
    world.run(ST_FW_LEFTFOOT_WALK_CONTINUE);
    const CVector3f p = world.hero().position;
    EXPECT_EQ(world.hero().legsmotion, ST_FW_LEFTFOOT_WALK_CONTINUE);
    EXPECT_GT(p.x, 40.0f);
    EXPECT_NEAR(std::fabs(p.z - 33.0f + p.x * t) * std::cos(20.0f * kDegree), 31.0f, 0.05f);
    EXPECT_NEAR(p.y, 1.0f, 0.001f);
}

TEST(Walking, StepOfTwelveIsClimbed)
{
    World world = walker({plainground(), levelfloor(25.0f, 300.0f, -300.0f, 300.0f, 12.0f), upright(25.0f, 0.0f, 12.0f)},
                         {0.0f, 1.0f, 0.0f}, {30.0f, 0.0f, 0.0f});
    world.run(ST_FW_RIGHTFOOT_WALK_CONTINUE);
    EXPECT_EQ(world.hero().legsmotion, ST_FW_RIGHTFOOT_WALK_CONTINUE);
    EXPECT_NEAR(world.hero().position.x, 30.0f, 0.001f);
    EXPECT_NEAR(world.hero().position.y, 13.0f, 0.001f);
}

TEST(Walking, RampIsWalkedUpLowSteepFaceStopsHim)
{
    const float t = std::tan(25.0f * kDegree);
    World ramp = walker({incline(-25.0f, -300.0f, 300.0f)}, {0.0f, 3.0f, 0.0f}, {20.0f, 0.0f, 0.0f});
    ramp.run(ST_FW_RIGHTFOOT_WALK_CONTINUE);
    const CVector3f p = ramp.hero().position;
    EXPECT_EQ(ramp.hero().legsmotion, ST_FW_RIGHTFOOT_WALK_CONTINUE);
    EXPECT_GT(p.x, 10.0f);
    // The ellipsoid meets the ramp uphill of its lowest point; the feet end one unit above that.
    const float s25 = std::sin(25.0f * kDegree);
    const float c25 = std::cos(25.0f * kDegree);
    const float uphill = 900.0f * s25 / std::sqrt(900.0f * s25 * s25 + 8100.0f * c25 * c25);
    EXPECT_NEAR(p.y, (p.x + uphill) * t + 1.0f, 0.01f);

    // A kerb 10 high, bevelled at 45 degrees from x 40 to 50.
    CModelEx bevel = makequad({40, 0, -300}, {40, 0, 300}, {50, 10, 300}, {50, 10, -300});
    World kerb = walker({plainground(), bevel, levelfloor(50.0f, 300.0f, -300.0f, 300.0f, 10.0f)}, {20.0f, 1.0f, 0.0f},
                        {20.0f, 0.0f, 0.0f});
    kerb.run(ST_FW_RIGHTFOOT_WALK_CONTINUE);
    EXPECT_EQ(kerb.hero().legsmotion, ST_STAND);
    EXPECT_GT(kerb.hero().position.x, 20.0f);
    EXPECT_LT(kerb.hero().position.x, 39.0f);
    EXPECT_NEAR(kerb.hero().position.y, 1.0f, 0.001f);
}

// A cliff face across x = 0 whose top edge is at the floor's height.
CModelEx cliff(float x, float top) { return upright(x, -300.0f, top); }

TEST(Walking, EdgeCatchOnceThenOnlyStops)
{
    resetedgecaught();
    World world = walker({cliff(0.0f, 0.0f)}, {-10.0f, 1.0f, 0.0f}, {25.0f, 0.0f, 0.0f});
    world.run(ST_FW_RIGHTFOOT_WALK_CONTINUE);
    EXPECT_EQ(world.hero().legsmotion, ST_STAND);
    EXPECT_TRUE(edgecaught());
    EXPECT_NEAR(world.hero().position.x, -1.0f, 0.001f);
    EXPECT_NEAR(world.hero().position.y, 1.0f, 0.001f);

    world.hero().position = {-3.0f, 1.0f, 0.0f};
    world.run(ST_FW_RIGHTFOOT_WALK_CONTINUE);
    EXPECT_EQ(world.hero().legsmotion, ST_STAND);
    EXPECT_EQ(world.hero().position, CVector3f(-3.0f, 1.0f, 0.0f));

    // A floor found again frees the next catch.
    World floor = walker({plainground()}, {0.0f, 1.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
    floor.run(ST_FW_RIGHTFOOT_WALK_CONTINUE);
    EXPECT_FALSE(edgecaught());
}

// The hints' edge stop: made by the walk's pull-back onto an edge, kept while he stands there,
// ended by a jump though the walk's byte outlives it, and never taken over by a new level's
// scene from a byte the last level left set.
TEST(Walking, TheHintsEdgeStopEndsWithAJumpThoughTheByteStaysSet)
{
    resetedgecaught();
    World world = walker({cliff(0.0f, 0.0f)}, {-10.0f, 1.0f, 0.0f}, {25.0f, 0.0f, 0.0f});
    const CMoveHints& hints = world.scene.movehints;
    updatemovehints(world.scene);
    EXPECT_FALSE(hints.edgestop) << "before the walk";
    world.run(ST_FW_RIGHTFOOT_WALK_CONTINUE);
    ASSERT_TRUE(edgecaught());
    for (int frame = 0; frame < 3; ++frame) {
        updatemovehints(world.scene);
        EXPECT_TRUE(hints.edgestop) << "standing at the edge, frame " << frame;
    }
    world.hero().legsmotion = ST_FRONT_NORMALJUMP;
    updatemovehints(world.scene);
    EXPECT_FALSE(hints.edgestop) << "in the jump";
    world.hero().legsmotion = ST_STAND;
    updatemovehints(world.scene);
    EXPECT_TRUE(edgecaught()) << "only a walk's floor clears the byte";
    EXPECT_FALSE(hints.edgestop) << "landed";

    World next = walker({plainground()}, {0.0f, 1.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
    updatemovehints(next.scene);
    updatemovehints(next.scene);
    EXPECT_FALSE(next.scene.movehints.edgestop) << "a new level with the byte left set";
    resetedgecaught();
}

TEST(Walking, NothingBelowFallsFromTheFrameStart)
{
    resetedgecaught();
    World world = walker({cliff(0.0f, 0.0f)}, {-10.0f, 1.0f, 0.0f}, {45.0f, 0.0f, 0.0f});
    world.run(ST_FW_RIGHTFOOT_WALK_CONTINUE);
    EXPECT_EQ(world.hero().legsmotion, ST_FALLING);
    EXPECT_EQ(world.hero().position, CVector3f(-10.0f, 1.0f, 0.0f));
}

TEST(Running, LowEdgeLiftsHimHighEdgePushesHimOffToFall)
{
    World low = walker({cliff(0.0f, 0.0f)}, {-10.0f, 1.0f, 0.0f}, {25.0f, 0.0f, 0.0f});
    low.run(ST_FS_RIGHTFOOT_SLOWRUN_CONTINUE);
    EXPECT_EQ(low.hero().legsmotion, ST_FS_RIGHTFOOT_SLOWRUN_CONTINUE);
    EXPECT_NEAR(low.hero().position.x, 15.0f, 0.001f);
    EXPECT_NEAR(low.hero().position.y, 1.0f, 0.001f);

    // The edge 19 above the feet at his side: pushed 12 away, nothing below, falls from there.
    World high = walker({cliff(20.0f, 20.0f)}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 5.0f});
    high.run(ST_FF_RIGHTFOOT_FASTRUN_CONTINUE);
    EXPECT_EQ(high.hero().legsmotion, ST_FALLING);
    EXPECT_NEAR(high.hero().position.x, -12.0f, 0.01f);
    EXPECT_NEAR(high.hero().position.z, 5.0f, 0.001f);

    // A walker there is pulled back onto the edge.
    resetedgecaught();
    World walk = walker({cliff(20.0f, 20.0f)}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 5.0f});
    walk.run(ST_FW_RIGHTFOOT_WALK_CONTINUE);
    EXPECT_EQ(walk.hero().legsmotion, ST_STAND);
    EXPECT_NEAR(walk.hero().position.x, 20.0f, 0.01f);
    EXPECT_NEAR(walk.hero().position.y, 21.0f, 0.01f);
    EXPECT_NEAR(walk.hero().position.z, 4.0f, 0.01f);
}

struct RunStopCase {
    std::int32_t arms;
    std::int32_t armsafter;
    bool uppermarked;
};

TEST(Running, StopAtAWallByTheArmsSlot)
{
    const RunStopCase cases[] = {
        {ST_FF_RIGHTFOOT_FASTRUN_CONTINUE, SHIELDFACEANDHEAD, true},
        {ST_FS_LEFTFOOT_SLOWRUN_CONTINUE, ST_STAND, true},
        {BARETTAS_HOLD_POSTURE1, BARETTAS_HOLD_POSTURE1, false},
    };
    for (const RunStopCase& c : cases) {
        World world = walker({plainground(), upright(40.0f, -10.0f, 300.0f)}, {0.0f, 1.0f, 0.0f}, {20.0f, 0.0f, 0.0f});
        world.run(ST_FF_RIGHTFOOT_FASTRUN_CONTINUE, c.arms);
        const CAnimModel& hero = world.hero();
        EXPECT_EQ(hero.legsmotion, ST_STAND);
        EXPECT_NEAR(hero.position.x, 9.0f, 0.001f);
        EXPECT_EQ(hero.armsmotion, c.armsafter);
        EXPECT_EQ(hero.torsomotion, c.armsafter);
        EXPECT_EQ(hero.headmotion, c.armsafter);
        EXPECT_TRUE(world.finished(0));
        EXPECT_EQ(world.finished(3), c.uppermarked);
        EXPECT_EQ(world.finished(4), c.uppermarked);
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
