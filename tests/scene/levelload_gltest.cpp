/*
 * Loads levels through loadlevel with a window open and checks the resulting scene, the message
 * boxes shown and the cursor. A test parks the cursor at a spot that is no screen centre and then
 * loads, so the position afterwards tells whether the closing steps ran: the centre after a
 * success, the parked spot after a refusal. The screen size and npcmaximum are globals that the
 * loader reads or changes, so the fixture sets them before a test and clears them after it.
 */
#include "scene/levelload.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headless.h"
#include "scene/levelunload.h"
#include "scene/worldgridfile.h"
#include "shell/ogl.h"
#include "support/gamefolder.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

using loadtest::errorboxtexts;
using loadtest::GameFolder;
using Texts = std::vector<std::string>;

namespace {

class LevelLoadGL : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        ASSERT_TRUE(platform::createwindow("levels", 64, 64, 24));
        screenwidth = 1024;
        screenheight = 768;
        npcmaximum = 0;
        app = std::make_unique<COGL>();
        app->makeworldgbn.busy = 0;
        folder.writefloorlevelimages();
    }
    void TearDown() override
    {
        // The level is unloaded while the window still exists, because GL objects can only be
        // deleted while their context is there.
        unloadlevel(*app);
        platform::destroywindow();
        screenwidth = 0;
        screenheight = 0;
        npcmaximum = 0;
    }

    // The cursor where no load puts it, to tell whether the closing steps ran.
    static void parkcursor() { platform::warpcursor(7, 9); }
    // A fatal ASSERT in here leaves only this helper, so the calling test carries on after it.
    static void expectcursor(int x, int y)
    {
        int cx = -1;
        int cy = -1;
        ASSERT_TRUE(platform::cursorpos(cx, cy));
        EXPECT_EQ(cx, x);
        EXPECT_EQ(cy, y);
    }

    GameFolder folder;
    std::unique_ptr<COGL> app;
};

// A one-cell grid file the reader accepts.
CWorldGrid onecellgrid()
{
    CWorldGrid grid;
    grid.side = 1;
    grid.origin = {-50.0f, -50.0f};
    grid.cells_vec.resize(1);
    grid.cells_vec[0].type = CELL_FREE;
    return grid;
}

TEST_F(LevelLoadGL, LoadsTheNamedLevelWithItsGridAndRunsTheClosingSteps)
{
    LevelDescription level = samplelevel::makefloorlevel();
    level.npclimit = 12;
    folder.writelevel("Tolvan2", level);
    ASSERT_TRUE(writeworldgbn("levels/Tolvan2", onecellgrid()));
    parkcursor();

    ASSERT_TRUE(loadlevel(*app, "Tolvan2", levelmode_binary));
    EXPECT_EQ(errorboxtexts(), Texts{});
    const CScene& scene = app->gameworld;
    EXPECT_EQ(scene.models_vec.size(), 1u);
    EXPECT_EQ(scene.worldaccess.valuables_vec.size(), 1u);
    ASSERT_EQ(scene.worldweapons.size(), 1u);
    // A draw reduced modulo one template is 0 whatever the seed, so the picks are known here
    // without fixing the tick.
    EXPECT_EQ(scene.weaponpicks_vec, std::vector<std::uint32_t>(weaponpickcount, 0u)) << "one template to pick";
    EXPECT_EQ(npcmaximum, 12u);
    EXPECT_GE(scene.NPCs_vec.capacity(), 12u);
    EXPECT_EQ(encodeworldgrid(scene.worldgrid), encodeworldgrid(onecellgrid()));
    expectcursor(512, 384);

    // A name in the wrong letter case is another level, here a missing one.
    unloadlevel(*app);
    platform::headless::clearmessageboxes();
    parkcursor();
    EXPECT_FALSE(loadlevel(*app, "tolvan2", levelmode_binary));
    EXPECT_EQ(errorboxtexts(), Texts{"Cannot open output bin file."});
    // The unload above emptied the scene, so anything found in these lists would have come from
    // the refused load.
    EXPECT_TRUE(app->gameworld.models_vec.empty());
    EXPECT_TRUE(app->gameworld.maps_vec.empty());
    EXPECT_TRUE(app->gameworld.weaponpicks_vec.empty());
    expectcursor(7, 9);
}

TEST_F(LevelLoadGL, ALevelThatFailsItsCheckIsRefusedWithOneMessageAndAnEmptyScene)
{
    LevelDescription level = samplelevel::makefloorlevel();
    level.scene.worldaccess.valuables_vec[0].propertyindex = 3;  // names no template
    folder.writelevel("Tolvan2", level);
    parkcursor();

    EXPECT_FALSE(loadlevel(*app, "Tolvan2", levelmode_binary));
    const Texts texts = errorboxtexts();
    ASSERT_EQ(texts.size(), 1u);
    // Finding the text at position 0 makes this a prefix test, which leaves the rest of the
    // message free.
    EXPECT_EQ(texts[0].rfind("Bad level data", 0), 0u) << texts[0];
    EXPECT_TRUE(app->gameworld.models_vec.empty());
    EXPECT_TRUE(app->gameworld.maps_vec.empty());
    EXPECT_TRUE(app->gameworld.worldweapons.empty());
    EXPECT_TRUE(app->gameworld.weaponpicks_vec.empty());
    expectcursor(7, 9);
}

TEST_F(LevelLoadGL, TheClosingStepsAloneCentreTheCursorEvenWithoutWeaponTemplates)
{
    // The centre is half of each side in whole numbers, so 1023 by 767 gives 511 and 383, rounded
    // down.
    const struct {
        int width, height, x, y;
    } screens[] = {{800, 600, 400, 300}, {1024, 768, 512, 384}, {1023, 767, 511, 383}};
    for (const auto& s : screens) {
        screenwidth = s.width;
        screenheight = s.height;
        parkcursor();
        // Mode 0 reads no level: the name matches no folder, yet no message appears and only the
        // closing steps run.
        EXPECT_TRUE(loadlevel(*app, "unused", 0));
        expectcursor(s.x, s.y);
    }
    EXPECT_TRUE(app->gameworld.weaponpicks_vec.empty());
    EXPECT_EQ(errorboxtexts(), Texts{});
}

} // namespace

} // namespace GAME_TEST_FILE
