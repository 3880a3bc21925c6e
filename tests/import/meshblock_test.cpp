/*
 * Feeds generated exporter text to loadmeshblock and checks the resulting model: node position,
 * vertices, planes, normals, material layers, colours, and the message box raised by refused
 * input. Most tests describe a mesh as an authoringtext::Mesh, turn it into text with block(), and
 * pass it through the fixture's read(), which fills one model shared by the whole test. A test
 * that reads more than once therefore replaces the model itself, and resets the headless platform
 * before it expects a new list of boxes. Two tests differ: one fills triangles by hand to compare
 * two normal routines, the other loads a skin mesh from disk.
 */
#include "import/animmodelloader.h"
#include "import/levelmodels.h"
#include "import/meshblock.h"

#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"
#include "platform/headless/headless.h"
#include "scene/levelvalidate.h"
#include "tools/authoringtext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

using authoringtext::Mesh;

// googletest builds a new fixture for each TEST_F, so model, table and lookup start empty in every
// test but carry over between reads inside one.
class MeshBlock : public ::testing::Test {
protected:
    // Drops the boxes left by an earlier test; the tests compare the whole list of boxes, so a
    // leftover would fail them.
    void SetUp() override { platform::headless::reset(); }

    // Reads `text` as a block of `variant` into model; the result of loadmeshblock.
    bool read(const std::string& text, const MeshVariant& variant)
    {
        TextStream s(text);
        // "test.env" is only a label here, as the text comes from memory; it comes back in the
        // "Bad mesh data" boxes.
        return loadmeshblock(s, "test.env", model, {table, lookup}, variant);
    }

    CModel model;
    std::vector<CMaps> table;
    TextureLookup lookup;
};

// The name given here is the owner that the "Vec too large" boxes print before ".verts_vec" and
// the other lists.
const MeshVariant item = itemmeshvariant("currammunitionpackprop_ptr->ammunitionpackmesh");

// Engine-axis points written in exporter axes, so the tests read in engine axes.
std::array<float, 3> engine(float x, float y, float z) { return {x, -z, y}; }

TEST_F(MeshBlock, NodePositionAndVertexPerVariant)
{
    Mesh m;
    m.nodepos = {10.0f, 20.0f, 30.0f};
    m.verts = {{11.0f, 22.0f, 33.0f}, {5.0f, 6.0f, 7.0f}};
    ASSERT_TRUE(read(authoringtext::block(m), item));
    // Exporter (x, y, z) becomes engine (x, z, -y), so (10, 20, 30) reads as (10, 30, -20).
    EXPECT_EQ(model.nodeposition, (CVector3f{10.0f, 30.0f, -20.0f}));
    ASSERT_EQ(model.verts_vec.size(), 2u);
    // The item variant makes vertices relative to the node: (11, 22, 33) - (10, 20, 30) = (1, 2,
    // 3), which turns into (1, 3, -2).
    EXPECT_EQ(model.verts_vec[0], (CVector3f{1.0f, 3.0f, -2.0f}));   // the first line is entry 0

    model = CModel();
    // A marker value: the skin variant must leave the node position alone even though the mesh
    // still has one of its own.
    model.nodeposition = {4.0f, 5.0f, 6.0f};
    ASSERT_TRUE(read(authoringtext::block(m), skinmeshvariant()));
    EXPECT_EQ(model.nodeposition, (CVector3f{4.0f, 5.0f, 6.0f}));
    // No node position is subtracted for a skin mesh; the vertex only changes axes.
    EXPECT_EQ(model.verts_vec[0], (CVector3f{11.0f, 33.0f, -22.0f}));
    EXPECT_EQ(model.verts_vec[1], (CVector3f{5.0f, 7.0f, -6.0f}));
}

