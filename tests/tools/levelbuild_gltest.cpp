#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "import/leveltext.h"
#include "npc/worldgridbuild.h"
#include "platform/headless/headless.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "scene/worldgridfile.h"
#include "shell/ogl.h"
#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"
#include "tests/tools/support/generated.h"
#include "tools/buildlevel.h"
#include "tools/gamefolder.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A copy of the sample game folder as the working directory, an offscreen GL context.
class LevelBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(generated::folder(), folder.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        platform::headless::reset();
        ASSERT_TRUE(platform::createwindow("levels", 64, 64, 24));
        screenwidth = 1024;
        screenheight = 768;
        app = std::make_unique<COGL>();
    }
    void TearDown() override
    {
        unloadlevel(*app);
        app.reset();
        platform::destroywindow();
        screenwidth = 0;
        screenheight = 0;
    }

    // The scene a load leaves, copied out, the level unloaded again.
    CScene load(const std::string& level, std::int32_t mode)
    {
        const bool loaded = mode == levelmode_text ? loadleveltext(*app, level) : loadlevel(*app, level, mode);
        EXPECT_TRUE(loaded) << ::testing::PrintToString(testsupport::errorboxtexts());
        CScene scene = app->gameworld;
        unloadlevel(*app);
        return scene;
    }

    testsupport::WorkingFolder folder;
    std::unique_ptr<COGL> app;
};

// Texture names differ between the two loads (GL names, table order, duplicates, tags):
// both scenes' texture names are replaced by one number per image path.
class TexturePaths {
public:
    std::uint32_t operator()(const CScene& scene, std::uint32_t texid)
    {
        for (const CMaps& entry : scene.maps_vec)
            if (entry.texid == texid)
                return ids_.emplace(entry.path, static_cast<std::uint32_t>(ids_.size() + 1)).first->second;
        return 0;
    }

    void model(const CScene& scene, CModel& model)
    {
        for (CModel::CTextureData& layer : model.textures_vec)
            for (auto& frame : layer.texturesex_vec)
                frame.texture = (*this)(scene, frame.texture);
    }

private:
    std::map<std::string, std::uint32_t> ids_;
};

// A world object with its texture names mapped. The text build names a mesh after its
// node, markers and all; the name is no part of the level's geometry.
CModelEx mapped(TexturePaths& paths, const CScene& scene, CModelEx object)
{
    paths.model(scene, object.model);
    object.model.name.clear();
    return object;
}

void expectsameobject(const CModelEx& text, const CModelEx& binary, const std::string& what)
{
    const CModel& t = text.model;
    const CModel& b = binary.model;
    EXPECT_EQ(t.verts_vec, b.verts_vec) << what;
    EXPECT_EQ(t.trifaces_vec, b.trifaces_vec) << what;
    EXPECT_EQ(t.vertnormals_vec, b.vertnormals_vec) << what;
    EXPECT_EQ(t.vertcolors_vec, b.vertcolors_vec) << what;
    EXPECT_EQ(t.textures_vec, b.textures_vec) << what;
    EXPECT_EQ(t.triedges_vec, b.triedges_vec) << what;
    EXPECT_EQ(t.nodeposition, b.nodeposition) << what;
    EXPECT_EQ(t, b) << what << ": draw arrays";
    // Culling boxes are left out: a model file's box only just encloses the vertices, flat
    // for a flat floor, which the collision tests then miss; the sample levels pad theirs.
    EXPECT_EQ(text.modelbox.centre, binary.modelbox.centre) << what;
    EXPECT_EQ(text.canclimb, binary.canclimb) << what;
    EXPECT_EQ(text.colltest, binary.colltest) << what;
    EXPECT_EQ(text.isliquid, binary.isliquid) << what;
    EXPECT_EQ(text.worldgriddigit, binary.worldgriddigit) << what;
}

