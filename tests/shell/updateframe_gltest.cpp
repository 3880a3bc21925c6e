/*
 * Drives COGL::updateframe one frame at a time on the headless platform, with the tick set by
 * hand, and checks what each kind of frame does: menu, reader or game. The fixture's runlevel
 * loads a level directly and shows one frame, and openedpanel puts a menu into the state in which
 * its next frame carries out the panel's action. The number of render passes tells the frames
 * apart, since a game frame runs two and a menu or reader frame none. Further tests cover loading
 * from the menus, failed loads, the shift of time stamps after a pause, and the work done once a
 * frame has been shown.
 */
#include "shell/ogl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "shell/oncebox.h"
#include "support/framesupport.h"
#include "support/shellsupport.h"

namespace GAME_TEST_FILE {

using frametest::RenderPassRecorder;
namespace headless = platform::headless;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr std::uint32_t kStart = 2000000;

std::array<float, 16> projectionmatrix()
{
    std::array<float, 16> m{};
    glGetFloatv(GL_PROJECTION_MATRIX, m.data());
    return m;
}

// GL stores matrices by column, so element 11 is the factor that carries z into w: 0 for an
// orthographic projection and -1 for a perspective one. Element 0 is 2 / 160 = 0.0125 when the
// projection spans the window's width.
bool orthographic() { return projectionmatrix()[11] == 0.0f && projectionmatrix()[0] == 2.0f / kWidth; }
bool perspective() { return projectionmatrix()[11] == -1.0f; }

CVector2i cursor()
{
    // Starts outside the window, so a position that was not filled in cannot pass for a real one.
    CVector2i c{-1, -1};
    platform::cursorpos(c.x, c.y);
    return c;
}

class FrameDriver : public testing::Test {
protected:
    void SetUp() override
    {
        headless::reset();
        forgetshownboxes();
        quitflag = 0;
        frametest::opengamewindow(kWidth, kHeight);
        app = std::make_unique<COGL>();
        app->makeworldgbn.busy = 0;
        headless::settick(kStart);
    }
    void TearDown() override
    {
        // The level is unloaded while the app still exists, and the app goes before the window
        // closes.
        unloadlevel(*app);
        app.reset();
        frametest::closegamewindow();
        quitflag = 0;
    }

    void frame(std::uint32_t tick)
    {
        // The tick must be set before the update, which takes the frame's time from the platform.
        headless::settick(tick);
        app->updateframe();
    }

    // A level runs and its first game frame has been shown.
    void runlevel(const std::string& name = "Tolvan2")
    {
        folder.writefloorlevel(name);
        ASSERT_TRUE(loadlevel(*app, name, levelmode_binary));
        // Loading directly goes round the menu, so the running level's name and the hidden menu
        // are set here by hand.
        app->runninglevel = name;
        app->guiengine.menushown = 0;
        // Shown at kStart, so a test's next frame at kStart + 40 comes 40 ticks after it.
        frame(kStart);
        // Drops boxes from the loading and the first frame, so a test counts only those it causes
        // itself.
        headless::clearmessageboxes();
    }

    // The menu's panel has opened: its drawing raises the panel's action this frame.
    void openedpanel(std::int32_t mode, std::int32_t panel)
    {
        CGuiEngine& gui = app->guiengine;
        gui.menushown = 1;
        gui.menumode = mode;
        (mode == 0 ? gui.titlepanelid : gui.ingamepanelid) = panel;
        (mode == 0 ? gui.titlepanelstate : gui.ingamepanelstate) = 2;
    }

