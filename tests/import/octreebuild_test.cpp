#include "import/octreebuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/common/allocationcount.h"
#include "tests/import/support/importmeshes.h"
#include "tools/gamefolder.h"
#include "tools/levelwriter_level.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

namespace {

using importtest::meshof;
using importtest::worldobject;
using U = std::vector<std::uint32_t>;
using Rep = COctreeNode::CModel_Octree_Rep;

// A small triangle with its first corner at p.
std::vector<CVector3f> speck(const CVector3f& p, float size = 1.0f)
{
    return {p, p + CVector3f{size, 0, 0}, p + CVector3f{0, size, 0}};
}

// One world model of separate triangles, each given by its three corners.
CModelEx triangles(const std::vector<std::vector<CVector3f>>& list)
{
    std::vector<CVector3f> verts;
    std::vector<importtest::Tri> tris;
    for (const std::vector<CVector3f>& corners : list) {
        const std::uint32_t base = static_cast<std::uint32_t>(verts.size());
        verts.insert(verts.end(), corners.begin(), corners.end());
        tris.push_back({base, base + 1, base + 2});
    }
    return worldobject(meshof(verts, tris));
}

std::int32_t buildall(CScene& s, const CVector3f& mincorner, float edge, std::uint32_t limit,
                      OctreeTriangleTest test = OctreeTriangleTest::boundsfirst)
{
    return buildoctree(s, mincorner, {edge, edge, edge}, octreecandidates(s), limit, test);
}

void expectcube(const COctreeNode& node, const CVector3f& centre, float edge)
{
    EXPECT_EQ(node.box.centre, centre);
    EXPECT_EQ(node.box.axes[0], CVector3f(edge, 0, 0));
    EXPECT_EQ(node.box.axes[2], CVector3f(0, 0, edge));
    EXPECT_EQ(node.box.sizes[1], edge);
}

bool nolists(const COctreeNode& n)
{
    return n.model_octree_rep_vec.empty() && n.worldaccess_weapons_index_vec.empty() &&
           n.worldaccess_valuables_index_vec.empty() && n.worldlights_index_vec.empty() &&
           n.scenedoors_index_vec.empty() && n.auxcams_index_vec.empty();
}

TEST(OctreeBuild, NothingTouchesTheBox)
{
    CScene s;
    s.models_vec.push_back(triangles({speck({500, 500, 500})}));
    s.octreenodes_vec.resize(1);
    EXPECT_EQ(buildall(s, {0, 0, 0}, 100, 1000), -1);
    EXPECT_EQ(s.octreenodes_vec.size(), 1u);
    EXPECT_EQ(buildall(s, {0, 0, 0}, 100, 1000, OctreeTriangleTest::clipeach), -1);
    EXPECT_EQ(s.octreenodes_vec.size(), 1u);
}

TEST(OctreeBuild, LimitAcceptedMakeALeafOneMoreSplits)
{
    for (const std::uint32_t count : {1000u, 1001u}) {
        std::vector<std::vector<CVector3f>> list;
        for (std::uint32_t i = 0; i < count; ++i)
            list.push_back(speck({1.0f + static_cast<float>(i % 30) * 3.0f, 1.0f + static_cast<float>(i / 30) * 2.5f, 7}));
        CScene s;
        s.models_vec.push_back(triangles(list));
        ASSERT_EQ(buildall(s, {0, 0, 0}, 100, kOctreeLeafFaces), 0);
        const COctreeNode& root = s.octreenodes_vec[0];
        EXPECT_EQ(root.nodeindex, 0u);
        expectcube(root, {50, 50, 50}, 100);
        if (count == 1000) {
            EXPECT_EQ(s.octreenodes_vec.size(), 1u);
            ASSERT_EQ(root.model_octree_rep_vec.size(), 1u);
            EXPECT_EQ(root.model_octree_rep_vec[0].face_indices_vec, octreecandidates(s)[0].facesinnode);
        } else {
            EXPECT_GT(s.octreenodes_vec.size(), 1u);
            EXPECT_FALSE(root.childnodes_vec.empty());
            EXPECT_TRUE(root.model_octree_rep_vec.empty());
        }
    }
}

TEST(OctreeBuild, NodesNumberedDepthFirstInOctantOrder)
{
    // Root [0, 128]: one triangle each in octants 8 (high x, low y, high z) and 1 (low x,
    // high y, low z), two in octant 3 (all low), which splits again.
    CScene s;
    s.models_vec.push_back(triangles({speck({100, 20, 100}), speck({20, 100, 20})}));
    s.models_vec.push_back(triangles({speck({10, 10, 10}), speck({50, 50, 50}), speck({500, 0, 0})}));
    ASSERT_EQ(buildall(s, {0, 0, 0}, 128, 1), 0);
    const std::vector<COctreeNode>& n = s.octreenodes_vec;
    ASSERT_EQ(n.size(), 6u);
    for (std::uint32_t i = 0; i < n.size(); ++i)
        EXPECT_EQ(n[i].nodeindex, i);
    EXPECT_EQ(n[0].childnodes_vec, (U{1, 2, 5}));
    EXPECT_EQ(n[2].childnodes_vec, (U{3, 4}));
    EXPECT_TRUE(nolists(n[0]));
    EXPECT_TRUE(nolists(n[2]));
    expectcube(n[1], {32, 96, 32}, 64);
    expectcube(n[2], {32, 32, 32}, 64);
    expectcube(n[3], {16, 16, 16}, 32);
    expectcube(n[4], {48, 48, 48}, 32);
    expectcube(n[5], {96, 32, 96}, 64);
    EXPECT_EQ(n[1].model_octree_rep_vec, (std::vector<Rep>{{0, {1}}}));
    EXPECT_EQ(n[3].model_octree_rep_vec, (std::vector<Rep>{{1, {0}}}));
    EXPECT_EQ(n[4].model_octree_rep_vec, (std::vector<Rep>{{1, {1}}}));
    EXPECT_EQ(n[5].model_octree_rep_vec, (std::vector<Rep>{{0, {0}}}));
}

// Root [0, 100], limit 1: one triangle in the plane x = 50 at low y and z, one in the high
// octant, so the leaves are 1 (low, low, low), 2 (high, high, high), 3 (high, low, low).
CScene splitscene()
{
    CScene s;
    s.models_vec.push_back(triangles({{{50, 10, 10}, {50, 20, 10}, {50, 10, 20}}, speck({80, 80, 80})}));
    return s;
}

TEST(OctreeBuild, TriangleInThePlaneBetweenOctantsIsInBoth)
{
    for (const OctreeTriangleTest test : {OctreeTriangleTest::clipeach, OctreeTriangleTest::boundsfirst}) {
        CScene s = splitscene();
        ASSERT_EQ(buildall(s, {0, 0, 0}, 100, 1, test), 0);
        const std::vector<COctreeNode>& n = s.octreenodes_vec;
        ASSERT_EQ(n.size(), 4u);
        EXPECT_EQ(n[0].childnodes_vec, (U{1, 2, 3}));
        expectcube(n[1], {25, 25, 25}, 50);
        expectcube(n[3], {75, 25, 25}, 50);
        EXPECT_EQ(n[1].model_octree_rep_vec, (std::vector<Rep>{{0, {0}}}));
        EXPECT_EQ(n[2].model_octree_rep_vec, (std::vector<Rep>{{0, {1}}}));
        EXPECT_EQ(n[3].model_octree_rep_vec, (std::vector<Rep>{{0, {0}}}));
    }
}

TEST(OctreeBuild, LeavesListObjectsAndItemsLearnTheirSlots)
{
    CScene s = splitscene();
    auto& valuables = s.worldaccess.valuables_vec;
    // On the face between leaves 1 and 3; strictly in leaf 1 (twice); strictly in leaf 3;
    // on the face of leaf 2 towards an octant without a node; in that octant; outside.
    for (const CVector3f& p : {CVector3f{50, 25, 25}, CVector3f{25, 25, 25}, CVector3f{30, 30, 30},
                               CVector3f{75, 25, 25}, CVector3f{50, 75, 75}, CVector3f{25, 75, 25},
                               CVector3f{200, 0, 0}})
        valuables.emplace_back().position = p;
    valuables[6].octreenode_index = 7;
    valuables[6].octreenode_slot = 8;
    s.worldaccess.weapons_vec.emplace_back().position = {75, 75, 75};
    s.worldaccess.letters_vec.emplace_back().position = {10, 10, 10};
    s.lightobjects_vec.resize(3);
    s.lightobjects_vec[0].position = {75, 25, 25};
    s.lightobjects_vec[1].position = {50, 10, 10};
    s.lightobjects_vec[2].position = {10, 10, 40};
    s.scenedoors.resize(1);
    s.scenedoors[0].modelex.model.nodeposition = {25, 40, 25};
    s.auxcams_vec = {{75, 75, 75}, {100, 100, 100}};
    ASSERT_EQ(buildall(s, {0, 0, 0}, 100, 1), 0);

    const std::vector<COctreeNode>& n = s.octreenodes_vec;
    ASSERT_EQ(n.size(), 4u);
    EXPECT_TRUE(nolists(n[0])) << "inner nodes list nothing";
    // The strict pass lists 1 and 2 in leaf 1; the face item 0 follows them.
    EXPECT_EQ(n[1].worldaccess_valuables_index_vec, (U{1, 2, 0}));
    EXPECT_EQ(n[2].worldaccess_valuables_index_vec, (U{4}));
    EXPECT_EQ(n[3].worldaccess_valuables_index_vec, (U{3}));
    const std::int32_t where[7][2] = {{1, 2}, {1, 0}, {1, 1}, {3, 0}, {2, 0}, {-1, -1}, {7, 8}};
    for (std::size_t i = 0; i < valuables.size(); ++i) {
        EXPECT_EQ(valuables[i].octreenode_index, where[i][0]) << i;
        EXPECT_EQ(valuables[i].octreenode_slot, where[i][1]) << i;
    }
    EXPECT_EQ(n[2].worldaccess_weapons_index_vec, (U{0}));
    EXPECT_EQ(s.worldaccess.weapons_vec[0].octreenode_index, 2);
    EXPECT_EQ(n[1].worldaccess_letters_index_vec, (U{0}));
    EXPECT_EQ(s.worldaccess.letters_vec[0].octreenode_slot, 0);
    EXPECT_EQ(n[1].worldlights_index_vec, (U{2, 1}));
    EXPECT_EQ(n[3].worldlights_index_vec, (U{0}));
    EXPECT_EQ(n[1].scenedoors_index_vec, (U{0}));
    EXPECT_EQ(n[2].auxcams_index_vec, (U{0, 1})) << "the root's far corner is the leaf's";
}

TEST(OctreeBuild, CullingBoxDecidesBeforeTheTriangles)
{
    // Model 1's triangle lies in octant (low, low, high) but its box has no axes and sits in
    // the high octant: the pre-test drops the model from every octant but that one.
    for (const bool enclosing : {true, false}) {
        CScene s = splitscene();
        s.models_vec.push_back(triangles({{{10, 10, 60}, {40, 10, 60}, {10, 40, 60}}}));
        if (!enclosing)
            s.models_vec[1].modelbox = samplelevel::makeaxisbox({75, 75, 75}, {0, 0, 0});
        ASSERT_EQ(buildall(s, {0, 0, 0}, 100, 1), 0);
        std::size_t listed = 0;
        for (const COctreeNode& node : s.octreenodes_vec)
            for (const Rep& rep : node.model_octree_rep_vec)
                listed += rep.modelindex == 1 ? rep.face_indices_vec.size() : 0;
        EXPECT_EQ(listed, enclosing ? 1u : 0u);
        EXPECT_EQ(s.octreenodes_vec.size(), enclosing ? 5u : 4u);
        EXPECT_EQ(cullingboxfault(s.models_vec[1], "models/crate.txt").empty(), enclosing);
    }
}

// Depth of every node under `node`.
void depths(const std::vector<COctreeNode>& n, std::uint32_t node, int depth, std::vector<int>& out)
{
    out[node] = depth;
    for (std::uint32_t child : n[node].childnodes_vec)
        depths(n, child, depth + 1, out);
}

TEST(OctreeBuild, CoincidentTrianglesStopAtTheBounds)
{
    const struct {
        float edge;
        CVector3f at;
        std::size_t nodes;
        float leafedge;
    } cases[] = {
        {1048576.0f, {314572.8f, 314572.8f, 314572.8f}, 17, 16.0f},   // depth 16
        {1000.0f, {300, 300, 300}, 11, 0.9765625f},                    // edge below 1
        {0.5f, {0.1f, 0.1f, 0.1f}, 1, 0.5f},                           // a root below 1
    };
    for (const auto& c : cases) {
        CScene s;
        s.models_vec.push_back(triangles(std::vector<std::vector<CVector3f>>(1001, speck(c.at, 0.01f))));
        ASSERT_EQ(buildall(s, {0, 0, 0}, c.edge, kOctreeLeafFaces), 0) << c.edge;
        const std::vector<COctreeNode>& n = s.octreenodes_vec;
        ASSERT_EQ(n.size(), c.nodes) << c.edge;
        for (std::uint32_t i = 0; i + 1 < n.size(); ++i)
            EXPECT_EQ(n[i].childnodes_vec, (U{i + 1})) << c.edge;
        std::vector<int> depth(n.size());
        depths(n, 0, 0, depth);
        EXPECT_EQ(depth.back(), static_cast<int>(c.nodes) - 1);
        EXPECT_EQ(n.back().box.sizes[0], c.leafedge);
        ASSERT_EQ(n.back().model_octree_rep_vec.size(), 1u);
        EXPECT_EQ(n.back().model_octree_rep_vec[0].face_indices_vec.size(), 1001u);
    }
    // A root of edge 0 has no face directions: every culling box counts as behind its
    // planes, so nothing is accepted and no node is made.
    CScene s;
    s.models_vec.push_back(triangles(std::vector<std::vector<CVector3f>>(1001, speck({0, 0, 0}, 0.0f))));
    EXPECT_EQ(buildall(s, {0, 0, 0}, 0.0f, kOctreeLeafFaces), -1);
    EXPECT_TRUE(s.octreenodes_vec.empty());
}

TEST(OctreeBuild, BoundsFirstGivesTheClippedTree)
{
    // Lattice vertices on the node boundaries (root 32, leaves down to edge 0.5): triangles
    // in the planes between octants, touching them along edges and at corners, degenerate
    // ones, and objects on faces.
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        CScene s;
        for (std::uint32_t m = 0; m < 4; ++m)
            s.models_vec.push_back(worldobject(importtest::randommesh(seed * 10 + m, 20, 48, 4.0f)));
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> lattice(0, 16);
        for (int i = 0; i < 60; ++i) {
            const CVector3f p{lattice(rng) * 2.0f, lattice(rng) * 2.0f, lattice(rng) * 2.0f};
            s.worldaccess.valuables_vec.emplace_back().position = p;
            s.lightobjects_vec.emplace_back().position = p + CVector3f{1, 0, 0};
        }
        CScene clipped = s;
        ASSERT_EQ(buildall(s, {0, 0, 0}, 32, 12), 0);
        ASSERT_EQ(buildall(clipped, {0, 0, 0}, 32, 12, OctreeTriangleTest::clipeach), 0);
        EXPECT_GT(s.octreenodes_vec.size(), 20u) << seed;
        EXPECT_TRUE(s.octreenodes_vec == clipped.octreenodes_vec) << seed;
        EXPECT_TRUE(s.worldaccess == clipped.worldaccess) << seed;
    }
}

