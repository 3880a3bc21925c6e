#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/headless.h"
#include "player/airborne.h"
#include "player/airbornephysics.h"
#include "player/locomotionframe.h"
#include "support/heroworld.h"

namespace GAME_TEST_FILE {

using namespace collisionworld;
using namespace heroworld;

namespace {

constexpr std::uint32_t kFrame = 38;    // 26 frames a second, in whole milliseconds

CModelEx flat(float x0, float x1, float z0, float z1, float y)
{
    return makequad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
}

// A wall across z = z0 facing -z, from y0 to y1.
CModelEx wallz(float z0, float y0, float y1)
{
    return makequad({-300.0f, y0, z0}, {-300.0f, y1, z0}, {300.0f, y1, z0}, {300.0f, y0, z0});
}

// A slope of `degrees` falling toward +x through the origin.
CModelEx slope(float degrees, float x0, float x1)
{
    const float t = std::tan(degrees * 0.017453292f);
    return makequad({x0, -x0 * t, -300.0f}, {x0, -x0 * t, 300.0f}, {x1, -x1 * t, 300.0f}, {x1, -x1 * t, -300.0f});
}

// A fall under way: its clock last ran one frame ago at `velocity`, begun at `start`.
void falling(CAnimModel& hero, std::uint32_t tick, const CVector3f& velocity, float starty)
{
    hero.flags[CAnimModel::flag_markerreached] = 1;
    hero.fallphysc.restart = 0;
    hero.fallphysc.lasttick = tick - kFrame;
    hero.fallphysc.fallvelocity = velocity;
    hero.fallphysc.fallstart = {hero.position.x, starty, hero.position.z};
}

// A jump of motion `id` under way from `start` at `velocity`, its clock last run one frame ago.
void jumping(CAnimModel& hero, std::uint32_t tick, std::int32_t id, const CVector3f& velocity, const CVector3f& start)
{
    hero.flags[CAnimModel::flag_markerreached] = 1;
    CAnimModel::CJumpPhysc& jump = hero.jumpphysc;
    jump.restart = 0;
    for (std::size_t k = 0; k < jump.perjumpdata_vec.size(); ++k)
        if (jump.perjumpdata_vec[k].animoid == id)
            jump.perjumpdata_index = static_cast<std::int32_t>(k);
    jump.lasttick = tick - kFrame;
    jump.launchvelocity = velocity;
    jump.horizontalvelocity = {velocity.x, 0.0f, velocity.z};
    jump.startposition = start;
}

class Airborne : public testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
    void TearDown() override { platform::headless::reset(); }
};

// ---- whole jumps and falls

struct ArcCase {
    std::int32_t id;
    float forward;      // distance covered, about
};

TEST_F(Airborne, JumpsComeDownWhereTheyLeftTheGround)
{
    for (const ArcCase& c : {ArcCase{ST_UP_NORMALJUMP, 0.0f}, ArcCase{ST_FRONT_NORMALJUMP, 300.0f * 0.94f}}) {
        World world({flat(-2000.0f, 2000.0f, -2000.0f, 2000.0f, 0.0f)}, {0.0f, 1.0f, 0.0f});
        CAnimModel& hero = world.hero();
        hero.flags[CAnimModel::flag_markerreached] = 1;
        hero.jumpphysc.restart = 1;
        float apex = 0.0f;
        std::int32_t legs = c.id;
        for (int frame = 0; frame < 100 && legs == c.id; ++frame) {
            world.run(legs);
            world.tick += kFrame;
            apex = std::max(apex, hero.position.y);
            legs = hero.legsmotion;
        }
        EXPECT_EQ(hero.legsmotion, ST_STAND) << c.id;
        EXPECT_NEAR(hero.position.y, 1.0f, 0.01f) << c.id;
        EXPECT_NEAR(apex, 1.0f + 108.0f, 2.0f) << c.id;
        EXPECT_NEAR(hero.position.z, c.forward, 20.0f) << c.id;
        EXPECT_EQ(hero.animmodelaccess.health, 100.0f);
    }
}

TEST_F(Airborne, AFallStartsStillAndThenDropsByHalfGravityTimesTheFrameSquared)
{
    World world({}, {0.0f, 500.0f, 0.0f});
    CAnimModel& hero = world.hero();
    hero.flags[CAnimModel::flag_markerreached] = 1;
    hero.fallphysc.restart = 1;
    world.run(ST_FALLING);
    EXPECT_EQ(hero.position, CVector3f(0.0f, 500.0f, 0.0f));
    world.tick += kFrame;
    world.run(ST_FALLING);
    EXPECT_NEAR(hero.position.y, 500.0f - 490.0f * 0.038f * 0.038f, 1e-3f);
    EXPECT_NEAR(hero.fallphysc.fallvelocity.y, -980.0f * 0.038f, 1e-3f);
    EXPECT_EQ(hero.fallphysc.fallstart.y, 500.0f);
    EXPECT_EQ(hero.legsmotion, ST_FALLING);
}

// ---- raising the arms while falling

struct ToggleCase {
    const char* name;
    std::int32_t legs;
    float speed;
    bool dheld;
    bool armsinstep;
    bool blocked;
    bool dead;
    std::int32_t after;
};

class HangCatchToggle : public Airborne, public testing::WithParamInterface<ToggleCase> {};

TEST_P(HangCatchToggle, RaisesTheArmsOnlyWhenSlowHeldInStepAndFree)
{
    const ToggleCase& c = GetParam();
    std::vector<CModelEx> models;
    // A sliver in the corner of the main box, out of the ellipsoid's way.
    if (c.blocked)
        models.push_back(makemesh({{25, 400, 30}, {30, 400, 25}, {27.5f, 580, 27.5f}}, {{0, 1, 2}}));
    World world(models, {0.0f, 400.0f, 0.0f});
    CAnimModel& hero = world.hero();
    falling(hero, world.tick, {0.0f, -c.speed, 0.0f}, 450.0f);
    hero.flags[CAnimModel::flag_isdead] = c.dead ? 1 : 0;
    hero.posture = c.legs == HA_HANG_WHENFALLING ? posture_hanging : posture_standing;
    platform::headless::setkey(platform::key_d, c.dheld);
    const std::int32_t data = hero.curanimodata_index;
    world.run(c.legs, c.armsinstep ? c.legs : ST_STAND);
    EXPECT_EQ(hero.legsmotion, c.after);
    EXPECT_EQ(hero.posture, c.after == HA_HANG_WHENFALLING ? posture_hanging : posture_standing);
    const bool switched = c.after != c.legs;
    EXPECT_EQ(world.finished(1), switched);
    EXPECT_EQ(hero.armsmotion, switched && c.armsinstep ? c.after : (c.armsinstep ? c.legs : ST_STAND));
    // Raising the arms keeps the motion data; lowering them selects the fall's.
    if (c.after == HA_HANG_WHENFALLING) {
        EXPECT_EQ(hero.curanimodata_index, data);
    }
    if (switched && c.after == ST_FALLING) {
        EXPECT_EQ(hero.animodata_vec[static_cast<std::size_t>(hero.curanimodata_index)].animoid, ST_FALLING);
    }
    // The fall goes on: neither its start nor its clock is touched.
    EXPECT_EQ(hero.fallphysc.fallstart.y, 450.0f);
    EXPECT_EQ(hero.fallphysc.restart, 0);
    EXPECT_LT(hero.position.y, 400.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HangCatchToggle,
    testing::Values(ToggleCase{"raises", ST_FALLING, 300.0f, true, true, false, false, HA_HANG_WHENFALLING},
                    ToggleCase{"toofast", ST_FALLING, 1000.0f, true, true, false, false, ST_FALLING},
                    ToggleCase{"nokey", ST_FALLING, 300.0f, false, true, false, false, ST_FALLING},
                    ToggleCase{"armsbusy", ST_FALLING, 300.0f, true, false, false, false, ST_FALLING},
                    ToggleCase{"noroom", ST_FALLING, 300.0f, true, true, true, false, ST_FALLING},
                    ToggleCase{"dead", ST_FALLING, 300.0f, true, true, false, true, ST_FALLING},
                    ToggleCase{"keepsraised", HA_HANG_WHENFALLING, 300.0f, true, true, false, false,
                               HA_HANG_WHENFALLING},
                    ToggleCase{"released", HA_HANG_WHENFALLING, 300.0f, false, true, false, false, ST_FALLING},
                    ToggleCase{"fasterreleases", HA_HANG_WHENFALLING, 1000.0f, true, true, false, false, ST_FALLING},
                    ToggleCase{"armsbusyreleases", HA_HANG_WHENFALLING, 300.0f, true, false, false, false,
                               ST_FALLING}),
    [](const testing::TestParamInfo<ToggleCase>& info) { return info.param.name; });

// ---- landings and fall damage

struct LandingCase {
    const char* name;
    std::int32_t legs;
    float height;       // fall start above the landing height
    float health;
    std::int32_t after;
    float healthafter;
};

class Landing : public Airborne, public testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, LongPlainFallsRiseHurtOthersStand)
{
    const LandingCase& c = GetParam();
    World world({flat(-300.0f, 300.0f, -300.0f, 300.0f, 0.0f)}, {0.0f, 10.0f, 0.0f});
    CAnimModel& hero = world.hero();
    falling(hero, world.tick, {0.0f, -500.0f, 0.0f}, 1.0f + c.height);
    hero.animmodelaccess.health = c.health;
    world.run(c.legs);
    EXPECT_NEAR(hero.position.y, 1.0f, 1e-3f);
    EXPECT_EQ(hero.legsmotion, c.after);
    EXPECT_NEAR(hero.animmodelaccess.health, c.healthafter, 2e-3f);
    // A landing leaves the fall's speed as the step found it.
    EXPECT_EQ(hero.fallphysc.fallvelocity.y, -500.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Landing,
    testing::Values(LandingCase{"ninety", ST_FALLING, 90.0f, 100.0f, ST_STAND, 100.0f},
                    LandingCase{"justover", ST_FALLING, 90.1f, 100.0f, ST_RISEFROMFALL, 95.495f},
                    LandingCase{"hundred", ST_FALLING, 100.0f, 100.0f, ST_RISEFROMFALL, 95.0f},
                    LandingCase{"threehundred", ST_FALLING, 300.0f, 100.0f, ST_RISEFROMFALL, 85.0f},
                    LandingCase{"twothousand", ST_FALLING, 2000.0f, 100.0f, ST_RISEFROMFALL, 0.0f},
                    LandingCase{"healththree", ST_FALLING, 100.0f, 3.0f, ST_RISEFROMFALL, 0.0f},
                    LandingCase{"hangingfall", HA_HANG_WHENFALLING, 300.0f, 100.0f, ST_STAND, 100.0f}),
    [](const testing::TestParamInfo<LandingCase>& info) { return info.param.name; });

// The contact of the coming frame's sweep `rise` above the feet.
void risecontact(World& world, const CVector3f& motion, const CVector3f& reach, float rise)
{
    const CCollResult hit = tunerise(world, motion, reach, rise);
    ASSERT_NE(hit.kind, CCollResult::kind_none);
    ASSERT_NEAR(contactrise(world.hero(), hit.point, world.hero().position), rise, 1e-5f);
}

TEST_F(Airborne, ARiseOfFifteenIsAFloorAboveItAWall)
{
    for (const float rise : {15.0f, 15.01f}) {
        // Below the feet: the vertical sweep. A wall under the feet pushes nowhere and gives up.
        World below({flat(-300.0f, 300.0f, -300.0f, 300.0f, 0.0f)}, {0.0f, 10.0f, 0.0f});
        CAnimModel& faller = below.hero();
        falling(faller, below.tick, {0.0f, -500.0f, 0.0f}, 20.0f);
        CAnimModel::CFallPhysc probe = faller.fallphysc;
        const CVector3f V{0.0f, fallphysicsstep(probe, faller.position, below.tick).y, 0.0f};
        risecontact(below, V, (V + faller.collsphere.semiaxes[2]) * 4.0f, rise);
        below.run(ST_FALLING);
        EXPECT_EQ(faller.legsmotion, rise == 15.0f ? ST_STAND : ST_FALLING) << rise;
        EXPECT_NEAR(faller.position.y, rise == 15.0f ? 1.0f : 10.0f, 1e-3f) << rise;

        // Ahead: the horizontal sweep. A wall ahead drops a plain fall's horizontal move.
        World ahead({wallz(40.0f, -300.0f, 300.0f)}, {0.0f, 100.0f, 0.0f});
        CAnimModel& drifter = ahead.hero();
        falling(drifter, ahead.tick, {}, 120.0f);
        drifter.fallphysc.carriedvelocity = {0.0f, 0.0f, 20.0f};
        risecontact(ahead, {0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 80.0f}, rise);
        ahead.run(ST_FALLING);
        EXPECT_EQ(drifter.legsmotion, rise == 15.0f ? ST_STAND : ST_FALLING) << rise;
        EXPECT_NEAR(drifter.position.z, rise == 15.0f ? 10.0f - 1.0f : 0.0f, 1e-3f) << rise;
    }
}

struct WallCase {
    const char* name;
    std::int32_t legs;
    bool edge;              // the wall's top edge, not its face, meets the body
    std::int32_t after;
    float z;                // where the hero ends along the move
    bool vertical;          // the vertical step still ran
};

class WallAhead : public Airborne, public testing::WithParamInterface<WallCase> {};

TEST_P(WallAhead, FallsDropTheMoveJumpsBumpHangJumpsSlide)
{
    const WallCase& c = GetParam();
    // The face spans the body; the low wall's top edge is 40 above the feet, under the
    // ellipsoid's equator. The block's top makes it an edge the sweep reports.
    std::vector<CModelEx> models{wallz(40.0f, -300.0f, c.edge ? 140.0f : 600.0f)};
    if (c.edge)
        models.push_back(flat(-300.0f, 300.0f, 40.0f, 100.0f, 140.0f));
    World world(models, {0.0f, 100.0f, 0.0f});
    platform::headless::setkey(platform::key_d, c.legs == HA_HANG_WHENFALLING);   // keeps the arms up
    CAnimModel& hero = world.hero();
    const std::uint32_t tick = world.tick;
    if (isjumpmotion(c.legs)) {
        jumping(hero, tick, c.legs, {0.0f, 100.0f, 500.0f}, {0.0f, 0.0f, 0.0f});
    } else {
        falling(hero, tick, {0.0f, -100.0f, 0.0f}, 150.0f);
        hero.fallphysc.carriedvelocity = {0.0f, 0.0f, 19.0f};
    }
    const std::int32_t data = hero.curanimodata_index;
    world.run(c.legs);
    EXPECT_EQ(hero.legsmotion, c.after);
    EXPECT_NEAR(hero.position.z, c.z, 0.05f);
    EXPECT_EQ(hero.position.y != 100.0f, c.vertical);
    if (c.after == ST_BUMPONJUMP) {
        EXPECT_EQ(hero.curanimodata_index, data);
    }
}

// The ellipsoid's front (30) meets the face at 40 after 10 units; the edge at 140, 50 under the
// centre where the body is 30 sqrt(1 - (5/9)^2) = 24.94 deep, after 15.06, backed off to 14.06.
INSTANTIATE_TEST_SUITE_P(
    Table, WallAhead,
    testing::Values(WallCase{"fallface", ST_FALLING, false, ST_FALLING, 0.0f, true},
                    WallCase{"jumpface", ST_FRONT_NORMALJUMP, false, ST_BUMPONJUMP, 0.0f, true},
                    WallCase{"hangjumpface", HA_FRONT_HANGJUMP, false, HA_FRONT_HANGJUMP, 9.0f, true},
                    WallCase{"hangingfallface", HA_HANG_WHENFALLING, false, HA_HANG_WHENFALLING, 9.0f, true},
                    WallCase{"falledge", ST_FALLING, true, ST_FALLING, 0.0f, true},
                    WallCase{"jumpedge", ST_FRONT_NORMALJUMP, true, ST_BUMPONJUMP, 14.056f, false},
                    WallCase{"hangjumpedge", HA_FRONT_HANGJUMP, true, HA_FRONT_HANGJUMP, 14.056f, true}),
    [](const testing::TestParamInfo<WallCase>& info) { return info.param.name; });

struct WayUpCase {
    const char* name;
    float rising;       // launch speed up
    float starty;       // the jump's start height
    std::int32_t after;
};

class WayUp : public Airborne, public testing::WithParamInterface<WayUpCase> {};

TEST_P(WayUp, ARisingJumpNearItsStartIgnoresALowStep)
{
    const WayUpCase& c = GetParam();
    // A kerb 10 high ahead: its top edge meets the body's lower curve within the frame.
    World world({makemesh({{-300, 10, 20}, {300, 10, 20}, {300, -300, 20}, {-300, -300, 20}}, {{0, 1, 2}, {0, 2, 3}})},
                {0.0f, 0.0f, 0.0f});
    CAnimModel& hero = world.hero();
    jumping(hero, world.tick, ST_FRONT_NORMALJUMP, {0.0f, c.rising, 300.0f}, {0.0f, c.starty, 0.0f});
    world.run(ST_FRONT_NORMALJUMP);
    EXPECT_EQ(hero.legsmotion, c.after);
    if (c.after == ST_FRONT_NORMALJUMP) {
        EXPECT_EQ(hero.position.z, 0.0f);   // the move is dropped, the rise goes on
    } else {
        EXPECT_GT(hero.position.y, 10.0f);  // on the kerb's edge
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WayUp,
                         testing::Values(WayUpCase{"risingnear", 460.0f, 0.0f, ST_FRONT_NORMALJUMP},
                                         WayUpCase{"risingthirtyaway", 460.0f, -30.0f, ST_STAND},
                                         WayUpCase{"comingdown", -100.0f, 0.0f, ST_STAND}),
                         [](const testing::TestParamInfo<WayUpCase>& info) { return info.param.name; });

// ---- the vertical step: heads meet ceilings, falls slide off walls

TEST_F(Airborne, AJumpHittingACeilingStopsAUnitShortAndBumps)
{
    for (const bool climb : {false, true}) {
        // The ceiling is 5 above the head; a hang jump swings from a climbable one.
        for (const std::int32_t id : {ST_FRONT_NORMALJUMP, HA_FRONT_HANGJUMP}) {
            CModelEx ceiling = flat(300.0f, -300.0f, -300.0f, 300.0f, 185.0f);
            ceiling.canclimb = climb ? 1 : 0;
            World world({ceiling}, {0.0f, 0.0f, 0.0f});
            CAnimModel& hero = world.hero();
            jumping(hero, world.tick, id, {0.0f, 460.0f, 0.0f}, {});
            world.run(id);
            if (climb && id == HA_FRONT_HANGJUMP) {
                EXPECT_EQ(hero.legsmotion, HA_HANG_SWING);
                EXPECT_EQ(hero.posture, posture_hanging);
                // Hung with the top a unit under the ceiling, the rise of the frame not applied.
                EXPECT_NEAR(hero.position.y + 180.0f, 185.0f - 1.0f, 1e-3f);
                EXPECT_EQ(hero.flags[CAnimModel::flag_onledge], 0);
            } else {
                EXPECT_EQ(hero.legsmotion, ST_BUMPONJUMP) << id;
                EXPECT_NEAR(hero.position.y + 180.0f, 185.0f - 1.0f, 1e-3f) << id;
            }
        }
    }
}

TEST_F(Airborne, AFallingHeroSlidesOffAWallInTheWay)
{
    // A steep face rising toward +x, 2 units off the body: the fall meets it 24 above the feet
    // and is pushed off sideways.
    const auto x = [](float y) { return 46.5f + (y - 250.0f) * 0.36397f; };
    World world({makequad({x(0), 0, -300}, {x(0), 0, 300}, {x(500), 500, 300}, {x(500), 500, -300})},
                {0.0f, 160.0f, 0.0f});
    CAnimModel& hero = world.hero();
    falling(hero, world.tick, {0.0f, -300.0f, 0.0f}, 200.0f);
    world.run(ST_FALLING);
    EXPECT_EQ(hero.legsmotion, ST_FALLING);
    EXPECT_LT(hero.position.x, -2.0f);
    EXPECT_LT(hero.position.y, 160.0f);
}

// ---- spin jumps under ceilings

struct CeilingCase {
    const char* name;
    std::int32_t legs;
    float x, z;         // where a small ceiling piece hangs (its centre), or 0, 0 with `wide`
    bool wide;
    float height;       // above the ellipsoid's centre
    float heading;
    bool bumps;
};

class Ceiling : public Airborne, public testing::WithParamInterface<CeilingCase> {};

TEST_P(Ceiling, ASpinJumpBumpsWhenItsBodyHasNoRoomUnderACeiling)
{
    const CeilingCase& c = GetParam();
    // The ceiling shares its object with a floor under the feet, so the frame gathers it.
    const float y = 90.5f + c.height;
    const float h = c.wide ? 300.0f : 2.0f;
    CModelEx room = makemesh({{c.x - h, y, c.z - h}, {c.x + h, y, c.z - h}, {c.x + h, y, c.z + h}, {c.x - h, y, c.z + h},
                              {-300, -1, -300}, {-300, -1, 300}, {300, -1, 300}, {300, -1, -300}},
                             {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}});
    World world({room}, {0.0f, 0.0f, 0.0f});
    CAnimModel& hero = world.hero();
    jumping(hero, world.tick, c.legs, {0.0f, 460.0f, 0.0f}, {});
    hero.jumpphysc.lasttick = world.tick;   // no time: the jump stays put this frame
    hero.globalrot.angle = c.heading;
    hero.globalrot.rotation = {std::cos(c.heading * 0.5f), 0.0f, std::sin(c.heading * 0.5f), 0.0f};
    hero.collsphere.semiaxes[0] = {30.0f * std::cos(c.heading), 0.0f, -30.0f * std::sin(c.heading)};
    hero.collsphere.semiaxes[2] = {30.0f * std::sin(c.heading), 0.0f, 30.0f * std::cos(c.heading)};
    hero.position = {0.0f, 0.5f, 0.0f};
    world.run(c.legs);
    EXPECT_EQ(hero.legsmotion, c.bumps ? ST_BUMPONJUMP : c.legs);
    EXPECT_EQ(hero.position, CVector3f(0.0f, 0.5f, 0.0f));
}

// The probes stand at x, z = +-50 (radius 30 and 20 more) around the centre, whatever the heading.
INSTANTIATE_TEST_SUITE_P(
    Table, Ceiling,
    testing::Values(CeilingCase{"open", ST_BACK_SPINJUMP, 0.0f, 0.0f, true, 400.0f, 0.0f, false},
                    CeilingCase{"flat", ST_BACK_SPINJUMP, 0.0f, 0.0f, true, 150.0f, 0.0f, true},
                    CeilingCase{"flatright", ST_RIGHT_SPINJUMP, 0.0f, 0.0f, true, 150.0f, 0.0f, true},
                    CeilingCase{"flatleft", ST_LEFT_SPINJUMP, 0.0f, 0.0f, true, 150.0f, 0.0f, true},
                    CeilingCase{"onecorner", ST_BACK_SPINJUMP, -49.0f, -49.0f, false, 150.0f, 0.0f, true},
                    CeilingCase{"pastthecorner", ST_BACK_SPINJUMP, -53.0f, -53.0f, false, 150.0f, 0.0f, false},
                    CeilingCase{"betweencorners", ST_BACK_SPINJUMP, 0.0f, -49.0f, false, 150.0f, 0.0f, false},
                    CeilingCase{"turned", ST_BACK_SPINJUMP, -49.0f, -49.0f, false, 150.0f, 0.7853982f, true},
                    CeilingCase{"bodyhigh", ST_BACK_SPINJUMP, 0.0f, 0.0f, true, 180.0f, 0.0f, false},
                    CeilingCase{"normaljump", ST_UP_NORMALJUMP, 0.0f, 0.0f, true, 150.0f, 0.0f, false},
                    CeilingCase{"hangjump", HA_UP_HANGJUMP, 0.0f, 0.0f, true, 150.0f, 0.0f, false}),
    [](const testing::TestParamInfo<CeilingCase>& info) { return info.param.name; });

// ---- before the take-off marker

TEST_F(Airborne, BeforeItsMarkerAJumpFollowsItsRootMotionThroughWalls)
{
    World world({wallz(10.0f, -300.0f, 300.0f)}, {0.0f, 0.0f, 0.0f});
    CAnimModel& hero = world.hero();
    hero.rootdisplacement = {0.0f, 3.0f, 50.0f};
    world.run(ST_FRONT_NORMALJUMP);
    EXPECT_EQ(hero.position, CVector3f(0.0f, 3.0f, 50.0f));
    EXPECT_EQ(hero.legsmotion, ST_FRONT_NORMALJUMP);
}

struct SlideJumpCase {
    const char* name;
    float degrees;          // slope under the hero, falling toward +x
    std::int32_t slide;
    bool wall;              // a wall 2 units downhill
    float turn;             // heading change
    float dx;               // horizontal move
    bool modeends;
};

class SlideJump : public Airborne, public testing::WithParamInterface<SlideJumpCase> {};

TEST_P(SlideJump, SlidesDownhillFacingTheSlideUntilFloorOrWall)
{
    const SlideJumpCase& c = GetParam();
    std::vector<CModelEx> models{slope(c.degrees, -300.0f, 300.0f)};
    if (c.wall)
        models.push_back(makequad({32, -300, -300}, {32, -300, 300}, {32, 300, 300}, {32, 300, -300}));
    // High enough that the ellipsoid clears the slope, low enough for the 40 unit probe.
    World world(models, {0.0f, 20.0f, 0.0f});
    CAnimModel& hero = world.hero();
    hero.flags[CAnimModel::flag_slidejump] = 1;
    hero.slidejumpmotion = c.slide;
    world.run(ST_FRONT_NORMALJUMP);
    EXPECT_NEAR(hero.globalrot.angle, c.turn, 1e-4f);
    EXPECT_NEAR(hero.position.x, c.dx, 1e-3f);
    // Settled: down to the ground and a unit up; on the level floor that is one unit above it.
    if (c.degrees == 0.0f) {
        EXPECT_NEAR(hero.position.y, 1.0f, 1e-3f);
    } else {
        EXPECT_LT(hero.position.y, 20.0f);
    }
    EXPECT_EQ(hero.flags[CAnimModel::flag_slidejump] == 0, c.modeends);
    EXPECT_EQ(hero.slidejumpmotion == NONE, c.modeends);
    EXPECT_EQ(hero.legsmotion, ST_FRONT_NORMALJUMP);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlideJump,
    testing::Values(SlideJumpCase{"frontslide", 40.0f, ST_FRONT_SLIDE, false, 1.5707964f, 5.0f, false},
                    SlideJumpCase{"backslide", 40.0f, ST_BACK_SLIDE, false, -1.5707964f, 5.0f, false},
                    SlideJumpCase{"gentle", 20.0f, ST_FRONT_SLIDE, false, 0.0f, 0.0f, true},
                    SlideJumpCase{"level", 0.0f, ST_FRONT_SLIDE, false, 0.0f, 0.0f, true},
                    SlideJumpCase{"wall", 40.0f, ST_FRONT_SLIDE, true, 1.5707964f, 1.0f, true}),
    [](const testing::TestParamInfo<SlideJumpCase>& info) { return info.param.name; });

TEST_F(Airborne, ASlideJumpThatLosesTheGroundFallsAndLeavesTheSlideBehind)
{
    World world({}, {0.0f, 500.0f, 0.0f});
    CAnimModel& hero = world.hero();
    hero.flags[CAnimModel::flag_slidejump] = 1;
    hero.slidejumpmotion = ST_FRONT_SLIDE;
    world.run(ST_FRONT_NORMALJUMP);
    EXPECT_EQ(hero.legsmotion, ST_FALLING);
    EXPECT_EQ(hero.fallphysc.restart, 1);
    EXPECT_EQ(hero.flags[CAnimModel::flag_slidejump], 0);
    EXPECT_EQ(hero.slidejumpmotion, NONE);
    // The fall runs as a fall, not as a slide.
    hero.rootdisplacement = {0.0f, -7.0f, 0.0f};
    world.run(ST_FALLING);
    EXPECT_EQ(hero.position, CVector3f(0.0f, 493.0f, 0.0f));
}

// ---- jumps past their drop limit

struct DropCase {
    const char* name;
    float floor;            // below the hero's feet; 0 for none
    float bodyheight;
    std::int32_t after;
    float y;
};

class DropLimit : public Airborne, public testing::WithParamInterface<DropCase> {};

TEST_P(DropLimit, StandsOnGroundCloseBelowElseFallsAtOnce)
{
    const DropCase& c = GetParam();
    std::vector<CModelEx> models;
    if (c.floor > 0.0f)
        models.push_back(flat(-300.0f, 300.0f, -300.0f, 300.0f, 200.0f - c.floor));
    World world(models, {0.0f, 200.0f, 0.0f});
    CAnimModel& hero = world.hero();
    hero.bodyheight = c.bodyheight;
    // Sunk 25 below a forward jump's start; the drop limit is 20.
    jumping(hero, world.tick, ST_FRONT_NORMALJUMP, {0.0f, -250.0f, 300.0f}, {0.0f, 225.0f, 0.0f});
    hero.jumpphysc.horizontaldisplacement = {3.0f, 0.0f, 10.0f};
    hero.animmodelaccess.health = 100.0f;
    world.run(ST_FRONT_NORMALJUMP, ST_STAND);
    EXPECT_EQ(hero.legsmotion, c.after);
    EXPECT_NEAR(hero.position.y, c.y, 1e-3f);
    EXPECT_EQ(hero.animmodelaccess.health, 100.0f);
    if (c.floor == 0.0f) {
        // The fall ran in the same frame with no time: it moved by the carried 0.6 of the
        // jump's last horizontal step.
        EXPECT_NEAR(hero.position.x, 1.8f, 1e-5f);
        EXPECT_NEAR(hero.position.z, 6.0f, 1e-5f);
        EXPECT_EQ(hero.fallphysc.restart, 0);
        EXPECT_EQ(hero.fallphysc.lasttick, world.tick);
        EXPECT_EQ(hero.fallphysc.fallstart, CVector3f(0.0f, 200.0f, 0.0f));
        EXPECT_EQ(hero.fallphysc.fallvelocity, CVector3f(0.0f, -250.0f, 0.0f));
        EXPECT_EQ(hero.armsmotion, ST_STAND);   // the arms were busy: only the legs fell
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DropLimit,
    testing::Values(DropCase{"floorbelow", 10.0f, 180.0f, ST_STAND, 191.0f},
                    DropCase{"wallbelow", 10.0f, 240.0f, ST_FALLING, 191.0f},
                    DropCase{"nothingbelow", 0.0f, 180.0f, ST_FALLING, 200.0f}),
    [](const testing::TestParamInfo<DropCase>& info) { return info.param.name; });

}  // namespace

} // namespace GAME_TEST_FILE
