#include "import/hangedges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "import/triedges.h"
#include "scene/scene.h"
#include "tests/import/support/importmeshes.h"

namespace GAME_TEST_FILE {

namespace {

using importtest::meshof;
using Link = CTriangle::CNeighHangTri;
const CVector3f kDown{0.0f, -1.0f, 0.0f};

// Two triangles on the side A -> B: triangle 0 (A, B, A + w0) and triangle 1 (B, A, mid + w1),
// with shared edges built. Edge record 0 is the side.
CModel twofaces(const CVector3f& b, const CVector3f& w0, const CVector3f& w1)
{
    const CVector3f a{0, 0, 0};
    CModel m = meshof({a, b, a + w0, b * 0.5f + w1}, {{0, 1, 2}, {1, 0, 3}});
    buildtriedges(m);
    return m;
}

// The two faces of a horizontal edge along x with the given unit normals (y, z parts).
CModel facepair(float y0, float z0, float y1, float z1)
{
    // Triangle 0's normal is (0, -w.z, w.y) for its third corner at w; triangle 1 runs the
    // side the other way, so its normal is (0, w.z, -w.y).
    return twofaces({200, 0, 0}, {0, z0 * 50, -y0 * 50}, {0, -z1 * 50, y1 * 50});
}

TEST(HangEdges, FacePairs)
{
    const float c20 = std::cos(20.0f * 3.14159265f / 180.0f), s20 = std::sin(20.0f * 3.14159265f / 180.0f);
    const float c40 = std::cos(40.0f * 3.14159265f / 180.0f), s40 = std::sin(40.0f * 3.14159265f / 180.0f);
    struct Case {
        const char* name;
        CModel mesh;
        bool marked;
    };
    std::vector<Case> cases;
    cases.push_back({"floor and wall", facepair(1, 0, 0, 1), true});
    cases.push_back({"floor and underside", facepair(1, 0, -1, 0), true});
    cases.push_back({"wall and underside", facepair(0, 1, -1, 0), false});
    cases.push_back({"underside and wall", facepair(-1, 0, 0, 1), false});
    cases.push_back({"wall top of no thickness", facepair(0, 1, 0, -1), true});
    cases.push_back({"roof ridge", facepair(c20, s20, c20, -s20), true});
    cases.push_back({"40 degree slope and underside", facepair(c40, s40, -1, 0), false});
    cases.push_back({"underside and 40 degree slope", facepair(-1, 0, c40, s40), false});
    cases.push_back({"two floors", facepair(1, 0, 1, 0), false});
    // An exporter's sliver along a rim: no area, so no normal; the top face holds the ledge.
    CModel sliver = meshof({{0, 0, 0}, {200, 0, 0}, {0, 0, -50}, {100, 0, 0}}, {{0, 1, 2}, {1, 0, 3}});
    buildtriedges(sliver);
    cases.push_back({"floor and zero-area sliver", sliver, true});

    for (Case& c : cases) {
        ASSERT_EQ(c.mesh.triedges_vec[0].sharingtris_vec.size(), 2u) << c.name;
        findhangedges(c.mesh, kDown);
        EXPECT_EQ(c.mesh.triedges_vec[0].hangable, c.marked ? 1 : 0) << c.name;
        const std::vector<Link> to1 = c.marked ? std::vector<Link>{{1, 0, 1}} : std::vector<Link>{};
        const std::vector<Link> to0 = c.marked ? std::vector<Link>{{0, 0, 1}} : std::vector<Link>{};
        EXPECT_EQ(c.mesh.trifaces_vec[0].neighhangtris_vec, to1) << c.name;
        EXPECT_EQ(c.mesh.trifaces_vec[1].neighhangtris_vec, to0) << c.name;
        for (std::size_t e = 1; e < c.mesh.triedges_vec.size(); ++e)
            EXPECT_EQ(c.mesh.triedges_vec[e].hangable, 0) << c.name << " edge " << e;
    }
}

TEST(HangEdges, FloorAndLeaningWall)
{
    CModel m = meshof({{0, 0, 0}, {0, 0, 100}, {100, 0, 0}, {50, -100, 50}}, {{0, 1, 2}, {2, 1, 3}});
    buildtriedges(m);
    findhangedges(m, kDown);
    for (std::size_t e = 0; e < m.triedges_vec.size(); ++e)
        EXPECT_EQ(m.triedges_vec[e].hangable, e == 1 ? 1 : 0) << e;
    EXPECT_EQ(m.trifaces_vec[0].neighhangtris_vec, (std::vector<Link>{{1, 1, 2}}));
    EXPECT_EQ(m.trifaces_vec[1].neighhangtris_vec, (std::vector<Link>{{0, 1, 2}}));
}

TEST(HangEdges, LengthFromTheVector)
{
    const struct {
        float x;
        bool marked;
    } cases[] = {{100.0f, true}, {99.99f, false}};
    for (const auto& c : cases) {
        CModel m = twofaces({c.x, 0, 0}, {0, 0, -50}, {0, -50, 0});
        // The stored length is not what decides.
        m.triedges_vec[0].length = c.marked ? 0.0f : 500.0f;
        findhangedges(m, kDown);
        EXPECT_EQ(m.triedges_vec[0].hangable, c.marked ? 1 : 0) << c.x;
    }
}

TEST(HangEdges, SlopeBoundsAreInclusive)
{
    // A level edge of length 128 (its unit vector is exact) against a down vector leaning
    // along it: the slope is the down vector's x.
    const float past = std::nextafter(0.1f, 1.0f);
    const struct {
        float lean;
        bool marked;
    } cases[] = {{0.1f, true}, {-0.1f, true}, {past, false}, {-past, false}};
    for (const auto& c : cases) {
        CModel m = twofaces({128, 0, 0}, {0, 0, -50}, {0, -50, 0});
        const CVector3f down{c.lean, -std::sqrt(1.0f - c.lean * c.lean), 0.0f};
        ASSERT_EQ(dot(m.triedges_vec[0].edgevector * (1.0f / 128.0f), down), c.lean);
        findhangedges(m, down);
        EXPECT_EQ(m.triedges_vec[0].hangable, c.marked ? 1 : 0) << c.lean;
    }
}

TEST(HangEdges, CreaseBelowCos30)
{
    const struct {
        float crease;
        bool marked;
    } cases[] = {{0.8660254f, false}, {std::nextafter(0.8660254f, 0.0f), true}};
    for (const auto& c : cases) {
        CModel m = facepair(1, 0, 0, 1);
        m.triedges_vec[0].crease = c.crease;
        findhangedges(m, kDown);
        EXPECT_EQ(m.triedges_vec[0].hangable, c.marked ? 1 : 0) << c.crease;
    }
}

TEST(HangEdges, ThreeFacesNever)
{
    // Floor, wall and a second wall on one rim.
    CModel m = meshof({{0, 0, 0}, {200, 0, 0}, {0, 0, -50}, {100, -50, 0}, {100, 50, 0}},
                      {{0, 1, 2}, {1, 0, 3}, {1, 0, 4}});
    buildtriedges(m);
    ASSERT_EQ(m.triedges_vec[0].sharingtris_vec.size(), 3u);
    findhangedges(m, kDown);
    EXPECT_EQ(m.triedges_vec[0].hangable, 0);
    for (const CTriangle& tri : m.trifaces_vec)
        EXPECT_TRUE(tri.neighhangtris_vec.empty());
}

TEST(HangEdges, SceneMarksWorldModelsNotDoors)
{
    CScene s;
    CModelEx wall;
    wall.model = importtest::boxes({{CVector3f{0, 0, 0}, CVector3f{200, 150, 20}}});
    s.models_vec.push_back(wall);
    CPhyscAnimModel_Door door;
    door.modelex.model = wall.model;
    s.scenedoors.push_back(door);
    buildtriedges(s);
    findhangedges(s);

    // The box's four top rims (two 200 long, two 20 short): the long ones are ledges.
    std::size_t marked = 0;
    for (const CModel::CTriEdges& e : s.models_vec[0].model.triedges_vec)
        if (e.hangable) {
            ++marked;
            EXPECT_EQ(e.edgevector.y, 0.0f);
            EXPECT_EQ(std::fabs(e.edgevector.x), 200.0f);
            EXPECT_EQ(s.models_vec[0].model.verts_vec[e.vertindex0].y, 150.0f);
        }
    EXPECT_EQ(marked, 2u);
    for (const CModel::CTriEdges& e : s.scenedoors[0].modelex.model.triedges_vec)
        EXPECT_EQ(e.hangable, 0);
    for (const CTriangle& tri : s.scenedoors[0].modelex.model.trifaces_vec)
        EXPECT_TRUE(tri.neighhangtris_vec.empty());
}

}  // namespace

} // namespace GAME_TEST_FILE