    frametest::GameFolder folder;
    std::unique_ptr<COGL> app;
};

// The two flags after the name are set up before the frame; the other fields are what the frame is
// expected to do.
struct BranchCase {
    const char* name;
    bool menushown;
    bool readeropen;
    bool menuran;
    bool readerclosed;
    std::size_t passes;
    bool soundopened;
};

class FrameBranch : public FrameDriver, public testing::WithParamInterface<BranchCase> {};

TEST_P(FrameBranch, RunsExactlyOneBranchAndPresentsOneFrame)
{
    runlevel();
    const BranchCase& c = GetParam();
    CGuiEngine& gui = app->guiengine;
    gui.menushown = c.menushown ? 1 : 0;
    gui.menumode = 1;
    // Halfway, so a fade-in by the menu input shows as a rise above 0.5.
    gui.curtain_quad.quadcolour.w = 0.5f;
    CAnimModelAccess::CLetterDisplayEngine& reader = app->gameworld.hero.animmodelaccess.letterdisplayengine;
    reader.readeropen = c.readeropen ? 1 : 0;
    // In this state the reader closes in the next frame that reaches it. In menuOverReader it has
    // to stay open, because the menu takes the frame.
    reader.readerstate = 2;
    reader.readeropentick = kStart;

    RenderPassRecorder recorder;
    const int swaps = headless::swapcount();
    frame(kStart + 40);

    EXPECT_EQ(headless::swapcount(), swaps + 1);
    // Only the menu input fades the curtain in.
    EXPECT_EQ(gui.curtain_quad.quadcolour.w > 0.5f, c.menuran);
    // The reader ends up closed either because this frame closed it or because it was not open to
    // begin with.
    EXPECT_EQ(reader.readeropen == 0, c.readerclosed || !c.readeropen);
    EXPECT_EQ(recorder.passes(), c.passes);
    // The menus' frame opens the sound device once it is shown; the others leave it alone.
    EXPECT_EQ(headless::sounddevice() == headless::SoundDevice::open, c.soundopened);
}

INSTANTIATE_TEST_SUITE_P(States, FrameBranch,
                         testing::Values(BranchCase{"menu", true, false, true, false, 0, true},
                                         BranchCase{"menuOverReader", true, true, true, false, 0, true},
                                         BranchCase{"reader", false, true, false, true, 0, false},
                                         BranchCase{"game", false, false, false, false, 2, false}),
                         [](const testing::TestParamInfo<BranchCase>& info) { return std::string(info.param.name); });

// Begin's first game frame: the hero's standing pose puts the camera behind his head,
// looking where he faces, and the view it gives culls the level and lists the floor.
TEST_F(FrameDriver, BeginsFirstFrameFollowsTheHeroFromBehindHisHeadAndSeesTheFloor)
{
    folder.writefloorlevel("Tolvan2");
    openedpanel(0, 0);
    // This frame belongs to the title menu and loads the level. The hero and camera are followed
    // in the game frame 40 ticks later.
    frame(kStart + 1000);
    ASSERT_EQ(app->runninglevel, "Tolvan2");
    frame(kStart + 1040);

    const CScene& scene = app->gameworld;
    const CCamera& camera = scene.camera;
    // The sample hero stands on the floor at the origin facing -z, his feet settled a unit
    // above it, his head bone 160 above his feet.
    const float feet = scene.hero.position.y;
    EXPECT_NEAR(feet, 1.0f, 0.1f);
    EXPECT_EQ(camera.look, (CVector3f{0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(camera.center, (CVector3f{0.0f, 160.0f + feet, 0.0f}));
    // The eye is the centre minus 400 times the look direction: 0 - 400 * (-1) = 400 along z.
    EXPECT_EQ(camera.eye, (CVector3f{0.0f, 160.0f + feet, 400.0f})) << "the whole follow distance behind him";
    EXPECT_EQ(camera.visibleleaves_vec, std::vector<std::int32_t>{0});
    EXPECT_EQ(scene.visiblemodels_vec, std::vector<std::int32_t>{0}) << "the floor";
}

class MenuOpening : public FrameDriver, public testing::WithParamInterface<bool> {};

TEST_P(MenuOpening, EscOrTheLevelsRequestOpensTheInGameMenuAfresh)
{
    runlevel();
    CScene& scene = app->gameworld;
    CGuiEngine& gui = app->guiengine;
    // What the last stay in the menus left behind.
    gui.menumode = 0;
    gui.titlepanelstate = 2;
    gui.titlepanelid = 1;
    gui.ingamepanelstate = 3;
    gui.ingamepanelid = 2;
    gui.menuaction = 2;
    gui.highlight_y = 50;
    gui.levellistscroll = -2;
    gui.optionsscroll = -1;
    gui.aboutscroll = -3;
    gui.chosenlevel = "Elsewhere";
    gui.curtain_quad.quadcolour.w = 0.2f;
    gui.curtain_quad.fadeout = 1;
    scene.atmosphere.fog.enabled = 1;
    // Fog is switched on in GL as well as in the scene, because the menu frame has to turn the GL
    // state off before it draws.
    glEnable(GL_FOG);
    if (GetParam())
        headless::setkey(platform::key_escape, true);
    else
        scene.menurequest = 1;

    RenderPassRecorder recorder;
    // Compared as a difference, since the starting value of the show count does not matter. One
    // more means the cursor was shown exactly once.
    const int shown = headless::showcounter();
    frame(kStart + 40);

    EXPECT_EQ(gui.menushown, 1);
    EXPECT_EQ(gui.menumode, 1);
    EXPECT_EQ(gui.menuopentime, kStart + 40);
    EXPECT_EQ(gui.titlepanelstate, 0);
    EXPECT_EQ(gui.titlepanelid, -1);
    EXPECT_EQ(gui.ingamepanelstate, 0);
    EXPECT_EQ(gui.ingamepanelid, -1);
    EXPECT_EQ(gui.menuaction, -1);
    EXPECT_EQ(gui.highlight_y, -1);
    EXPECT_EQ(gui.levellistscroll, 0);
    EXPECT_EQ(gui.optionsscroll, 0);
    EXPECT_EQ(gui.aboutscroll, 0);
    EXPECT_EQ(gui.chosenlevel, "");
    EXPECT_EQ(gui.curtain_quad.quadcolour.w, 1.0f);
    EXPECT_EQ(gui.curtain_quad.fadeout, 0);
    EXPECT_EQ(scene.menurequest, 0);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_EQ(headless::showcounter(), shown + 1);
    EXPECT_TRUE(orthographic());
    EXPECT_EQ(recorder.passes(), 0u) << "the frame that opens the menu shows the menu";
}

INSTANTIATE_TEST_SUITE_P(Triggers, MenuOpening, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Esc" : "Request"; });

// Three frames in turn: the open reader ignores both Esc and the request, then closes without
// letting the menu in, and only the frame after that opens the menu.
TEST_F(FrameDriver, TheReaderHoldsOffTheMenuUntilItCloses)
{
    runlevel();
    CScene& scene = app->gameworld;
    CAnimModelAccess::CLetterDisplayEngine& reader = scene.hero.animmodelaccess.letterdisplayengine;
    reader.readeropen = 1;
    reader.readerstate = -1;
    reader.readeropentick = kStart;
    scene.menurequest = 1;
    headless::setkey(platform::key_escape, true);

    frame(kStart + 40);
    EXPECT_EQ(app->guiengine.menushown, 0);
    EXPECT_EQ(reader.readeropen, 1);
    EXPECT_EQ(scene.menurequest, 1) << "the request waits";

    // With Esc released, the request kept from the first frame is the only thing left that can
    // open the menu.
    headless::setkey(platform::key_escape, false);
    reader.readerstate = 2;
    frame(kStart + 80);
    EXPECT_EQ(reader.readeropen, 0);
    EXPECT_EQ(app->guiengine.menushown, 0);

    frame(kStart + 120);
    EXPECT_EQ(app->guiengine.menushown, 1);
    EXPECT_EQ(scene.menurequest, 0);
}

struct ActionCase {
    const char* name;
    std::int32_t mode;
    std::int32_t panel;
    const char* chosen;   // the Load panel's choice; Begin overwrites it
    const char* running;  // the level running before, none for the title menu
    const char* loaded;
};

class MenuAction : public FrameDriver, public testing::WithParamInterface<ActionCase> {};

TEST_P(MenuAction, LoadsTheLevelAfterThePresentedFrameAndReturnsToTheGame)
{
    const ActionCase& c = GetParam();
    folder.writefloorlevel("Tolvan2");
    folder.writefloorlevel("Second");
    if (*c.running)
        runlevel(c.running);
    // A mark that only an unload takes away.
    app->levelfinishedtime = 77;

    CGuiEngine& gui = app->guiengine;
    openedpanel(c.mode, c.panel);
    gui.chosenlevel = c.chosen;
    // The title and in-game menus keep separate button arrays. Pointers let one set of checks
    // serve whichever of them the case uses.
    std::vector<CGuiQuad*> buttons;
    if (c.mode == 0)
        for (CGuiQuad& q : gui.titlebutton_quads)
            buttons.push_back(&q);
    else
        for (CGuiQuad& q : gui.ingamebutton_quads)
            buttons.push_back(&q);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->corners = {CVector3f{1, 1, 0}, CVector3f{0, 1, 0}, CVector3f{0, 0, 0}, CVector3f{1, 0, 0}};
        // The motions differ by button, 10 for the first and 20 for the second. Corner 2 starts at
        // x = 0, so its final x shows that the button was moved once and by its own motion.
        buttons[i]->closemotion = {10.0f * static_cast<float>(i + 1), 0.0f, 0.0f};
    }
    // Away from the middle, so that the centring to (80, 60) can be seen.
    platform::warpcursor(3, 5);
    // Raises the show count first, so the hiding has something to undo; the cursor counts as
    // hidden only below 0.
    platform::showcursor(true);

    RenderPassRecorder recorder;
    const int swaps = headless::swapcount();
    frame(kStart + 1000);

    EXPECT_EQ(headless::swapcount(), swaps + 1) << "the menu frame with \"Loading...\" was shown first";
    EXPECT_EQ(errorboxtexts(), std::vector<std::string>{});
    EXPECT_EQ(app->runninglevel, c.loaded);
    EXPECT_EQ(gui.chosenlevel, c.loaded);
    EXPECT_FALSE(app->gameworld.models_vec.empty());
    // Begin from the title with no level running loads without an unload, so there the mark of 77
    // survives. Title Load unloads even though no level runs.
    const bool unloaded = *c.running || (c.mode == 0 && c.panel == 1);
    EXPECT_EQ(app->levelfinishedtime, unloaded ? 0u : 77u);
    EXPECT_EQ(gui.menushown, 0);
    EXPECT_LT(headless::showcounter(), 0);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->corners[2].x, 10.0f * static_cast<float>(i + 1)) << "button " << i;
    EXPECT_TRUE(perspective());
    EXPECT_EQ(cursor().x, kWidth / 2);
    EXPECT_EQ(cursor().y, kHeight / 2);
    EXPECT_EQ(recorder.passes(), 0u);

    // The level's first game frame starts the mouse look from the middle of the screen.
    platform::warpcursor(3, 5);
    frame(kStart + 1040);
    EXPECT_EQ(recorder.passes(), 2u);
    EXPECT_EQ(cursor().x, kWidth / 2);
    EXPECT_EQ(cursor().y, kHeight / 2);
}

// Panel numbers mean different things in the two menus: Load is 1 in the title menu and 2 in the
// game, where 1 is Resume. Begin is 0 in both.
INSTANTIATE_TEST_SUITE_P(
    Actions, MenuAction,
    testing::Values(ActionCase{"titleBegin", 0, 0, "", "", "Tolvan2"},
                    ActionCase{"titleLoad", 0, 1, "Second", "", "Second"},
                    ActionCase{"ingameBegin", 1, 0, "", "Second", "Tolvan2"},
                    ActionCase{"ingameLoad", 1, 2, "Second", "Tolvan2", "Second"}),
    [](const testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

class FailedLoad : public FrameDriver, public testing::WithParamInterface<bool> {};

TEST_P(FailedLoad, KeepsTheTitleMenuAndRunsNoFrameOnTheEmptyLevel)
{
    const bool ingame = GetParam();
    // Only "Other" exists in the folder. Begin from the title therefore fails for want of its
    // level, and the in-game case asks for "Nowhere".
    folder.writefloorlevel("Other");
    if (ingame) {
        runlevel("Other");
        openedpanel(1, 2);
        app->guiengine.chosenlevel = "Nowhere";
    } else {
        openedpanel(0, 0);
    }
    platform::showcursor(true);
    const int shown = headless::showcounter();

    RenderPassRecorder recorder;
    frame(kStart + 1000);
    ASSERT_EQ(errorboxtexts().size(), 1u) << "the load tells why";

    CGuiEngine& gui = app->guiengine;
    EXPECT_EQ(gui.menushown, 1);
    // In the in-game case the mode has to fall back from 1, because the running level was already
    // unloaded when the new one failed.
    EXPECT_EQ(gui.menumode, 0) << "no level runs: Resume is not offered";
    EXPECT_EQ(gui.titlepanelstate, 0);
    EXPECT_EQ(gui.titlepanelid, -1);
    EXPECT_EQ(gui.ingamepanelstate, 0);
    EXPECT_EQ(gui.ingamepanelid, -1);
    EXPECT_EQ(gui.menuaction, -1);
    EXPECT_EQ(gui.chosenlevel, "");
    EXPECT_EQ(app->runninglevel, "");
    EXPECT_TRUE(app->gameworld.models_vec.empty());
    EXPECT_EQ(headless::showcounter(), shown) << "the cursor stays for the menu";
    EXPECT_TRUE(orthographic());

    // The next frames are menu frames and do not try the load again.
    frame(kStart + 1040);
    frame(kStart + 1080);
    EXPECT_EQ(errorboxtexts().size(), 1u);
    EXPECT_EQ(gui.menushown, 1);
    EXPECT_EQ(recorder.passes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Menus, FailedLoad, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "InGameLoad" : "TitleBegin"; });

class PauseEnd : public FrameDriver, public testing::WithParamInterface<bool> {};

// The pause starts just before the tick count wraps and ends after it.
TEST_P(PauseEnd, ResumeAndClosingTheReaderShiftByThePauseLength)
{
    const bool resume = GetParam();
    // The pause lasts 0x800 - 0xFFFFF000 = 0x1800, or 6144 ticks, in unsigned arithmetic.
    const std::uint32_t from = 0xFFFFF000u;
    const std::uint32_t to = 0x00000800u;
    runlevel();
    CScene& scene = app->gameworld;
    CBillBoard smoke;
    smoke.texture_ids_vec = {1};
    smoke.starttick = from - 300;
    scene.billboardsmanager.billboards_vec = {smoke};
    scene.hero.animmodelaccess.vitalstick = from - 20;

    CGuiEngine& gui = app->guiengine;
    CAnimModelAccess::CLetterDisplayEngine& reader = scene.hero.animmodelaccess.letterdisplayengine;
    if (resume) {
        headless::setkey(platform::key_escape, true);
        // The menu opens in this frame and takes its tick as the start of the pause. The reader
        // case below sets its opening tick by hand to the same value.
        frame(from);
        // Released before the next frame, so that the key which opened the menu plays no part in
        // closing it.
        headless::setkey(platform::key_escape, false);
        ASSERT_EQ(gui.menushown, 1);
        openedpanel(1, 1);
        for (CGuiQuad& q : gui.ingamebutton_quads)
            q.closemotion = {5.0f, 0.0f, 0.0f};
    } else {
        reader.readeropen = 1;
        reader.readeropentick = from;
        reader.readerstate = 2;
    }
    platform::showcursor(true);

    RenderPassRecorder recorder;
    frame(to);

    // Both stamps keep their age across the pause. The smoke is still 300 ticks old, with its
    // start now at 1748, and the vitals clock is still 20 ticks behind.
    EXPECT_EQ(scene.billboardsmanager.billboards_vec[0].starttick, to - 300);
    EXPECT_EQ(scene.hero.animmodelaccess.vitalstick, to - 20);
    EXPECT_EQ(gui.menushown, 0);
    EXPECT_EQ(reader.readeropen, 0);
    EXPECT_LT(headless::showcounter(), 0);
    EXPECT_TRUE(perspective());
    EXPECT_EQ(recorder.passes(), 0u) << "the game resumes with the next frame";
    if (resume) {
        EXPECT_EQ(gui.ingamebutton_quads[0].corners[2].x, 5.0f);
    }

    frame(to + 40);
    EXPECT_EQ(recorder.passes(), 2u);
}

// The mouse look turns by the cursor's offset from the middle of the screen; the player
// left the cursor in a corner of the menu or the reader.
TEST_P(PauseEnd, TheFirstGameFrameAfterItTurnsNothing)
{
    runlevel();
    CGuiEngine& gui = app->guiengine;
    if (GetParam()) {
        headless::setkey(platform::key_escape, true);
        frame(kStart + 40);
        headless::setkey(platform::key_escape, false);
        ASSERT_EQ(gui.menushown, 1);
        openedpanel(1, 1);
    } else {
        CAnimModelAccess::CLetterDisplayEngine& reader = app->gameworld.hero.animmodelaccess.letterdisplayengine;
        reader.readeropen = 1;
        reader.readeropentick = kStart + 40;
        reader.readerstate = 2;
    }
    // In the corner at (157, 2), which is 77 right of the middle and 58 above it, an offset that
    // would turn the view.
    headless::setcursorpos(kWidth - 3, 2);
    frame(kStart + 5000);
    ASSERT_EQ(gui.menushown, 0);
    // This has to be checked before the next game frame, because a game frame centres the cursor
    // too and would hide a pause that ended without doing so.
    EXPECT_EQ(cursor().x, kWidth / 2);
    EXPECT_EQ(cursor().y, kHeight / 2);

    RenderPassRecorder recorder;
    frame(kStart + 5040);
    ASSERT_EQ(recorder.passes(), 2u) << "a game frame ran";
    EXPECT_EQ(cursor().x, kWidth / 2) << "no mouse turn";
    EXPECT_EQ(cursor().y, kHeight / 2) << "no mouse turn";
}

INSTANTIATE_TEST_SUITE_P(Pauses, PauseEnd, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Resume" : "ReaderClose"; });

// The render lists fill each listed model's index list once per frame, and the driver
// empties exactly those once the frame is shown. The watch stands in for the lists of a
// frame that sees the floor.
CScene* watchedframescene = nullptr;

// Acts at the first world step that finds the visible list empty. The frame's second pass finds
// the list filled and changes nothing. Both models get an index count, but only model 0 is listed.
void listfloor(RenderStep step, std::uint32_t)
{
    if (step != RenderStep::world || !watchedframescene->visiblemodels_vec.empty())
        return;
    watchedframescene->visiblemodels_vec = {0};
    for (CModelEx& m : watchedframescene->models_vec)
        m.model.indexcount = 6;
}

TEST_F(FrameDriver, DrawCountsOfTheListedModelsAreEmptiedAfterTheFrameIsShown)
{
    runlevel();
    CScene& scene = app->gameworld;
    ASSERT_EQ(scene.models_vec.size(), 1u);
    scene.models_vec.push_back(scene.models_vec[0]);
    watchedframescene = &scene;
    renderpasswatch = listfloor;
    frame(kStart + 40);
    // The hook is global and the scene dies with the test, so it must not stay installed for the
    // tests that follow.
    renderpasswatch = nullptr;

    EXPECT_EQ(scene.models_vec[0].model.indexcount, 0u);
    EXPECT_EQ(scene.models_vec[1].model.indexcount, 6u) << "not listed";
}

TEST_F(FrameDriver, TheTitleShowsTheFramesPerSecondOfTheLastFrame)
{
    frame(kStart);
    // A second frame at the same tick gives an elapsed time of 0, for which no rate can be worked
    // out, so the title stays empty.
    frame(kStart);
    EXPECT_EQ(headless::title(), "") << "no time passed";
    // 1000 / 40 gives 25. The last frame takes 3000 ticks, and 1000 / 3000 is cut down to 0.
    frame(kStart + 40);
    EXPECT_EQ(headless::title(), "25");
    frame(kStart + 3040);
    EXPECT_EQ(headless::title(), "0");
}

} // namespace

} // namespace GAME_TEST_FILE
