/*
 * Checks the life of a decal from the hit on a mesh to its removal. adddecal clips the hit
 * triangle and its neighbours against a box around the hit and stores the pieces as fans relative
 * to the mesh's node; updatedecals then writes the placed and faded world copies and drops expired
 * decals, so world data is valid only after it has run. Further tests cover the depth change to
 * the projection, the queue that adddecalsfromhits empties, and a door that is hit after turning.
 * Most expected values come from a flat floor whose two triangles meet on the line x = z.
 */
#include "render/decal.h"
#include "render/decals.h"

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

using Vert = CDecal::CTriFan::CVertData;

constexpr float kDecalTol = 1e-3f;

void expectnear(const CVector3f& a, const CVector3f& b, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, kDecalTol) << what;
    EXPECT_NEAR(a.y, b.y, kDecalTol) << what;
    EXPECT_NEAR(a.z, b.z, kDecalTol) << what;
}

// Twice the signed area of a fan in the x-z plane.
float fanarea(const std::vector<Vert>& v)
{
    // The loop closes the outline by wrapping from the last vertex to the first, and the sum is
    // halved and stripped of its sign at the end, so either winding gives the plain area. Height
    // is ignored: this suits fans on the floor only. A 20 by 10 rectangle sums to 400 and returns
    // 200, an empty fan returns 0.
    float twice = 0.0f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const CVector3f& a = v[i].pos;
        const CVector3f& b = v[(i + 1) % v.size()].pos;
        twice += a.x * b.z - b.x * a.z;
    }
    return std::fabs(twice) / 2.0f;
}

TEST(DecalBuild, HitInsideOneFloorTriangleGivesTheRectangleFan)
{
    const CVector3f node{10.0f, 0.0f, 5.0f};
    const CModel floor = floorquad(node);
    const CVector3f hit{-50.0f, 0.0f, 20.0f};
    // Width 20 along z (10 to 30), length 10 along x (-55 to -45): all within triangle 0.
    CDecalsManager manager;
    manager.adddecal(floor, 0, decalweapon(20.0f, 10.0f, 5000, 10000, 7), hit, 1000);

    ASSERT_EQ(manager.decals_vec.size(), 1u);
    const CDecal& decal = manager.decals_vec[0];
    EXPECT_EQ(manager.ownerpos, node);
    EXPECT_EQ(decal.texid, 7u);
    EXPECT_EQ(decal.fadetimethresh, 5000);
    EXPECT_EQ(decal.timetolive, 10000);
    EXPECT_EQ(decal.creationtime, 1000u);
    ASSERT_EQ(decal.localtrifans_vec.size(), 2u);
    ASSERT_EQ(decal.worldtrifans_vec.size(), 2u);
    // Clipping the second triangle leaves nothing, but its fan keeps its place in both lists. Code
    // that walks the fans has to accept empty ones.
    EXPECT_TRUE(decal.localtrifans_vec[1].vertdata_vec.empty());
    EXPECT_TRUE(decal.worldtrifans_vec[1].vertdata_vec.empty());

    // The fan runs round the rectangle: four corners, each once, neighbours sharing a side;
    // u runs 0..1 along z across the width, v along x across the length.
    const std::vector<Vert>& fan = decal.localtrifans_vec[0].vertdata_vec;
    ASSERT_EQ(fan.size(), 4u);
    std::vector<int> seen(4, 0);
    for (std::size_t i = 0; i < fan.size(); ++i) {
        const Vert& v = fan[i];
        // Local fans are relative to the mesh's node, so the node is added back before comparing
        // with world coordinates.
        const CVector3f world = v.pos + node;
        const int xhigh = std::fabs(world.x + 45.0f) < kDecalTol;
        const int zhigh = std::fabs(world.z - 30.0f) < kDecalTol;
        ASSERT_TRUE(xhigh || std::fabs(world.x + 55.0f) < kDecalTol) << "vertex " << i;
        ASSERT_TRUE(zhigh || std::fabs(world.z - 10.0f) < kDecalTol) << "vertex " << i;
        EXPECT_NEAR(world.y, 0.0f, kDecalTol);
        // The two flags number the corners 0 to 3: x -45 with z 10, for example, is 2 * 1 + 0 = 2.
        // Each count must end at 1, which rules out a repeated corner and a missing one.
        ++seen[2 * xhigh + zhigh];
        EXPECT_NEAR(v.texcoord.x, static_cast<float>(zhigh), kDecalTol) << "vertex " << i;
        EXPECT_NEAR(v.texcoord.y, static_cast<float>(xhigh), kDecalTol) << "vertex " << i;
        EXPECT_EQ(v.alpha, 1.0f);
        EXPECT_EQ(v.color, CVector3f(1.0f, 1.0f, 1.0f));
        const CVector3f next = fan[(i + 1) % fan.size()].pos;
        const bool samex = std::fabs(next.x - v.pos.x) < kDecalTol;
        const bool samez = std::fabs(next.z - v.pos.z) < kDecalTol;
        // Neighbours on a side agree in exactly one of x and z. A diagonal step agrees in neither
        // and a doubled vertex in both, so either one makes the flags equal and fails.
        EXPECT_NE(samex, samez) << "vertices " << i << " and " << (i + 1) % fan.size() << " are not a side";
    }
    EXPECT_EQ(seen, std::vector<int>(4, 1));
    expectnear(decal.localcentre, hit - node, "local centre");

    // The age is 0 here, so this call only places the decal and leaves alpha at 1. The reference
    // to the local fan still points into decals_vec, which works because the one decal stays in
    // its slot.
    manager.updatedecals(1000);
    const CDecal& placed = manager.decals_vec[0];
    expectnear(placed.worldcentre, hit, "world centre");
    for (std::size_t i = 0; i < fan.size(); ++i) {
        const Vert& w = placed.worldtrifans_vec[0].vertdata_vec[i];
        EXPECT_EQ(w.pos, fan[i].pos + node);
        EXPECT_EQ(w.texcoord, fan[i].texcoord);
        EXPECT_EQ(w.alpha, 1.0f);
    }
}

