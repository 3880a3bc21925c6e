#include <gtest/gtest.h>

#include <cmath>
#include "geometry/collvolumes.h"
#include "geometry/sweep.h"
#include "player/locomotionframe.h"
#include "support/collisionworld.h"
#include "tests/common/levelparts.h"
#include "tests/common/unitdraw.h"

namespace GAME_TEST_FILE {

using namespace collisionworld;

namespace {

// The models (and doors) under one root leaf, and a character whose enlarged box reaches
// all of them, gathered.
struct SweepWorld {
    CScene scene;
    CAnimModel character;

    SweepWorld(std::vector<CModelEx> models, const CVector3f& centre, const CVector3f& radii,
               std::vector<CModelEx> doors = {})
        : character(makecharacter(centre, radii))
    {
        for (CModelEx& m : models)
            addmodel(scene, std::move(m));
        for (CModelEx& d : doors)
            adddoor(scene, std::move(d));
        makerootleaf(scene);
        // As the level load leaves them.
        buildcollisionreach(scene);
        character.enlargedbox = makecube(centre, 1000);
        collectcollbboxtris(scene, character, {0});
    }

    CCollResult sweep(const CVector3f& motion)
    {
        CCollResult result;
        sweepcollbboxtris(scene, character, motion, result);
        return result;
    }

