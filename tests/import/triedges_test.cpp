/*
 * Checks the edge records that are built from a model's triangles: which vertices a side joins,
 * which triangles share it, which other sides touch it, and the crease between its triangles. The
 * parameterized cases run through two builders, which must give the same records in the same
 * order. Each side is numbered when a triangle first runs it, and later triangles that use the
 * same two vertex indices join that record. The last test builds a whole scene.
 */
#include "import/triedges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/scene.h"
#include "tests/import/support/importmeshes.h"

namespace GAME_TEST_FILE {

namespace {

using importtest::meshof;
using U = std::vector<std::uint32_t>;

// The name becomes part of the test name, so it has to be unique and made of letters, digits or
// underscores.
struct Build {
    const char* name;
    void (*run)(CModel&);
};

class TriEdges : public ::testing::TestWithParam<Build> {
protected:
    CModel built(const std::vector<CVector3f>& verts, const std::vector<importtest::Tri>& tris) const
    {
        CModel m = meshof(verts, tris);
        GetParam().run(m);
        return m;
    }
};

// The record's vertex pair, sharing triangles and neighbour edges.
void expectrecord(const CModel::CTriEdges& e, std::uint32_t v0, std::uint32_t v1, const U& sharing, const U& neighbours)
{
    EXPECT_EQ(e.vertindex0, v0);
    EXPECT_EQ(e.vertindex1, v1);
    EXPECT_EQ(e.sharingtris_vec, sharing);
    EXPECT_EQ(e.neighedge_indices_vec, neighbours);
    EXPECT_EQ(e.hangable, 0);
}

TEST_P(TriEdges, FloorAndLeaningWall)
{
    const CModel m = built({{0, 0, 0}, {0, 0, 100}, {100, 0, 0}, {50, -100, 50}}, {{0, 1, 2}, {2, 1, 3}});
    // Two triangles have six sides; 2 -> 1 of the second joins 1 -> 2 of the first, which leaves
    // five records. Record 0 joins vertices 0 and 1, so its neighbours are the sides that touch
    // either one: 1, 2 and 3, but not 4, which joins 3 and 2.
    ASSERT_EQ(m.triedges_vec.size(), 5u);
    expectrecord(m.triedges_vec[0], 0, 1, {0}, {1, 2, 3});
    expectrecord(m.triedges_vec[1], 1, 2, {0, 1}, {0, 2, 3, 4});
    expectrecord(m.triedges_vec[2], 2, 0, {0}, {0, 1, 4});
    expectrecord(m.triedges_vec[3], 1, 3, {1}, {0, 1, 4});
    expectrecord(m.triedges_vec[4], 3, 2, {1}, {1, 2, 3});
    const CModel::CTriEdges& shared = m.triedges_vec[1];
    EXPECT_EQ(shared.edgevector, CVector3f(100, 0, -100)) << "kept as the creating triangle runs it";
    EXPECT_FLOAT_EQ(shared.length, 141.42136f);
    // The unit normals of the two triangles are (0, 1, 0) and (0.707, 0, 0.707); their dot product
    // is 0, which is the crease expected here. Sides with one triangle keep -1.
    EXPECT_NEAR(shared.crease, 0.0f, 1e-6f);
    EXPECT_EQ(m.triedges_vec[0].edgevector, CVector3f(0, 0, 100));
    EXPECT_EQ(m.triedges_vec[0].length, 100.0f);
    for (std::size_t e : {0u, 2u, 3u, 4u})
        EXPECT_EQ(m.triedges_vec[e].crease, -1.0f) << e;
    EXPECT_EQ(m.trifaces_vec[0].edges_vec, (U{0, 1, 2}));
    EXPECT_EQ(m.trifaces_vec[1].edges_vec, (U{1, 3, 4}));
    EXPECT_EQ(m.trifaces_vec[0].neighbourtris_vec, (U{1}));
    EXPECT_EQ(m.trifaces_vec[1].neighbourtris_vec, (U{0}));
}

TEST_P(TriEdges, OneTriangleAndNone)
{
    const CModel m = built({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}, {{2, 0, 1}});
    ASSERT_EQ(m.triedges_vec.size(), 3u);
    expectrecord(m.triedges_vec[0], 2, 0, {0}, {1, 2});
    expectrecord(m.triedges_vec[1], 0, 1, {0}, {0, 2});
    expectrecord(m.triedges_vec[2], 1, 2, {0}, {0, 1});
    for (const CModel::CTriEdges& e : m.triedges_vec)
        EXPECT_EQ(e.crease, -1.0f);
    EXPECT_EQ(m.trifaces_vec[0].edges_vec, (U{0, 1, 2}));
    EXPECT_TRUE(m.trifaces_vec[0].neighbourtris_vec.empty());

    EXPECT_TRUE(built({{0, 0, 0}}, {}).triedges_vec.empty());
}

TEST_P(TriEdges, SideOfThreeTriangles)
{
    // Three fins on the side 0-1: level, upright and at 45 degrees, so that each pair of
    // them has its own crease (0, 0.7071068 and -0.7071068).
    const CModel m = built({{0, 0, 0}, {100, 0, 0}, {50, 0, -50}, {50, 50, 0}, {50, 50, -50}},
                           {{0, 2, 1}, {1, 3, 0}, {0, 4, 1}});
    ASSERT_EQ(m.triedges_vec[0].vertindex0, 0u);
    ASSERT_EQ(m.triedges_vec[0].vertindex1, 2u);
    const CModel::CTriEdges& side = m.triedges_vec[2];
    expectrecord(side, 1, 0, {0, 1, 2}, {0, 1, 3, 4, 5, 6});
    // The crease of the first two, computed again at the third.
    EXPECT_NEAR(side.crease, 0.0f, 1e-6f);
    // The first two triangles are linked when the second joins the side and once more when the
    // third does, so each lists the other twice and the third has no neighbour.
    EXPECT_EQ(m.trifaces_vec[0].neighbourtris_vec, (U{1, 1}));
    EXPECT_EQ(m.trifaces_vec[1].neighbourtris_vec, (U{0, 0}));
    EXPECT_TRUE(m.trifaces_vec[2].neighbourtris_vec.empty());
    EXPECT_EQ(m.trifaces_vec[2].edges_vec, (U{5, 6, 2}));
}

TEST_P(TriEdges, SameDirectionStillShares)
{
    // Both triangles run the side 0 -> 1 (one of them wound the wrong way round).
    const CModel m = built({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {0, 0, -10}}, {{0, 1, 2}, {0, 1, 3}});
    ASSERT_EQ(m.triedges_vec.size(), 5u);
    expectrecord(m.triedges_vec[0], 0, 1, {0, 1}, {1, 2, 3, 4});
    // With the side run the same way, the normals of the two level triangles point in opposite
    // directions, (0, -1, 0) and (0, 1, 0), so the crease is -1, the same value a lone side holds.
    EXPECT_NEAR(m.triedges_vec[0].crease, -1.0f, 1e-6f);
    EXPECT_EQ(m.trifaces_vec[1].edges_vec, (U{0, 3, 4}));
}

TEST_P(TriEdges, EqualPositionsUnderOtherIndicesStaySeparate)
{
    // Vertices 1 and 3 lie at one place, as do 2 and 4: the two triangles share nothing.
    const CModel m = built({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}},
                           {{0, 2, 1}, {3, 4, 5}});
    // Sides are matched by vertex index and not by position, so all six stay apart.
    ASSERT_EQ(m.triedges_vec.size(), 6u);
    for (const CModel::CTriEdges& e : m.triedges_vec)
        EXPECT_EQ(e.sharingtris_vec.size(), 1u);
    EXPECT_TRUE(m.trifaces_vec[0].neighbourtris_vec.empty());
    EXPECT_EQ(m.triedges_vec[1].neighedge_indices_vec, (U{0, 2}));
}

TEST_P(TriEdges, RepeatedCornerIndex)
{
    // Corners 0, 0, 1: sides 0 -> 0, 0 -> 1, and 1 -> 0 joining the second.
    const CModel m = built({{0, 0, 0}, {10, 0, 0}}, {{0, 0, 1}});
    ASSERT_EQ(m.triedges_vec.size(), 2u);
    expectrecord(m.triedges_vec[0], 0, 0, {0}, {1});
    expectrecord(m.triedges_vec[1], 0, 1, {0, 0}, {0});
    EXPECT_EQ(m.triedges_vec[0].length, 0.0f);
    EXPECT_EQ(m.trifaces_vec[0].edges_vec, (U{0, 1, 1}));
    // The triangle meets itself on the side between 0 and 1, so it is listed as its own neighbour,
    // once for each of the two uses.
    EXPECT_EQ(m.trifaces_vec[0].neighbourtris_vec, (U{0, 0}));
}

TEST_P(TriEdges, RandomMeshesMatchTheScan)
{
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        const CModel mesh = importtest::randommesh(seed, 10 + seed * 7, 40 + seed * 25);
        // Both copies are taken before either build, so each starts from the same bare mesh.
        CModel scanned = mesh, built = mesh;
        buildtriedgesbyscan(scanned);
        GetParam().run(built);
        EXPECT_EQ(built.triedges_vec, scanned.triedges_vec) << seed;
        EXPECT_EQ(built.trifaces_vec, scanned.trifaces_vec) << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, TriEdges,
                         ::testing::Values(Build{"hashed", [](CModel& m) { buildtriedges(m); }},
                                           Build{"scan", buildtriedgesbyscan}),
                         [](const ::testing::TestParamInfo<Build>& info) { return std::string(info.param.name); });

TEST(TriEdgesScene, WorldModelsThenDoorsEachOnTheirOwn)
{
    CScene s;
    CModelEx floor;
    floor.model = meshof({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}}, {{0, 2, 1}, {1, 2, 3}});
    // The floor is copied in here, so floor.model keeps its state from before the build and can
    // serve for the expected result below.
    s.models_vec = {CModelEx{}, floor};
    CPhyscAnimModel_Door door;
    door.modelex.model = importtest::boxes({{CVector3f{0, 0, 0}, CVector3f{100, 200, 10}}});
    s.scenedoors.push_back(door);
    buildtriedges(s);

