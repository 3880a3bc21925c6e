// Crawling: the sweep and its decisions, the floor under the leading side, and the back
// crawl over a rim into a hang.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/headless/headless.h"
#include "player/climbing.h"
#include "player/locomotionfamilies.h"
#include "support/ledgerecord.h"
#include "support/ledgeworld.h"

namespace GAME_TEST_FILE {

namespace {

using namespace ledgeworld;
using heroworld::World;

constexpr float kCrawlDeg = 3.1415927f / 180.0f;

// Ground at y 0 over x, z in [-400, 400].
CModelEx ground(float zmax = 400.0f) { return block({-400, -100, -400}, {400, 0, zmax}); }

// The feet of a squatting hero standing one unit clear of a floor at `floory`.
float feeton(const CAnimModel& h, float floory) { return floory + 1.0f + h.bodyheight * 0.5f - h.centreoffset.y; }

// A squatting hero facing +z turned by `yaw`, settled one unit above the floor at 0.
World squatting(std::vector<CModelEx> models, float z = 0.0f, float yaw = 0.0f)
{
    World w(std::move(models), {0.0f, 0.0f, z});
    makeposable(w.hero());
    w.hero().posture = posture_squatting;
    w.hero().globalrot.setangle(yaw);
    w.hero().refreshrootpose(w.tick);
    w.hero().position.y = feeton(w.hero(), 0.0f);
    w.hero().refreshrootpose(w.tick);
    return w;
}

void crawl(World& w, std::int32_t legs, const CVector3f& motion)
{
    w.hero().rootdisplacement = motion;
    w.run(legs);
}

// The ramp face rising from z0 at `degrees` to y 200, across the whole width.
CModelEx ramp(float z0, float degrees)
{
    const float run = 200.0f / std::tan(degrees * kCrawlDeg);
    return collisionworld::makequad({-400, 0, z0}, {-400, 200, z0 + run}, {400, 200, z0 + run}, {400, 0, z0});
}

TEST(Crawl, GoesOnOrSquatsByWhatLiesAhead)
{
    struct Case {
        std::string name;
        std::vector<CModelEx> models;
        CVector3f motion;
        bool squats;
        CVector3f moved;   // y: the floor the feet end over (NaN: unchanged)
    };
    const float same = std::nanf("");
    const Case cases[] = {
        {"open floor", {ground()}, {0, 0, 10}, false, {0, 0, 10}},
        // Met at three quarters of the motion, one unit back from there.
        {"head-on wall", {ground(), block({-400, 0, 45}, {400, 200, 100})}, {0, 0, 20}, true, {0, same, 14}},
        // Carried along it, one unit off.
        {"glancing wall", {ground(), block({32, 0, -400}, {100, 200, 400})}, {5, 0, 20}, false, {1, 0, 20}},
        // A 10 high step: its edge meets the lower body.
        {"low step", {ground(), block({-400, 0, 35}, {400, 10, 400})}, {0, 0, 20}, true, {0, same, 0}},
        {"low corner at the side", {ground(), block({10, 0, 25}, {400, 10, 400})}, {0, 0, 20}, true, {0, same, 0}},
        {"rim", {ground(35)}, {0, 0, 10}, true, {0, same, 0}},
        {"higher under one leading corner", {ground(), block({20, 0, 35}, {400, 10, 400})}, {0, 0, 10}, false,
         {0, 10, 10}},
        {"30 lower under one leading corner", {block({-400, -100, -400}, {0, 0, 400}), block({0, -130, -400}, {400, -30, 400})},
         {0, 0, 10}, false, {0, 0, 10}},
        {"36 lower under one leading corner", {block({-400, -100, -400}, {0, 0, 400}), block({0, -136, -400}, {400, -36, 400})},
         {0, 0, 10}, true, {0, same, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w = squatting(c.models);
        const CVector3f start = w.hero().position;
        crawl(w, SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, c.motion);
        const CAnimModel& h = w.hero();
        EXPECT_EQ(h.legsmotion, c.squats ? SQ_SQUOTED : SQ_FC_RIGHTFOOT_CRAWL_CONTINUE);
        EXPECT_EQ(h.posture, posture_squatting);
        EXPECT_NEAR(h.position.x, start.x + c.moved.x, 1e-3f);
        EXPECT_NEAR(h.position.y, std::isnan(c.moved.y) ? start.y : feeton(h, c.moved.y), 1e-3f);
        EXPECT_NEAR(h.position.z, start.z + c.moved.z, 1e-3f);
    }
}

TEST(Crawl, ARampWithinThirtyDegreesIsCrawledUpAndASteeperOneStops)
{
    for (const float degrees : {25.0f, 35.0f}) {
        SCOPED_TRACE(degrees);
        World w = squatting({ground(), ramp(20.0f, degrees)});
        const CVector3f start = w.hero().position;
        crawl(w, SQ_FC_LEFTFOOT_CRAWL_CONTINUE, {0, 0, 20});
        const CAnimModel& h = w.hero();
        if (degrees < 30.0f) {
            EXPECT_EQ(h.legsmotion, SQ_FC_LEFTFOOT_CRAWL_CONTINUE);
            EXPECT_GT(h.position.y, start.y);
            EXPECT_GT(h.position.z, start.z);
        } else {
            EXPECT_EQ(h.legsmotion, SQ_SQUOTED);
            EXPECT_EQ(h.position.y, start.y);
            EXPECT_GT(h.position.z, start.z);
            EXPECT_LT(h.position.z, start.z + 19.0f);
        }
    }
}

TEST(Crawl, TheFloorIsLookedForUnderTheSideTheCrawlLeads)
{
    // A rim one unit short of where the leading face gets to; the other sides have ground.
    struct Case {
        std::int32_t legs;
        int axis;
        float sign;
    };
    for (const Case& c : {Case{SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, 2, 1.0f}, Case{SQ_BC_LEFTFOOT_CRAWL_CONTINUE, 2, -1.0f},
                          Case{SQ_RIGHT_CRAWLSTRAFE_CONTINUE, 0, -1.0f}, Case{SQ_LEFT_CRAWLSTRAFE_CONTINUE, 0, 1.0f}}) {
        SCOPED_TRACE(c.legs);
        World probe = squatting({ground()});
        const CVector3f way = unit(probe.hero().mainbox.axes[static_cast<std::size_t>(c.axis)]) * c.sign;
        const float reach = 0.5f * length(probe.hero().mainbox.axes[static_cast<std::size_t>(c.axis)]) + 9.0f;
        for (const bool rimahead : {true, false}) {
            const CVector3f rim = probe.hero().position + way * (rimahead ? reach : -reach);
            // Ground on the far side of the rim plane from `rim`'s own side is cut away.
            CModelEx floor = std::fabs(way.x) > 0.5f
                                 ? (way.x * (rimahead ? 1.0f : -1.0f) > 0.0f ? block({-400, -100, -400}, {rim.x, 0, 400})
                                                                            : block({rim.x, -100, -400}, {400, 0, 400}))
                                 : (way.z * (rimahead ? 1.0f : -1.0f) > 0.0f ? block({-400, -100, -400}, {400, 0, rim.z})
                                                                            : block({-400, -100, rim.z}, {400, 0, 400}));
            World w = squatting({floor});
            const CVector3f start = w.hero().position;
            crawl(w, c.legs, way * 10.0f);
            EXPECT_EQ(w.hero().legsmotion, rimahead ? SQ_SQUOTED : c.legs) << rimahead;
            EXPECT_NEAR(length(w.hero().position - start), rimahead ? 0.0f : 10.0f, 1e-2f) << rimahead;
        }
    }
}

TEST(Crawl, ACivilianInTheWaySquatsHimWhereHeIs)
{
    World w = squatting({ground()});
    heroworld::makegrid(w.scene, 20, {-1000.0f, -1000.0f});
    // The cell scale is a shade under a hundredth: x = 0 lies in column 9.
    w.scene.NPCs_vec.push_back(heroworld::makenpc({30.0f, 0.0f, 60.0f}, {9, 10}, false, {{9, 10}}));
    const CVector3f start = w.hero().position;
    crawl(w, SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, {0, 0, 10});
    EXPECT_EQ(w.hero().legsmotion, SQ_SQUOTED);
    EXPECT_EQ(w.hero().position, start);
}

// His drawn body reaches past the ellipsoid: a head of skin points 20 high, 40 beyond the
// ellipsoid's front (or back) along z. Those points, not the ellipsoid, keep out of the faces
// he crawls at head-on; what he crawls along or under is left to the sweep and the floor test.
TEST(Crawl, WhatHisSkinHoldsBeyondTheEllipsoidStopsAtAWallAheadOnly)
{
    enum class Head { middle, overtop, low };  // by the ellipsoid's centre, over its top, near its bottom
    struct Case {
        std::string name;
        std::int32_t legs;
        float way;       // forward (+) or backward (-), in steps of 10
        bool skinned;
        Head head;
        float wallgap;   // from where the head starts to the wall across his way (0: none)
        bool ceiling;    // over the whole floor, its underside 5 above the bottom of the head
        bool ramp;       // a 25 degree ramp from 20 past the ellipsoid's front
        bool squats;
    };
    const Case cases[] = {
        {"open floor", SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, 1, true, Head::middle, 0, false, false, false},
        {"wall 5 beyond his head", SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, 1, true, Head::middle, 5, false, false, true},
        {"wall 15 beyond his head", SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, 1, true, Head::middle, 15, false, false, false},
        // A long frame's step would carry the head through the wall's face into its inside.
        {"wall 5 beyond, a step of 60", SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, 6, true, Head::middle, 5, false, false, true},
        {"wall 5 beyond, no skin", SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, 1, false, Head::middle, 5, false, false, false},
        {"head already in the wall", SQ_FC_LEFTFOOT_CRAWL_START, 1, true, Head::middle, -10, false, false, true},
        {"head in a ceiling over the ellipsoid", SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, 1, true, Head::overtop, 0, true, false,
         false},
        {"head low over a ramp he crawls up", SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, 1, true, Head::low, 0, false, true, false},
        {"feet into a wall behind", SQ_BC_RIGHTFOOT_CRAWL_CONTINUE, -1, true, Head::middle, 5, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World probe = squatting({ground()});
        const CAnimModel& p = probe.hero();
        const CVector3f centre = p.position + p.centreoffset;
        const float ru = p.collsphere.semiaxislengths[1];
        const float sign = c.way > 0 ? 1.0f : -1.0f;
        const float front = centre.z + sign * p.collsphere.semiaxislengths[2];
        const float headz = front + sign * 40.0f;
        const float heady = c.head == Head::middle ? centre.y : centre.y + (c.head == Head::overtop ? ru + 12 : 12 - ru);
        std::vector<CModelEx> models{ground()};
        if (c.wallgap != 0.0f) {
            const float face = headz + sign * c.wallgap;
            models.push_back(c.way > 0 ? block({-400, 0, face}, {400, 300, face + 50})
                                       : block({-400, 0, face - 50}, {400, 300, face}));
        }
        if (c.ceiling)
            models.push_back(block({-400, heady - 5, -400}, {400, heady + 20, 400}));
        if (c.ramp)
            models.push_back(ramp(front + 20.0f, 25.0f));
        World w = squatting(models);
        const CVector3f start = w.hero().position;
        if (c.skinned)
            w.hero().skinnedverts_vec = {{CVector3f{0.0f, heady - 10.0f, headz} - start, {}},
                                         {CVector3f{0.0f, heady + 10.0f, headz} - start, {}},
                                         {CVector3f{}, {}}};
        crawl(w, c.legs, {0, 0, c.way * 10.0f});
        EXPECT_EQ(w.hero().legsmotion, c.squats ? SQ_SQUOTED : c.legs);
        if (c.squats) {
            EXPECT_EQ(w.hero().position, start);
        } else {
            EXPECT_NEAR(w.hero().position.z, start.z + c.way * 10.0f, c.ramp ? 1.0f : 1e-3f);
        }
    }
}

class BackCrawl : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
    void TearDown() override { platform::headless::reset(); }
    static void keys(bool held)
    {
        platform::headless::setkey(platform::key_d, held);
        platform::headless::setkey(platform::key_down, held);
    }
};

// Ground for z >= 0 with its rim along x at z = 0, and a drop behind it.
CModelEx platformrim(float x0 = -200.0f, float x1 = 200.0f) { return block({x0, -400, 0}, {x1, 0, 400}); }

TEST_F(BackCrawl, TakesHoldOfTheRimBehindHim)
{
    // His back edge 5 units in front of the rim, turned 20 degrees off it.
    World w = squatting({platformrim()}, 35.0f, 20.0f * kCrawlDeg);
    const CVector3f start = w.hero().position;
    keys(true);
    crawl(w, SQ_BC_RIGHTFOOT_CRAWL_CONTINUE, {0, 0, -10});
    const CAnimModel& h = w.hero();
    ASSERT_EQ(h.legsmotion, HA_SQ_TOHANG);
    EXPECT_EQ(h.posture, posture_hanging);
    EXPECT_EQ(h.armsmotion, HA_SQ_TOHANG);
    EXPECT_NE(h.flags[CAnimModel::flag_onledge], 0);
    EXPECT_NEAR(h.globalrot.angle, 0.0f, 1e-3f);
    // His back bottom edge lies on the rim's line.
    CBox box = h.mainbox;
    box.centre = h.position + h.centreoffset;
    box.computecorners();
    for (const std::size_t k : {std::size_t{0}, std::size_t{3}}) {
        EXPECT_NEAR(box.corners[k].y, 0.0f, 1e-2f);
        EXPECT_NEAR(box.corners[k].z, 0.0f, 1e-2f);
    }
    EXPECT_NEAR(h.position.x, start.x, 1e-2f);
    EXPECT_TRUE(recordsledge(w, 0, 0.0f));
}

TEST_F(BackCrawl, CatchesOnlyAParallelLedgeInReachWithRoomBeyondIt)
{
    struct Case {
        std::string name;
        std::vector<CModelEx> models;
        float z;
        float yaw;
        bool caught;
        bool turned;   // left parallel to the rim when not caught
    };
    const Case cases[] = {
        {"29 units", {platformrim()}, 59.0f, 0.0f, true, false},
        {"31 units", {platformrim()}, 61.0f, 0.0f, false, false},
        {"shorter than his back", {platformrim(-20, 20)}, 35.0f, 0.0f, false, false},
        {"30 degrees off", {platformrim()}, 35.0f, 30.0f, false, false},
        {"railing 40 beyond", {platformrim(), block({-200, -50, -45}, {200, 50, -40})}, 35.0f, 10.0f, false, true},
        {"ground 150 below", {platformrim(), block({-200, -400, -300}, {200, -150, 0})}, 35.0f, 10.0f, false, true},
        {"ground 250 below", {platformrim(), block({-200, -400, -300}, {200, -250, 0})}, 35.0f, 10.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w = squatting(c.models, c.z, c.yaw * kCrawlDeg);
        keys(true);
        crawl(w, SQ_BC_LEFTFOOT_CRAWL_START, {0, 0, -10});
        const CAnimModel& h = w.hero();
        EXPECT_EQ(h.legsmotion == HA_SQ_TOHANG, c.caught);
        EXPECT_EQ(h.flags[CAnimModel::flag_onledge] != 0, c.caught);
        if (!c.caught) {
            EXPECT_NEAR(h.globalrot.angle, c.turned ? 0.0f : c.yaw * kCrawlDeg, 1e-3f);
        }
    }
}

TEST_F(BackCrawl, WithoutTheKeysOrCrawlingForwardHeCrawlsOn)
{
    World w = squatting({platformrim()}, 35.0f);
    const CVector3f start = w.hero().position;
    crawl(w, SQ_BC_RIGHTFOOT_CRAWL_CONTINUE, {0, 0, -10});
    // At the rim: squatting where he was.
    EXPECT_EQ(w.hero().legsmotion, SQ_SQUOTED);
    EXPECT_EQ(w.hero().position, start);

    World forward = squatting({platformrim()}, 35.0f);
    keys(true);
    crawl(forward, SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, {0, 0, 10});
    EXPECT_EQ(forward.hero().legsmotion, SQ_FC_RIGHTFOOT_CRAWL_CONTINUE);
    EXPECT_EQ(forward.hero().flags[CAnimModel::flag_onledge], 0);

    // With the keys but nowhere to hang the back crawl goes on as usual.
    World open = squatting({ground()}, 35.0f);
    crawl(open, SQ_BC_RIGHTFOOT_CRAWL_CONTINUE, {0, 0, -10});
    EXPECT_EQ(open.hero().legsmotion, SQ_BC_RIGHTFOOT_CRAWL_CONTINUE);
    EXPECT_NEAR(open.hero().position.z, 25.0f, 1e-3f);
}

TEST_F(BackCrawl, ABlockedFirstLedgeLeavesTheNextToBeCaught)
{
    // A lower ledge inside the room the platform's rim needs.
    const CModelEx lower = block({-200, -301, -20}, {200, -1, -12});
    World w = squatting({platformrim(), lower}, 35.0f);
    keys(true);
    crawl(w, SQ_BC_RIGHTFOOT_CRAWL_CONTINUE, {0, 0, -10});
    ASSERT_EQ(w.hero().legsmotion, HA_SQ_TOHANG);
    EXPECT_EQ(w.hero().edgehangdata.hangmodel_index, 1);
    EXPECT_EQ(w.hero().edgehangdata.edgepoints[0].y, -1.0f);
}

}  // namespace

} // namespace GAME_TEST_FILE