TEST_F(MeshBlock, PlanesAndNormals)
{
    Mesh m;
    // 0: the A, B, C triangle; 1: zero area; vertices 3..5 carry two opposite triangles
    // sharing only vertex 3.
    m.verts = {engine(0, 0, 0), engine(1, 0, 0), engine(0, 1, 0), engine(5, 5, 5), engine(6, 5, 5),
               engine(5, 6, 5),  engine(4, 5, 5), engine(7, 7, 7), engine(5, 4, 5)};
    m.faces = {{0, 1, 2}, {0, 1, 1}, {3, 4, 5}, {3, 8, 6}};
    ASSERT_TRUE(read(authoringtext::block(m), item));
    ASSERT_EQ(model.trifaces_vec.size(), 4u);
    const CPlane& p = model.trifaces_vec[0].plane;
    // Edges (1, 0, 0) and (0, 1, 0) give the normal (0, 0, 1), and d is 0 because the triangle
    // passes through the origin.
    EXPECT_EQ(p.equation, (CVector4f{0, 0, 1, 0}));
    EXPECT_EQ(p.unitequation, (CVector4f{0, 0, 1, 0}));
    EXPECT_EQ(p.negequation, (CVector4f{0, 0, -1, -0.0f}));
    EXPECT_EQ(p.negunitequation, (CVector4f{0, 0, -1, -0.0f}));
    EXPECT_EQ(model.trifaces_vec[0].cornerpoints[2], (CVector3f{0, 1, 0}));

    const CPlane& flat = model.trifaces_vec[1].plane;
    // Triangle {0, 1, 1} has a normal of length 0. Its unit rows must be plain zeros; dividing by
    // that length would give NaN, which compares unequal to everything.
    EXPECT_EQ(flat.unitequation, (CVector4f{}));
    EXPECT_EQ(flat.negunitequation, (CVector4f{}));

    ASSERT_EQ(model.vertnormals_vec.size(), 9u);
    for (int v : {0, 1, 2})
        EXPECT_EQ(model.vertnormals_vec[v], (CVector3f{0, 0, 1})) << v;   // the flat face adds nothing
    // Triangle {3, 4, 5} has normal (0, 0, 1). In {3, 8, 6} the edges from vertex 3 are (0, -1, 0)
    // and (-1, 0, 0), giving (0, 0, -1). The sum is zero and has to stay zero rather than become
    // NaN when scaled to unit length.
    EXPECT_EQ(model.vertnormals_vec[3], (CVector3f{}));                   // opposite normals cancel
    EXPECT_EQ(model.vertnormals_vec[4], (CVector3f{0, 0, 1}));
    EXPECT_EQ(model.vertnormals_vec[7], (CVector3f{}));                   // used by no triangle
    for (const CTriangle& tri : model.trifaces_vec)
        EXPECT_EQ(tri.normalindices, tri.vertindices);

    // The raw plane takes d through corner B, the skin mesh through A: the same plane.
    Mesh off;
    // All corners lie at z = 2, so with normal (0, 0, 1) the plane has d = -2 whichever corner it
    // is taken through.
    off.verts = {engine(0, 0, 2), engine(1, 0, 2), engine(0, 1, 2)};
    off.faces = {{0, 1, 2}};
    for (const MeshVariant& variant : {item, skinmeshvariant()}) {
        model = CModel();
        ASSERT_TRUE(read(authoringtext::block(off), variant));
        EXPECT_EQ(model.trifaces_vec[0].plane.equation, (CVector4f{0, 0, 1, -2}));
    }
}

TEST_F(MeshBlock, UnitRowsMultiplyOrDivide)
{
    // A normal (0, 0, 41): 41 / 41 is 1, but 41 x (1 / 41) rounds to 0.99999994.
    const float length = 41.0f;
    const float inverse = 1.0f / length;
    // Guards the premise of the test: if both roundings gave the same float, the cases below could
    // not tell division from multiplication.
    ASSERT_NE(length * inverse, length / length);
    Mesh m;
    // The edges (1, 0, 0) and (0, 41, 0) have the cross product (0, 0, 41), which gives the normal
    // length wanted.
    m.verts = {engine(0, 0, 0), engine(1, 0, 0), engine(0, length, 0)};
    m.faces = {{0, 1, 2}};
    const struct {
        const char* what;
        MeshVariant variant;
        float z;
    } cases[] = {
        {"level model: divided", levelmodelvariant(), length / length},
        {"item mesh: times the reciprocal", item, length * inverse},
        {"skin mesh: times the reciprocal", skinmeshvariant(), length * inverse},
    };
    for (const auto& c : cases) {
        model = CModel();
        ASSERT_TRUE(read(authoringtext::block(m), c.variant)) << c.what;
        ASSERT_EQ(model.trifaces_vec.size(), 1u) << c.what;
        // The raw equation is not normalised, so z is still 41 in each variant; only the unit rows
        // depend on how the length is applied.
        EXPECT_EQ(model.trifaces_vec[0].plane.equation.z, length) << c.what;
        EXPECT_EQ(model.trifaces_vec[0].plane.unitequation.z, c.z) << c.what;
        EXPECT_EQ(model.trifaces_vec[0].plane.negunitequation.z, -c.z) << c.what;
    }
}