TEST(OctreeBuild, BoundsFirstGivesTheClippedTreeOfALargeLevel)
{
    CScene s = importtest::largelevel();
    CScene clipped = s;
    ASSERT_EQ(buildworldoctree(s), 0);
    CVector3f lo, hi;
    octreescenebounds(clipped, lo, hi);
    ASSERT_EQ(buildoctree(clipped, lo, octreerootsize(lo, hi), octreecandidates(clipped), kOctreeLeafFaces,
                          OctreeTriangleTest::clipeach),
              0);
    EXPECT_GT(s.octreenodes_vec.size(), 100u);
    EXPECT_TRUE(s.octreenodes_vec == clipped.octreenodes_vec);
    EXPECT_TRUE(s.worldaccess == clipped.worldaccess);
    for (const auto& item : s.worldaccess.valuables_vec)
        EXPECT_GE(item.octreenode_index, 0);
}

TEST(OctreeRoot, BoundsHoldTheOriginAndEveryVertex)
{
    CScene s;
    s.models_vec.push_back(triangles({{{100, 20, 300}, {900, 40, 350}, {500, 60, 310}}}));
    s.models_vec.emplace_back();
    s.scenedoors.resize(1);
    s.scenedoors[0].modelex.model.verts_vec = {{400, -70, 200}, {410, 80, 205}};
    CVector3f lo, hi;
    octreescenebounds(s, lo, hi);
    EXPECT_EQ(lo, CVector3f(0, -70, 0));
    EXPECT_EQ(hi, CVector3f(900, 80, 350));

    EXPECT_EQ(octreerootsize({0, -50, 0}, {500, 100, 300}), CVector3f(500, 500, 500));
    EXPECT_EQ(octreerootsize({0, -50, 0}, {100, 250, 300}), CVector3f(300, 300, 300));
    EXPECT_EQ(octreerootsize({-10, 0, -400}, {100, 250, 300}), CVector3f(700, 700, 700));

    const std::vector<CScene::COctreeBuilderHelper> candidates = octreecandidates(s);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].modelindex, 0);
    EXPECT_EQ(candidates[0].facesinnode, (U{0}));
    EXPECT_EQ(candidates[1].modelindex, 1);
    EXPECT_TRUE(candidates[1].facesinnode.empty());
}