// The text build and the level file of each sample level make the same scene. Left out:
// culling boxes and the octree (see expectsameobject); the hero and the items, whose
// sample authoring text is still to come (the hero's and the letter's positions and the
// letter's mission flag, which the text mode cannot place, and backpacks, sniper zones and
// the civilian limit, which it cannot express at all, stay out for good); the fog of every
// level but the first, as one fog file serves them all.
TEST_F(LevelBuild, TextAndBinaryBuildsAgree)
{
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels()) {
        SCOPED_TRACE(level.name);
        const CScene text = load(level.name, levelmode_text);
        const CScene binary = load(level.name, levelmode_binary);
        TexturePaths paths;
        ASSERT_EQ(text.models_vec.size(), binary.models_vec.size());
        for (std::size_t i = 0; i < text.models_vec.size(); ++i)
            expectsameobject(mapped(paths, text, text.models_vec[i]), mapped(paths, binary, binary.models_vec[i]),
                             "model " + std::to_string(i));
        ASSERT_EQ(text.scenedoors.size(), binary.scenedoors.size());
        for (std::size_t i = 0; i < text.scenedoors.size(); ++i) {
            const CPhyscAnimModel_Door& t = text.scenedoors[i];
            const CPhyscAnimModel_Door& b = binary.scenedoors[i];
            expectsameobject(mapped(paths, text, t.modelex), mapped(paths, binary, b.modelex),
                             "door " + std::to_string(i));
            EXPECT_EQ(t.axis, b.axis);
            EXPECT_EQ(t.angspeed, b.angspeed);
            EXPECT_EQ(t.maxangle, b.maxangle);
        }
        // The octree is left out with the culling boxes its build tests first.
        EXPECT_FALSE(text.octreenodes_vec.empty());
        EXPECT_EQ(text.lightobjects_vec, binary.lightobjects_vec);
        EXPECT_EQ(text.sceneambient, binary.sceneambient);
        EXPECT_EQ(text.atmosphere.fog.enabled, binary.atmosphere.fog.enabled);
        if (level.name == gamefolder::samplelevels().front().name) {
            EXPECT_EQ(text.atmosphere, binary.atmosphere);
        }
        EXPECT_EQ(paths(text, text.skybox.texid), paths(binary, binary.skybox.texid));
        EXPECT_EQ(paths(text, text.crosshair_texid), paths(binary, binary.crosshair_texid));
        EXPECT_EQ(testsupport::errorboxtexts(), Names{});
    }
}

// Bytes of a file of the working folder; empty when it is missing.
std::vector<std::uint8_t> filebytes(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (!readwholefile(path, bytes))
        bytes.clear();
    return bytes;
}

TEST_F(LevelBuild, BuiltLevelLoadsWithTheSameWorldGrid)
{
    const CScene generated = load("Tolvan2", levelmode_binary);
    ASSERT_TRUE(writefileatomic("levels/Tolvan2/world.gbn", {1, 2, 3}));
    std::string error;
    ASSERT_TRUE(levelbuild::buildlevel(*app, "Tolvan2", error)) << ::testing::PrintToString(testsupport::errorboxtexts());
    EXPECT_EQ(error, "");
    EXPECT_TRUE(app->gameworld.models_vec.empty());
    EXPECT_FALSE(fs::exists("levels/Tolvan2/world.gbn"));
    EXPECT_NE(filebytes("levels/Tolvan2/level.lbn"), generated::bytes("levels/Tolvan2/level.lbn"));
    CScene built = load("Tolvan2", levelmode_binary);
    // The grid the next start bakes from each file.
    CScene baked = generated;
    ASSERT_TRUE(buildworldgrid(built));
    ASSERT_TRUE(buildworldgrid(baked));
    EXPECT_FALSE(built.worldgrid.cells_vec.empty());
    EXPECT_EQ(encodeworldgrid(built.worldgrid), encodeworldgrid(baked.worldgrid));
    EXPECT_EQ(testsupport::errorboxtexts(), Names{});
}

// A damaged authoring file: the build is refused with the import's message and the
// level's files stay as they were.
TEST_F(LevelBuild, DamagedAuthoringTextIsRefusedAndChangesNothing)
{
    struct Case {
        const char* what;
        std::string file;
        std::string from, to;
        std::string message;
    };
    const std::string model = "levels/Tolvan2/models/0_grass.txt";
    const std::vector<Case> cases{
        {"face index out of range", model, "*MESH_FACE 0:\tA:\t0 ", "*MESH_FACE 0:\tA:\t99999 ",
         "Bad mesh data: " + model + ", face 0: vertex index 99999 is not below"},
        {"missing model file", "levels/Tolvan2/cfg.txt", model, "levels/Tolvan2/models/none.txt",
         "Unable to open model file \"levels/Tolvan2/models/none.txt\""},
    };
    ASSERT_TRUE(writefileatomic("levels/Tolvan2/world.gbn", {1, 2, 3}));
    const std::vector<std::uint8_t> level = filebytes("levels/Tolvan2/level.lbn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string original = folder.readtext(c.file);
        std::string damaged = original;
        const std::size_t at = damaged.find(c.from);
        ASSERT_NE(at, std::string::npos);
        damaged.replace(at, c.from.size(), c.to);
        folder.write(c.file, std::vector<std::uint8_t>(damaged.begin(), damaged.end()));
        platform::headless::clearmessageboxes();
        std::string error;
        EXPECT_FALSE(levelbuild::buildlevel(*app, "Tolvan2", error));
        const Names messages = testsupport::errorboxtexts();
        ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        EXPECT_EQ(filebytes("levels/Tolvan2/level.lbn"), level);
        EXPECT_EQ(filebytes("levels/Tolvan2/world.gbn"), (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_TRUE(app->gameworld.models_vec.empty());
        folder.write(c.file, std::vector<std::uint8_t>(original.begin(), original.end()));
    }
}

} // namespace
