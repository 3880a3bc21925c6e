#include "render/decal.h"
#include "render/door.h"

#include "support/decalfixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

using namespace decalfixtures;

namespace {

constexpr float kQuarterTurn = 1.5707964f;
constexpr std::uint32_t kT = 100000;

const CBox farhero = sizedbox({5000.0f, 0.0f, 5000.0f}, {10.0f, 10.0f, 10.0f});

void expectdoornear(const CVector3f& a, const CVector3f& b, float tol, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Steps the door every 40 ms from `tick` until it stops or closes; returns the last tick.
std::uint32_t swinguntilstill(CPhyscAnimModel_Door& door, std::uint32_t tick, const CBox& hero)
{
    for (int i = 0; i < 1000 && (door.state == 1 || door.state == 3); ++i, tick += 40)
        door.update(tick, hero);
    return tick;
}

// Opens the door a quarter turn with no one near when `open`, from `tick`, left where it stopped.
void openwithnoonenear(CPhyscAnimModel_Door& door, bool open, std::uint32_t& tick)
{
    if (!open)
        return;
    ASSERT_TRUE(door.use(tick));
    tick = swinguntilstill(door, tick, farhero);
    ASSERT_EQ(door.angle, kQuarterTurn);
}

// A hero box of size `size` round `centre`, turned by `angle` about the vertical (its third
// axis, the way he faces, +z at 0).
CBox turnedhero(const CVector3f& centre, const CVector3f& size, float angle)
{
    CBox b = sizedbox(centre, size);
    const CVector3f side{std::cos(angle), 0.0f, -std::sin(angle)}, ahead{std::sin(angle), 0.0f, std::cos(angle)};
    b.axes = {side * size.x, CVector3f{0.0f, size.y, 0.0f}, ahead * size.z};
    b.computecorners();
    b.setupfaces();
    b.computeplanes();
    b.setupfaceedges();
    return b;
}

TEST(DoorSwing, StepsByItsSpeedAndStopsAtEitherEnd)
{
    struct Step {
        std::uint32_t tick;
        float angle;
        std::int32_t state;
        std::int32_t nextdir;
    };
    struct Row {
        std::string name;
        float angspeed;
        std::function<void(CPhyscAnimModel_Door&)> setup;
        std::vector<Step> steps;
    };
    const std::vector<Row> rows = {
        {"a use gives 10 ms, the next frame 40 ms", 1.0f, [](CPhyscAnimModel_Door& d) { ASSERT_TRUE(d.use(kT)); },
         {{kT, 0.01f, 1, -1}, {kT + 40, 0.05f, 1, -1}}},
        {"a step past the limit stops on it", 1.0f,
         [](CPhyscAnimModel_Door& d) {
             d.state = 1;
             d.angle = 1.48f;
             d.lasttick = kT - 50;
         },
         {{kT, 1.5f, 2, -1}}},
        {"a closing step landing on 0 closes", 1.0f,
         [](CPhyscAnimModel_Door& d) {
             d.state = 3;
             d.angle = 0.04f;
             d.lasttick = kT - 40;
         },
         {{kT, 0.0f, 0, -1}}},
        {"a door without speed closes at once", 0.0f, [](CPhyscAnimModel_Door& d) { ASSERT_TRUE(d.use(kT)); },
         {{kT, 0.0f, 0, -1}}},
        {"a pause shifted twice waits instead of stepping back", 1.0f,
         [](CPhyscAnimModel_Door& d) {
             d.state = 1;
             d.angle = 0.5f;
             d.lasttick = kT + 1000;
         },
         {{kT, 0.5f, 1, -1}, {kT + 40, 0.54f, 1, -1}}},
        {"the tick counter wraps", 1.0f,
         [](CPhyscAnimModel_Door& d) {
             d.state = 1;
             d.angle = 0.5f;
             d.lasttick = -16;
         },
         {{24, 0.54f, 1, -1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPhyscAnimModel_Door door = makedoor(row.angspeed, 1.5f);
        row.setup(door);
        for (const Step& s : row.steps) {
            door.update(s.tick, farhero);
            EXPECT_FLOAT_EQ(door.angle, s.angle) << "tick " << s.tick;
            EXPECT_EQ(door.state, s.state) << "tick " << s.tick;
            EXPECT_EQ(door.nextdir, s.nextdir) << "tick " << s.tick;
            EXPECT_EQ(door.lasttick, static_cast<std::int32_t>(s.tick));
        }
    }
}

TEST(DoorSwing, OpenDoorHasTurnedItsCornersAndBoxAboutTheHinge)
{
    CPhyscAnimModel_Door door = makedoor(2.0f, kQuarterTurn);
    const CPhyscAnimModel_Door closed = door;
    ASSERT_TRUE(door.use(kT));
    swinguntilstill(door, kT, farhero);
    EXPECT_EQ(door.state, 2);
    EXPECT_EQ(door.nextdir, -1);
    EXPECT_EQ(door.angle, kQuarterTurn);
    for (std::size_t i = 0; i < 8; ++i)
        expectdoornear(door.modelex.model.verts_vec[i],
                   turnedabouty(closed.modelex.model.verts_vec[i], doorhinge, kQuarterTurn), 0.01f,
                   "corner " + std::to_string(i));
    for (std::size_t i = 0; i < 8; ++i)
        expectdoornear(door.modelex.modelbox.corners[i],
                   turnedabouty(closed.modelex.modelbox.corners[i], doorhinge, kQuarterTurn), 0.01f,
                   "box corner " + std::to_string(i));
    // The triangles swing with the mesh, so what collides with the door meets it where it is
    // drawn: their corners turn about the hinge, their planes face the turned way and pass
    // through the turned corners, and the edges follow.
    const CModel& mesh = door.modelex.model;
    for (std::size_t t = 0; t < mesh.trifaces_vec.size(); ++t) {
        const CTriangle& tri = mesh.trifaces_vec[t];
        const CTriangle& was = closed.modelex.model.trifaces_vec[t];
        const std::string what = "triangle " + std::to_string(t);
        for (std::size_t k = 0; k < 3; ++k) {
            expectdoornear(tri.cornerpoints[k], turnedabouty(was.cornerpoints[k], doorhinge, kQuarterTurn), 0.01f, what);
            EXPECT_NEAR(tri.plane.distance(tri.cornerpoints[k]), 0.0f, 0.01f) << what;
        }
        expectdoornear(tri.plane.unitnormal(), turnedabouty(was.plane.unitnormal(), {}, kQuarterTurn), 0.001f, what);
    }
    for (const CModel::CTriEdges& edge : mesh.triedges_vec)
        expectdoornear(edge.edgevector, mesh.verts_vec[edge.vertindex1] - mesh.verts_vec[edge.vertindex0], 0.001f, "edge");

    // Stopped at the limit: the next use closes it again.
    ASSERT_TRUE(door.use(kT + 5000));
    EXPECT_EQ(door.state, 3);
    swinguntilstill(door, kT + 5000, farhero);
    EXPECT_EQ(door.state, 0);
    EXPECT_EQ(door.angle, 0.0f);
    for (std::size_t i = 0; i < 8; ++i)
        expectdoornear(door.modelex.model.verts_vec[i], closed.modelex.model.verts_vec[i], 0.01f,
                   "closed corner " + std::to_string(i));
}

// A hero box turned a little as he stands against the door's back (z 10), its swing towards -z
// taking it away from him: apart from the door though none of his box's faces has the whole door
// beyond it, or with a corner reaching into it as a turned box does where his body rests against
// the door. Either way none of his face planes has the turned door wholly beyond it, and the door
// stops on him at its first step, though it turns away from him. A step back and a use take it
// fully open.
TEST(DoorSwing, StopsOnAHeroTurnedAgainstItTillHeStepsBack)
{
    struct Row {
        const char* name;
        float z;        // his box's middle
        bool overlaps;  // a corner reaches into the closed door
    };
    for (const Row& row : {Row{"apart from it", 33.0f, false}, Row{"reaching into it", 25.0f, true}}) {
        SCOPED_TRACE(row.name);
        const float heading = 3.14159265f - 0.3f;
        const CBox hero = turnedhero({80.0f, 100.0f, row.z}, {50.0f, 180.0f, 30.0f}, heading);
        float nearest = 1.0e9f;
        for (const CVector3f& c : hero.corners)
            nearest = std::min(nearest, c.z);
        ASSERT_EQ(nearest < 10.0f, row.overlaps);
        CPhyscAnimModel_Door door = makedoor(1.0f, kQuarterTurn);
        std::uint32_t tick = kT;
        ASSERT_TRUE(door.use(tick));
        tick = swinguntilstill(door, tick, hero);
        EXPECT_EQ(door.state, 2);
        EXPECT_EQ(door.nextdir, 0);
        EXPECT_EQ(door.angle, 0.0f);
        // Stood where he is, the next use stops again.
        ASSERT_TRUE(door.use(tick));
        tick = swinguntilstill(door, tick, hero);
        EXPECT_EQ(door.angle, 0.0f);
        // A step back, 40 along the way his back faces, and it opens.
        const CBox back = turnedhero(CVector3f{80.0f, 100.0f, row.z} +
                                         CVector3f{std::sin(heading), 0.0f, std::cos(heading)} * -40.0f,
                                     {50.0f, 180.0f, 30.0f}, heading);
        ASSERT_TRUE(door.use(tick));
        swinguntilstill(door, tick, back);
        EXPECT_EQ(door.angle, kQuarterTurn);
        EXPECT_EQ(door.nextdir, -1);
    }
}

TEST(DoorSwing, RefusesToSwingIntoTheHeroAndRemembersItsWay)
{
    struct Row {
        std::string name;
        bool startopen;
        CBox hero;
        std::int32_t nextdir;
        float endangle;
    };
    const std::vector<Row> rows = {
        // Opening turns the door towards -z, into a hero standing there.
        {"opening", false, sizedbox({50.0f, 100.0f, -30.0f}, {20.0f, 180.0f, 20.0f}), 0, kQuarterTurn},
        // Closing from a quarter turn sweeps x > 0, z < 0.
        {"closing", true, sizedbox({20.0f, 100.0f, -50.0f}, {20.0f, 180.0f, 20.0f}), 1, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPhyscAnimModel_Door door = makedoor(1.0f, kQuarterTurn);
        door.modelex.decalsmanager_model.adddecal(door.modelex.model, 0, decalweapon(20, 20, 1000000, 1000000),
                                                  {50.0f, 40.0f, 10.0f}, kT);
        std::uint32_t tick = kT;
        if (row.startopen) {
            ASSERT_TRUE(door.use(tick));
            tick = swinguntilstill(door, tick, farhero);
            ASSERT_EQ(door.angle, kQuarterTurn);
        }
        const float startangle = door.angle;
        ASSERT_TRUE(door.use(tick));

        // Swing until a step is refused; that step changes nothing but the state.
        bool refused = false;
        for (int i = 0; i < 200 && !refused; ++i, tick += 40) {
            const CPhyscAnimModel_Door before = door;
            door.update(tick, row.hero);
            if (door.state != 2)
                continue;
            refused = true;
            EXPECT_EQ(door.nextdir, row.nextdir);
            EXPECT_EQ(door.angle, before.angle);
            EXPECT_EQ(door.modelex.model.verts_vec, before.modelex.model.verts_vec);
            EXPECT_EQ(door.modelex.modelbox, before.modelex.modelbox);
            EXPECT_EQ(door.modelex.decalsmanager_model.decals_vec[0].localtrifans_vec,
                      before.modelex.decalsmanager_model.decals_vec[0].localtrifans_vec);
            EXPECT_EQ(door.modelex.decalsmanager_model.decals_vec[0].localcentre,
                      before.modelex.decalsmanager_model.decals_vec[0].localcentre);
        }
        ASSERT_TRUE(refused);
        const float stuck = door.angle;
        EXPECT_NE(stuck, startangle) << "the door should swing before it meets the hero";
        EXPECT_GT(stuck, 0.0f);
        EXPECT_LT(stuck, kQuarterTurn);

        // The hero stays: a use resumes the same way, and the door stops again at the hero.
        ASSERT_TRUE(door.use(tick));
        EXPECT_EQ(door.state, row.nextdir == 0 ? 1 : 3);
        tick = swinguntilstill(door, tick, row.hero);
        EXPECT_EQ(door.state, 2);
        EXPECT_EQ(door.nextdir, row.nextdir);
        EXPECT_NEAR(door.angle, stuck, 0.05f);

        // The hero steps aside: the swing finishes.
        ASSERT_TRUE(door.use(tick));
        swinguntilstill(door, tick, farhero);
        EXPECT_EQ(door.angle, row.endangle);
        EXPECT_EQ(door.nextdir, -1);
    }
}

// His box already reaches into the door's box where it stands (the use found him in its way):
// every step touches him, into his box or out of it, and is refused at once; the door stays where
// it stood, and once he is out of its way a use goes on the same way to the end of the swing. The
// open door's box is x in [-5, 5], z in [-95, 5].
TEST(DoorSwing, ADoorAlreadyInHisBoxStopsEitherWay)
{
    struct Row {
        const char* name;
        bool startopen;
        CBox hero;
    };
    const Row rows[] = {
        {"opening into him", false, sizedbox({70.0f, 100.0f, -10.0f}, {20.0f, 180.0f, 30.0f})},
        {"opening away from him", false, sizedbox({70.0f, 100.0f, 20.0f}, {20.0f, 180.0f, 30.0f})},
        {"closing into him", true, sizedbox({8.0f, 100.0f, -60.0f}, {20.0f, 180.0f, 20.0f})},
        {"closing away from him", true, sizedbox({-8.0f, 100.0f, -60.0f}, {20.0f, 180.0f, 20.0f})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::uint32_t tick = kT;
        CPhyscAnimModel_Door door = makedoor(1.0f, kQuarterTurn);
        ASSERT_NO_FATAL_FAILURE(openwithnoonenear(door, row.startopen, tick));
        ASSERT_FALSE(row.hero.outsideplanes(door.modelex.modelbox)) << "his box reaches into the door";
        const float startangle = door.angle;
        const std::vector<CVector3f> startcorners = door.modelex.model.verts_vec;
        ASSERT_TRUE(door.use(tick));
        tick = swinguntilstill(door, tick, row.hero);
        EXPECT_EQ(door.state, 2);
        EXPECT_EQ(door.angle, startangle);
        EXPECT_EQ(door.modelex.model.verts_vec, startcorners);
        EXPECT_EQ(door.nextdir, row.startopen ? 1 : 0) << "a use goes on the same way";
        ASSERT_TRUE(door.use(tick));
        swinguntilstill(door, tick, farhero);
        EXPECT_EQ(door.angle, row.startopen ? 0.0f : kQuarterTurn);
        EXPECT_EQ(door.nextdir, -1);
    }
}

// Asked before a use, whether the swing it starts goes to its end clear of him is what the
// swing then does, step by step: heroes in its way, clear of it and already in its body (where
// it goes nowhere, whichever way it turns), from shut and from open.
TEST(DoorSwing, WhetherASwingGoesClearIsWhatTheSwingThenDoes)
{
    struct Row {
        const char* name;
        bool startopen;
        CBox hero;
        bool clear;
    };
    const Row rows[] = {
        {"opening, far off", false, farhero, true},
        {"closing, far off", true, farhero, true},
        {"opening towards him", false, sizedbox({50.0f, 100.0f, -30.0f}, {20.0f, 180.0f, 20.0f}), false},
        {"closing towards him", true, sizedbox({20.0f, 100.0f, -50.0f}, {20.0f, 180.0f, 20.0f}), false},
        {"opening into him, in its body", false, sizedbox({70.0f, 100.0f, -10.0f}, {20.0f, 180.0f, 30.0f}), false},
        {"opening away from him, in its body", false, sizedbox({70.0f, 100.0f, 20.0f}, {20.0f, 180.0f, 30.0f}), false},
        {"closing into him, in its body", true, sizedbox({8.0f, 100.0f, -60.0f}, {20.0f, 180.0f, 20.0f}), false},
        {"closing away from him, in its body", true, sizedbox({-8.0f, 100.0f, -60.0f}, {20.0f, 180.0f, 20.0f}), false},
        {"beside the hinge, behind the open door", true, sizedbox({-40.0f, 100.0f, -40.0f}, {20.0f, 180.0f, 20.0f}),
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::uint32_t tick = kT;
        CPhyscAnimModel_Door door = makedoor(1.0f, kQuarterTurn);
        ASSERT_NO_FATAL_FAILURE(openwithnoonenear(door, row.startopen, tick));
        EXPECT_EQ(door.swingsclearof(row.hero, 0.04f), row.clear);
        ASSERT_TRUE(door.use(tick));
        swinguntilstill(door, tick, row.hero);
        EXPECT_EQ(door.angle == (row.startopen ? 0.0f : kQuarterTurn), row.clear) << "ended at " << door.angle;
        // Stopped on him, the next use would go on the same way and stop again.
        if (!row.clear) {
            ASSERT_TRUE(door.heldbyhero());
            EXPECT_FALSE(door.swingsclearof(row.hero, 0.04f));
            EXPECT_TRUE(door.swingsclearof(farhero, 0.04f));
        }
    }
}

TEST(DoorSwing, DecalsTurnWithTheDoor)
{
    CPhyscAnimModel_Door door = makedoor(1.0f, kQuarterTurn);
    CDecalsManager& decals = door.modelex.decalsmanager_model;
    decals.adddecal(door.modelex.model, 0, decalweapon(20, 20, 1000000, 1000000), {50.0f, 40.0f, 10.0f}, kT);
    ASSERT_EQ(decals.decals_vec.size(), 1u);
    EXPECT_EQ(decals.ownerpos, doorhinge);
    door.update(kT, farhero);
    const CDecal closed = decals.decals_vec[0];
    ASSERT_FALSE(closed.worldtrifans_vec[0].vertdata_vec.empty());
    expectdoornear(closed.worldcentre, {50.0f, 40.0f, 10.0f}, 0.001f, "centre on the closed door");

    ASSERT_TRUE(door.use(kT));
    swinguntilstill(door, kT, farhero);
    ASSERT_EQ(door.angle, kQuarterTurn);
    const CDecal& open = decals.decals_vec[0];
    expectdoornear(open.worldcentre, turnedabouty(closed.worldcentre, doorhinge, kQuarterTurn), 0.01f, "centre");
    for (std::size_t f = 0; f < closed.worldtrifans_vec.size(); ++f)
        for (std::size_t k = 0; k < closed.worldtrifans_vec[f].vertdata_vec.size(); ++k)
            expectdoornear(open.worldtrifans_vec[f].vertdata_vec[k].pos,
                       turnedabouty(closed.worldtrifans_vec[f].vertdata_vec[k].pos, doorhinge, kQuarterTurn), 0.01f,
                       "fan " + std::to_string(f) + " vertex " + std::to_string(k));
}

TEST(DoorUse, UseStartsOnlyAStillDoorAndPicksItsWay)
{
    struct Row {
        std::int32_t state, nextdir;
        bool used;
        std::int32_t newstate;
    };
    const std::vector<Row> rows = {
        {0, -1, true, 1}, {2, -1, true, 3}, {2, 0, true, 1}, {2, 1, true, 3}, {1, -1, false, 1}, {3, -1, false, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("state " + std::to_string(row.state) + " nextdir " + std::to_string(row.nextdir));
        CPhyscAnimModel_Door door = makedoor(1.0f, 1.0f);
        door.state = row.state;
        door.nextdir = row.nextdir;
        door.lasttick = 77;
        EXPECT_EQ(door.use(5000), row.used);
        EXPECT_EQ(door.state, row.newstate);
        EXPECT_EQ(door.lasttick, row.used ? 4990 : 77);
    }
}

// The use key reaches a door whose hinge is nearer than the reach and beyond the front face of
// his box (the face at the far end of its third axis); the rest of the door does not count.
TEST(DoorUse, ReachIsTheHingeNearAndBeforeHisFrontFace)
{
    const CPhyscAnimModel_Door door = makedoor(1.0f, 1.0f);
    const CVector3f hinge = doorhinge;
    struct Row {
        const char* name;
        CVector3f at;     // his position, his box's middle 100 above it
        CVector3f size;   // his box
        float turn;       // his heading
        bool inreach;
    };
    const Row rows[] = {
        {"before him, near", hinge + CVector3f{0.0f, 0.0f, -40.0f}, {40.0f, 180.0f, 40.0f}, 0.0f, true},
        {"before him, just within reach", hinge + CVector3f{0.0f, 0.0f, -173.2f}, {40.0f, 180.0f, 40.0f}, 0.0f, true},
        {"before him, at the reach", hinge + CVector3f{100.0f, -100.0f, -100.0f}, {40.0f, 180.0f, 40.0f}, 0.0f, false},
        {"before him, too far", hinge + CVector3f{0.0f, 0.0f, -200.0f}, {40.0f, 180.0f, 40.0f}, 0.0f, false},
        {"behind him", hinge + CVector3f{0.0f, 0.0f, 40.0f}, {40.0f, 180.0f, 40.0f}, 0.0f, false},
        // The door's free corners lie beyond his front face, the hinge on it.
        {"on his front face", hinge + CVector3f{50.0f, 0.0f, -20.0f}, {40.0f, 180.0f, 40.0f}, 0.0f, false},
        // Against the door's free end, turned a little away from the hinge (17 degrees): the
        // door's free corners are before his front face, the hinge behind it.
        {"hinge behind his front face, the door before it", {80.0f, 0.0f, -18.0f}, {50.0f, 180.0f, 30.0f}, 0.3f,
         false},
        {"turned half round", {80.0f, 0.0f, -18.0f}, {50.0f, 180.0f, 30.0f}, 0.3f + 3.14159265f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CBox box = turnedhero(row.at + CVector3f{0.0f, 100.0f, 0.0f}, row.size, row.turn);
        EXPECT_EQ(door.inusereach(row.at, box), row.inreach);
    }
    // The case the rows above stand for: the door's corners before him, the hinge not.
    const CBox against = turnedhero({80.0f, 100.0f, -18.0f}, {50.0f, 180.0f, 30.0f}, 0.3f);
    ASSERT_GT(against.planes[5].distance(hinge), 0.0f) << "the hinge behind his front face";
    ASSERT_TRUE(std::any_of(door.modelex.model.verts_vec.begin(), door.modelex.model.verts_vec.end(),
                            [&](const CVector3f& v) { return against.planes[5].distance(v) < 0.0f; }))
        << "a corner of the door before it";
}

// The door turned `by` radians past the closed door (opening turns its free end towards -z)
// beside the hero: it may stand there when its turned culling box lies wholly outside one of his
// face planes, touching counting as outside, and nowhere else, also where it already stands in
// his box and would turn out of it. The closed box is x 0..100, y 0..200, z 0..10.
TEST(DoorSwing, AStepGoesOnlyWhereHisFacePlanesHaveTheDoorOutside)
{
    // His box turned an eighth of a turn, a corner towards the closed door's face at z 10, two
    // units off it: apart from the door, yet each of his faces has part of the door before it.
    const CBox diamond = turnedhero({50.0f, 100.0f, 10.0f + 2.0f + 20.0f / std::sqrt(2.0f)}, {20.0f, 180.0f, 20.0f},
                                    3.14159265f / 4.0f);
    struct Row {
        const char* name;
        float by;
        CBox hero;
        bool goes;
    };
    const Row rows[] = {
        {"shut, apart by his face", 0.0f, sizedbox({50.0f, 100.0f, 27.0f}, {20.0f, 180.0f, 30.0f}), true},
        {"shut, touching his face", 0.0f, sizedbox({50.0f, 100.0f, 25.0f}, {20.0f, 180.0f, 30.0f}), true},
        // Clear of the door's mesh, inside the margin its culling box keeps round it.
        {"shut, half a unit past his face", 0.0f, sizedbox({50.0f, 100.0f, 24.5f}, {20.0f, 180.0f, 30.0f}), false},
        {"shut, apart but outside none of his faces", 0.0f, diamond, false},
        {"opening into him", 0.2f, sizedbox({95.0f, 100.0f, -30.0f}, {20.0f, 180.0f, 30.0f}), false},
        {"opened a little, apart by his face", 0.2f, sizedbox({50.0f, 100.0f, 27.0f}, {20.0f, 180.0f, 30.0f}), true},
        // Shut, the door stands five units deep in this box.
        {"opening out of him, still in his box", 0.2f, sizedbox({50.0f, 100.0f, 20.0f}, {20.0f, 180.0f, 30.0f}),
         false},
        // Turned till the whole door lies west of his box's west face.
        {"opening out of him, past his side", 1.3f, sizedbox({50.0f, 100.0f, 20.0f}, {20.0f, 180.0f, 30.0f}), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CPhyscAnimModel_Door door = makedoor(1.0f, kQuarterTurn);
        EXPECT_EQ(door.turnsclearof(row.by, row.hero), row.goes);
    }
    ASSERT_FALSE(diamond.outsideplanes(makedoor(1.0f, kQuarterTurn).modelex.modelbox));
    for (const CVector3f& c : diamond.corners)
        ASSERT_GT(c.z, 11.9f) << "apart from the closed door";
}

TEST(DoorLoad, ValidationRefusesWhatTheSwingCannotIndex)
{
    struct Row {
        std::string name;
        std::function<void(CPhyscAnimModel_Door&)> spoil;
        std::string error;  // empty: accepted
        CVector3f axis;
    };
    const std::vector<Row> rows = {
        {"sound door", [](CPhyscAnimModel_Door&) {}, "", {0, 1, 0}},
        {"long axis", [](CPhyscAnimModel_Door& d) { d.axis = {0, 0, 2}; }, "", {0, 0, 1}},
        {"zero axis", [](CPhyscAnimModel_Door& d) { d.axis = {}; }, "has a rotation axis without a direction", {}},
        {"axis not a number", [](CPhyscAnimModel_Door& d) { d.axis = {NAN, 0, 0}; },
         "has a rotation axis without a direction", {}},
        {"seven vertices", [](CPhyscAnimModel_Door& d) { d.modelex.model.verts_vec.pop_back(); },
         "has 7 vertices instead of the 8 of a box", {}},
        {"eleven triangles", [](CPhyscAnimModel_Door& d) { d.modelex.model.trifaces_vec.edit().pop_back(); },
         "has 11 triangles instead of the 12 of a box", {}},
        {"no texture layer", [](CPhyscAnimModel_Door& d) { d.modelex.model.textures_vec.clear(); },
         "has no texture frame to draw it with", {}},
        {"eleven texture faces",
         [](CPhyscAnimModel_Door& d) { d.modelex.model.textures_vec[0].texturesex_vec[0].textfaces_vec.edit().pop_back(); },
         "has 11 texture faces in its first texture frame instead of 12", {}},
        {"four corner points", [](CPhyscAnimModel_Door& d) { d.doorverts_tmp.resize(4); },
         "has 4 corner points instead of 8", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPhyscAnimModel_Door door = makedoor(1.0f, 1.0f);
        row.spoil(door);
        std::string error;
        EXPECT_EQ(validatedoor(door, error), row.error.empty());
        EXPECT_EQ(error, row.error);
        if (row.error.empty()) {
            EXPECT_EQ(door.axis, row.axis);
        }
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