TEST(CullingBox, MustEncloseItsModel)
{
    const CModelEx crate = worldobject(importtest::boxes({{CVector3f{0, 0, 0}, CVector3f{100, 50, 20}}}));
    // The same crate turned 30 degrees about y, in a box turned with it.
    CModelEx turned = crate;
    const float c = std::cos(0.5235988f), sn = std::sin(0.5235988f);
    for (CVector3f& v : turned.model.verts_vec)
        v = {c * (v.x - 50) + sn * (v.z - 10), v.y - 25, -sn * (v.x - 50) + c * (v.z - 10)};
    turned.modelbox.centre = {0, 0, 0};
    turned.modelbox.axes = {CVector3f{100 * c, 0, -100 * sn}, CVector3f{0, 50, 0}, CVector3f{20 * sn, 0, 20 * c}};
    // A floor, flat in y, in a box without depth.
    CModelEx floor = worldobject(meshof({{-50, 0, -50}, {50, 0, -50}, {0, 0, 50}}, {{0, 2, 1}}));
    floor.modelbox = samplelevel::makeaxisbox({0, 0, 0}, {100, 0, 100});

    struct Case {
        const char* name;
        CModelEx object;
        bool sound;
    };
    std::vector<Case> cases{{"enclosing", crate, true}, {"turned with its model", turned, true},
                            {"flat model, flat box", floor, true}};
    CModelEx tight = crate;
    tight.modelbox = samplelevel::makeaxisbox({50, 25, 10}, {99.999f, 50, 20});
    cases.push_back({"rounding at the faces", tight, true});
    CModelEx noaxes = crate;
    noaxes.modelbox.axes = {};
    cases.push_back({"no axes (no scale in the export)", noaxes, false});
    CModelEx short_ = crate;
    short_.modelbox = samplelevel::makeaxisbox({50, 25, 10}, {100, 50, 18});
    cases.push_back({"short along z", short_, false});
    CModelEx offcentre = crate;
    offcentre.modelbox = samplelevel::makeaxisbox({60, 25, 10}, {102, 52, 22});
    cases.push_back({"off centre", offcentre, false});
    CModelEx flatbox = crate;
    flatbox.modelbox = samplelevel::makeaxisbox({50, 25, 10}, {102, 0, 22});
    cases.push_back({"no depth for a deep model", flatbox, false});
    CModelEx unturned = turned;
    unturned.modelbox = samplelevel::makeaxisbox({0, 0, 0}, {100, 50, 20});
    cases.push_back({"not turned with its model", unturned, false});

    for (const Case& k : cases) {
        const std::string fault = cullingboxfault(k.object, "models/crate_NOCOLLTEST_.txt");
        EXPECT_EQ(fault.empty(), k.sound) << k.name << ": " << fault;
        if (!k.sound) {
            EXPECT_NE(fault.find("\"models/crate_NOCOLLTEST_.txt\""), std::string::npos) << fault;
        }
    }
}

}  // namespace