    EXPECT_TRUE(s.models_vec[0].model.triedges_vec.empty());
    CModel expected = floor.model;
    buildtriedgesbyscan(expected);
    EXPECT_EQ(s.models_vec[1].model.triedges_vec, expected.triedges_vec);
    EXPECT_EQ(s.models_vec[1].model.triedges_vec.size(), 5u);

    // A closed box: 18 sides (12 edges, 6 face diagonals), each with two triangles.
    const CModel& box = s.scenedoors[0].modelex.model;
    // 12 triangles with 3 sides make 36, and each side is used twice, so 18 remain. The vertex
    // indices stay below 8 because a door counts from its own vertices and not on from the
    // world's.
    ASSERT_EQ(box.triedges_vec.size(), 18u);
    for (const CModel::CTriEdges& e : box.triedges_vec) {
        EXPECT_EQ(e.sharingtris_vec.size(), 2u);
        EXPECT_LT(e.vertindex0, 8u);
        EXPECT_LT(e.vertindex1, 8u);
    }
    for (const CTriangle& tri : box.trifaces_vec) {
        EXPECT_EQ(tri.edges_vec.size(), 3u);
        EXPECT_EQ(tri.neighbourtris_vec.size(), 3u);
        EXPECT_TRUE(tri.neighhangtris_vec.empty());
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
