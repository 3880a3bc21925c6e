// Level loads that make real textures: the texture table fills once per distinct image, and a
// refused level gives back every texture its read made.
#include "scene/levelfile.h"

#include "base/bytes.h"
#include "platform/headless/headless.h"
#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"
#include "tools/levelwriter_level.h"
#include "tools/samplelevels.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

namespace fs = std::filesystem;

// A 2 x 2 uncompressed 24-bit image.
std::vector<std::uint8_t> tinytga()
{
    std::vector<std::uint8_t> bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    for (int i = 0; i < 4; ++i)
        bytes.insert(bytes.end(), {40, 80, 120});
    return bytes;
}

class LevelTextures : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        ASSERT_TRUE(platform::headless::createcontext(4, 4));
        // The floor level with every image on disk, named by absolute paths; the table the
        // description carries only tells the writer those paths.
        level = samplelevel::makefloorlevel();
        for (CMaps& entry : level.scene.maps_vec) {
            entry.path = (folder / fs::path(entry.path).filename()).string();
            ASSERT_TRUE(writefileatomic(entry.path, tinytga()));
        }
        for (std::string& button : level.letterbuttons)
            button = (folder / fs::path(button).filename()).string();
    }
    void TearDown() override { platform::headless::destroycontext(); }

    const testsupport::ScratchFolder folder{"levelfile_gltest"};
    LevelDescription level;
};

TEST_F(LevelTextures, EachDistinctImageBecomesOneTexture)
{
    CScene scene;
    std::uint32_t limit = 0;
    ASSERT_TRUE(readlevelbin(scene, writelevel(level), limit));
    EXPECT_TRUE(platform::headless::messageboxes().empty());
    // Every image of the level is referenced, some more than once, and loaded once.
    ASSERT_EQ(scene.maps_vec.size(), level.scene.maps_vec.size());
    auto texture = [&](const std::string& file) {
        for (const CMaps& entry : scene.maps_vec) {
            if (fs::path(entry.path).filename() == file)
                return entry.texid;
        }
        return 0u;
    };
    for (const CMaps& entry : scene.maps_vec) {
        EXPECT_NE(entry.texid, 0u) << entry.path;
        EXPECT_EQ(glIsTexture(entry.texid), GL_TRUE) << entry.path;
    }
    EXPECT_EQ(scene.models_vec[0].model.textures_vec[0].texturesex_vec[0].texture, texture("floor.tga"));
    EXPECT_EQ(scene.worldaccess.valuables_vec[0].texid, texture("valuable.tga"));
    EXPECT_EQ(scene.worldvaluables_vec[0].valuablemesh.textures_vec[0].texturesex_vec[0].texture,
              texture("valuable.tga"));
    EXPECT_EQ(scene.skybox.texid, texture("sky.tga"));
}

TEST_F(LevelTextures, RefusedLevelGivesItsTexturesBack)
{
    std::vector<std::uint8_t> bytes = writelevel(level);
    bytes.resize(bytes.size() - 1);   // every texture is read before the file runs out
    CScene scene;
    std::uint32_t limit = 0;
    EXPECT_FALSE(readlevelbin(scene, bytes, limit));
    EXPECT_TRUE(scene.maps_vec.empty());
    // A fresh context hands out small names; none of the ones the read made is left.
    for (GLuint name = 1; name < 64; ++name)
        EXPECT_EQ(glIsTexture(name), GL_FALSE) << name;
}

TEST_F(LevelTextures, OnlyTheFirstMissingImageOfALoadShowsItsBoxes)
{
    // A damaged level naming hundreds of images that are not there.
    const std::uint32_t missing = 300;
    std::vector<std::string> paths;
    for (std::uint32_t k = 0; k < missing; ++k) {
        paths.push_back((folder / ("missing" + std::to_string(k) + ".tga")).string());
        CMaps& entry = level.scene.maps_vec.emplace_back(paths.back());
        entry.texid = 1000 + k;
        level.scene.gunblast_texids_vec.push_back(entry.texid);
    }
    const std::vector<std::uint8_t> bytes = writelevel(level);
    // Each load starts afresh: its first missing image shows its boxes again.
    for (int load = 0; load < 2; ++load) {
        platform::headless::clearmessageboxes();
        CScene scene;
        std::uint32_t limit = 0;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(readlevelbin(scene, bytes, limit));
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_EQ(testsupport::errorboxtexts(),
                  (std::vector<std::string>{"Could not open the tga file", "Null pImage"}));
        EXPECT_EQ(log.find(paths[0]), std::string::npos);
        for (std::uint32_t k = 1; k < missing; ++k) {
            EXPECT_NE(log.find("ERROR: Could not open the tga file [" + paths[k] + "]\n"), std::string::npos) << k;
            EXPECT_NE(log.find("ERROR: Null pImage [" + paths[k] + "]\n"), std::string::npos) << k;
        }
        const std::string count = "ERROR: 299 more images could not be loaded (logged above, not shown)\n";
        ASSERT_GE(log.size(), count.size());
        EXPECT_EQ(log.substr(log.size() - count.size()), count);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2 * (missing - 1) + 1);

        const std::vector<std::uint32_t>& blasts = scene.gunblast_texids_vec;
        ASSERT_EQ(blasts.size(), missing + 1);
        EXPECT_NE(blasts[0], 0u);
        EXPECT_TRUE(std::all_of(blasts.begin() + 1, blasts.end(), [](std::uint32_t id) { return id == 0; }));
    }
}

} // namespace

} // namespace GAME_TEST_FILE