    std::int32_t modeledge(std::int32_t model, std::int32_t triangle, std::int32_t local) const
    {
        const CTriangle& tri = scene.models_vec[static_cast<std::size_t>(model)]
                                   .model.trifaces_vec[static_cast<std::size_t>(triangle)];
        return static_cast<std::int32_t>(tri.edges_vec[static_cast<std::size_t>(local)]);
    }
};

CModelEx sweeptriangle(const CVector3f& a, const CVector3f& b, const CVector3f& c)
{
    return makemesh({a, b, c}, {{0, 1, 2}});
}

// Floor at y = 0 of edge 2h ending at x = 0: its edge there is local edge 1 of triangle 1.
CModelEx ledge(float h)
{
    return makequad({-2 * h, 0, -h}, {-2 * h, 0, h}, {0, 0, h}, {0, 0, -h});
}

TEST(Sweep, FindsFaceEdgeAndCornerHits)
{
    const CVector3f unit{1, 1, 1};
    struct Case {
        const char* what;
        std::vector<CModelEx> models;
        CVector3f centre, radii, motion;
        std::int32_t kind;
        float t;
        CVector3f point;
        std::int32_t triangle;
        std::int32_t localedge;  // -1 for a face hit
    };
    const std::vector<Case> cases = {
        {"ellipsoid falling onto a floor (floor probe)", {makefloor(0, 200)}, {50, 60, -50}, {20, 50, 20},
         {0, -40, 0}, 1, 0.25f, {50, 0, -50}, 1, -1},
        {"ellipsoid walking into a wall", {makewallfacingminusx(100, 200)}, {50, 0, 30}, {20, 50, 20},
         {60, 0, 0}, 1, 0.5f, {100, 0, 30}, 0, -1},
        {"touching a wall, moving a little into it", {makewallfacingminusx(100, 200)}, {99, 0, 30}, unit,
         {0.5f, 0, 5}, 1, 0.0f, {100, 0, 30}, 0, -1},
        {"stepping off towards a floor's end edge", {ledge(5)}, {2, 0.5f, 0}, unit, {-2, 0, 0}, 2,
         (2 - std::sqrt(0.75f)) / 2, {0, 0, 0}, 1, 1},
        {"already cutting the plane, sinking past the edge", {ledge(5)}, {0.9f, 0.5f, 0}, unit, {0, -2, 0}, 2,
         (0.5f - std::sqrt(0.19f)) / 2, {0, 0, 0}, 1, 1},
        // Met as the start of edge 0 and again as the end of edge 2 at the same t: edge 0 stays.
        {"into a corner", {sweeptriangle({0, 0, 0}, {0, 0, -10}, {-10, 0, 0})}, {2, 0.5f, 2}, unit, {-2, 0, -2}, 3,
         (2 - std::sqrt(0.375f)) / 2, {0, 0, 0}, 0, 0},
        // The edge and its end corner are met at exactly t = 0.5: the edge, tested first, stays.
        {"edge end met with its corner", {sweeptriangle({1.5f, 0, 0}, {1.5f, 0, 5}, {6, 0, 0})}, {0, 0, 0}, unit,
         {1, 0, 0}, 2, 0.5f, {1.5f, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SweepWorld world(c.models, c.centre, c.radii);
        const CCollResult r = world.sweep(c.motion);
        EXPECT_EQ(r.hit, 1) << c.what;
        EXPECT_EQ(r.kind, c.kind) << c.what;
        EXPECT_NEAR(r.t, c.t, 1e-5f) << c.what;
        EXPECT_NEAR(r.point.x, c.point.x, 1e-3f) << c.what;
        EXPECT_NEAR(r.point.y, c.point.y, 1e-3f) << c.what;
        EXPECT_NEAR(r.point.z, c.point.z, 1e-3f) << c.what;
        EXPECT_EQ(r.model, 0) << c.what;
        EXPECT_EQ(r.isdoor, 0) << c.what;
        EXPECT_EQ(r.triangle, c.triangle) << c.what;
        EXPECT_EQ(r.edgehit, c.localedge >= 0 ? 1 : 0) << c.what;
        EXPECT_EQ(r.edge, c.localedge >= 0 ? world.modeledge(0, c.triangle, c.localedge) : -1) << c.what;
    }
}

TEST(Sweep, MissesLeaveTheResultAlone)
{
    struct Case {
        const char* what;
        CModelEx model;
        CVector3f centre, radii, motion;
    };
    const Case cases[] = {
        {"falling short of the floor", makefloor(0, 200), {0, 60, 0}, {20, 50, 20}, {0, -5, 0}},
        {"sliding along a wall at contact distance", makewallfacingminusx(100, 200), {99, 0, 0}, {1, 1, 1},
         {0, 0, 5}},
        {"moving away from a floor", makefloor(0, 200), {0, 1.5f, 0}, {1, 1, 1}, {0, 3, 0}},
        {"no motion", makefloor(0, 200), {0, 1, 0}, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SweepWorld world({c.model}, c.centre, c.radii);
        CCollResult r;
        r.flag = 7;
        EXPECT_FALSE(sweepcollbboxtris(world.scene, world.character, c.motion, r)) << c.what;
        CCollResult expected;
        expected.flag = 7;
        EXPECT_EQ(r, expected) << c.what;
    }
}

TEST(Sweep, FaceHitAfterAnEdgeHitKeepsTheEdgeFlagAndEdge)
{
    // Gathered first: a wall in the plane z = 0 whose top edge the sphere meets at t = 0.6;
    // then a floor met face on at t = 0.4.
    const float top = 2.0f - 0.6f - std::sqrt(0.75f);
    SweepWorld world({sweeptriangle({-5, top, 0}, {5, top, 0}, {0, top - 10, 0}), makefloor(0.6f, 10)},
                     {0, 2, 0.5f}, {1, 1, 1});
    CCollResult r;
    EXPECT_TRUE(sweepcollbboxtris(world.scene, world.character, {0, -1, 0}, r));
    EXPECT_EQ(r.kind, CCollResult::kind_face);
    EXPECT_NEAR(r.t, 0.4f, 1e-5f);
    EXPECT_EQ(r.model, 1);
    EXPECT_EQ(r.triangle, 0);
    EXPECT_EQ(r.edgehit, 1);
    EXPECT_EQ(r.edge, world.modeledge(0, 0, 0));

    // The wall alone: its edge.
    world.character.collbboxtris_vec.resize(1);
    r = CCollResult{};
    EXPECT_TRUE(sweepcollbboxtris(world.scene, world.character, {0, -1, 0}, r));
    EXPECT_EQ(r.kind, CCollResult::kind_edge);
    EXPECT_NEAR(r.t, 0.6f, 1e-5f);
}

TEST(Sweep, PlaneContactOutsideTheTriangleHidesLaterEdges)
{
    // The sphere meets the floor's plane at t = 0.4 above triangle 0 and triangle 1's
    // diagonal edge only at t ~ 0.465.
    SweepWorld world({makefloor(0.6f, 10)}, {0, 2, 0.5f}, {1, 1, 1});
    const CAnimModel::CCollBBoxTri outside = makecollbboxtri(world.scene, 0, false, 1);
    const CAnimModel::CCollBBoxTri inside = makecollbboxtri(world.scene, 0, false, 0);

    world.character.collbboxtris_vec = {outside};
    CCollResult r;
    EXPECT_FALSE(sweepcollbboxtris(world.scene, world.character, {0, -1, 0}, r));
    EXPECT_EQ(r, CCollResult{});

    world.character.collbboxtris_vec = {outside, inside};
    EXPECT_TRUE(sweepcollbboxtris(world.scene, world.character, {0, -1, 0}, r));
    EXPECT_EQ(r.kind, CCollResult::kind_face);
    EXPECT_EQ(r.triangle, 0);
    EXPECT_NEAR(r.t, 0.4f, 1e-5f);
    EXPECT_EQ(r.edgehit, 0);
}

TEST(Sweep, EqualContactsKeepTheFirstGathered)
{
    // Two identical floors: the one gathered first holds the hit, whatever its index.
    SweepWorld world({makefloor(0, 200), makefloor(0, 200)}, {0, 60, 30}, {20, 50, 20});
    EXPECT_EQ(world.sweep({0, -40, 0}).model, 0);

    auto& reps = world.scene.octreenodes_vec[0].model_octree_rep_vec;
    std::swap(reps[0], reps[1]);
    collectcollbboxtris(world.scene, world.character, {0});
    EXPECT_EQ(world.sweep({0, -40, 0}).model, 1);

    // The same for edge hits.
    SweepWorld edges({ledge(5), ledge(5)}, {2, 0.5f, 0}, {1, 1, 1});
    CCollResult r = edges.sweep({-2, 0, 0});
    EXPECT_EQ(r.kind, CCollResult::kind_edge);
    EXPECT_EQ(r.model, 0);
    auto& edgereps = edges.scene.octreenodes_vec[0].model_octree_rep_vec;
    std::swap(edgereps[0], edgereps[1]);
    collectcollbboxtris(edges.scene, edges.character, {0});
    EXPECT_EQ(edges.sweep({-2, 0, 0}).model, 1);
}

TEST(Sweep, ResultAccumulatesOverSweepsUntilReset)
{
    SweepWorld world({makefloor(0, 200)}, {0, 60, 30}, {20, 50, 20});
    CCollResult r;
    r.flag = 3;
    EXPECT_TRUE(sweepcollbboxtris(world.scene, world.character, {0, -40, 0}, r));
    const CCollResult first = r;
    EXPECT_NEAR(first.t, 0.25f, 1e-6f);

    // A miss and a later contact change nothing, and still report the hit held.
    EXPECT_TRUE(sweepcollbboxtris(world.scene, world.character, {0, -5, 0}, r));
    EXPECT_EQ(r, first);
    EXPECT_TRUE(sweepcollbboxtris(world.scene, world.character, {0, -20, 0}, r));
    EXPECT_EQ(r, first);
    // A nearer one replaces it.
    EXPECT_TRUE(sweepcollbboxtris(world.scene, world.character, {0, -100, 0}, r));
    EXPECT_NEAR(r.t, 0.1f, 1e-6f);
    EXPECT_EQ(r.flag, 3);

    // Nothing gathered: nothing changes.
    world.character.collbboxtris_vec.clear();
    const CCollResult held = r;
    EXPECT_TRUE(sweepcollbboxtris(world.scene, world.character, {0, -100, 0}, r));
    EXPECT_EQ(r, held);
}

TEST(Sweep, GathersCollidingModelsAndDoorsPerNode)
{
    CScene scene;
    addmodel(scene, makefloor(0, 200));
    CModelEx ghost = makewallfacingminusx(120, 200);
    ghost.colltest = 0;
    addmodel(scene, std::move(ghost));
    addmodel(scene, makefloor(5000, 200));                 // far above: culled by its box
    adddoor(scene, makewallfacingminusx(100, 200));
    addleaf(scene, makecube({}, 10000), {});
    scene.octreenodes_vec[0].childnodes_vec = {1, 2, 3};
    addleaf(scene, makecube({}, 1000), {0, 1, 2}, {0});
    addleaf(scene, makecube({}, 1000), {0});
    addleaf(scene, makecube({0, -3000, 0}, 1000), {0});   // culled by its box

    CAnimModel character = makecharacter({50, 60, 0}, {20, 50, 20});
    character.enlargedbox = makecube({50, 60, 0}, 300);
    character.collbboxtris_vec = {{7, 7}};
    collectcollbboxtris(scene, character, {1, 2, 3});

    struct Want {
        const CModelEx* model;
        std::uint32_t triangle;
    };
    const CModelEx* floor = &scene.models_vec[0];
    const CModelEx* door = &scene.scenedoors[0].modelex;
    const std::vector<Want> want = {{floor, 0}, {floor, 1}, {door, 0}, {door, 1}, {floor, 0}, {floor, 1}};
    ASSERT_EQ(character.collbboxtris_vec.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(&collbboxtrimodel(scene, character.collbboxtris_vec[i]), want[i].model) << i;
        EXPECT_EQ(character.collbboxtris_vec[i].tri_index, want[i].triangle) << i;
    }

    // Walking into the door reports the door.
    CCollResult r;
    EXPECT_TRUE(sweepcollbboxtris(scene, character, {60, 0, 0}, r));
    EXPECT_EQ(r.isdoor, 1);
    EXPECT_EQ(r.model, 0);
    EXPECT_EQ(collresultmodel(scene, r), door);
    EXPECT_NEAR(r.t, 0.5f, 1e-5f);
    EXPECT_EQ(collresultmodel(scene, CCollResult{}), nullptr);
}

TEST(Sweep, SetCollVolumesPosMovesOnlyTheMatrices)
{
    CAnimModel c = makecharacter({0, 0, 0}, {20, 50, 20});
    const CBox box = c.mainbox;
    setcollvolumespos(c, {40, 100, -20});
    EXPECT_EQ(transformpoint(c.collsphere.tounit, {40, 100, -20}), CVector3f());
    const CVector3f surface = transformpoint(c.collsphere.fromunit, {1, 0, 0});
    EXPECT_FLOAT_EQ(surface.x, 60);
    EXPECT_FLOAT_EQ(surface.y, 100);
    EXPECT_FLOAT_EQ(surface.z, -20);
    EXPECT_EQ(transformpoint(c.mainbox.worldtobox, {40, 100, -20}), CVector3f());
    EXPECT_EQ(c.mainbox.worldtoboxtransposed, transposed(c.mainbox.worldtobox));
    EXPECT_EQ(c.collsphere.centre, CVector3f());
    EXPECT_EQ(c.mainbox.centre, box.centre);
    EXPECT_EQ(c.mainbox.corners, box.corners);
    EXPECT_EQ(c.mainbox.planes, box.planes);
}

}  // namespace

namespace {

// The sweep carries every plane through one inversion of `tounit`; the plain form inverts
// per plane. Both must give the same bits.
TEST(Sweep, InvertingOncePerSweepGivesTheSameResults)
{
    const CAnimModel c = makecharacter({3, 40, -7}, {20, 50, 30});
    CMatrix4x4f inverse = c.collsphere.tounit;
    ASSERT_TRUE(inverse.invert());
    const CMatrix4x4f X = transposed(inverse);
    const CModelEx overhang = makemesh({{100, 0, -100}, {100, 0, 100}, {50, 100, 0}}, {{0, 1, 2}});
    const CPlane planes[] = {makefloor(0, 10).model.trifaces_vec[0].plane,
                             makewallfacingminusx(30, 10).model.trifaces_vec[1].plane,
                             overhang.model.trifaces_vec[0].plane};
    const CVector3f motions[] = {{0, -40, 0}, {60, 0, 5}, {80, -30, 10}};
    for (const CPlane& plane : planes) {
        CPlane plain, carried;
        CMatrix4x4f plainX;
        ASSERT_TRUE(transformplane(plane, c.collsphere.tounit, plain, plainX));
        transformplaneby(plane, X, carried);
        EXPECT_EQ(carried.equation, plain.equation);
        EXPECT_EQ(carried.unitequation, plain.unitequation);
        for (const CVector3f& v : motions) {
            CVector3f q1, q2;
            float t1 = -1, t2 = -1;
            const bool met1 = sweepellipsoidplane(c.collsphere, plane, v, q1, t1);
            const bool met2 = sweepellipsoidplane(c.collsphere, X, plane, v, q2, t2);
            EXPECT_EQ(met1, met2);
            EXPECT_EQ(t1, t2);
            EXPECT_EQ(q1, q2);
        }
    }
}

}  // namespace

namespace {

// A fixed stream of numbers for the strewn worlds below.
class Strew {
public:
    explicit Strew(std::uint32_t seed) : draw_{seed} {}
    float next(float lo, float hi) { return lo + (hi - lo) * draw_(); }
    // 150 triangles of up to `size` about points spread over x, z in -400 .. 400 and y from
    // `lowest` to 400.
    CModelEx triangles(float lowest, float size)
    {
        std::vector<CVector3f> verts;
        std::vector<Tri> tris;
        for (std::uint32_t i = 0; i < 150; ++i) {
            const CVector3f at{next(-400, 400), next(lowest, 400), next(-400, 400)};
            const float s = next(5, size);
            verts.push_back(at);
            verts.push_back(at + CVector3f{next(-s, s), next(-s, s), next(-s, s)});
            verts.push_back(at + CVector3f{next(-s, s), next(-s, s), next(-s, s)});
            tris.push_back({3 * i, 3 * i + 1, 3 * i + 2});
        }
        return makemesh(verts, tris);
    }

private:
    testsupport::UnitDraw draw_;
};

// Passing over the triangles outside the box the ellipsoid sweeps finds what testing every
// gathered triangle finds: triangles strewn from touching to well out of reach, around an
// ellipsoid, swept in every direction, with near misses at the ends of the motion.
TEST(Sweep, PassingOverTrianglesOutOfReachKeepsEveryResult)
{
    Strew strew(12345);
    const CModelEx strewn = strew.triangles(-200, 120);
    const auto next = [&](float lo, float hi) { return strew.next(lo, hi); };
    // A floor ten units below the ellipsoid's lowest point.
    SweepWorld world({strewn, makefloor(-60.0f, 400.0f)}, {0, 0, 0}, {20, 50, 30});
    std::vector<CVector3f> motions;
    for (int m = 0; m < 200; ++m)
        motions.push_back({next(-150, 150), next(-150, 150), next(-150, 150)});
    // Read from the reach table the level load builds, and measured per triangle for objects
    // without one.
    for (const bool table : {true, false}) {
        if (!table)
            for (CModelEx& model : world.scene.models_vec)
                model.trireach_table.clear();
        int hits = 0;
        for (std::size_t m = 0; m < motions.size(); ++m) {
            CCollResult fast, plain;
            const bool a = sweepcollbboxtris(world.scene, world.character, motions[m], fast);
            const bool b = sweepcollbboxtrisplain(world.scene, world.character, motions[m], plain);
            ASSERT_EQ(a, b) << m << " table " << table;
            ASSERT_EQ(fast, plain) << m << " table " << table;
            hits += a ? 1 : 0;
        }
        EXPECT_GT(hits, 20);
        EXPECT_LT(hits, 200);
    }
}

// A segment probe passing over the triangles out of its reach finds what testing every
// gathered triangle finds: segments through, along, just short of and just past the strewn
// triangles, nearly parallel to their planes among them, where a crossing a hair beyond an
// end is taken at that end.
TEST(Sweep, SegmentProbesPassingOverTrianglesOutOfReachKeepEveryResult)
{
    Strew strew(777);
    CModelEx strewn = strew.triangles(-400, 150);
    const auto next = [&](float lo, float hi) { return strew.next(lo, hi); };
    strewn.canclimb = 1;
    SweepWorld world({std::move(strewn), makefloor(-60.0f, 400.0f)}, {0, 0, 0}, {20, 50, 30});
    const std::vector<std::uint32_t> nodes;
    const CLocomotionFrame frame{world.scene, world.character, nodes, 0, 0, 0, {}};
    const std::vector<CModelEx>& models = world.scene.models_vec;
    int hits = 0, probes = 0;
    for (int m = 0; m < 600; ++m) {
        // Aimed at a point of a triangle, or of its plane just off it, from anywhere.
        const CModelEx& model = models[static_cast<std::size_t>(m) % 2];
        const CTriangle& tri = model.model.trifaces_vec[static_cast<std::size_t>(m * 7) % model.model.trifaces_vec.size()];
        const float u = next(-0.1f, 1.0f), w = next(-0.1f, 1.0f - u);
        const CVector3f target = tri.cornerpoints[0] + (tri.cornerpoints[1] - tri.cornerpoints[0]) * u +
                                 (tri.cornerpoints[2] - tri.cornerpoints[0]) * w;
        CVector3f motion{next(-200, 200), next(-200, 200), next(-200, 200)};
        if (m % 3 == 0) {
            // Nearly along the plane.
            const CVector3f n = tri.plane.unitnormal();
            motion = motion - n * dot(n, motion) + n * next(-0.01f, 0.01f);
        }
        // Ending anywhere from well short of the target to well past it, and a hair either side.
        const float reach = m % 5 == 0 ? 1.0f + next(-0.002f, 0.002f) : next(0.2f, 2.0f);
        const CVector3f start = target - motion * reach;
        for (const bool climbable : {false, true}) {
            const CCollResult fast = segmentprobe(frame, start, motion, climbable);
            const CCollResult plain = segmentprobeplain(frame, start, motion, climbable);
            ASSERT_EQ(fast, plain) << m << " climbable " << climbable;
            hits += plain.hit;
            ++probes;
        }
    }
    EXPECT_GT(hits, probes / 4);
    EXPECT_LT(hits, probes);
}

// A door's triangles move with its swing; the sweeps must meet it where it has swung to,
// not where its reach was measured when the level was loaded.
TEST(Sweep, ASwungDoorIsMetWhereItStands)
{
    constexpr std::uint32_t start = 100000;
    struct Case {
        const char* what;
        int steps;               // 40 ms swing steps after the use
        bool hit;
    };
    const Case cases[] = {
        {"shut: it stands across the path's end, clear of him", 0, false},
        {"swung a quarter turn: across his path", 60, true},
    };
    for (const Case& c : cases) {
        CScene scene;
        // 100 wide along x from its hinge at x = 0, 200 high, 10 thick; it swings about y.
        CPhyscAnimModel_Door door = testsupport::boxdoor({50, 100, 0}, {100, 200, 10}, 0);
        door.modelex.model.nodeposition = {0, 100, 0};
        door.angspeed = 1.0f;
        door.maxangle = 1.5707964f;
        scene.scenedoors.push_back(std::move(door));
        makerootleaf(scene);
        buildcollisionreach(scene);
        CPhyscAnimModel_Door& d = scene.scenedoors[0];
        ASSERT_TRUE(d.use(start));
        const CBox farhero = makecube({5000, 0, 5000}, 20);
        for (int i = 0; i < c.steps; ++i)
            d.update(start + 40 * static_cast<std::uint32_t>(i), farhero);

        // He walks along x at z = -50, where the swung door now stands (x -5 .. 5, z -100 .. 0).
        CAnimModel character = makecharacter({-60, 100, -50}, {20, 50, 20});
        character.enlargedbox = makecube({-60, 100, -50}, 1000);
        collectcollbboxtris(scene, character, {0});
        CCollResult fast, plain;
        const bool a = sweepcollbboxtris(scene, character, {60, 0, 0}, fast);
        const bool b = sweepcollbboxtrisplain(scene, character, {60, 0, 0}, plain);
        EXPECT_EQ(b, c.hit) << c.what;
        EXPECT_EQ(a, b) << c.what;
        EXPECT_EQ(fast, plain) << c.what;
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