namespace {

std::size_t faceentries(const std::vector<COctreeNode>& nodes)
{
    std::size_t entries = 0;
    for (const COctreeNode& n : nodes)
        for (const Rep& rep : n.model_octree_rep_vec)
            entries += rep.face_indices_vec.size();
    return entries;
}

// A square of edge `edge` in the plane z = `z`, as two triangles.
std::vector<std::vector<CVector3f>> square(float edge, float z)
{
    return {{{0, 0, z}, {edge, 0, z}, {0, edge, z}}, {{edge, 0, z}, {edge, edge, z}, {0, edge, z}}};
}

} // namespace

// Triangles that no halving can part: a split that hands all of a node's faces to one
// child and some to another separates nothing, so the node stays a leaf, and the tree's
// nodes and face entries stay within a small multiple of the faces, however they overlap.
TEST(OctreeBuild, OverlappingTrianglesStopWhereSplittingNoLongerSeparates)
{
    struct Case {
        const char* what;
        float edge;
        std::vector<std::vector<CVector3f>> triangles;
        std::size_t nodes;   // the tree the build makes
    };
    std::vector<Case> cases;
    for (const float edge : {128.0f, 256.0f, 4096.0f}) {
        // 1001 large coplanar triangles across the whole root, off the octant planes.
        std::vector<std::vector<CVector3f>> sheet;
        for (int i = 0; i < 1001; ++i)
            sheet.push_back(square(edge, edge * 0.3f)[static_cast<std::size_t>(i % 2)]);
        cases.push_back({"coplanar sheet", edge, sheet, 1});
        // The same with one small triangle elsewhere: the root parts the speck from the sheet,
        // the sheet's octants go no further.
        sheet.push_back(speck({edge * 0.8f, edge * 0.8f, edge * 0.8f}));
        cases.push_back({"sheet and a speck", edge, sheet, 6});
    }
    // A fan through the centre of the root: every octant around it holds every triangle.
    std::vector<std::vector<CVector3f>> fan;
    for (int i = 0; i < 1001; ++i) {
        const float a = 0.00628f * static_cast<float>(i);
        fan.push_back({{64, 64, 64}, {64 + 60 * std::cos(a), 64 + 60 * std::sin(a), 64}, {64, 64, 124}});
    }
    cases.push_back({"fan through the centre", 128.0f, fan, 1});
    // Two sheets that separate: below and above the root's middle, each alone over the limit.
    std::vector<std::vector<CVector3f>> two;
    for (int i = 0; i < 2002; ++i)
        two.push_back(square(128, i < 1001 ? 30.0f : 90.0f)[static_cast<std::size_t>(i % 2)]);
    cases.push_back({"two sheets apart", 128.0f, two, 9});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at edge " + std::to_string(c.edge));
        CScene s;
        s.models_vec.push_back(triangles(c.triangles));
        testsupport::resetallocationpeak();
        ASSERT_EQ(buildall(s, {0, 0, 0}, c.edge, kOctreeLeafFaces), 0);
        const std::size_t peak = testsupport::allocationpeak();
        const std::size_t faces = c.triangles.size();
        EXPECT_EQ(s.octreenodes_vec.size(), c.nodes);
        EXPECT_LE(s.octreenodes_vec.size() + faceentries(s.octreenodes_vec), kOctreeRoomPerFace * faces);
        // The nodes and their lists, and the candidate lists of the levels being built.
        EXPECT_LT(peak, kOctreeRoomPerFace * faces * (sizeof(COctreeNode) + 64)) << peak;
    }
}