TEST_F(MeshBlock, LayerLines)
{
    // Interval 0 reads no matrix lines; a material file that is not there refuses the mesh.
    Mesh m;
    m.materialfiles = {"nosuchfile.txt"};
    m.verts = {engine(0, 0, 0)};
    EXPECT_FALSE(read(authoringtext::block(m), item));
    // The box names the material file that failed, not the mesh text that listed it.
    EXPECT_EQ(testsupport::boxes(),
              std::vector<std::string>{"ERROR: Bad mesh data: nosuchfile.txt, the material file cannot be opened"});
    // The refused mesh leaves no entry behind in the caller's texture table.
    EXPECT_TRUE(table.empty());

    // With an interval, a step line that the author's stop line replaces repeats the value
    // read before it; the steps after it read their own.
    const std::string lines = "*MATFILE\n*MATFILE_COUNT 1\n*MATRIX_ANIMTHRESH_TIME 40\n*MATRIX_ANIM_SCALE 2.5\n"
                              "NONE\n*MATRIX_ANIM_TRANSL_AMOUNT_X 0.5\n*MATRIX_ANIM_TRANSL_AMOUNT_Y 0.25\n"
                              "*MATRIX_ANIM_ROT_AXIS 0 0 1\n*TEXTURE_ANIMTHRESH_TIME 100\n*FILE_COUNT 0\n*ENDMATFILE\n";
    // The smallest rest of a block that still reads: an identity transform and two empty lists, so
    // that only the layer lines decide the result.
    const std::string head = "*TM_ROW0 1 0 0\n*TM_ROW1 0 1 0\n*TM_ROW2 0 0 1\n*TM_POS 0 0 0\n"
                             "*MESH_NUMVERTEX 0\n*MESH_NUMFACES 0\n";
    platform::headless::reset();
    model = CModel();
    ASSERT_TRUE(read(lines + head, item));
    const CModel::CTextureData& animated = model.textures_vec.at(0);
    EXPECT_EQ(animated.animatematrix, 1);
    EXPECT_EQ(animated.matrixinterval, 40u);
    EXPECT_EQ(animated.scale, 2.5f);
    // "NONE" stands where the rotation angle line would be, so the step repeats the 2.5 just read
    // for the scale. The translation steps after it find their own lines.
    EXPECT_EQ(animated.rotstep, 2.5f);
    EXPECT_EQ(animated.translstepx, 0.5f);
    EXPECT_EQ(animated.translstepy, 0.25f);
    // The flag is set with a threshold of 100 although the layer lists no texture files.
    EXPECT_EQ(animated.animatetextures, 1);
    EXPECT_TRUE(testsupport::boxes().empty());

    // Without the stop line the search for the step would read through the rest of the file.
    std::string missing = lines;
    missing.erase(missing.find("NONE\n"), 5);
    // No platform reset is needed here, since the check above has just shown that there are no
    // boxes.
    model = CModel();
    EXPECT_FALSE(read(missing + head, item));
    EXPECT_EQ(testsupport::boxes(),
              std::vector<std::string>{"ERROR: Bad mesh data: test.env, no *MATRIX_ANIM_ROT_ANGLE line"});
}

