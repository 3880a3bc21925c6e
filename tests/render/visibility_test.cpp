#include "render/visibility.h"

#include "scene/levelfile.h"

#include "geometry/box.h"
#include "support/meshes.h"

#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

using rendertest::cube;

COctreeNode leaf(std::vector<COctreeNode::CModel_Octree_Rep> reps, const CVector3f& centre = {})
{
    COctreeNode n;
    n.model_octree_rep_vec = std::move(reps);
    n.box = cube(centre, 10);
    return n;
}

COctreeNode::CModel_Octree_Rep rep(std::int32_t model, std::vector<std::uint32_t> faces)
{
    COctreeNode::CModel_Octree_Rep r;
    r.modelindex = model;
    r.face_indices_vec = std::move(faces);
    return r;
}

// A world object of `triangles` triangles (distinct corner data per triangle), its
// culling box a 10-unit cube at `centre`.
CModelEx object(std::uint32_t triangles, const CVector3f& centre = {})
{
    CModelEx o;
    o.model = rendertest::trianglerow(triangles);
    o.modelbox = cube(centre, 10);
    return o;
}

// Scene with a frustum and a sky box that hold everything within 1000 units of the
// origin, two world objects and four leaves under a root:
//   leaf 1: model 0 faces 0, 1      leaf 2: model 0 faces 1, 2; model 1 face 0
//   leaf 3: model 0 face 3          leaf 4 (outside the sky): model 1 face 1
CScene makescene()
{
    CScene s;
    s.camera.frustumplanes = cube({}, 2000).planes;
    s.skybox.cube = cube({}, 2000);
    s.models_vec = {object(4), object(2)};
    COctreeNode root;
    root.childnodes_vec = {1, 2, 3, 4};
    root.box = cube({}, 4000);
    root.model_octree_rep_vec = {rep(0, {0, 1, 2, 3})};  // inner nodes' entries count for nothing
    s.octreenodes_vec = {root, leaf({rep(0, {0, 1})}), leaf({rep(0, {1, 2}), rep(1, {0})}), leaf({rep(0, {3})}),
                         leaf({rep(1, {1})}, {5000, 0, 0})};
    allocdrawelementsindices(s);
    return s;
}

std::vector<std::uint32_t> indices(const CModel& m)
{
    return {m.drawelementsindices.begin(), m.drawelementsindices.begin() + m.indexcount};
}

// Marks every slot of the draw arrays so that a test sees which ones a build rewrote.
void dirty(CModel& m)
{
    std::fill(m.verts_array.begin(), m.verts_array.end(), -7.0f);
    std::fill(m.vertcolors_array.begin(), m.vertcolors_array.end(), -7.0f);
    for (auto& layer : m.textures_vec)
        for (auto& frame : layer.texturesex_vec)
            std::fill(frame.texture_array.begin(), frame.texture_array.end(), -7.0f);
}

// The frame driver's reset after the frame is shown.
void endframe(CScene& s)
{
    for (std::int32_t i : s.visiblemodels_vec)
        s.models_vec[static_cast<std::size_t>(i)].model.indexcount = 0;
}

TEST(RenderLists, IndexBuffersHoldThreeIndicesPerFaceEntryOfTheLeaves)
{
    CScene s = makescene();
    s.models_vec.push_back(object(3));  // in no leaf
    allocdrawelementsindices(s);
    EXPECT_EQ(s.models_vec[0].model.drawelementsindices.size(), 3u * 5);
    EXPECT_EQ(s.models_vec[1].model.drawelementsindices.size(), 3u * 2);
    EXPECT_EQ(s.models_vec[2].model.drawelementsindices.size(), 0u);
    for (const CModelEx& o : s.models_vec)
        EXPECT_EQ(o.model.indexcount, 0u);
}