// However the faces fall, the tree holds no more than its room: a sheet over the limit
// with specks sprinkled round it, so that every split parts a few specks from the rest
// while the sheet is listed again in each octant it crosses.
TEST(OctreeBuild, TreeStaysWithinItsRoom)
{
    std::vector<std::vector<CVector3f>> list;
    for (int i = 0; i < 1001; ++i)
        list.push_back(square(1024, 300.0f)[static_cast<std::size_t>(i % 2)]);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> at(1.0f, 1020.0f);
    for (int i = 0; i < 600; ++i)
        list.push_back(speck({at(rng), at(rng), at(rng)}, 0.5f));
    CScene s;
    s.models_vec.push_back(triangles(list));
    ASSERT_EQ(buildall(s, {0, 0, 0}, 1024, kOctreeLeafFaces), 0);
    const std::size_t faces = list.size();
    EXPECT_GT(s.octreenodes_vec.size(), 9u);
    EXPECT_LE(s.octreenodes_vec.size() + faceentries(s.octreenodes_vec), kOctreeRoomPerFace * faces);
    // Every face is still listed by a leaf.
    std::vector<std::uint8_t> listed(faces, 0);
    for (const COctreeNode& n : s.octreenodes_vec)
        for (const Rep& rep : n.model_octree_rep_vec)
            for (std::uint32_t t : rep.face_indices_vec)
                listed[t] = 1;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), 1), static_cast<std::ptrdiff_t>(faces));
}

// The sample levels are ordinary levels: their octrees, and with them their level files,
// are the same byte for byte as a build that splits every node over the limit.
TEST(OctreeBuild, SampleLevelsKeepTheirOctrees)
{
    for (gamefolder::SampleLevel& level : gamefolder::samplelevels()) {
        SCOPED_TRACE(level.name);
        const std::vector<std::uint8_t> generated = writelevel(level.level);
        CScene& s = level.level.scene;
        ASSERT_FALSE(s.octreenodes_vec.empty());
        s.octreenodes_vec.clear();
        CVector3f lo, hi;
        octreescenebounds(s, lo, hi);
        ASSERT_EQ(buildoctree(s, lo, octreerootsize(lo, hi), octreecandidates(s), kOctreeLeafFaces,
                              OctreeTriangleTest::boundsfirst, OctreeSplitRule::bylimit),
                  0);
        EXPECT_TRUE(writelevel(level.level) == generated);
    }
}

} // namespace GAME_TEST_FILE
