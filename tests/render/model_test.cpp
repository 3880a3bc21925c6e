#include "render/model.h"

#include <gtest/gtest.h>

#include "support/meshes.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

using Frame = CModel::CTextureData::TexturesEx;

CTriangle colouredtriangle(std::array<std::uint32_t, 3> verts, std::array<std::uint32_t, 3> colours)
{
    CTriangle t;
    t.vertindices = verts;
    t.normalindices = verts;
    t.colorindices = colours;
    return t;
}

// A quad of two triangles with distinct corner data, one texture layer of one frame, and
// its arrays built the way the mesh readers build them.
CModel makequad()
{
    CModel m;
    m.name = "quad";
    m.nodeposition = {5.0f, 6.0f, 7.0f};
    m.verts_vec = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    m.vertnormals_vec = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    m.vertcolors_vec = {{0.5f, 0.25f, 0.125f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    m.trifaces_vec = {colouredtriangle({0, 1, 2}, {3, 2, 1}), colouredtriangle({0, 2, 3}, {0, 0, 2})};
    m.trifaces_vec.edit()[0].neighbourtris_vec = {1};
    m.trifaces_vec.edit()[1].neighbourtris_vec = {0};
    CModel::CTriEdges diagonal;
    diagonal.vertindex0 = 0;
    diagonal.vertindex1 = 2;
    diagonal.sharingtris_vec = {0, 1};
    m.triedges_vec = {diagonal};

    Frame frame;
    frame.texture = 42;
    frame.textcoords_vec = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    frame.textfaces_vec = {{{0, 1, 2}}, {{4, 2, 3}}};
    frame.buildtexturearray();
    m.textures_vec.push_back(rendertest::layerof(std::move(frame)));

    m.buildarrays();
    return m;
}

const std::vector<float> quadverts = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 7, 8, 9, 10, 11, 12};
const std::vector<float> quadcolours = {0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1,
                                        0.5f, 0.25f, 0.125f, 1, 0.5f, 0.25f, 0.125f, 1, 0, 1, 0, 1};
const std::vector<std::uint32_t> quadindices = {0, 1, 2, 3, 4, 5};
const std::vector<float> quadtexcoords = {0, 0, 1, 0, 1, 1, 0.5f, 0.5f, 1, 1, 0, 1};

const std::vector<float>& texturearray(const CModel& m) { return m.textures_vec[0].texturesex_vec[0].texture_array; }

void expectquadarrays(const CModel& m)
{
    EXPECT_EQ(m.verts_array, quadverts);
    EXPECT_EQ(m.vertcolors_array, quadcolours);
    EXPECT_EQ(m.drawelementsindices, quadindices);
    EXPECT_EQ(m.indexcount, 6u);
    EXPECT_EQ(texturearray(m), quadtexcoords);
}

// What a frame of play leaves in a world model's arrays: rewritten slots, light added to a
// colour, an index list sized for its octree faces and the count reset after the frame.
void dirtyarrays(CModel& m)
{
    m.verts_array[0] = -100.0f;
    m.vertcolors_array[1] += 3.0f;
    m.drawelementsindices.assign(12, 7u);
    m.indexcount = 0;
    m.textures_vec[0].texturesex_vec[0].texture_array[0] = 9.0f;
}

}  // namespace

TEST(ModelArrays, TwoTriangleMeshIsUnrolledPerCorner)
{
    expectquadarrays(makequad());
}

TEST(ModelArrays, MeshesWithoutColoursOrTriangles)
{
    CModel nocolours = makequad();
    nocolours.vertcolors_vec.clear();
    nocolours.buildarrays();
    EXPECT_EQ(nocolours.vertcolors_array, std::vector<float>(24, 0.0f));  // sized, never written
    EXPECT_EQ(nocolours.verts_array, quadverts);

    CModel notriangles;
    notriangles.verts_vec = {{1, 2, 3}};
    notriangles.buildarrays();
    EXPECT_TRUE(notriangles.verts_array.empty());
    EXPECT_TRUE(notriangles.vertcolors_array.empty());
    EXPECT_TRUE(notriangles.drawelementsindices.empty());
    EXPECT_EQ(notriangles.indexcount, 0u);

    Frame nofaces;
    nofaces.textcoords_vec = {{1, 1}};
    nofaces.buildtexturearray();
    EXPECT_TRUE(nofaces.texture_array.empty());
}

TEST(ModelArrays, ArraysWithoutRoomAreNotFilled)
{
    // What a failed allocation leaves: the fill writes nothing and the mesh draws nothing.
    CModel m = makequad();
    m.vertcolors_array.clear();
    m.indexcount = 6;
    EXPECT_FALSE(m.hasarrays());
    m.fillarrays();
    EXPECT_EQ(m.indexcount, 0u);
    EXPECT_TRUE(m.vertcolors_array.empty());

    Frame& frame = m.textures_vec[0].texturesex_vec[0];
    frame.texture_array.resize(5);
    EXPECT_FALSE(frame.hastexturearray());
    frame.filltexturearray();
    EXPECT_EQ(frame.texture_array, std::vector<float>(quadtexcoords.begin(), quadtexcoords.begin() + 5));
}

