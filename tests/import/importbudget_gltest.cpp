// Hostile authoring text: counts that the bytes of their own file allow but the whole import
// could never hold. Each is refused with its reader's message while the most the reader
// allocated at once stays within the room the fixture's bytes buy.
#include "import/animmodelloader.h"
#include "import/itemimport.h"
#include "import/textscan.h"

#include "platform/headless/headless.h"
#include "render/texturetable.h"
#include "scene/scene.h"
#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"
#include "tests/common/allocationcount.h"
#include "tests/import/support/nodefile.h"
#include "tools/authoringtext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

using Names = std::vector<std::string>;

// A valuable's property file around a mesh block.
std::string valuablefile(const authoringtext::Mesh& mesh)
{
    return "*HUDTEXTURE image.tga\n*NODE_NAME VALUABLE_1\n" + authoringtext::block(mesh);
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The valuable read from "v.env"; false when its mesh was refused (left empty).
bool importvaluable()
{
    CScene scene;
    loadvaluablesproperties(scene, {"v.env"});
    deletetextures(scene.maps_vec);
    return scene.worldvaluables_vec.size() == 1 && !scene.worldvaluables_vec[0].valuablemesh.verts_vec.empty();
}

// A material file whose texture-vertex list holds as many entries as it declares.
std::string materialwithtverts(int count)
{
    std::string list = "*MESH_NUMTVERTEX " + std::to_string(count) + "\n\t*MESH_TVERTLIST {\n";
    for (int i = 0; i < count; ++i)
        list += "\t\t*MESH_TVERT " + std::to_string(i) + "\t0.0\t0.0\n";
    return replaced(replaced(authoringtext::materialfile("image.tga", 0),
                             "\t\t*MESH_TVERT 0\t0.0\t0.0\n\t\t*MESH_TVERT 1\t1.0\t0.0\n\t\t*MESH_TVERT 2\t0.0\t1.0\n", ""),
                    "*MESH_NUMTVERTEX 3\n\t*MESH_TVERTLIST {\n", list);
}

// Bytes the file may still hold for a count read near its start: a comment line.
std::string padding(std::size_t bytes) { return "# " + std::string(bytes, 'x') + "\n"; }

class ImportBudgetTest : public ::testing::Test {
public:
    // Writes a fixture file; its bytes.
    std::size_t write(const std::string& name, const std::string& text)
    {
        authoringtext::writetext(folder / name, text);
        return text.size();
    }

protected:
    void SetUp() override
    {
        platform::headless::reset();
        ASSERT_TRUE(platform::headless::createcontext(2, 2));
        folder.writeimages({"image.tga"});
    }
    void TearDown() override { platform::headless::destroycontext(); }

    testsupport::WorkingFolder folder;
};

TEST_F(ImportBudgetTest, HostileCountsAreRefusedWithinTheRoomOfTheirText)
{
    struct Case {
        const char* fault;
        std::function<std::size_t(ImportBudgetTest&)> write;   // the fixture; its bytes
        std::function<bool()> import;                          // false when refused
        std::string message;
    };
    const std::vector<Case> cases{
        {"vertex weights: every vertex asks for the bytes left, none uses them",
         [](ImportBudgetTest& t) {
             std::string text = "numberBones 0\nvertexCount 600\n";
             for (int v = 0; v < 600; ++v)
                 text += "vertexWeightCount 10000\nvertexWeight\n";
             // The character's other files are there, so the weights are what is refused.
             return t.write("vertweightdata.wei", text) + t.write("POSITION0.ano", "") +
                    t.write("skinmesh.msh", authoringtext::skinmesh("skin", authoringtext::Mesh{}));
         },
         [] {
             CAnimModelLoader loader;
             CAnimModel hero;
             std::vector<CMaps> table;
             return loader.loadanimmodel("POSITION0.ano", "vertweightdata.wei", "skinmesh.msh", {}, {}, hero, nullptr,
                                         table);
         },
         "Vec too large, -skinvertweightdata_vec[skinvertweightdata_vec.size()-1].weightdata_vec"},
        {"one material file named by every frame",
         [](ImportBudgetTest& t) {
             authoringtext::Mesh mesh;
             mesh.verts = {{0.0f, 0.0f, 0.0f}};
             mesh.materialfiles.assign(100, "v_material.txt");
             return t.write("v.env", valuablefile(mesh)) + t.write("v_material.txt", materialwithtverts(4000));
         },
         importvaluable, "Import too large: \"v_material.txt\" is read once too often"},
        {"a byte of file for each 216-byte triangle",
         [](ImportBudgetTest& t) {
             authoringtext::Mesh mesh;
             mesh.verts = {{0.0f, 0.0f, 0.0f}};
             return t.write("v.env", replaced(valuablefile(mesh), "*MESH_NUMFACES 0", "*MESH_NUMFACES 150000") +
                                         padding(160000));
         },
         importvaluable, "Vec too large, -currvaluableprop_ptr->valuablemesh.trifaces_vec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        platform::headless::clearmessageboxes();
        const std::size_t bytes = c.write(*this);
        testsupport::resetallocationpeak();
        EXPECT_FALSE(c.import());
        const std::size_t peak = testsupport::allocationpeak();
        EXPECT_EQ(testsupport::errorboxtexts(), Names{c.message});
        // The room of the fixture's text, the text itself and a little for the rest.
        EXPECT_LT(peak, bytes * (ImportBudget::roomperbyte + 2) + 256 * 1024) << peak << " bytes for " << bytes;
    }
}

// The same file read for every frame pays for each reading: the counts it holds are
// charged again, and so are its bytes.
TEST_F(ImportBudgetTest, AFileReadAgainIsChargedAgain)
{
    const std::size_t bytes = write("m.txt", materialwithtverts(10));
    ImportScope scope;
    std::vector<CMaps> table;
    TextureLookup lookup;
    CModel::CTextureData::TexturesEx frame;
    ASSERT_TRUE(loadmaterialfile("m.txt", frame, {table, lookup}, true));
    const ImportBudget& budget = scope.budget();
    EXPECT_EQ(budget.room(), bytes * ImportBudget::roomperbyte);
    const std::uint64_t once = budget.used();
    EXPECT_EQ(once, bytes + 10 * sizeof(CVector2f));
    ASSERT_TRUE(loadmaterialfile("m.txt", frame, {table, lookup}, true));
    EXPECT_EQ(budget.room(), bytes * ImportBudget::roomperbyte);
    EXPECT_EQ(budget.used(), 2 * once);
    EXPECT_FALSE(budget.exceeded());
    EXPECT_EQ(testsupport::errorboxtexts(), Names{});
    deletetextures(table);
}

// A placements file naming one template over and over: every placed item copies the
// template's mesh, and the copies stop at the room of the text read.
TEST_F(ImportBudgetTest, PlacedCopiesOfATemplateStayWithinTheRoom)
{
    authoringtext::Mesh mesh;
    for (int i = 0; i < 402; ++i)
        mesh.verts.push_back({static_cast<float>(i), static_cast<float>(i % 7), 0.0f});
    for (int i = 0; i < 400; ++i)
        mesh.faces.push_back({i, i + 1, i + 2});
    std::size_t bytes = write("v.env", valuablefile(mesh));
    std::string placements;
    for (int i = 0; i < 3000; ++i)
        placements += importtest::node("VALUABLE-5-VALUABLE_1-");
    bytes += write("worldaccess_data.tmf", placements);
    CScene scene;
    testsupport::resetallocationpeak();
    {
        ImportScope scope;
        loadvaluablesproperties(scene, {"v.env"});
        ASSERT_EQ(scene.worldvaluables_vec.size(), 1u);
        ASSERT_EQ(scene.worldvaluables_vec[0].valuablemesh.trifaces_vec.size(), 400u);
        loadworldaccessories(scene, {"worldaccess_data.tmf"});
        EXPECT_TRUE(scope.budget().exceeded());
    }
    const std::size_t peak = testsupport::allocationpeak();
    EXPECT_LT(peak, bytes * (ImportBudget::roomperbyte + 2) + 256 * 1024) << peak << " bytes for " << bytes;
    EXPECT_GT(scene.worldaccess.valuables_vec.size(), 0u);
    EXPECT_LT(scene.worldaccess.valuables_vec.size(), 3000u);
    EXPECT_EQ(scene.worldaccess.valuables_vec[0].model.trifaces_vec.size(), 400u);
    deletetextures(scene.maps_vec);
}

// A count without a message of its own gives up quietly past the room and leaves the
// budget exceeded, for the import to refuse at its end.
TEST_F(ImportBudgetTest, QuietCountsLeaveTheBudgetExceeded)
{
    ImportScope scope;
    const std::string text = "*DECALS_COUNT 5000\n" + padding(6000);
    TextStream file(text);
    ASSERT_TRUE(scope.budget().addfile("decals", text.size()));
    std::int32_t count = 0;
    readkeyword(file, "*DECALS_COUNT", "NONE", "%d", count);
    EXPECT_EQ(unguardedcount(count, file, 16), 5000);
    EXPECT_FALSE(scope.budget().exceeded());
    EXPECT_EQ(unguardedcount(count, file, 1000), 0);
    EXPECT_TRUE(scope.budget().exceeded());
    // What still fits is taken; the import stays refused.
    EXPECT_EQ(unguardedcount(1, file, 1), 1);
    EXPECT_TRUE(scope.budget().exceeded());
    EXPECT_EQ(testsupport::errorboxtexts(), Names{});
}

// A reader inside another import joins its budget; alone it has one of its own.
TEST_F(ImportBudgetTest, ScopesJoinTheRunningImport)
{
    EXPECT_EQ(activeimportbudget(), nullptr);
    {
        ImportScope outer;
        {
            ImportScope inner;
            EXPECT_EQ(&inner.budget(), &outer.budget());
        }
        EXPECT_EQ(activeimportbudget(), &outer.budget());
    }
    EXPECT_EQ(activeimportbudget(), nullptr);
}

} // namespace

} // namespace GAME_TEST_FILE