TEST(DecalBuild, HitOnTheSharedEdgeCoversTheRectangleWithBothTriangles)
{
    const CModel floor = floorquad({});
    CDecalsManager manager;
    // The hit lies on the diagonal, so each triangle holds part of the box: 15 either way along x
    // and 10 along z.
    manager.adddecal(floor, 0, decalweapon(20.0f, 30.0f, 5000, 10000), {0.0f, 0.0f, 0.0f}, 0);
    ASSERT_EQ(manager.decals_vec.size(), 1u);
    const CDecal& decal = manager.decals_vec[0];
    ASSERT_EQ(decal.localtrifans_vec.size(), 2u);
    float area = 0.0f;
    for (const CDecal::CTriFan& fan : decal.localtrifans_vec) {
        EXPECT_GE(fan.vertdata_vec.size(), 3u);
        area += fanarea(fan.vertdata_vec);
        for (const Vert& v : fan.vertdata_vec) {
            EXPECT_LE(std::fabs(v.pos.x), 15.0f + kDecalTol);
            EXPECT_LE(std::fabs(v.pos.z), 10.0f + kDecalTol);
            EXPECT_GE(v.texcoord.x, -kDecalTol);
            EXPECT_LE(v.texcoord.x, 1.0f + kDecalTol);
            EXPECT_GE(v.texcoord.y, -kDecalTol);
            EXPECT_LE(v.texcoord.y, 1.0f + kDecalTol);
        }
    }
    // The areas of both pieces have to add up to 600. An overlap along the shared edge would give
    // more and a gap less, which the bounds on single vertices would not reveal.
    EXPECT_NEAR(area, 20.0f * 30.0f, 0.01f);
}

