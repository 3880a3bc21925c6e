// Catches in the air: a hang jump or the hanging fall taking hold of a climbing wall or a ledge.
#include <gtest/gtest.h>

#include <cmath>

#include "player/airborne.h"
#include "player/ledgegeometry.h"
#include "support/ledgeworld.h"

namespace GAME_TEST_FILE {

namespace {

using namespace ledgeworld;
using heroworld::World;

constexpr float kCatchDeg = 3.1415927f / 180.0f;
constexpr float kRimTop = 250.0f;

// The hero facing +z turned by `yaw`, his box's front two units short of z = 0 when unturned.
World facingrim(std::vector<CModelEx> models, float feety, float z = -32.0f, float yaw = 0.0f)
{
    World w(std::move(models), {0.0f, feety, z});
    makeposable(w.hero());
    w.hero().legsmotion = w.hero().armsmotion = HA_UP_HANGJUMP;
    w.hero().globalrot.setangle(yaw);
    w.hero().refreshrootpose(w.tick);
    return w;
}

CModelEx rimblock(float top = kRimTop) { return block({-200, 0, 0}, {200, top, 400}); }

struct Catch {
    World& world;
    CLocomotionFrame frame;
    CAirborneFrame air;
    Catch(World& w, const CVector3f& step)
        : world(w), frame(framefor(w, w.hero().legsmotion)), air{frame, w.hero().position, {}, step}
    {
    }
};

bool holdsledge(World& w) { return w.hero().flags[CAnimModel::flag_onledge] != 0; }

TEST(LedgeCatch, CatchesTheRimWithinTwentyFiveDegreesAndTurnsSquareToIt)
{
    struct Case {
        float yaw;
        bool caught;
    };
    for (const Case& c : {Case{25, true}, Case{-25, true}, Case{26, false}, Case{-26, false}, Case{0, true}}) {
        SCOPED_TRACE(c.yaw);
        World w = facingrim({rimblock()}, 65.0f, -50.0f, c.yaw * kCatchDeg);
        const CVector3f start = w.hero().position;
        Catch k(w, {0, 40, 0});
        hangjumpcatch(k.air);
        EXPECT_EQ(holdsledge(w), c.caught);
        if (!c.caught) {
            EXPECT_EQ(w.hero().position, start + CVector3f(0, 40, 0));
            EXPECT_FALSE(k.air.motionchanged);
            continue;
        }
        const CAnimModel& h = w.hero();
        EXPECT_NEAR(h.globalrot.angle, 0.0f, 1e-4f);
        EXPECT_EQ(h.legsmotion, HA_HANG);
        EXPECT_EQ(h.posture, posture_hanging);
        EXPECT_TRUE(k.air.motionchanged);
        // Hands on the rim's line, two units short of the wall.
        EXPECT_NEAR(h.position.y + 180.0f, kRimTop, 1e-2f);
        EXPECT_NEAR(h.position.z + 30.0f, -2.0f, 1e-2f);
    }
}

TEST(LedgeCatch, TheRecordNamesTheRimAsTheTrianglesEntryHasIt)
{
    World w = facingrim({rimblock()}, 65.0f);
    Catch k(w, {0, 10, 0});
    hangjumpcatch(k.air);
    ASSERT_TRUE(holdsledge(w));
    const CModel& mesh = w.scene.models_vec[0].model;
    const CAnimModel::CEdgeHangData& r = w.hero().edgehangdata;
    EXPECT_EQ(r.hangmodel_index, 0);
    EXPECT_EQ(r.edgepoints[0], mesh.verts_vec[static_cast<std::size_t>(r.vert0_index)]);
    EXPECT_EQ(r.edgepoints[1], mesh.verts_vec[static_cast<std::size_t>(r.vert1_index)]);
    EXPECT_EQ(r.edgepoints[0].z, 0.0f);
    EXPECT_EQ(r.edgepoints[1].z, 0.0f);
    EXPECT_EQ(r.edgepoints[0].y, kRimTop);
    EXPECT_EQ(r.hangedge_index, edgeof(mesh, static_cast<std::uint32_t>(r.vert0_index), static_cast<std::uint32_t>(r.vert1_index)));
    // The pair comes in the order of some triangle's hang entry.
    bool listed = false;
    for (const CTriangle& tri : mesh.trifaces_vec)
        for (const CTriangle::CNeighHangTri& e : tri.neighhangtris_vec)
            listed = listed || (static_cast<std::int32_t>(e.vertindex0) == r.vert0_index &&
                                static_cast<std::int32_t>(e.vertindex1) == r.vert1_index);
    EXPECT_TRUE(listed);
}

TEST(LedgeCatch, ReachesOnlyAsFarAsThisFramesStep)
{
    World probe = facingrim({rimblock()}, 65.0f);
    float d4 = 0.0f;
    pointsegmentdistsq(probe.hero().mainbox.corners[4], {-200, kRimTop, 0}, {200, kRimTop, 0}, d4);
    for (const float scale : {0.999f, 1.001f}) {
        World w = facingrim({rimblock()}, 65.0f);
        Catch k(w, {0, std::sqrt(d4) * scale, 0});
        hangjumpcatch(k.air);
        EXPECT_EQ(holdsledge(w), scale > 1.0f) << scale;
    }
}

TEST(LedgeCatch, HandsMustBothLieOverTheLedge)
{
    World w(std::vector<CModelEx>{rimblock()}, {185.0f, 65.0f, -32.0f});
    makeposable(w.hero());
    Catch k(w, {0, 40, 0});
    hangjumpcatch(k.air);
    EXPECT_FALSE(holdsledge(w));
}

TEST(LedgeCatch, OfTwoLedgesTheNearerWinsAndATieGoesToTheFirstVisited)
{
    // A second rim 100 behind the hero, also parallel and in reach of a long step.
    const CModelEx behind = block({-200, 0, -500}, {200, kRimTop, -100});
    for (int order = 0; order < 2; ++order) {
        World w = facingrim(order == 0 ? std::vector<CModelEx>{behind, rimblock()} : std::vector<CModelEx>{rimblock(), behind},
                            65.0f);
        Catch k(w, {0, 200, 0});
        hangjumpcatch(k.air);
        ASSERT_TRUE(holdsledge(w));
        EXPECT_EQ(w.hero().edgehangdata.edgepoints[0].z, 0.0f);
        EXPECT_EQ(w.hero().edgehangdata.hangmodel_index, order == 0 ? 1 : 0);
    }
    World tie = facingrim({rimblock(), rimblock()}, 65.0f);
    Catch k(tie, {0, 10, 0});
    hangjumpcatch(k.air);
    ASSERT_TRUE(holdsledge(tie));
    EXPECT_EQ(tie.hero().edgehangdata.hangmodel_index, 0);
}

// Against the wall at a slant his box's front corner lies in the wall under the rim: the room
// above is that of his box turned square to the rim, as he will hang, so he still catches it.
TEST(LedgeCatch, AgainstTheWallASlantStillCatchesTheRim)
{
    for (const float yaw : {10.0f, -10.0f, 20.0f, -20.0f}) {
        SCOPED_TRACE(yaw);
        World w = facingrim({rimblock()}, 65.0f, -32.0f, yaw * kCatchDeg);
        Catch k(w, {0, 40, 0});
        hangjumpcatch(k.air);
        ASSERT_TRUE(holdsledge(w));
        EXPECT_NEAR(w.hero().globalrot.angle, 0.0f, 1e-4f);
        EXPECT_NEAR(w.hero().position.y + 180.0f, kRimTop, 1e-2f);
    }
    // A ceiling over the rim still refuses him, turned or not.
    World roofed = facingrim({rimblock(), block({-200, 270, -300}, {200, 300, 400})}, 65.0f, -32.0f, 10.0f * kCatchDeg);
    Catch k(roofed, {0, 40, 0});
    hangjumpcatch(k.air);
    EXPECT_FALSE(holdsledge(roofed));
}

TEST(LedgeCatch, NoRoomAboveCatchesNothing)
{
    World w = facingrim({rimblock(), block({-200, 270, -300}, {200, 300, 400})}, 65.0f);
    const CVector3f start = w.hero().position;
    Catch k(w, {0, 10, 0});
    hangjumpcatch(k.air);
    EXPECT_FALSE(holdsledge(w));
    EXPECT_EQ(w.hero().position, start + CVector3f(0, 10, 0));
}

TEST(LedgeCatch, ABlockedHangingPlaceFallsFromWhereThePlacementPutHim)
{
    // Falling with his hands 20 above the rim and his box's front 22 short of its wall, he is
    // placed 20 lower and 20 further on: his box then spans y 70 to 250 and z -62 to -2, where
    // before it spanned y 90 to 270 and z -82 to -22. The room above tests y 120 up.
    struct Case {
        const char* what;
        CVector3f lo, hi;
        bool hangs;
    };
    const Case cases[] = {
        {"a stub under his old box, in the hanging place", {-10, 75, -40}, {10, 85, -30}, false},
        {"a stub in his old box's back, behind the hanging place", {-10, 95, -78}, {10, 110, -66}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = facingrim({rimblock(), block(c.lo, c.hi)}, 90.0f, -52.0f);
        w.hero().legsmotion = w.hero().armsmotion = HA_HANG_WHENFALLING;
        Catch k(w, {0, -30, 0});
        hangjumpcatch(k.air);
        const CAnimModel& h = w.hero();
        EXPECT_EQ(holdsledge(w), c.hangs);
        EXPECT_EQ(h.legsmotion, c.hangs ? HA_HANG : ST_FALLING);
        EXPECT_EQ(h.posture, c.hangs ? posture_hanging : posture_standing);
        EXPECT_EQ(k.air.motionchanged, c.hangs);
        EXPECT_EQ(h.edgehangdata.hangmodel_index, c.hangs ? 0 : -1);
        // Hanging or falling, from where the placement put him.
        EXPECT_NEAR(h.position.y + h.centreoffset.y + 90.0f, kRimTop, 1e-3f);
        EXPECT_NEAR(h.position.z + 30.0f, -2.0f, 1e-3f);
    }
}

TEST(LedgeCatch, DoorsCarryNoLedges)
{
    World w = facingrim({}, 65.0f);
    collisionworld::adddoor(w.scene, rimblock());
    w.scene.octreenodes_vec.clear();
    collisionworld::makerootleaf(w.scene);
    ASSERT_FALSE(w.scene.scenedoors[0].modelex.model.trifaces_vec[0].neighhangtris_vec.empty() &&
                 w.scene.scenedoors[0].modelex.model.trifaces_vec[6].neighhangtris_vec.empty());
    Catch k(w, {0, 10, 0});
    ASSERT_FALSE(w.hero().collbboxtris_vec.empty());
    hangjumpcatch(k.air);
    EXPECT_FALSE(holdsledge(w));
}

TEST(WallCatch, TurnsSquareToAClimbableWallAndStopsOneUnitShort)
{
    for (const float yaw : {20.0f, -20.0f}) {
        SCOPED_TRACE(yaw);
        World w = facingrim({turnedwall(yaw * kCatchDeg, -300, 300, true)}, 65.0f, -45.0f);
        Catch k(w, {0, 10, 0});
        hangjumpcatch(k.air);
        const CAnimModel& h = w.hero();
        EXPECT_EQ(h.legsmotion, HA_TOCLIMB_HANG);
        EXPECT_EQ(h.posture, posture_hanging);
        EXPECT_TRUE(k.air.motionchanged);
        EXPECT_NEAR(h.globalrot.angle, yaw * kCatchDeg, 1e-3f);
        // The wall's face passes through the origin with normal (-sin, 0, -cos) of the yaw.
        const CVector3f n{-std::sin(yaw * kCatchDeg), 0.0f, -std::cos(yaw * kCatchDeg)};
        EXPECT_NEAR(dot(h.position + h.centreoffset, n), 31.0f, 1e-2f);
    }
}

TEST(WallCatch, NeedsAllFourProbesOnAClimbableWall)
{
    struct Case {
        float x0;
        bool climbable;
    };
    for (const Case& c : {Case{-25, true}, Case{-300, false}}) {
        World w = facingrim({turnedwall(0.0f, c.x0, 300, c.climbable)}, 65.0f, -45.0f);
        const CVector3f start = w.hero().position;
        Catch k(w, {0, 10, 0});
        hangjumpcatch(k.air);
        EXPECT_EQ(w.hero().legsmotion, HA_UP_HANGJUMP);
        EXPECT_EQ(w.hero().position, start + CVector3f(0, 10, 0));
    }
}

TEST(WallCatch, AMissedDistanceProbeCompletesTheCatchButFailsTheGrabInFlight)
{
    // Two climbable pieces with a gap before the hero's centre.
    const auto gapped = [] {
        return std::vector<CModelEx>{turnedwall(0.0f, -300, -10, true), turnedwall(0.0f, 10, 300, true)};
    };
    World w = facingrim(gapped(), 65.0f, -45.0f);
    const CVector3f start = w.hero().position;
    Catch k(w, {0, 10, 0});
    hangjumpcatch(k.air);
    EXPECT_EQ(w.hero().legsmotion, HA_TOCLIMB_HANG);
    EXPECT_EQ(w.hero().position, start);

    World f = facingrim(gapped(), 65.0f, -45.0f);
    Catch g(f, {});
    g.air.D = {0, 0, 10};
    EXPECT_FALSE(climbwallgrab(g.air));
    EXPECT_EQ(f.hero().legsmotion, HA_UP_HANGJUMP);
    EXPECT_EQ(f.hero().position, start);
}

TEST(WallCatch, TheGrabInFlightStopsOneUnitFromTheWall)
{
    World w = facingrim({turnedwall(20.0f * kCatchDeg, -300, 300, true)}, 65.0f, -45.0f);
    Catch k(w, {});
    k.air.D = {0, 0, 30};
    ASSERT_TRUE(climbwallgrab(k.air));
    const CAnimModel& h = w.hero();
    EXPECT_EQ(h.legsmotion, HA_TOCLIMB_HANG);
    EXPECT_FALSE(k.air.keepflying);
    EXPECT_NEAR(h.globalrot.angle, 20.0f * kCatchDeg, 1e-3f);
    const CVector3f n{-std::sin(20.0f * kCatchDeg), 0.0f, -std::cos(20.0f * kCatchDeg)};
    EXPECT_NEAR(dot(h.position + h.centreoffset, n), 31.0f, 1e-2f);
}

// The grab at an edge met in flight: the hit record names the rim of the block's front face.
struct Grab {
    World world;
    CLocomotionFrame frame;
    CAirborneFrame air;
    explicit Grab(float feety, std::vector<CModelEx> models = {rimblock()}, float yaw = 0.0f)
        : world(facingrim(std::move(models), feety, -32.0f, yaw)), frame(framefor(world, HA_FRONT_HANGJUMP)),
          air{frame, world.hero().position, {0, 0, 5}, {}}
    {
        world.hero().bodyheight = 180.0f;
        const CModel& mesh = world.scene.models_vec[0].model;
        const std::int32_t a = vertexat(mesh, {-200, kRimTop, 0});
        const std::int32_t b = vertexat(mesh, {200, kRimTop, 0});
        const std::int32_t e = edgeof(mesh, static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
        CCollResult& hit = frame.hitrecord;
        hit.hit = 1;
        hit.model = 0;
        hit.kind = CCollResult::kind_edge;
        hit.edge = e;
        hit.triangle = static_cast<std::int32_t>(mesh.triedges_vec[static_cast<std::size_t>(e)].sharingtris_vec[0]);
        hit.point = {0, kRimTop, 0};
    }
};

TEST(LedgeGrab, TriedUpToFifteenBelowTheTopOfTheBody)
{
    // Top of the body 15 and 16 above the rim.
    Grab at15(85.0f);
    EXPECT_EQ(ledgegrab(at15.air), LedgeGrab::caught);
    EXPECT_EQ(at15.world.hero().legsmotion, HA_HANG_SWING);
    EXPECT_TRUE(at15.world.hero().flags[CAnimModel::flag_onledge] != 0);
    EXPECT_FALSE(at15.air.keepflying);
    Grab at16(86.0f);
    EXPECT_EQ(ledgegrab(at16.air), LedgeGrab::nottried);
}

TEST(LedgeGrab, EndsAtAHandOffTheLedgeOrACrossingAngle)
{
    Grab crossing(80.0f, {rimblock()}, 30.0f * kCatchDeg);
    EXPECT_EQ(ledgegrab(crossing.air), LedgeGrab::nocatch);
    Grab room(80.0f, {rimblock(), block({-200, 285, -300}, {200, 320, 400})});
    EXPECT_EQ(ledgegrab(room.air), LedgeGrab::nocatch);
    Grab blocked(80.0f, {rimblock(), block({-10, 92, -40}, {10, 98, -30})});
    EXPECT_EQ(ledgegrab(blocked.air), LedgeGrab::fell);
    EXPECT_EQ(blocked.world.hero().legsmotion, ST_FALLING);
}

}  // namespace

} // namespace GAME_TEST_FILE
