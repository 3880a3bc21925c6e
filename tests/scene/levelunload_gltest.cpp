/*
 * Checks what unloadlevel does to a filled scene, using real texture names in a 4 by 4 headless GL
 * context. The fixture creates that context before the test and destroys it afterwards. The test
 * gives many fields of a COGL and its CScene values that an unloaded level must not keep, unloads,
 * then reads them back. It also checks what has to survive, and unloads a second time to show that
 * the call can be repeated.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headless.h"
#include "scene/levelunload.h"
#include "shell/ogl.h"

namespace GAME_TEST_FILE {

namespace {

class LevelUnload : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // A failed assertion here makes the test body be skipped, so no texture is made without a
        // context; TearDown still runs.
        ASSERT_TRUE(platform::headless::createcontext(4, 4));
    }
    void TearDown() override { platform::headless::destroycontext(); }

    static GLuint maketexture()
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);  // a name becomes a texture when first bound
        const GLubyte pixel[4] = {255, 0, 0, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glBindTexture(GL_TEXTURE_2D, 0);
        return name;
    }
};

TEST_F(LevelUnload, DeletesTheLevelTexturesAndEmptiesTheScene)
{
    const auto app = std::make_unique<COGL>();
    const GLuint menutexture = maketexture();  // the menus' own table is not the level's
    GLuint leveltextures[3];
    for (GLuint& name : leveltextures) {
        name = maketexture();
        CMaps& entry = app->gameworld.maps_vec.emplace_back("images/wall.tga");
        // Ties the texture to the scene through its map entry. The menu texture gets no such
        // entry, so the unload has to leave it alive.
        entry.texid = name;
    }
    app->fadecolor.w = 0.8f;
    app->levelfinishedtime = 1234;
    app->fadesteptime = 1300;
    app->selectionstuff.shown = 1;
    app->selectionstuff.kind = 1;
    app->selectionstuff.shownsince = 999;
    app->gameworld.models_vec.emplace_back();
    app->gameworld.octreenodes_vec.emplace_back();
    app->gameworld.worldgrid.side = 1;
    app->gameworld.worldgrid.cells_vec.resize(1);
    app->gameworld.NPC_templates_vec.emplace_back();
    // The NPC is built from the template just added, so the template has to go in first.
    app->gameworld.NPCs_vec.emplace_back(app->gameworld.NPC_templates_vec.back());
    app->gameworld.hero.renderdata.resize(36);
    app->gameworld.npcspawndata.plainkilled = 4.0f;
    app->guiengine.menushown = 0;
    npcmaximum = 40;

    unloadlevel(*app);

    for (GLuint name : leveltextures)
        EXPECT_EQ(glIsTexture(name), GL_FALSE) << name;
    EXPECT_EQ(glIsTexture(menutexture), GL_TRUE);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    EXPECT_EQ(app->fadecolor, (CVector4f{0.5f, 0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(app->levelfinishedtime, 0u);
    EXPECT_EQ(app->fadesteptime, 0u);
    const COGL::CSelectionStuff& sel = app->selectionstuff;
    EXPECT_TRUE(sel.shown == 0 && sel.kind == 0 && sel.displaytime == 10000 && sel.solidtime == 8000 &&
                sel.shownsince == 0);

    const CScene& s = app->gameworld;
    EXPECT_TRUE(s.maps_vec.empty());
    EXPECT_TRUE(s.models_vec.empty() && s.octreenodes_vec.empty());
    EXPECT_TRUE(s.worldgrid.side == 0 && s.worldgrid.cells_vec.empty());
    EXPECT_TRUE(s.NPCs_vec.empty() && s.NPC_templates_vec.empty());
    EXPECT_TRUE(s.hero.renderdata.empty());
    EXPECT_EQ(s.npcspawndata, CScene::CA_NPC_spawndata{});
    // The test never sets these counts itself: an unloaded scene has to hold these five values,
    // not an empty list.
    EXPECT_EQ(s.backpackfillcounts_vec, (std::vector<std::int32_t>{0, 3, 5, 7, 10}));

    // Left alone: the menus and the civilian limit of the last level.
    EXPECT_EQ(app->guiengine.menushown, 0);
    EXPECT_EQ(npcmaximum, 40u);

    // A second unload (the empty level) changes nothing and raises nothing.
    unloadlevel(*app);
    EXPECT_EQ(glIsTexture(menutexture), GL_TRUE);
    EXPECT_TRUE(app->gameworld.maps_vec.empty());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(platform::headless::messageboxes().empty());
    // npcmaximum lives outside app, so without this its 40 would carry over to tests that run
    // later in the same process.
    npcmaximum = 0;
}

}  // namespace

} // namespace GAME_TEST_FILE