// A floor with a small third triangle lying inside the decal's box; its plane and the
// neighbour lists decide whether and how often it is clipped.
TEST(DecalBuild, NeighboursFacingAwayAreLeftOutAndRepeatedOnesClippedTwice)
{
    struct Row {
        std::string name;
        CVector3f tri2normal;
        std::vector<std::uint32_t> tri0neighbours;
        std::vector<std::size_t> fansizes;
    };
    // Sizes are listed in the order the triangles are clipped: the hit one gives 4, triangle 1
    // lies outside the box and gives 0, and the small one is wholly inside and keeps its 3
    // vertices. A normal at a right angle to the hit face still counts, so only a negative dot
    // product leaves a triangle out. Reached by two routes, the small triangle is clipped for each
    // of them.
    const std::vector<Row> rows = {
        {"same facing", {0, 1, 0}, {1}, {4, 0, 3}},
        {"perpendicular counts as facing", {1, 0, 0}, {1}, {4, 0, 3}},
        {"facing away", {0, -1, 0}, {1}, {4, 0}},
        {"direct and second-ring neighbour", {0, 1, 0}, {1, 2}, {4, 0, 3, 3}},
    };
    const CVector3f hit{-50.0f, 0.0f, 20.0f};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CModel mesh = makemesh({{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100},
                                {-51, 1, 19}, {-51, 1, 21}, {-49, 1, 21}},
                               {{0, 3, 2}, {0, 2, 1}, {4, 5, 6}}, {});
        // Only the stored plane changes while the vertices stay, so the rows show that facing is
        // judged by the plane's normal and not by the winding.
        mesh.trifaces_vec.edit()[2].plane.setequation(row.tri2normal, 0.0f);
        mesh.trifaces_vec.edit()[0].neighbourtris_vec = row.tri0neighbours;
        // Triangle 1 names triangle 0 as its neighbour, yet the expected sizes hold a single 4:
        // the hit triangle isn't clipped again when the search comes back to it.
        mesh.trifaces_vec.edit()[1].neighbourtris_vec = {0, 2};
        CDecalsManager manager;
        manager.adddecal(mesh, 0, decalweapon(20.0f, 10.0f, 0, 100), hit, 0);
        ASSERT_EQ(manager.decals_vec.size(), 1u);
        const CDecal& decal = manager.decals_vec[0];
        std::vector<std::size_t> sizes;
        for (const CDecal::CTriFan& fan : decal.localtrifans_vec)
            sizes.push_back(fan.vertdata_vec.size());
        EXPECT_EQ(sizes, row.fansizes);
        EXPECT_EQ(decal.worldtrifans_vec.size(), row.fansizes.size());
        if (sizes.size() == 4) {
            EXPECT_EQ(decal.localtrifans_vec[2], decal.localtrifans_vec[3]);
        }
    }
}

TEST(DecalBuild, RimVerticesOnACurvedSurfaceTakeTheCosineAsAlpha)
{
    CModel floor = floorquad({});
    // Every vertex normal tilted 60 degrees from the face normal.
    for (CVector3f& n : floor.vertnormals_vec)
        n = {0.0f, 0.5f, 0.8660254f};
    CDecalsManager manager;
    // The box holds corner 3 (-100, 0, 100) of triangle 0.
    manager.adddecal(floor, 0, decalweapon(20.0f, 20.0f, 0, 100), {-95.0f, 0.0f, 95.0f}, 0);
    ASSERT_EQ(manager.decals_vec.size(), 1u);
    const std::vector<Vert>& fan = manager.decals_vec[0].localtrifans_vec[0].vertdata_vec;
    // The box spans x -105 to -85 and z 85 to 105, and the floor ends at -100 and 100. What
    // remains is a square of side 15 with one mesh corner and three vertices made by clipping.
    ASSERT_EQ(fan.size(), 4u);
    int corners = 0;
    for (const Vert& v : fan) {
        const bool corner = std::fabs(v.pos.x + 100.0f) < kDecalTol && std::fabs(v.pos.z - 100.0f) < kDecalTol;
        corners += corner;
        // The vertices made by clipping take the cosine between the surface normal there and the
        // face normal, cos 60 = 0.5. The mesh's own corner keeps 1, although its normal is tilted
        // just as much.
        EXPECT_NEAR(v.alpha, corner ? 1.0f : 0.5f, 1e-5f);
    }
    EXPECT_EQ(corners, 1);
}