TEST(ModelArrays, IndexOutsideItsListGivesZeros)
{
    CModel m = makequad();
    m.trifaces_vec.edit()[1].vertindices[2] = 99;
    m.trifaces_vec.edit()[1].colorindices[0] = 1000;
    m.textures_vec[0].texturesex_vec[0].textfaces_vec.edit()[1].coordindices[0] = 77;
    m.buildarrays();
    m.textures_vec[0].texturesex_vec[0].buildtexturearray();

    const std::vector<float> verts = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 7, 8, 9, 0, 0, 0};
    EXPECT_EQ(m.verts_array, verts);
    const std::vector<float> colourtail(m.vertcolors_array.begin() + 12, m.vertcolors_array.begin() + 16);
    EXPECT_EQ(colourtail, (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(texturearray(m)[6], 0.0f);
    EXPECT_EQ(texturearray(m)[7], 0.0f);
}

TEST(ModelCopy, CopyIsDeepAndRebuildsItsArraysFromTheLists)
{
    std::vector<CModel> copies;
    {
        CModel source = makequad();
        dirtyarrays(source);
        copies.push_back(source);
        CModel assigned;
        assigned = source;
        copies.push_back(std::move(assigned));
        // The source keeps its own (dirty) arrays.
        EXPECT_EQ(source.verts_array[0], -100.0f);
        EXPECT_EQ(source.indexcount, 0u);
    }
    // The source is gone: each copy still holds complete arrays of its own.
    for (const CModel& copy : copies) {
        expectquadarrays(copy);
        const CModel fresh = makequad();
        EXPECT_EQ(copy.name, fresh.name);
        EXPECT_EQ(copy.nodeposition, fresh.nodeposition);
        EXPECT_EQ(copy.verts_vec, fresh.verts_vec);
        EXPECT_EQ(copy.vertnormals_vec, fresh.vertnormals_vec);
        EXPECT_EQ(copy.vertcolors_vec, fresh.vertcolors_vec);
        EXPECT_EQ(copy.trifaces_vec, fresh.trifaces_vec);
        EXPECT_EQ(copy.triedges_vec, fresh.triedges_vec);
        EXPECT_EQ(copy.textures_vec[0].texturesex_vec[0].texture, 42u);
        EXPECT_EQ(copy.textures_vec[0].texturesex_vec[0].textcoords_vec,
                  fresh.textures_vec[0].texturesex_vec[0].textcoords_vec);
    }

    // Changing a copy leaves its original alone.
    const CModel original = makequad();
    CModel copy = original;
    copy.verts_vec[0] = {-1, -1, -1};
    copy.vertcolors_vec.edit()[3] = {0.75f, 0.75f, 0.75f};
    copy.trifaces_vec.edit()[0].neighbourtris_vec.push_back(5);
    copy.triedges_vec[0].sharingtris_vec.clear();
    copy.textures_vec[0].texturesex_vec[0].textcoords_vec.edit()[0] = {0.25f, 0.25f};
    copy.textures_vec[0].texturesex_vec[0].buildtexturearray();
    copy.buildarrays();
    EXPECT_EQ(copy.verts_array[0], -1.0f);
    EXPECT_EQ(copy.vertcolors_array[0], 0.75f);
    EXPECT_EQ(texturearray(copy)[0], 0.25f);
    EXPECT_EQ(original, makequad());
}

TEST(ModelCopy, AssignmentCases)
{
    // A mesh without triangles frees the target's arrays and brings its own index count.
    CModel target = makequad();
    CModel notriangles;
    notriangles.verts_vec = {{1, 1, 1}};
    notriangles.indexcount = 7;
    target = notriangles;
    EXPECT_TRUE(target.verts_array.empty());
    EXPECT_TRUE(target.vertcolors_array.empty());
    EXPECT_TRUE(target.drawelementsindices.empty());
    EXPECT_TRUE(target.textures_vec.empty());
    EXPECT_EQ(target.indexcount, 7u);
    EXPECT_EQ(target.verts_vec, notriangles.verts_vec);

    // A copy of a mesh without triangles keeps the copied count and no arrays.
    const CModel copied(notriangles);
    EXPECT_TRUE(copied.verts_array.empty());
    EXPECT_EQ(copied.indexcount, 7u);

    // Assigning over a different mesh replaces everything.
    CModel other = notriangles;
    other = makequad();
    expectquadarrays(other);

    // Assigning a mesh to itself changes nothing, not even rewritten arrays.
    CModel self = makequad();
    dirtyarrays(self);
    CModel& alias = self;
    self = alias;
    EXPECT_EQ(self.verts_array[0], -100.0f);
    EXPECT_EQ(self.indexcount, 0u);
    EXPECT_EQ(self.drawelementsindices.size(), 12u);
    EXPECT_EQ(texturearray(self)[0], 9.0f);
    EXPECT_EQ(self.verts_vec, makequad().verts_vec);
}

TEST(ModelCopy, MovesHandTheArraysOver)
{
    static_assert(std::is_nothrow_move_constructible_v<CModel>);
    static_assert(std::is_nothrow_move_assignable_v<CModel>);

    // Growing a vector of meshes moves them: their arrays keep their storage and any
    // per-frame contents instead of being rebuilt.
    std::vector<CModel> meshes;
    meshes.push_back(makequad());
    dirtyarrays(meshes[0]);
    const float* verts = meshes[0].verts_array.data();
    const float* coords = texturearray(meshes[0]).data();
    for (int i = 0; i < 16; ++i)
        meshes.push_back(CModel{});
    EXPECT_EQ(meshes[0].verts_array.data(), verts);
    EXPECT_EQ(texturearray(meshes[0]).data(), coords);
    EXPECT_EQ(meshes[0].verts_array[0], -100.0f);
    EXPECT_EQ(meshes[0].indexcount, 0u);

    CModel target;
    target = std::move(meshes[0]);
    EXPECT_EQ(target.verts_array.data(), verts);
}

} // namespace GAME_TEST_FILE