TEST_F(MeshBlock, ColoursAndRefusals)
{
    Mesh m;
    m.verts = {engine(0, 0, 0), engine(1, 0, 0), engine(0, 1, 0)};
    m.faces = {{0, 1, 2}};
    m.colours = {{1.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    // These are indices into the two colours, not into the vertices; a colour may be used by more
    // than one corner.
    m.colourfaces = {{1, 0, 1}};
    ASSERT_TRUE(read(authoringtext::block(m), item));
    EXPECT_EQ(model.vertcolors_vec.size(), 2u);
    EXPECT_EQ(model.trifaces_vec[0].colorindices, (std::array<std::uint32_t, 3>{1, 0, 1}));

    struct Refusal {
        const char* name;
        Mesh mesh;
        std::string box;
    };
    // Each bad mesh is a copy of the valid one with a single fault, so the box can only come from
    // that fault. Index 3 is the first one out of range for 3 vertices.
    Mesh badindex = m;
    badindex.faces = {{0, 1, 2}, {0, 3, 1}};
    Mesh negative = m;
    // The message has to show -1 as written, not the large number it would be as an unsigned
    // index.
    negative.faces = {{0, -1, 2}};
    Mesh colourfaces = m;
    // Colour indices are stored in the mesh's triangles. With one triangle, colour face 0 has a
    // place to go and colour face 1 has none.
    colourfaces.colourfaces = {{0, 0, 0}, {1, 1, 1}};
    const Refusal refusals[] = {
        {"vertex index", badindex, "ERROR: Bad mesh data: test.env, face 1: vertex index 3 is not below 3 vertices"},
        {"negative index", negative, "ERROR: Bad mesh data: test.env, face 0: vertex index -1 is not below 3 vertices"},
        {"colour faces", colourfaces, "ERROR: Bad mesh data: test.env, colour face 1 is not below 1 faces"},
    };
    for (const Refusal& r : refusals) {
        platform::headless::reset();
        model = CModel();
        EXPECT_FALSE(read(authoringtext::block(r.mesh), item)) << r.name;
        EXPECT_EQ(testsupport::boxes(), std::vector<std::string>{r.box}) << r.name;
    }

    // Counts past their guard, negative, or past the bytes left.
    const std::string owner = "ERROR: Vec too large, -currammunitionpackprop_ptr->ammunitionpackmesh";
    const std::string head = "*MATFILE\n*MATFILE_COUNT 0\n*ENDMATFILE\n*TM_ROW0 1 0 0\n*TM_ROW1 0 1 0\n"
                             "*TM_ROW2 0 0 1\n*TM_POS 0 0 0\n";
    // Each text stops soon after the count under test. In the third case 1000 vertices are
    // announced but one vertex line follows, so the text left cannot hold them.
    const std::pair<std::string, std::string> counts[] = {
        {head + "*MESH_NUMVERTEX 357913942\n*MESH_NUMFACES 0\n", owner + ".verts_vec"},
        {head + "*MESH_NUMVERTEX -1\n*MESH_NUMFACES 0\n", owner + ".verts_vec"},
        {head + "*MESH_NUMVERTEX 1000\n*MESH_NUMFACES 0\n*MESH_VERTEX 0 1 2 3\n", owner + ".verts_vec"},
        {head + "*MESH_NUMVERTEX 0\n*MESH_NUMFACES 19884108\n", owner + ".trifaces_vec"},
        {"*MATFILE\n*MATFILE_COUNT 2000000000\n", owner + ".textures_vec"},
        {"*MATFILE\n*MATFILE_COUNT 1\n*MATRIX_ANIMTHRESH_TIME 0\n*TEXTURE_ANIMTHRESH_TIME 0\n*FILE_COUNT 44739243\n",
         "ERROR: Vec too large, -modeltexdata_tmp->texturesex_vec"},
    };
    for (const auto& [text, box] : counts) {
        platform::headless::reset();
        model = CModel();
        EXPECT_FALSE(read(text, item)) << text;
        // One box per text: reading ends at the first refused count and reports nothing further.
        EXPECT_EQ(testsupport::boxes(), std::vector<std::string>{box}) << text;
    }
}

TEST_F(MeshBlock, OnePassNormalsMatchThePlainScan)
{
    // Shared corners, a triangle naming one vertex twice, zero area, opposite faces, and
    // odd coordinates whose sums round.
    model.verts_vec = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3f, 0.7f, 1.1f}, {-2.5f, 0.1f, 3.3f}, {1, 1, 1}};
    // {3, 3, 4} and {1, 2, 1} repeat a vertex and so have no area; {4, 5, 0} and {0, 5, 4} are the
    // same triangle wound both ways.
    const std::array<std::uint32_t, 3> faces[] = {{0, 1, 2}, {0, 2, 3}, {3, 3, 4}, {1, 2, 1},
                                                  {4, 5, 0}, {0, 5, 4}, {2, 4, 5}, {5, 1, 3}};
    for (const auto& f : faces) {
        CTriangle& tri = model.trifaces_vec.emplace_back();
        tri.vertindices = f;
    }
    for (const bool divide : {false, true}) {
        MeshVariant variant = item;
        variant.dividebylength = divide;
        // Runs before the copies are taken, so both normal routines start from identical planes.
        computefaceplanes(model, variant);
        CModel fast = model;
        CModel plain = model;
        createvertnorms(fast, variant);
        createvertnormsliteral(plain, variant);
        // Must stop the test on a mismatch, because the memcmp below reads plain's byte count from
        // both arrays.
        ASSERT_EQ(fast.vertnormals_vec.size(), plain.vertnormals_vec.size());
        // Compares bits rather than values: a different last digit, or -0.0 against 0.0, counts as
        // a difference.
        EXPECT_EQ(std::memcmp(fast.vertnormals_vec.data(), plain.vertnormals_vec.data(),
                              plain.vertnormals_vec.size() * sizeof(CVector3f)),
                  0);
        for (std::size_t t = 0; t < fast.trifaces_vec.size(); ++t)
            EXPECT_EQ(fast.trifaces_vec[t].normalindices, plain.trifaces_vec[t].normalindices);
    }
}

