/*
 * Moves walking or stationary civilians through small worlds of floors, walls, kerbs and ramps and
 * checks where the collision response puts them and whether it stops them. Ground builds the scene
 * from its models, add() places a civilian with the motion it wants to make in this frame, and
 * run() resolves that motion. The outcome is judged by walking(), for a civilian whose walk was
 * left alone, or by expectstopped(), for one halted in place. Most limits are tried from both
 * sides, with one value that passes and one that fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "npc/npc.h"
#include "npc/npcframe.h"
#include "scene/scene.h"
#include "tests/common/nearchecks.h"
#include "tests/geometry/support/collisionworld.h"
#include "tests/player/support/heroworld.h"

namespace GAME_TEST_FILE {

using testsupport::expectnear;

namespace {

using namespace collisionworld;

constexpr float kDegree = 0.017453292f;
// Node 0 is the root leaf that Ground makes, and it is the node passed to each collision call.
const std::vector<std::uint32_t> kNodes{0};

// Civilians: ellipsoid semi-axes 30, 90, 30, feet at the position, walking (legs and upper
// body in one motion) along a five-cell path at its second cell.
struct Ground {
    CScene scene;

    // The models go in before the root leaf is made, so that the leaf is built from a scene that
    // already has them.
    explicit Ground(std::vector<CModelEx> models)
    {
        for (CModelEx& m : models)
            addmodel(scene, std::move(m));
        makerootleaf(scene);
    }

    // The reference points into NPCs_vec, and a further add() may move the civilians in memory. A
    // test with two of them has to look them up again by index.
    CNPC& add(const CVector3f& feet, const CVector3f& motion, bool walker = true)
    {
        CNPC_Template templ;
        templ.animmodel = heroworld::makehero(feet);
        CAnimModel& body = templ.animmodel;
        for (std::int32_t* slot : {&body.legsmotion, &body.torsomotion, &body.armsmotion, &body.headmotion})
            *slot = ST_FW_RIGHTFOOT_WALK_CONTINUE;
        // Squatting is a start value that a stop must change to standing, so the posture check
        // cannot pass by chance.
        body.posture = posture_squatting;
        body.rootdisplacement = motion;
        templ.properties.iswalker = walker ? 1 : 0;
        templ.activity = NPC_STATIONARY_2;
        templ.path_vec = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}};
        // Being at the second of five cells, a path cut after the current cell keeps two. The wait
        // of 100 is likewise easy to tell from the 5000 that a stop sets.
        templ.pathindex = 1;
        templ.walkwaittime = 100;
        scene.NPCs_vec.emplace_back(templ);
        return scene.NPCs_vec.back();
    }

    void run(CNPC& npc) { npccollisionresponse(scene, npc, kNodes); }
};

// True while nothing of a stop can be seen: the motion, the full path, the short wait and no
// request for a switch are all as add() and the model left them.
bool walking(const CNPC& npc)
{
    return npc.animmodel.legsmotion == ST_FW_RIGHTFOOT_WALK_CONTINUE && npc.path_vec.size() == 5 &&
           npc.walkwaittime == 100 && npc.animmodel.bones_vec[0].switchrequest == 0;
}

// A stop in place: path cut after the current cell, the long wait, the legs (and the upper
// body, which was in step) switched at once to `motion`, standing posture.
void expectstopped(const CNPC& npc, std::int32_t motion, const std::string& what)
{
    const CAnimModel& body = npc.animmodel;
    EXPECT_EQ(npc.path_vec.size(), 2u) << what;
    EXPECT_EQ(npc.walkwaittime, 5000u) << what;
    EXPECT_EQ(body.bones_vec[0].switchrequest, 1) << what;
    EXPECT_EQ(body.posture, posture_standing) << what;
    for (std::int32_t slot : {body.legsmotion, body.torsomotion, body.armsmotion, body.headmotion})
        EXPECT_EQ(slot, motion) << what;
    for (const CBone& bone : body.bones_vec)
        EXPECT_EQ(bone.animotions_vec[0].finished, 1) << what;
}

// A ramp rising along +x from (x0, 0) at `degrees`, 400 long, 1000 wide.
CModelEx ramp(float x0, float degrees)
{
    // The 400 is measured along the slope, so at 30 degrees the ramp covers about 346 on the
    // ground and rises 200.
    const float run = 400.0f * std::cos(degrees * kDegree);
    const float rise = 400.0f * std::sin(degrees * kDegree);
    return makequad({x0, 0, 500}, {x0 + run, rise, 500}, {x0 + run, rise, -500}, {x0, 0, -500});
}

// A block [x0, x1] x [0, top] x [-500, 500], its faces out.
CModelEx kerb(float x0, float x1, float top)
{
    const std::vector<CVector3f> v = {{x0, 0, -500}, {x1, 0, -500}, {x1, top, -500}, {x0, top, -500},
                                      {x0, 0, 500},  {x1, 0, 500},  {x1, top, 500},  {x0, top, 500}};
    // Ten triangles close five faces. The underside is left out, as it lies at the height of the
    // floor.
    return makemesh(v, {{0, 3, 2}, {0, 2, 1}, {4, 5, 6}, {4, 6, 7}, {0, 4, 7}, {0, 7, 3},
                        {1, 2, 6}, {1, 6, 5}, {3, 7, 6}, {3, 6, 2}});
}

TEST(CivilianGround, AFreeWalkSettlesOneAboveTheFloor)
{
    Ground g({makefloor(0.0f, 2000.0f)});
    CNPC& npc = g.add({0, 5, 0}, {0, 0, 20});
    g.run(npc);
    expectnear(npc.animmodel.position, {0, 1, 20}, 1e-3f, "moved and settled");
    EXPECT_TRUE(walking(npc));
    EXPECT_EQ(npc.animmodel.rootdisplacement, (CVector3f{0, 0, 20})) << "never written";
}

TEST(CivilianGround, AHeadOnWallStopsOneUnitBackFromTheContact)
{
    Ground g({makefloor(0.0f, 2000.0f), makewallfacingminusx(100.0f, 1000.0f)});
    // The wall is at 100 and the side of the body 30 from its centre, so contact comes at 70 of
    // the wanted 100, and the stop leaves the civilian at 69.
    CNPC& npc = g.add({0, 1, 0}, {100, 0, 0});
    g.run(npc);
    // The ellipsoid's side meets the wall when its centre is 30 short of it.
    expectnear(npc.animmodel.position, {69, 1, 0}, 1e-3f, "contact, one back");
    expectstopped(npc, ST_STAND, "head-on");
}

TEST(CivilianGround, AGrazingWallIsSlidAlong)
{
    Ground g({makefloor(0.0f, 2000.0f), makewallfacingminusx(100.0f, 1000.0f)});
    // The motion runs mostly along the wall, 10 towards it against 100 beside it, so touching it
    // must turn into a slide and not into a stop.
    CNPC& npc = g.add({69, 1, 0}, {10, 0, 100});
    g.run(npc);
    // A tenth of the motion to the contact, the rest along the wall, pushed 1 off it.
    expectnear(npc.animmodel.position, {69, 1, 100}, 1e-3f, "slid");
    EXPECT_TRUE(walking(npc));
}

TEST(CivilianGround, KerbsUpToFifteenAreClimbed)
{
    struct Case {
        float top;
        bool climbed;
    };
    // The feet start at 1, so a top of 16 is a step of 15 and is climbed, while 16.5 is a step of
    // 15.5 and blocks. A climbed kerb leaves the feet 1 above its top, at 17.
    for (const Case c : {Case{16.0f, true}, Case{16.5f, false}}) {
        const std::string what = "kerb " + std::to_string(c.top - 1.0f) + " above the feet";
        Ground g({makefloor(0.0f, 2000.0f), kerb(60.0f, 400.0f, c.top)});
        CNPC& npc = g.add({0, 1, 0}, {80, 0, 0});
        g.run(npc);
        if (c.climbed) {
            expectnear(npc.animmodel.position, {80, c.top + 1.0f, 0}, 1e-3f, what);
            EXPECT_TRUE(walking(npc)) << what;
        } else {
            EXPECT_EQ(npc.animmodel.position.y, 1.0f) << what;
            // The rounded body meets the kerb's upper edge before its middle gets there. With the
            // centre at height 91 and the edge at 16.5, the ellipsoid is about 16.8 wide on that
            // side, so it must halt more than 16 short of the kerb.
            EXPECT_LT(npc.animmodel.position.x, 60.0f - 16.0f) << what;
            expectstopped(npc, ST_STAND, what);
        }
    }
}

TEST(CivilianGround, RampsUpToThirtyDegreesAreWalked)
{
    for (const float degrees : {30.0f, 31.0f}) {
        const std::string what = std::to_string(degrees) + " degrees";
        Ground g({makefloor(0.0f, 2000.0f), ramp(40.0f, degrees)});
        CNPC& npc = g.add({0, 1, 0}, {100, 0, 0});
        g.run(npc);
        const CVector3f p = npc.animmodel.position;
        if (degrees <= 30.0f) {
            EXPECT_TRUE(walking(npc)) << what;
            EXPECT_GT(p.x, 60.0f) << what;
            // The ellipsoid's side rests on the slope a little above its lowest point.
            const float ground = (p.x - 40.0f) * std::tan(degrees * kDegree) + 1.0f;
            EXPECT_GE(p.y, ground - 0.01f) << what << ": on the ramp";
            // On a 30 degree slope the ellipsoid's lowest point stays about 1.65 above the
            // surface, the square root of 8400 less 90. The bound of 6 leaves room for that.
            EXPECT_LT(p.y, ground + 6.0f) << what << ": on the ramp";
        } else {
            expectstopped(npc, ST_STAND, what);
            // One degree more and the ramp counts as a wall: the civilian halts before the ramp's
            // foot at x = 40.
            EXPECT_LT(p.x, 40.0f) << what;
        }
    }
}

TEST(CivilianGround, FloorWithinFortyBelowIsReachedInOneFrameNothingThereRemoves)
{
    for (const float below : {30.0f, 45.0f}) {
        const std::string what = "floor " + std::to_string(below) + " below";
        // The upper floor ends at x = 50 and the lower one begins there, so a motion of 150 ends
        // well past the edge.
        Ground g({makequad({-500, 0, 500}, {50, 0, 500}, {50, 0, -500}, {-500, 0, -500}),
                  makequad({50, -below, 500}, {600, -below, 500}, {600, -below, -500}, {50, -below, -500})});
        CNPC& npc = g.add({0, 1, 0}, {150, 0, 0});
        g.run(npc);
        // From feet at 1, a floor 30 down is a drop of 31 and is reached within the frame, ending
        // at -29. A floor 45 down is out of reach: the civilian keeps its position exactly, is
        // stopped and is marked for removal.
        if (below < 40.0f) {
            expectnear(npc.animmodel.position, {150, 1.0f - below, 0}, 1e-3f, what);
            EXPECT_TRUE(walking(npc)) << what;
            EXPECT_EQ(npc.removeflag, 0) << what;
        } else {
            expectnear(npc.animmodel.position, {0, 1, 0}, 0.0f, what + ": keeps its entry position");
            EXPECT_EQ(npc.removeflag, 1) << what;
            expectstopped(npc, ST_STAND, what);
        }
    }
}

// Steep faces 31 below the feet: nothing walkable below, something within reach.
CModelEx steepface(float x)
{
    // The face passes through height -30 at the given x and climbs at 60 degrees, too steep to
    // walk on but near enough to be touched from feet at 1.
    const float run = 100.0f;
    const float rise = run * std::tan(60.0f * kDegree);
    return makequad({x - run, -30.0f - rise, 500}, {x + run, -30.0f + rise, 500}, {x + run, -30.0f + rise, -500},
                    {x - run, -30.0f - rise, -500});
}

TEST(CivilianGround, OverSteepGroundOnlyTheFirstCivilianIsPlacedAndANewLevelStartsClear)
{
    Ground g({steepface(0.0f), steepface(1000.0f)});
    g.add({0, 1, 0}, {});
    g.add({1000, 1, 0}, {});
    // The order of these two calls decides the result: the first civilian uses up the scene's
    // single placement, so the second stays at its entry position. Both are stopped, and neither
    // is marked for removal, since there is something within reach below.
    g.run(g.scene.NPCs_vec[0]);
    g.run(g.scene.NPCs_vec[1]);
    const CNPC& a = g.scene.NPCs_vec[0];
    const CNPC& b = g.scene.NPCs_vec[1];
    EXPECT_LT(a.animmodel.position.y, 0.0f) << "put on its contact";
    EXPECT_EQ(b.animmodel.position, (CVector3f{1000, 1, 0})) << "the placement is spent";
    expectstopped(a, ST_STAND, "first");
    expectstopped(b, ST_STAND, "second");
    EXPECT_EQ(a.removeflag + b.removeflag, 0);

    // A level loads into a fresh scene: its first civilian over steep ground is placed.
    Ground next({steepface(1000.0f)});
    next.add({1000, 1, 0}, {});
    next.run(next.scene.NPCs_vec[0]);
    EXPECT_LT(next.scene.NPCs_vec[0].animmodel.position.y, 0.0f);
}

TEST(CivilianGround, AStationaryCivilianStopsInItsActivity)
{
    Ground g({makefloor(0.0f, 2000.0f), makewallfacingminusx(100.0f, 1000.0f)});
    // A civilian that is not a walker goes back to its own activity motion when it is stopped, not
    // to ST_STAND.
    CNPC& npc = g.add({0, 1, 0}, {100, 0, 0}, false);
    g.run(npc);
    expectstopped(npc, NPC_STATIONARY_2, "stationary");
}

TEST(CivilianGround, TheDeadAndTheAlertedAreLeftAlone)
{
    for (const std::size_t flag : {CAnimModel::flag_isdead, CAnimModel::flag_isalerted}) {
        Ground g({makefloor(0.0f, 2000.0f), makewallfacingminusx(100.0f, 1000.0f)});
        // Starting 5 above the floor and heading into the wall, a living, calm civilian would be
        // both lowered and stopped. Comparing the whole model with a copy taken before the call
        // shows that neither happened.
        CNPC& npc = g.add({0, 5, 0}, {100, 0, 0});
        npc.animmodel.flags[flag] = 1;
        const CNPC before = npc;
        g.run(npc);
        EXPECT_EQ(npc.animmodel, before.animmodel) << flag;
        EXPECT_EQ(npc.path_vec, before.path_vec) << flag;
        EXPECT_EQ(npc.walkwaittime, before.walkwaittime) << flag;
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
