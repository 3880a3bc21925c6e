// Hanging: strafes along a ledge and round its corners, moves under an overhang, the turns and
// the rise, the realignment and the climb up.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/headless.h"
#include "player/hanging.h"
#include "player/ledgegeometry.h"
#include "player/locomotion.h"
#include "player/locomotionfamilies.h"
#include "support/ledgeworld.h"

namespace GAME_TEST_FILE {

namespace {

using namespace ledgeworld;
using heroworld::World;

// Runs the hero's hanging motions a frame at a time in small built worlds, then checks where he
// ends, how he is turned and which motion follows. Many ledge tests start from hanging(), which
// puts him on a block's rim and lets one frame settle him; the overhang tests start from
// overhang(), under a slab with no ledge caught. A test then alters the world or the hero, gives a
// root displacement or holds keys, runs a motion and reads the hero's fields. The headless keys
// and the ceiling-reattached flag live outside the World, so the tests that use them reset them.
constexpr float kPi = 3.1415927f;
constexpr float kTop = 250.0f;

// The position must match a vertex of model 0. A fatal ASSERT needs a function returning void, so
// a missing vertex is recorded as a failure here and the test goes on.
std::uint32_t vert(const World& w, const CVector3f& p)
{
    const std::int32_t v = vertexat(w.scene.models_vec[0].model, p);
    EXPECT_GE(v, 0);
    return static_cast<std::uint32_t>(v);
}

// The hero hanging on the L-shaped block's rim from a to b, turned by `yaw`, centred near
// `at` along it.
World hanging(const CVector3f& at, float yaw, const CVector3f& a, const CVector3f& b)
{
    World w(std::vector<CModelEx>{lblock(kTop)}, at);
    makeposable(w.hero());
    w.hero().globalrot.setangle(yaw);
    // The heading is set and the ledge recorded before the frame runs, since settling works from
    // both. For onfront the box's front, 30 ahead of z = -40, starts 10 short of the wall and ends
    // 1 short, with the hero at z = -31.
    hangon(w, 0, vert(w, a), vert(w, b));
    // One frame to settle one unit from the wall.
    w.run(HA_HANG);
    return w;
}

// The hero's box fitted where he now stands.
const CBox& fitted(World& w)
{
    // The pose is refitted before the corners are computed; corners read without this could belong
    // to where he stood before a move.
    w.hero().refreshrootpose(w.tick);
    w.hero().mainbox.computecorners();
    return w.hero().mainbox;
}

// On the front rim (z = 0) facing +z, centre at x.
World onfront(float x) { return hanging({x, 60.0f, -40.0f}, 0.0f, {0, kTop, 0}, {200, kTop, 0}); }

// The displacement is in world axes, not the hero's: facing -x, the inner right case passes {0, 0,
// -40} to go to his right. The overhang tests use this for their forward moves too.
void strafe(World& w, std::int32_t legs, const CVector3f& motion)
{
    w.hero().rootdisplacement = motion;
    w.run(legs);
}

// The displacement's full length counts, and its direction only picks the way along the rim: {-10,
// 0, -10} moves him sqrt(200), about 14.14, towards -x and not 10.
TEST(HangStrafe, MovesAlongTheHandsByTheWholeDisplacement)
{
    World w = onfront(100.0f);
    const CVector3f start = w.hero().position;
    strafe(w, HA_RIGHT_HANGSTRAFE, {-10, 0, -10});
    EXPECT_NEAR(w.hero().position.x, start.x - std::sqrt(200.0f), 1e-3f);
    EXPECT_EQ(w.hero().legsmotion, HA_RIGHT_HANGSTRAFE);

    // A displacement square to the rim has no part along it to pick a way, so he stays at x = 100.
    World across = onfront(100.0f);
    strafe(across, HA_RIGHT_HANGSTRAFE, {0, 0, -10});
    EXPECT_NEAR(across.hero().position.x, 100.0f, 1e-3f);
}

TEST(HangStrafe, PullsTheHandsBackOntoTheLedgeAndOneUnitFromTheWall)
{
    World w = onfront(100.0f);
    // Puts him 3 too high and 5 too far from the wall. The sideways step must also take out both
    // errors, bringing the box's top back to 250 and its front to z = -1.
    w.hero().position = w.hero().position + CVector3f(0, 3, -5);
    w.hero().refreshrootpose(w.tick);
    strafe(w, HA_LEFT_HANGSTRAFE, {4, 0, 0});
    const CAnimModel& h = w.hero();
    EXPECT_NEAR(h.position.y + h.centreoffset.y + 90.0f, kTop, 1e-3f);
    EXPECT_NEAR(h.position.z + h.centreoffset.z + 30.0f, -1.0f, 1e-3f);
}

// Each case builds its own World through make, so no ledge record carries over from the case
// before. The turn is signed: a right strafe turns him +90 degrees round an outer corner but -90
// in an inner one.
struct CornerCase {
    const char* name;
    World (*make)();
    std::int32_t legs;
    CVector3f motion;
    float turn;            // of the heading
    std::size_t trailing;  // hand corner placed 15 past the vertex
    // Where the trailing hand ends: 15 along the new edge from the shared vertex and 2 units off
    // its wall, where a plain strafe keeps 1.
    CVector3f placed;
    CVector3f edgefrom, edgeto;
};

TEST(HangStrafe, GoesRoundOuterInnerAndStraightCorners)
{
    // In the first case the centre goes from x = 35 to 15, so the leading hand, 30 further on,
    // reaches -15, past the vertex at 0. He is turned to face +x with the trailing hand at z = 15,
    // which puts the leading one at 75. Going straight on places him past the vertex in the same
    // way, without a turn.
    const CornerCase cases[] = {
        {"outer right", [] { return onfront(35.0f); }, HA_RIGHT_HANGSTRAFE, {-20, 0, 0}, kPi / 2, 4,
         {-2, kTop, 15}, {0, kTop, 400}, {0, kTop, 0}},
        {"outer left", [] { return hanging({365, 60, -40}, 0.0f, {200, kTop, 0}, {400, kTop, 0}); },
         HA_LEFT_HANGSTRAFE, {20, 0, 0}, -kPi / 2, 6, {402, kTop, 15}, {400, kTop, 0}, {400, kTop, 200}},
        {"straight on", [] { return onfront(165.0f); }, HA_LEFT_HANGSTRAFE, {20, 0, 0}, 0.0f, 6, {215, kTop, -2},
         {200, kTop, 0}, {400, kTop, 0}},
        {"inner right", [] { return hanging({240, 60, 260}, -kPi / 2, {200, kTop, 200}, {200, kTop, 400}); },
         HA_RIGHT_HANGSTRAFE, {0, 0, -40}, -kPi / 2, 4, {215, kTop, 202}, {400, kTop, 200}, {200, kTop, 200}},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w = c.make();
        const float yaw = w.hero().globalrot.angle;
        const std::int32_t model = w.hero().edgehangdata.hangmodel_index;
        strafe(w, c.legs, c.motion);
        const CAnimModel& h = w.hero();
        EXPECT_NEAR(h.globalrot.angle - yaw, c.turn, 1e-4f);
        EXPECT_EQ(h.legsmotion, c.legs);
        const CVector3f hand = fitted(w).corners[c.trailing];
        EXPECT_NEAR(hand.x, c.placed.x, 1e-2f);
        EXPECT_NEAR(hand.y, c.placed.y, 1e-2f);
        EXPECT_NEAR(hand.z, c.placed.z, 1e-2f);
        const CAnimModel::CEdgeHangData& r = h.edgehangdata;
        const CModel& mesh = w.scene.models_vec[0].model;
        EXPECT_EQ(r.hangmodel_index, model);
        const std::int32_t e = edgeof(mesh, vert(w, c.edgefrom), vert(w, c.edgeto));
        ASSERT_GE(e, 0);
        EXPECT_EQ(r.hangedge_index, e);
        const CModel::CTriEdges& edge = mesh.triedges_vec[static_cast<std::size_t>(e)];
        // The record must follow the mesh's own order of the edge's two ends, whichever order the
        // case names them in.
        EXPECT_EQ(r.vert0_index, static_cast<std::int32_t>(edge.vertindex0));
        EXPECT_EQ(r.vert1_index, static_cast<std::int32_t>(edge.vertindex1));
        EXPECT_EQ(r.edgepoints[0], mesh.verts_vec[edge.vertindex0]);
        EXPECT_EQ(r.edgepoints[1], mesh.verts_vec[edge.vertindex1]);
    }
}

TEST(HangStrafe, StopsUnmovedWhereNoLedgeGoesOn)
{
    struct Case {
        const char* name;
        void (*spoil)(World&);
    };
    const Case cases[] = {
        {"not hangable",
         [](World& w) {
             CModel& m = w.scene.models_vec[0].model;
             m.triedges_vec[static_cast<std::size_t>(edgeof(m, vert(w, {0, kTop, 0}), vert(w, {0, kTop, 400})))].hangable = 0;
         }},
        {"zero length",
         [](World& w) {
             CModel& m = w.scene.models_vec[0].model;
             // Moving the far end onto the near one leaves the side edge listed but without a
             // length, so it has no direction to follow. He must stop there and not take on a
             // position that is not a number.
             m.verts_vec[vert(w, {0, kTop, 400})] = {0, kTop, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From x = 35 a step of 20 takes the leading hand past the vertex, as in the outer right
        // case, so the spoiled edge is what stops him.
        World w = onfront(35.0f);
        c.spoil(w);
        const CVector3f start = w.hero().position;
        strafe(w, HA_RIGHT_HANGSTRAFE, {-20, 0, 0});
        EXPECT_EQ(w.hero().legsmotion, HA_HANG);
        EXPECT_EQ(w.hero().position, start);
        EXPECT_TRUE(std::isfinite(w.hero().position.x));
        // The record still ends at x = 200: the refused corner has not switched him to the side
        // edge.
        EXPECT_EQ(w.hero().edgehangdata.vert1_index, static_cast<std::int32_t>(vert(w, {200, kTop, 0})));
    }
}

TEST(HangStrafe, TheFirstListedHangableNeighbourWins)
{
    World w = onfront(35.0f);
    CModel& m = w.scene.models_vec[0].model;
    const std::uint32_t s = vert(w, {0, kTop, 0});
    // findnextledgeedge returns a place in this list, not an index into triedges_vec, so its
    // result can be compared with n below.
    const auto& around = m.triedges_vec[static_cast<std::size_t>(w.hero().edgehangdata.hangedge_index)].neighedge_indices_vec;
    CLocomotionFrame frame = framefor(w, HA_RIGHT_HANGSTRAFE);
    const std::int32_t rim = findnextledgeedge(w.hero(), frame, s);
    ASSERT_GE(rim, 0);
    // Every neighbour at s listed before the rim is skipped for not being hangable.
    std::int32_t first = -1;
    for (std::size_t n = 0; n < around.size() && first < 0; ++n) {
        CModel::CTriEdges& e = m.triedges_vec[around[n]];
        if ((e.vertindex0 == s || e.vertindex1 == s) && static_cast<std::int32_t>(n) != rim) {
            EXPECT_EQ(e.hangable, 0);
            e.hangable = 1;
            first = static_cast<std::int32_t>(n);
        }
    }
    ASSERT_GE(first, 0);
    // The neighbour made hangable may stand before or after the rim in the list, and only an
    // earlier one can win. With the rim at 3, one at 1 gives 1, while one at 5 leaves 3.
    EXPECT_EQ(findnextledgeedge(w.hero(), frame, s), std::min(first, rim));
}

TEST(HangStrafe, AWallOfAnotherObjectIsNoInnerCorner)
{
    // A wall across the rim's end that is not the ledge's object: the hero stops at it.
    World w = onfront(60.0f);
    // The wall's face is at x = 0. The box's right side starts at 30, so the whole step of 40
    // would take it to -10; he stops with it at 1.
    const std::uint32_t wall = collisionworld::addmodel(w.scene, block({-100, 0, -200}, {0, 400, 0}));
    w.scene.octreenodes_vec.clear();
    collisionworld::makerootleaf(w.scene);
    (void)wall;
    const float yaw = w.hero().globalrot.angle;
    strafe(w, HA_RIGHT_HANGSTRAFE, {-40, 0, 0});
    EXPECT_EQ(w.hero().legsmotion, HA_HANG);
    EXPECT_EQ(w.hero().globalrot.angle, yaw);
    EXPECT_NEAR(w.hero().position.x + w.hero().centreoffset.x - 30.0f, 1.0f, 1e-2f);
}

// Under a climbable overhang whose underside is at 250, the top of the body one unit under it.
World overhang(std::vector<CModelEx> extra = {}, bool climbable = true)
{
    CModelEx slab = block({-200, 250, -400}, {200, 280, 400});
    slab.canclimb = climbable ? 1 : 0;
    // The slab goes in first, so it is model 0 whatever else is passed; a test below replaces it
    // by that index.
    extra.insert(extra.begin(), slab);
    World w(std::move(extra), {0, 69, 0});
    w.hero().posture = posture_hanging;
    return w;
}

TEST(Overhang, AMoveKeepsTheTopOfTheBodyOneUnitUnder)
{
    World w = overhang();
    strafe(w, HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE, {0, 0, 10});
    EXPECT_NEAR(w.hero().position.z, 10.0f, 1e-3f);
    EXPECT_NEAR(w.hero().position.y, 69.0f, 1e-3f);
    EXPECT_EQ(w.hero().legsmotion, HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE);
}

TEST(Overhang, OffTheEndFallsOrSwingsOnceUnderWhatIsAbove)
{
    // The flag outlives a World, so it is cleared before the first move and again at the end, to
    // keep one test from deciding another.
    setceilingreattached(false);
    World w = overhang();
    w.hero().position.z = 395.0f;
    w.hero().refreshrootpose(w.tick);
    // The step would put the box's back at 405, wholly past the slab's end at 400. He falls from
    // 395, without taking the step.
    strafe(w, HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE, {0, 0, 40});
    EXPECT_EQ(w.hero().legsmotion, ST_FALLING);
    EXPECT_EQ(w.hero().position.z, 395.0f);

    // A plain beam 20 higher beyond the end.
    World b = overhang({block({-200, 270, 400}, {200, 300, 800})});
    b.hero().position.z = 395.0f;
    strafe(b, HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE, {0, 0, 40});
    EXPECT_EQ(b.hero().legsmotion, HA_HANG_SWING);
    EXPECT_TRUE(ceilingreattached());
    // The beam's underside is at 270, so he is lifted from 69 to 89, and 89 + 180 = 269.
    EXPECT_NEAR(b.hero().position.y + 180.0f, 269.0f, 1e-3f);
    const CVector3f swung = b.hero().position;
    // With the flag now set, the same step neither moves him on nor lifts him again.
    strafe(b, HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE, {0, 0, 40});
    EXPECT_EQ(b.hero().legsmotion, HA_HANG_SWING);
    EXPECT_EQ(b.hero().position, swung);
    setceilingreattached(false);
}

TEST(Overhang, AnUnclimbableFirstProbeIsNoCeiling)
{
    // Over the hero's left (the first probe) an object that cannot be climbed.
    setceilingreattached(false);
    World p = overhang();
    // The two halves have the same underside and meet over the hero's centre, so height cannot
    // tell them apart: the left half being unclimbable is what turns the move into a swing.
    p.scene.models_vec[0] = block({-200, 250, -400}, {0, 280, 400});
    p.scene.models_vec[0].canclimb = 1;
    collisionworld::addmodel(p.scene, block({0, 250, -400}, {200, 280, 400}));
    p.scene.octreenodes_vec.clear();
    collisionworld::makerootleaf(p.scene);
    strafe(p, HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE, {0, 0, 10});
    EXPECT_EQ(p.hero().legsmotion, HA_HANG_SWING);
    EXPECT_TRUE(ceilingreattached());
    setceilingreattached(false);
}

TEST(Overhang, AWallPressedIntoStopsOneUnitShort)
{
    // The wall's face is at z = 35 and the box's front at 30, so of the step of 10 he takes 4,
    // leaving the front at 34.
    World w = overhang({block({-200, -100, 35}, {200, 400, 60})});
    strafe(w, HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE, {0, 0, 10});
    EXPECT_EQ(w.hero().legsmotion, HA_HANG);
    EXPECT_NEAR(w.hero().position.z, 4.0f, 1e-2f);
}

TEST(Overhang, ACivilianInTheWayStopsTheMoveUnmoved)
{
    World w = overhang();
    // At x = 250 he is clear of the slab, which ends at 200, so nothing is above him. Ending in
    // HA_HANG and not in a fall shows that the civilian, 20 ahead, is met first.
    w.hero().position = {250, 69, 240};
    heroworld::makegrid(w.scene, 10);
    w.scene.NPCs_vec.push_back(heroworld::makenpc({250, 0, 260}, {2, 2}, false, {}));
    const CVector3f start = w.hero().position;
    strafe(w, HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE, {0, 0, 10});
    EXPECT_EQ(w.hero().legsmotion, HA_HANG);
    EXPECT_EQ(w.hero().position, start);
}

TEST(HangTurn, OnALedgeBecomesTheHang)
{
    World w = onfront(100.0f);
    w.run(HA_RIGHT_HANGTURN);
    EXPECT_EQ(w.hero().legsmotion, HA_HANG);
    World off = overhang();
    off.run(HA_RIGHT_HANGTURN);
    EXPECT_EQ(off.hero().legsmotion, HA_RIGHT_HANGTURN);
}

// The room is asked once the rise plays: while the squat's loop still runs, the room box is an
// earlier rise's, and nothing is decided on it.
TEST(Unsquoting, RisesOnlyWithRoomAboveAskedOnceTheRisePlays)
{
    for (const bool low : {false, true})
        for (const bool risen : {false, true}) {
            World w(low ? std::vector<CModelEx>{block({-200, 150, -200}, {200, 200, 200})} : std::vector<CModelEx>{},
                    {0, 0, 0});
            // In the low worlds this box reaches past the slab's underside at 150, so there is no
            // room to stand.
            w.hero().standupbox = collisionworld::makecube({0, 90, 0}, 170);
            // The root bone's currid is the motion still playing, while run is given the one asked
            // for; the two differ until the rise has taken over.
            w.hero().bones_vec[CAnimModel::bone_root].currid = risen ? ST_UNSQUOTING : SQ_SQUOTED;
            w.run(ST_UNSQUOTING);
            // Only low and risen sends him back to the squat, and only high and risen sets the
            // flag. While the squat still plays neither happens, even under the low slab.
            EXPECT_EQ(w.hero().legsmotion, low && risen ? SQ_SQUOTED : ST_UNSQUOTING) << low << risen;
            EXPECT_EQ(w.hero().flags[CAnimModel::flag_risecleared], risen && !low ? 1 : 0) << low << risen;
        }
}

TEST(Realign, TurnsOnlyPastElevenAndAHalfDegreesAndKeepsTheWallDistance)
{
    for (const float deg : {11.0f, 12.0f}) {
        World w = onfront(100.0f);
        w.hero().globalrot.setangle(deg * kPi / 180.0f);
        w.hero().refreshrootpose(w.tick);
        w.hero().flags[CAnimModel::flag_collisiontest] = 0;
        w.run(HA_HANG);
        const float angle = w.hero().globalrot.angle;
        if (deg < 11.5f)
            EXPECT_NEAR(angle, deg * kPi / 180.0f, 1e-5f);
        else
            EXPECT_NEAR(angle, 0.0f, 1e-4f);
        // Wall distance either way: the ellipsoid's centre 31 from the wall along its forward axis.
        const CVector3f f = unit(w.hero().collsphere.semiaxes[2]);
        // Dividing by f.z turns the square distance to the wall into the distance along his
        // forward axis. Left at 11 degrees, f.z is about 0.982, so his centre is only about 30.4
        // square off the wall; turned to 0 it is the full 31.
        EXPECT_NEAR(-(w.hero().position.z + w.hero().centreoffset.z) / f.z, 31.0f, 1e-2f);
    }
}

TEST(Realign, NothingRunsWhileTheLegsPlayTheSquatToHang)
{
    World w = onfront(100.0f);
    // Ten units further back, the hang's pull to the wall would visibly move him if it ran.
    w.hero().position.z -= 10.0f;
    w.hero().bones_vec[1].currid = HA_SQ_TOHANG;
    const CVector3f start = w.hero().position;
    w.run(HA_HANG);
    EXPECT_EQ(w.hero().position, start);
}

// Key states belong to the headless platform, so they are cleared before and after each test; keys
// left held could start a climb in another test's hanging frame.
class ClimbUp : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
    static void holdupandd()
    {
        platform::headless::setkey(platform::key_up, true);
        platform::headless::setkey(platform::key_d, true);
    }
    void TearDown() override { platform::headless::reset(); }
};

TEST_F(ClimbUp, NeedsRoomNoLivingCivilianAndOneGroundUnderAllFourCorners)
{
    struct Case {
        const char* name;
        void (*spoil)(World&);
        bool climbs;
    };
    const Case cases[] = {
        {"free", [](World&) {}, true},
        {"ceiling", [](World& w) { collisionworld::addmodel(w.scene, block({-300, 300, 0}, {300, 320, 300})); }, false},
        {"living civilian",
         [](World& w) {
             w.scene.NPCs_vec.push_back(heroworld::makenpc({100, kTop, 40}, {0, 0}, false, {}));
             w.scene.NPCs_vec.back().animmodel = collisionworld::makecharacter({100, kTop + 90, 40}, {30, 90, 30});
         },
         false},
        {"dead civilian",
         [](World& w) {
             w.scene.NPCs_vec.push_back(heroworld::makenpc({100, kTop, 40}, {0, 0}, false, {}));
             w.scene.NPCs_vec.back().animmodel = collisionworld::makecharacter({100, kTop + 90, 40}, {30, 90, 30});
             // Set after animmodel is replaced, since that assignment overwrites the flags. The
             // body fills the same box as the living one, so only the flag makes the difference.
             w.scene.NPCs_vec.back().animmodel.flags[CAnimModel::flag_isdead] = 1;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before onfront, which runs a HA_HANG frame of its own: keys still held from the
        // case before would start the climb during the set-up.
        platform::headless::reset();
        World w = onfront(100.0f);
        c.spoil(w);
        w.scene.octreenodes_vec.clear();
        collisionworld::makerootleaf(w.scene);
        const CVector3f start = w.hero().position;
        w.hero().flags[CAnimModel::flag_collisiontest] = 0;
        holdupandd();
        w.run(HA_HANG);
        const CAnimModel& h = w.hero();
        EXPECT_EQ(h.legsmotion, c.climbs ? HA_HANG_TOSQUOTED : HA_HANG);
        // A climb lets go of the ledge in the frame it starts, while a refused one must leave him
        // holding it.
        EXPECT_EQ(h.flags[CAnimModel::flag_onledge], c.climbs ? 0 : 1);
        if (c.climbs) {
            EXPECT_EQ(h.armsmotion, HA_HANG_TOSQUOTED);
            EXPECT_EQ(h.headmotion, HA_HANG_TOSQUOTED);
            EXPECT_EQ(h.posture, posture_squatting);
            EXPECT_NEAR(h.position.x, start.x, 1e-3f);
        }
    }
}

TEST_F(ClimbUp, NotOverAGapOrAcrossTwoObjects)
{
    // The top split at z = 30 into two objects; then the back one taken away.
    for (const bool gap : {false, true}) {
        platform::headless::reset();
        // The front block is 30 deep and the hero's box 60, so his corners cannot all stand on it.
        // With the second block the top is level and unbroken, yet the corners rest on two models,
        // and that is refused as well.
        World w(std::vector<CModelEx>{block({-200, 0, 0}, {200, kTop, 30})}, {100, 60, -40});
        if (!gap)
            collisionworld::addmodel(w.scene, block({-200, 0, 30}, {200, kTop, 400}));
        w.scene.octreenodes_vec.clear();
        collisionworld::makerootleaf(w.scene);
        makeposable(w.hero());
        hangon(w, 0, vert(w, {-200, kTop, 0}), vert(w, {200, kTop, 0}));
        holdupandd();
        w.run(HA_HANG);
        EXPECT_EQ(w.hero().legsmotion, HA_HANG);
    }
}

TEST(LedgeFlag, AFlagWithNoLedgeCaughtIsNoLedge)
{
    World w = overhang();
    w.hero().flags[CAnimModel::flag_onledge] = 1;
    // With -1 no model is recorded, so the flag alone does not count and the turn plays on, as it
    // does under the overhang.
    w.hero().edgehangdata.hangmodel_index = -1;
    EXPECT_FALSE(isonledge(w.scene, w.hero()));
    w.run(HA_RIGHT_HANGTURN);
    EXPECT_EQ(w.hero().legsmotion, HA_RIGHT_HANGTURN);
}

}  // namespace

} // namespace GAME_TEST_FILE