TEST(DecalBuild, HitsThatCannotMakeADecalAreSkipped)
{
    struct Row {
        std::string name;
        std::function<void(CModel&, CWeaponProperties&, CVector3f&, std::int32_t&)> spoil;
        std::size_t decals;
    };
    // The first row changes nothing and must give a decal. It shows that the common setup works,
    // so a 0 in another row comes from that row's change alone.
    const std::vector<Row> rows = {
        {"sound hit", [](CModel&, CWeaponProperties&, CVector3f&, std::int32_t&) {}, 1},
        {"weapon without a decal look",
         [](CModel&, CWeaponProperties& w, CVector3f&, std::int32_t&) { w.decaldata_vec.clear(); }, 0},
        {"zero width", [](CModel&, CWeaponProperties& w, CVector3f&, std::int32_t&) { w.decaldata_vec[0].width = 0; },
         0},
        {"zero length",
         [](CModel&, CWeaponProperties& w, CVector3f&, std::int32_t&) { w.decaldata_vec[0].length = 0; }, 0},
        {"first edge without length",
         [](CModel& m, CWeaponProperties&, CVector3f&, std::int32_t&) {
             m.triedges_vec[m.trifaces_vec[0].edges_vec[0]].edgevector = {};
         },
         0},
        {"box off the surface", [](CModel&, CWeaponProperties&, CVector3f& p, std::int32_t&) { p.y = 50.0f; }, 0},
        {"triangle below the list", [](CModel&, CWeaponProperties&, CVector3f&, std::int32_t& t) { t = -1; }, 0},
        {"triangle beyond the list", [](CModel&, CWeaponProperties&, CVector3f&, std::int32_t& t) { t = 2; }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CModel floor = floorquad({});
        CWeaponProperties weapon = decalweapon(20.0f, 10.0f, 0, 100);
        CVector3f hit{-50.0f, 0.0f, 20.0f};
        std::int32_t triangle = 0;
        // The mesh, weapon, hit point and triangle index are built anew for each row and changed
        // in place through references, so no row inherits another's damage.
        row.spoil(floor, weapon, hit, triangle);
        CDecalsManager manager;
        manager.adddecal(floor, triangle, weapon, hit, 0);
        EXPECT_EQ(manager.decals_vec.size(), row.decals);
        for (const CDecal& d : manager.decals_vec)
            EXPECT_TRUE(std::isfinite(d.localcentre.x) && std::isfinite(d.localcentre.z));
    }
}

TEST(DecalBuild, ATinyFirstEdgeStillGivesADecalWithItsTextureOnTheCentre)
{
    CModel floor = floorquad({});
    // Not made unit length: the frame stays that small.
    floor.triedges_vec[floor.trifaces_vec[0].edges_vec[0]].edgevector = {0.0f, 0.0f, 0.000008f};
    CDecalsManager manager;
    manager.adddecal(floor, 0, decalweapon(20.0f, 10.0f, 0, 100), {-50.0f, 0.0f, 20.0f}, 0);

    ASSERT_EQ(manager.decals_vec.size(), 1u);
    std::size_t vertices = 0;
    for (const CDecal::CTriFan& fan : manager.decals_vec[0].localtrifans_vec) {
        for (const Vert& v : fan.vertdata_vec) {
            // Texture coordinates start from 0.5 at the hit and change with the offset measured
            // along the frame. With a frame this short even a distant corner moves them by far
            // less than 0.001.
            EXPECT_NEAR(v.texcoord.x, 0.5f, 1e-3f);
            EXPECT_NEAR(v.texcoord.y, 0.5f, 1e-3f);
            ++vertices;
        }
    }
    // Guards the loop above, which would pass without checking anything if all fans were empty.
    EXPECT_GE(vertices, 3u);
}

TEST(DecalAgeing, FadesFromItsThresholdAndGoesAfterItsTimeToLive)
{
    // Built just before the tick counter wraps: ages are signed differences.
    const std::uint32_t built = 0xFFFFFC18u;
    CDecalsManager built_manager;
    built_manager.adddecal(floorquad({}), 0, decalweapon(20.0f, 10.0f, 5000, 10000), {-50.0f, 0.0f, 20.0f}, built);
    ASSERT_EQ(built_manager.decals_vec.size(), 1u);

    struct Row {
        std::uint32_t age;
        bool kept;
        float alpha;
    };
    // Up to and including the threshold alpha stays 1. After it alpha is 1 - age / time to live,
    // measured from creation and not from the threshold, so it jumps from 1 to 0.4999 within one
    // tick. At age 10000 the decal has faded to 0 but is still kept; it goes one tick later.
    const std::vector<Row> rows = {
        {0, true, 1.0f},     {5000, true, 1.0f},     {5001, true, 1.0f - 0.5001f},
        {7500, true, 0.25f}, {10000, true, 0.0f},    {10001, false, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("age " + std::to_string(row.age));
        // Each row ages its own copy, because an update can remove the decal and would leave later
        // rows nothing to look at.
        CDecalsManager manager = built_manager;
        manager.updatedecals(built + row.age);
        ASSERT_EQ(manager.decals_vec.size(), row.kept ? 1u : 0u);
        if (!row.kept)
            continue;
        const CDecal& d = manager.decals_vec[0];
        ASSERT_FALSE(d.worldtrifans_vec[0].vertdata_vec.empty());
        for (const CDecal::CTriFan& fan : d.worldtrifans_vec) {
            for (const Vert& v : fan.vertdata_vec) {
                EXPECT_FLOAT_EQ(v.alpha, row.alpha);
            }
        }
    }

    // The expired decal goes; the later one moves down and is still placed.
    CDecalsManager two = built_manager;
    two.adddecal(floorquad({}), 1, decalweapon(20.0f, 10.0f, 5000, 10000), {50.0f, 0.0f, -20.0f}, built + 3000);
    // The first decal is now 10001 old and goes, the second is 7001 old and stays. Its world
    // centre is filled in by this same call, so removing an entry must not make the update pass
    // over the one that moves into its place.
    two.updatedecals(built + 10001);
    ASSERT_EQ(two.decals_vec.size(), 1u);
    EXPECT_EQ(two.decals_vec[0].creationtime, built + 3000);
    expectnear(two.decals_vec[0].worldcentre, {50.0f, 0.0f, -20.0f}, "later decal");
}

TEST(DecalDraw, DepthNudgeScalesTheDepthRowOrLeavesASingularCaseAlone)
{
    struct Row {
        std::string name;
        float farplane, nearplane;
        std::uint32_t bits;
        float z;
        float factor;  // 1: the projection comes back unchanged
        float tolerance;
    };
    // Of the decal only the z of its world centre varies. The rows with factor 1 have tolerance 0,
    // so for them the depth entry has to come back exactly as it was.
    const std::vector<Row> rows = {
        {"centre at z 1000", 20000.0f, 10.0f, 32, 1000.0f, 0.99739f, 1e-5f},
        {"centre at z 0", 20000.0f, 10.0f, 32, 0.0f, 1.0f, 0.0f},
        {"z + delta is 0", 20000.0f, 10.0f, 32, -150.0f, 1.0f, 0.0f},
        {"w z is 1", 1.0f, 0.5f, 1, 2.0f, 1.0f, 0.0f},
        {"no depth bits", 20000.0f, 10.0f, 0, 1000.0f, 1.0f, 0.0f},
    };
    // Sixteen different values, none of them zero, make a change to a wrong entry visible and keep
    // the ratio below defined. Entry 10 holds 11, which the first row turns into about 10.971.
    CMatrix4x4f projection;
    for (int i = 0; i < 16; ++i)
        projection.m[i] = static_cast<float>(i + 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDecal decal;
        decal.worldcentre = {123.0f, -45.0f, row.z};
        const CMatrix4x4f nudged = decal.nudgedprojection(row.farplane, row.nearplane, row.bits, projection);
        for (int i = 0; i < 16; ++i) {
            ASSERT_TRUE(std::isfinite(nudged.m[i]));
            if (i != 10) {
                EXPECT_EQ(nudged.m[i], projection.m[i]);
            }
        }
        EXPECT_NEAR(nudged.m[10] / projection.m[10], row.factor, row.tolerance);
    }
}

TEST(DecalHits, QueuedHitsBecomeDecalsInOrderAndLeaveTheQueue)
{
    CModelEx object;
    object.model = floorquad({});
    const std::vector<CWeaponProperties> weapons = {decalweapon(20.0f, 10.0f, 0, 100, 3),
                                                    decalweapon(8.0f, 8.0f, 0, 100, 4)};
    auto hit = [](std::int32_t weapon, std::int32_t triangle, CVector3f p) {
        CAssulted a;
        a.weaponindex = weapon;
        a.triangleindex = triangle;
        a.hitpoint = p;
        return a;
    };
    // Weapon indices 2 and -1 lie outside the list of two weapons. Those hits make no decal, but
    // they leave the queue with the others and don't stop the hits after them.
    object.assulted_vec = {hit(1, 1, {50, 0, -20}), hit(2, 0, {-50, 0, 20}), hit(0, 0, {-50, 0, 20}),
                           hit(-1, 0, {-50, 0, 20})};
    adddecalsfromhits(object, weapons, 500);
    EXPECT_TRUE(object.assulted_vec.empty());
    ASSERT_EQ(object.decalsmanager_model.decals_vec.size(), 2u);
    // Texture 4 belongs to weapon 1, the first in the queue, so the decals follow the order of the
    // hits and not that of the weapons.
    EXPECT_EQ(object.decalsmanager_model.decals_vec[0].texid, 4u);
    expectnear(object.decalsmanager_model.decals_vec[0].localcentre, {50, 0, -20}, "first hit");
    EXPECT_EQ(object.decalsmanager_model.decals_vec[1].texid, 3u);
    expectnear(object.decalsmanager_model.decals_vec[1].localcentre, {-50, 0, 20}, "third hit");
}

// Area of a decal's local fans, whatever plane they lie in.
float decalarea(const CDecal& decal)
{
    float area = 0.0f;
    for (const CDecal::CTriFan& fan : decal.localtrifans_vec) {
        const std::vector<Vert>& v = fan.vertdata_vec;
        // Sums the triangles spanned from vertex 0. Writing i + 1 < size, not i < size - 1,
        // matters for empty fans, where the unsigned subtraction would wrap to a huge number.
        for (std::size_t i = 1; i + 1 < v.size(); ++i)
            area += length(cross(v[i].pos - v[0].pos, v[i + 1].pos - v[0].pos)) / 2.0f;
    }
    return area;
}

TEST(DecalHits, AShotDoorGetsItsHoleOnTheFaceAsItStands)
{
    constexpr float kQuarterTurn = 1.5707964f;
    const std::vector<CWeaponProperties> weapons = {decalweapon(20.0f, 20.0f, 5000, 10000)};

    CPhyscAnimModel_Door closed = makedoor(1.0f, kQuarterTurn);
    // The shut door gives the reference: a 20 by 20 hole well inside the face has to keep its full
    // area of 400.
    closed.modelex.assulted_vec = {CAssulted{0, 0, 0, 1, {50.0f, 100.0f, 10.0f}, {0.0f, 0.0f, -1.0f}}};
    adddecalsfromhits(closed.modelex, weapons, 100);
    ASSERT_EQ(closed.modelex.decalsmanager_model.decals_vec.size(), 1u);
    EXPECT_NEAR(decalarea(closed.modelex.decalsmanager_model.decals_vec[0]), 400.0f, 0.01f);

    // Swung open a quarter turn with no one near: the front face (z 10) now lies at x 5, facing
    // +x, and a hit there leaves the whole hole on it, its rim as bright as on the shut door.
    CPhyscAnimModel_Door open = makedoor(1.0f, kQuarterTurn);
    // The hero's box is thousands of units away, so it can't get in the way of the swing.
    const CBox farhero = sizedbox({5000.0f, 0.0f, 5000.0f}, {10.0f, 10.0f, 10.0f});
    ASSERT_TRUE(open.use(0));
    // Runs the door in steps of 40 until it leaves state 1. The limit on tick keeps a door that
    // never finishes from hanging the test; the angle check after the loop then reports it.
    for (std::uint32_t tick = 0; open.state == 1 && tick < 10000; tick += 40)
        open.update(tick, farhero);
    ASSERT_EQ(open.angle, kQuarterTurn);
    // The hit point is turned about the hinge by the door's own angle, which puts it on the face
    // where that now stands.
    const CVector3f hit = turnedabouty({50.0f, 100.0f, 10.0f}, doorhinge, kQuarterTurn);
    open.modelex.assulted_vec = {CAssulted{0, 0, 0, 1, hit, {-1.0f, 0.0f, 0.0f}}};
    adddecalsfromhits(open.modelex, weapons, 100);
    ASSERT_EQ(open.modelex.decalsmanager_model.decals_vec.size(), 1u);
    const CDecal& decal = open.modelex.decalsmanager_model.decals_vec[0];
    EXPECT_NEAR(decalarea(decal), 400.0f, 0.01f);
    for (const CDecal::CTriFan& fan : decal.localtrifans_vec)
        for (const Vert& v : fan.vertdata_vec) {
            // The fans are relative to the hinge, so its x is added back. Vertices clipped from
            // the shut door's geometry would not all lie at x 5.
            EXPECT_NEAR(v.pos.x + doorhinge.x, 5.0f, kDecalTol);
            // Clipped vertices take the cosine between vertex normal and face normal as alpha.
            // Normals left as on the shut door would stand at a right angle to the turned face and
            // give about 0, so vertex normals and face have to turn together.
            EXPECT_NEAR(v.alpha, 1.0f, 1.0e-4f);
        }
    // The hole spans 20 by 20 around the hit on the turned face.
    float zmin = 1e9f, zmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
    for (const CDecal::CTriFan& fan : decal.localtrifans_vec)
        for (const Vert& v : fan.vertdata_vec) {
            zmin = std::min(zmin, v.pos.z + doorhinge.z);
            zmax = std::max(zmax, v.pos.z + doorhinge.z);
            ymin = std::min(ymin, v.pos.y);
            ymax = std::max(ymax, v.pos.y);
        }
    EXPECT_NEAR(zmin, hit.z - 10.0f, kDecalTol);
    EXPECT_NEAR(zmax, hit.z + 10.0f, kDecalTol);
    EXPECT_NEAR(ymin, hit.y - 10.0f, kDecalTol);
    EXPECT_NEAR(ymax, hit.y + 10.0f, kDecalTol);
}

}  // namespace

} // namespace GAME_TEST_FILE
