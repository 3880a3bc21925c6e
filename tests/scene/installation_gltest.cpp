#include "scene/installation.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "base/bytes.h"
#include "npc/worldgridbuild.h"
#include "platform/headless/headless.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "scene/worldgridfile.h"
#include "shell/fontengine.h"
#include "shell/ogl.h"
#include "support/gamefolder.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

using loadtest::errorboxtexts;
using loadtest::GameFolder;
using Texts = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

constexpr int screenw = 320;
constexpr int screenh = 240;

// Stand-ins for the two cursors: the headless backend only keeps the handle.
const char arrowcursor = 0;
const char hourglasscursor = 0;

class InstallationGL : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        ASSERT_TRUE(platform::createwindow("install", screenw, screenh, 24));
        screenwidth = screenw;
        screenheight = screenh;
        staticcursor = reinterpret_cast<platform::CursorHandle>(&arrowcursor);
        busycursor = reinterpret_cast<platform::CursorHandle>(&hourglasscursor);
        // The menus' screen projection, as the first frame finds it.
        glViewport(0, 0, screenw, screenh);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, screenw, 0.0, screenh, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        ASSERT_TRUE(fontengine.buildfont(folder.path().string()));
        folder.writefloorlevelimages();
        platform::headless::clearmessageboxes();
    }
    void TearDown() override
    {
        fontengine.releasefont();
        platform::destroywindow();
        staticcursor = nullptr;
        busycursor = nullptr;
        screenwidth = 0;
        screenheight = 0;
        quitflag = 0;
    }

    static std::array<float, 4> clearcolour()
    {
        std::array<float, 4> c{};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, c.data());
        return c;
    }

    GameFolder folder;
};

TEST_F(InstallationGL, BakesEachLoadableLevelWithoutAGridAndLeavesTheRestAlone)
{
    folder.writelevel("Good", samplelevel::makefloorlevel());
    folder.write("levels/Broken/level.lbn", {1, 2, 3, 4, 5});
    folder.write("levels/Fake", {1, 2, 3});  // a file where a level folder would be
    folder.writelevel("Done", samplelevel::makefloorlevel());
    const std::vector<std::uint8_t> oldgrid = {9, 8, 7, 6};
    folder.write("levels/Done/world.gbn", oldgrid);
    const fs::path donegrid = folder.path() / "levels/Done/world.gbn";
    const fs::file_time_type oldtime = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(donegrid, oldtime);

    auto app = std::make_unique<COGL>();
    makeworldgbn(*app);

    // Only the broken level's load spoke; it was skipped.
    const Texts texts = errorboxtexts();
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_FALSE(fs::exists(folder.path() / "levels/Broken/world.gbn"));
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "levels/Fake"));
    EXPECT_EQ(fs::last_write_time(donegrid), oldtime);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(readwholefile(donegrid.string(), bytes));
    EXPECT_EQ(bytes, oldgrid);

    // Two levels to bake in steps of 12: the broken one's four at once, the good one's one by one.
    EXPECT_EQ(app->makeworldgbn.progress, 96);
    EXPECT_EQ(platform::headless::swapcount(), 1 + 1 + 4);
    EXPECT_EQ(app->makeworldgbn.busy, 0);
    EXPECT_EQ(quitflag, 0);
    EXPECT_TRUE(app->gameworld.octreenodes_vec.empty()) << "the last level was unloaded";
    EXPECT_TRUE(app->gameworld.maps_vec.empty());
    EXPECT_EQ(platform::headless::currentcursor(), staticcursor);
    EXPECT_EQ(clearcolour(), (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));

    // The last screen shown: the grey of the progress screen with its purple line of text.
    const auto corner = platform::headless::readpixel(0, 0);
    EXPECT_NEAR(corner[0], 191, 1);
    EXPECT_NEAR(corner[2], 191, 1);
    bool purple = false;
    for (int y = screenh / 2 - 40; y < screenh / 2 + 10 && !purple; ++y)
        for (int x = 0; x < screenw && !purple; ++x) {
            const auto p = platform::headless::readpixel(x, y);
            purple = p[0] > 100 && p[1] < 30 && p[2] > 100;
        }
    EXPECT_TRUE(purple) << "the progress text";

    // The grid file holds the grid the level builds, and a normal load reads it.
    ASSERT_TRUE(readwholefile("levels/Good/world.gbn", bytes));
    platform::headless::clearmessageboxes();
    ASSERT_TRUE(loadlevel(*app, "Good", levelmode_binary));
    EXPECT_EQ(errorboxtexts(), Texts{});
    EXPECT_EQ(encodeworldgrid(app->gameworld.worldgrid), bytes);
    EXPECT_EQ(app->gameworld.worldgrid.side, 41u) << "trunc(4000 x 0.01f) + 2";
    ASSERT_TRUE(buildworldgrid(app->gameworld));
    EXPECT_EQ(encodeworldgrid(app->gameworld.worldgrid), bytes);
    unloadlevel(*app);

    // A later call, and a later start that finds nothing to bake, draw nothing and keep the
    // cursor and the clear colour.
    fs::remove_all(folder.path() / "levels/Broken");
    platform::headless::clearmessageboxes();
    platform::setcursor(nullptr);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    const int swaps = platform::headless::swapcount();
    makeworldgbn(*app);
    auto next = std::make_unique<COGL>();
    makeworldgbn(*next);
    EXPECT_EQ(next->makeworldgbn.busy, 0);
    EXPECT_EQ(next->makeworldgbn.progress, 0);
    EXPECT_EQ(platform::headless::swapcount(), swaps);
    EXPECT_EQ(platform::headless::currentcursor(), nullptr);
    EXPECT_EQ(clearcolour(), (std::array<float, 4>{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(errorboxtexts(), Texts{});
}

// A level file whose root box is far wider than any grid memory allows: the load names the
// extent and the model with the far point, so the installation bakes nothing, and the game
// does not load it either.
TEST_F(InstallationGL, ALevelTooWideForItsGridIsRefusedBeforeAnyGridIsBuilt)
{
    LevelDescription wide = samplelevel::makefloorlevel();
    CModel& floor = wide.scene.models_vec.at(0).model;
    floor.verts_vec.at(0).x = -690000.0f;
    wide.scene.octreenodes_vec.at(0).box = samplelevel::makeaxisbox({0, 0, 0}, {1380000, 1380000, 1380000});
    folder.writelevel("Wide", wide);
    const std::string message = "Bad level data: the level is 1380000 units wide, more than the 144700 its world "
                                "grid can hold; world model 0 \"" + floor.name + "\" reaches x = -690000";

    auto app = std::make_unique<COGL>();
    makeworldgbn(*app);
    EXPECT_EQ(errorboxtexts(), Texts{message});
    EXPECT_FALSE(fs::exists(folder.path() / "levels/Wide/world.gbn"));
    EXPECT_EQ(quitflag, 0);
    EXPECT_TRUE(app->gameworld.worldgrid.cells_vec.empty());

    platform::headless::clearmessageboxes();
    EXPECT_FALSE(loadlevel(*app, "Wide", levelmode_binary));
    EXPECT_EQ(errorboxtexts(), Texts{message});
    EXPECT_TRUE(app->gameworld.models_vec.empty());
}

} // namespace

} // namespace GAME_TEST_FILE