TEST(RenderLists, ListsModelsOnceAndWritesTheFacesOfTheVisibleLeaves)
{
    CScene s = makescene();
    for (CModelEx& o : s.models_vec) {
        dirty(o.model);
        o.model.textures_vec[0].animatematrix = 1;
        o.model.textures_vec[0].translstepx = 0.25f;
    }
    s.camera.visibleleaves_vec = {1, 2, 4};

    buildrenderlists(s, 500);

    EXPECT_EQ(s.visiblemodels_vec, (std::vector<std::int32_t>{0, 1}));
    const CModel& m0 = s.models_vec[0].model;
    EXPECT_EQ(indices(m0), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "face 1 once";
    EXPECT_EQ(indices(s.models_vec[1].model), (std::vector<std::uint32_t>{0, 1, 2})) << "leaf 4 is beyond the sky";
    EXPECT_FLOAT_EQ(m0.textures_vec[0].uoffset, 0.25f) << "animation advanced once";

    // Faces 0..2 carry the mesh's corners again; face 3 is not touched.
    const CModel fresh = rendertest::trianglerow(4);
    const auto& texfresh = fresh.textures_vec[0].texturesex_vec[0].texture_array;
    const auto& tex = m0.textures_vec[0].texturesex_vec[0].texture_array;
    for (std::size_t i = 0; i < 27; ++i)
        EXPECT_EQ(m0.verts_array[i], fresh.verts_array[i]) << i;
    for (std::size_t i = 0; i < 36; ++i)
        EXPECT_EQ(m0.vertcolors_array[i], fresh.vertcolors_array[i]) << i;
    for (std::size_t i = 0; i < 18; ++i)
        EXPECT_EQ(tex[i], texfresh[i]) << i;
    EXPECT_EQ(m0.verts_array[27], -7.0f);
    EXPECT_EQ(m0.vertcolors_array[36], -7.0f);
    EXPECT_EQ(tex[18], -7.0f);

    // The next frame after the driver's reset lists afresh; without the reset a model is
    // neither listed again nor animated again.
    endframe(s);
    s.camera.visibleleaves_vec = {3};
    buildrenderlists(s, 600);
    EXPECT_EQ(s.visiblemodels_vec, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(indices(s.models_vec[0].model), (std::vector<std::uint32_t>{9, 10, 11}));
    EXPECT_FLOAT_EQ(s.models_vec[0].model.textures_vec[0].uoffset, 0.5f);
    s.camera.visibleleaves_vec = {1};
    buildrenderlists(s, 700);
    EXPECT_TRUE(s.visiblemodels_vec.empty());
    EXPECT_FLOAT_EQ(s.models_vec[0].model.textures_vec[0].uoffset, 0.5f);
}

TEST(RenderLists, OncePerFrameDrawsWhatThePerLeafBuildDraws)
{
    CScene once = makescene();
    CScene perleaf = makescene();
    // Leaf 2 twice as well: the camera does not de-duplicate its leaves.
    for (CScene* s : {&once, &perleaf})
        s->camera.visibleleaves_vec = {2, 1, 3, 2};
    buildrenderlists(once, 100);
    buildrenderlistsperleaf(perleaf, 100);

    EXPECT_EQ(once.visiblemodels_vec, perleaf.visiblemodels_vec);
    for (std::size_t i = 0; i < once.models_vec.size(); ++i) {
        const CModel& a = once.models_vec[i].model;
        const CModel& b = perleaf.models_vec[i].model;
        EXPECT_EQ(a.verts_array, b.verts_array);
        EXPECT_EQ(a.vertcolors_array, b.vertcolors_array);
        EXPECT_EQ(a.textures_vec, b.textures_vec);
        // The same triangles in the same first-drawn order, without the repeats.
        std::vector<std::uint32_t> firsts;
        const std::vector<std::uint32_t> all = indices(b);
        for (std::uint32_t idx : all)
            if (std::find(firsts.begin(), firsts.end(), idx) == firsts.end())
                firsts.push_back(idx);
        EXPECT_EQ(indices(a), firsts) << "model " << i;
        EXPECT_LT(indices(a).size(), all.size()) << "model " << i;
    }
}

TEST(RenderLists, ModelsOutsideTheFrustumOrTheSkyAreLeftOut)
{
    struct Case {
        const char* what;
        CVector3f boxcentre;
        CVector3f leafcentre;
        bool listed;
    };
    // The frustum and the sky box reach 1000 from the origin; boxes and leaves are 10 wide.
    const Case cases[] = {
        {"inside", {0, 0, 0}, {0, 0, 0}, true},
        {"straddling the frustum's +x plane", {1004, 0, 0}, {0, 0, 0}, true},
        {"just touching the frustum's +x plane from outside", {1005, 0, 0}, {0, 0, 0}, false},
        {"beyond the frustum's -y plane", {0, -1100, 0}, {0, 0, 0}, false},
        {"leaf outside the sky, model reaching in", {990, 0, 0}, {0, 0, 1200}, false},
    };
    for (const Case& c : cases) {
        CScene s = makescene();
        s.camera.frustumplanes = cube({}, 2000).planes;
        s.skybox.cube = cube({0, 0, 0}, 2000);
        s.models_vec[0].modelbox = cube(c.boxcentre, 10);
        s.octreenodes_vec[1].box = cube(c.leafcentre, 10);
        s.camera.visibleleaves_vec = {1};
        buildrenderlists(s, 1);
        EXPECT_EQ(s.visiblemodels_vec.size(), c.listed ? 1u : 0u) << c.what;
        EXPECT_EQ(s.models_vec[0].model.indexcount, c.listed ? 6u : 0u) << c.what;
    }

    // Only the sky box culls: a model inside the frustum but past the sky.
    CScene s = makescene();
    s.skybox.cube = cube({0, 0, 0}, 100);
    s.models_vec[0].modelbox = cube({0, 0, 60}, 10);
    s.camera.visibleleaves_vec = {1};
    buildrenderlists(s, 1);
    EXPECT_TRUE(s.visiblemodels_vec.empty());
}

TEST(RenderLists, AppendsStopAtTheEndOfTheIndexBuffer)
{
    CScene s = makescene();
    s.models_vec[0].model.drawelementsindices.resize(4);  // room for one face and a bit
    s.camera.visibleleaves_vec = {1, 2};
    buildrenderlists(s, 1);
    EXPECT_EQ(indices(s.models_vec[0].model), (std::vector<std::uint32_t>{0, 1, 2, 3}));

    // A buffer left full by a missed reset takes nothing more.
    s.camera.visibleleaves_vec = {3};
    buildrenderlists(s, 2);
    EXPECT_EQ(s.models_vec[0].model.indexcount, 4u);
}

TEST(RenderLists, MeshWithoutColourVerticesKeepsItsColourArray)
{
    CScene s = makescene();
    CModel& m = s.models_vec[0].model;
    m.vertcolors_vec.clear();
    dirty(m);
    s.camera.visibleleaves_vec = {1};
    buildrenderlists(s, 1);
    EXPECT_EQ(m.indexcount, 6u);
    EXPECT_EQ(m.vertcolors_array[0], -7.0f);
    EXPECT_NE(m.verts_array[0], -7.0f);
}

TEST(RenderLists, VisibleItemsArePrunedToTheSkyBoxAndFilled)
{
    CScene s = makescene();
    s.skybox.cube = cube({0, 0, 0}, 100);  // faces at +-50
    const CVector3f places[] = {{0, 0, 0}, {60, 0, 0}, {0, 70, 0}, {50, 0, 0}, {10, 10, 10}};
    for (const CVector3f& p : places) {
        CScene::CWorldAccess::CValuable v;
        v.position = p;
        v.model = rendertest::trianglerow(1);
        s.worldaccess.valuables_vec.push_back(v);
        dirty(s.worldaccess.valuables_vec.back().model);
    }
    // 1 and 2 are outside one after the other, 3 lies on a face, 9 does not exist, 4 twice.
    s.visiblevaluables_vec = {0, 1, 2, 3, 4, 9, 4};
    CScene::CWorldAccess::CLetter letter;
    letter.position = {100, 0, 0};
    s.worldaccess.letters_vec = {letter};
    s.visibleletters_vec = {0};

    buildrenderlists(s, 1);

    EXPECT_EQ(s.visiblevaluables_vec, (std::vector<std::uint32_t>{0, 4, 4}));
    EXPECT_TRUE(s.visibleletters_vec.empty());
    const CModel fresh = rendertest::trianglerow(1);
    for (std::uint32_t i : {0u, 4u}) {
        const CModel& m = s.worldaccess.valuables_vec[i].model;
        EXPECT_EQ(m.verts_array, fresh.verts_array) << i;
        EXPECT_EQ(m.vertcolors_array, fresh.vertcolors_array) << i;
        EXPECT_EQ(m.textures_vec, fresh.textures_vec) << i;
        EXPECT_EQ(m.indexcount, 3u);
    }
    EXPECT_EQ(s.worldaccess.valuables_vec[1].model.verts_array[0], -7.0f) << "an item outside is not filled";
}

// A light that adds (0.5, 0.25, 0.125) to one colour of one model from `start` for `duration`.
CScene::CDynLight dynlight(std::uint32_t start, std::uint32_t duration, std::uint8_t inactive, std::int32_t model,
                           std::int32_t position)
{
    CScene::CDynLight l;
    l.starttime = start;
    l.duration = duration;
    CScene::CDynLight::CDynLightModel_Affected a;
    a.inactive = inactive;
    a.modelindex = model;
    CScene::CDynLight::CDynLightModel_Affected::CVertColorData add;
    add.colorindex = position;
    add.color = {0.5f, 0.25f, 0.125f};
    a.vertcoloradds_vec = {add};
    l.affectedmodels_vec = {a};
    return l;
}

TEST(RenderLists, DynamicLightsBrightenWhileTheyLive)
{
    CScene s = makescene();
    auto light = [](std::uint32_t start, std::uint32_t duration, std::uint8_t inactive, std::int32_t position) {
        return dynlight(start, duration, inactive, 0, position);
    };
    s.dynlights_vec = {
        light(1000, 500, 0, 0),     // age 500: its last frame
        light(999, 500, 0, 4),      // age 501: gone
        light(998, 500, 0, 8),      // age 502: gone
        light(1000, 500, 1, 12),    // skipped by its flag, kept
        light(2000, 500, 0, 16),    // starts later: a negative age counts as alive
        light(1000, 500, 0, 46),    // position past the array: nothing added
    };
    s.camera.visibleleaves_vec = {1};
    buildrenderlists(s, 1500);

    ASSERT_EQ(s.dynlights_vec.size(), 4u);
    EXPECT_EQ(s.dynlights_vec[0].affectedmodels_vec[0].vertcoloradds_vec[0].colorindex, 0);
    EXPECT_EQ(s.dynlights_vec[1].affectedmodels_vec[0].inactive, 1);
    EXPECT_EQ(s.dynlights_vec[2].starttime, 2000u);
    const CModel fresh = rendertest::trianglerow(4);
    const std::vector<float>& c = s.models_vec[0].model.vertcolors_array;
    EXPECT_FLOAT_EQ(c[0], fresh.vertcolors_array[0] + 0.5f);
    EXPECT_FLOAT_EQ(c[1], fresh.vertcolors_array[1] + 0.25f);
    EXPECT_FLOAT_EQ(c[2], fresh.vertcolors_array[2] + 0.125f);
    for (std::size_t i : {4u, 8u, 12u})
        EXPECT_EQ(c[i], fresh.vertcolors_array[i]) << i;
    EXPECT_FLOAT_EQ(c[16], fresh.vertcolors_array[16] + 0.5f);

    // The rewrite of the next frame starts from the mesh's own colours again.
    endframe(s);
    s.dynlights_vec.clear();
    buildrenderlists(s, 1600);
    EXPECT_EQ(c[0], fresh.vertcolors_array[0]);
}

// Over frames of changing leaves and short dynamic lights, the build that keeps the faces
// written by earlier frames lists and draws, slot for slot, what rewriting every listed face
// each frame does; a model with a flipping layer too.
TEST(RenderLists, FacesKeptFromEarlierFramesDrawWhatRewritingThemEveryFrameDraws)
{
    CScene once = makescene();
    CScene plain = makescene();
    for (CScene* s : {&once, &plain}) {
        CModel& flipping = s->models_vec[1].model;
        CModel::CTextureData& layer = flipping.textures_vec[0];
        layer.texturesex_vec.push_back(layer.texturesex_vec[0]);
        for (CVector2f& uv : layer.texturesex_vec[1].textcoords_vec.edit())
            uv.x += 0.5f;
        layer.animatetextures = 1;
        layer.flipinterval = 100;
    }
    const auto light = [](std::uint32_t start, std::int32_t model, std::int32_t position) {
        return dynlight(start, 150, 0, model, position);
    };
    const std::vector<std::vector<std::int32_t>> leaves = {{1}, {2, 3}, {1, 2}, {3}, {2, 1, 3}, {1}, {2}, {1, 2, 3}};
    std::uint32_t tick = 1000;
    for (std::size_t frame = 0; frame < leaves.size(); ++frame, tick += 100) {
        for (CScene* s : {&once, &plain}) {
            s->camera.visibleleaves_vec = leaves[frame];
            if (frame % 3 == 0)
                s->dynlights_vec.push_back(light(tick, 0, static_cast<std::int32_t>(12 * frame % 48)));
            if (frame == 4)
                s->dynlights_vec.push_back(light(tick, 1, 16));
        }
        buildrenderlists(once, tick);
        buildrenderlistsperleaf(plain, tick);
        ASSERT_EQ(once.visiblemodels_vec, plain.visiblemodels_vec) << frame;
        for (std::int32_t i : once.visiblemodels_vec) {
            const CModel& a = once.models_vec[static_cast<std::size_t>(i)].model;
            const CModel& b = plain.models_vec[static_cast<std::size_t>(i)].model;
            std::vector<std::uint32_t> ia = indices(a), ib = indices(b);
            std::sort(ib.begin(), ib.end());
            ib.erase(std::unique(ib.begin(), ib.end()), ib.end());
            std::vector<std::uint32_t> sorted = ia;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, ib) << "frame " << frame << " model " << i;
            const CModel::CTextureData& la = a.textures_vec[0];
            const CModel::CTextureData& lb = b.textures_vec[0];
            ASSERT_EQ(la.currentframe, lb.currentframe);
            const std::vector<float>& ta = la.texturesex_vec[la.currentframe].texture_array;
            const std::vector<float>& tb = lb.texturesex_vec[lb.currentframe].texture_array;
            for (std::uint32_t c : ia) {
                for (std::uint32_t k = 0; k < 3; ++k)
                    EXPECT_EQ(a.verts_array[3 * c + k], b.verts_array[3 * c + k]) << frame << " " << i << " " << c;
                for (std::uint32_t k = 0; k < 4; ++k)
                    EXPECT_EQ(a.vertcolors_array[4 * c + k], b.vertcolors_array[4 * c + k]) << frame << " " << i << " " << c;
                for (std::uint32_t k = 0; k < 2; ++k)
                    EXPECT_EQ(ta[2 * c + k], tb[2 * c + k]) << frame << " " << i << " " << c;
            }
        }
        endframe(once);
        endframe(plain);
    }
}

TEST(RenderLists, FrustumBoxTestCullsOnlyWhatLiesWhollyBehindAPlane)
{
    std::array<CPlane, 6> planes{};
    for (CPlane& p : planes)
        p.setequation({0, 1, 0}, 1000);  // y > -1000 inside
    planes[2].setequation({2, 0, 0}, 0);  // x > 0 inside, raw normal not unit
    struct Case {
        const char* what;
        CVector3f centre;
        bool outside;
    };
    const Case cases[] = {
        {"inside", {20, 0, 0}, false},
        {"touching from outside", {-5, 0, 0}, true},
        {"a hair inside", {-4.999f, 0, 0}, false},
        {"behind a later plane", {20, -1006, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boxoutsideplanes(planes, cube(c.centre, 10)), c.outside) << c.what;
}

}  // namespace

} // namespace GAME_TEST_FILE