TEST(SkinMesh, NameNoColoursNormalIndicesAndValidation)
{
    // This is a plain TEST without the fixture, so it has to reset the platform itself.
    platform::headless::reset();
    testsupport::WorkingFolder folder;
    Mesh m;
    m.verts = {engine(0, 0, 0), engine(1, 0, 0), engine(0, 1, 0), engine(1, 1, 0)};
    m.faces = {{0, 1, 2}, {1, 3, 2}};
    m.colours = {{1, 1, 1}};           // a skin mesh reads no colour lists
    m.colourfaces = {{0, 0, 0}};
    // A second object is not read into the first.
    std::string text = authoringtext::skinmesh("Skin01", m) + authoringtext::skinmesh("Other", m);
    authoringtext::writetext(folder / "skinmesh.msh", text);

    CAnimModel_L target;
    std::vector<CMaps> table;
    ASSERT_TRUE(CAnimModelLoader::loadskinmesh("skinmesh.msh", target, table));
    const CModel& skin = target.modelpos0;
    // The name keeps the quotation marks it has in the file.
    EXPECT_EQ(skin.name, "\"Skin01\"");
    EXPECT_TRUE(skin.vertcolors_vec.empty());
    // Four vertices and not eight: reading ended with the first object.
    EXPECT_EQ(skin.verts_vec.size(), 4u);
    EXPECT_EQ(skin.trifaces_vec.size(), 2u);
    EXPECT_EQ(skin.vertnormals_vec.size(), 4u);
    for (const CTriangle& tri : skin.trifaces_vec)
        EXPECT_EQ(tri.normalindices, tri.vertindices);
    EXPECT_TRUE(skin.hasarrays());

    CScene scene;
    // The skin is placed in an item's mesh slot so that validatelevel examines it. Only complaints
    // mentioning "mesh" matter, as the scene is otherwise empty.
    scene.worldammunitionpacks_vec.emplace_back().ammunitionpackmesh = skin;
    EXPECT_EQ(validatelevel(scene).find("mesh"), std::string::npos) << validatelevel(scene);

    // A missing file leaves the model as it was.
    CAnimModel_L untouched;
    untouched.modelpos0.name = "kept";
    // A missing file is reported as success and raises no box, so a caller cannot detect it from
    // the result.
    EXPECT_TRUE(CAnimModelLoader::loadskinmesh("missing.msh", untouched, table));
    EXPECT_EQ(untouched.modelpos0.name, "kept");
    EXPECT_TRUE(testsupport::boxes().empty());
}

} // namespace

} // namespace GAME_TEST_FILE
