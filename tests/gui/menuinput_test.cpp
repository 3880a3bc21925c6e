/*
 * Drives the title and in-game menus one frame at a time through stepmenus, with chosen ticks,
 * cursor positions and button states, and checks the state each frame leaves. Tables of rows
 * follow the opening and closing slides to the millisecond; other tests start from a panel set
 * open directly and work its buttons, lists and arrows. The results are read from the engine, the
 * files in the test folder, the message boxes and the wave volume. The configuration and the quit
 * flag are globals, so the fixture sets them up before the menus are built and restores them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "base/bytes.h"
#include "platform/headless/headless.h"
#include "shell/gameconfig.h"
#include "shell/ogl.h"
#include "support/menutest.h"

namespace GAME_TEST_FILE {

using namespace menutest;

namespace {

// Points of the 800x600 menus (x right, y up).
struct Point {
    int x, y;
};
// The points are button centres at this size: rows of main buttons lie 70 pixels apart and panel
// columns 120, so other rows and columns follow by adding those steps.
constexpr Point beginbutton{400, 525};
constexpr Point resumebutton{400, 455};  // in-game, second row
constexpr Point exitbutton{400, 315};    // title, fourth row
constexpr Point columnA{100, 75};        // OK, and About's close
constexpr Point columnB{220, 75};        // Cancel
constexpr Point columnC{340, 75};        // up
constexpr Point columnD{460, 75};        // down
constexpr Point nowhere{790, 590};

class Menus : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        quitflag = 0;
        folder.makefolder("levels/Tolvan2");
        // The file must agree with the engine values set below, because the Options tests compare
        // the chosen values with it.
        folder.write("gamcfg.cfg", configbytes(800, 600, 50, 70));
        ASSERT_TRUE(gameconfig.loadorcreate());
        buildmenus(gui);
        // As the start-up leaves them for this configuration.
        gui.resolution_inuse = 1;
        // Index 1 is 800x600, between 0 for 640x480 and 2 for 1024x768.
        gui.resolution_chosen = 1;
        gui.volume_inuse = 70;
        gui.volume_chosen = 70;
        // Building the menus without image files has put up boxes, and the tests compare the whole
        // list of them.
        platform::headless::clearmessageboxes();
    }
    void TearDown() override
    {
        quitflag = 0;
        gameconfig = CGameConfig();
    }

    // Points count y upward but stepmenus takes it downward from the top, hence the conversion by
    // row.
    void frame(std::uint32_t tick, Point p, bool down) { gui.stepmenus(tick, p.x, row(p.y), down); }
    // The button stays down for all the frames, 40 ms apart, and no release is sent afterwards.
    // Scroll buttons and Options arrows act on each frame, so the frame count is the number of
    // steps asked for.
    void press(std::uint32_t tick, Point p, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            frame(tick + static_cast<std::uint32_t>(i) * 40, p, true);
    }
    // A panel of the title menu, already open.
    void openpanel(std::int32_t id)
    {
        // The id is the row of the main button that opens the panel, counted from 0: on the title
        // menu 1 is Load, 2 Options, 3 Exit? and 4 About. The in-game menu has Resume as row 1, so
        // its Options panel is 3.
        gui.titlepanelid = id;
        gui.titlepanelstate = 2;
    }

    Screen screen{800, 600};
    GameFolder folder;
    CGuiEngine gui;
};

// One frame of the state machine table: input, then the state it must leave.
struct Row {
    std::uint32_t tick;
    Point at;
    bool down;
    // 0 is closed, 1 opening, 2 open and 3 closing.
    std::int32_t state;
    // This is -1 while the menu is closed; it keeps the panel's number until the closing slide has
    // ended.
    std::int32_t id;
    float firstleft;  // left edge of main button 0, NAN: not checked
    float lastleft;   // of the last main button
    // Compared with the curtain's fadeout, which is 1 from the click on Exit? until Cancel and 0
    // in the other rows checked.
    int curtainfade;  // -1: not checked
};

// The rows form one continuous run on the same engine, so each depends on those before it and
// cannot be moved or dropped alone.
void run(CGuiEngine& gui, const std::vector<Row>& rows, const char* what)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        gui.stepmenus(r.tick, r.at.x, row(r.at.y), r.down);
        const bool ingame = gui.menumode == 1;
        // The two menus have different numbers of buttons, so a span gives both the same type.
        const auto& buttons = ingame ? std::span<const CGuiQuad>(gui.ingamebutton_quads)
                                     : std::span<const CGuiQuad>(gui.titlebutton_quads);
        const std::string at = std::string(what) + ", row " + std::to_string(i);
        EXPECT_EQ(ingame ? gui.ingamepanelstate : gui.titlepanelstate, r.state) << at;
        EXPECT_EQ(ingame ? gui.ingamepanelid : gui.titlepanelid, r.id) << at;
        // A comparison with NAN would always fail, so unchecked edges have to be skipped.
        if (!std::isnan(r.firstleft)) {
            EXPECT_NEAR(buttons.front().corners[2].x, r.firstleft, 1e-3f) << at;
        }
        if (!std::isnan(r.lastleft)) {
            EXPECT_NEAR(buttons.back().corners[2].x, r.lastleft, 1e-3f) << at;
        }
        if (r.curtainfade >= 0) {
            EXPECT_EQ(gui.curtain_quad.fadeout, r.curtainfade) << at;
        }
    }
}

TEST_F(Menus, BeginSlidesTheButtonsOutOneAfterAnotherAndOpensAfterTheLast)
{
    // A button covers its 320 pixels in 800 ms, or 0.4 a millisecond. At 1400 the first has moved
    // 160, from 325 to 165, while the last of the five is just at the end of its 400 ms delay. At
    // 2199 the last has moved for 799 ms and stands at 5.4.
    run(gui,
        {
            {1000, beginbutton, false, 0, -1, 325, 325, 0},
            {1000, beginbutton, true, 1, 0, 325, 325, 0},    // the click frame slides with t 0
            {1400, beginbutton, true, 1, 0, 165, 325, 0},    // held: no second click; last still waits
            {1800, nowhere, false, 1, 0, 5, 165, 0},
            {2199, nowhere, false, 1, 0, 5, 5.4f, 0},
            {2200, nowhere, false, 2, 0, 5, 5, 0},           // 400 + W ms after the click
        },
        "title Begin");
}

TEST_F(Menus, ExitCancelClosesAndOnlyAClosedMenuTakesClicksAcrossTheTickWrap)
{
    // This is 256 ms before the 32-bit tick returns to 0, so t + 600 is 344. The expected times
    // hold only if elapsed time is taken by unsigned subtraction.
    const std::uint32_t t = 0xFFFFFF00u;
    // Closing runs the same 1200 ms as opening, from t + 1300 to t + 2500. At t + 1400 the first
    // button is 40 pixels on its way back, at 45, so the press at x 100 does land on it and must
    // still be ignored.
    run(gui,
        {
            {t, exitbutton, true, 1, 3, 325, 325, 1},
            {t + 600, columnB, true, 1, 3, NAN, NAN, 1},     // panel quads do not act while opening
            {t + 1199, nowhere, false, 1, 3, NAN, NAN, 1},
            {t + 1200, nowhere, false, 2, 3, 5, 5, 1},
            {t + 1300, columnB, true, 3, 3, 5, 5, 0},        // Cancel: closing, curtain back
            {t + 1400, {100, 525}, true, 3, 3, 45, 5, 0},    // a press on a main button while closing
            {t + 2499, nowhere, false, 3, 3, NAN, NAN, 0},
            {t + 2500, nowhere, false, 0, -1, 325, 325, 0},
            {t + 2600, beginbutton, true, 1, 0, NAN, NAN, 0},
        },
        "title Exit? then Cancel");
}

TEST_F(Menus, InGameResumeNeedsTheSixthButtonToArrive)
{
    gui.menumode = 1;
    // The sixth button waits 500 ms and slides for 800, so the panel opens 1300 ms after the
    // click, not 1200 as on the title menu.
    run(gui,
        {
            {5000, resumebutton, true, 1, 1, 325, 325, 0},   // Resume does not fade the curtain
            {6299, nowhere, false, 1, 1, 5, 5.4f, 0},
            {6300, nowhere, false, 2, 1, 5, 5, 0},
        },
        "in-game Resume");
    EXPECT_EQ(gui.titlepanelstate, 0) << "the title menu is not touched";
}

TEST_F(Menus, HoverShadesAButtonToItsBoundAndBackAndAnOpenPanelFreezesIt)
{
    CGuiQuad& begin = gui.titlebutton_quads[0];
    frame(1, {325, 525}, false);  // on the border: outside
    EXPECT_EQ(begin.quadcolour.x, 1.0f);
    // Ten updates cover the 0.6 between 1.0 and 0.4. The tick stays at 1 throughout, so the shade
    // moves with each update and not with time.
    for (int n = 1; n <= 9; ++n)
        frame(1, beginbutton, false);
    EXPECT_GT(begin.quadcolour.x, 0.4f);
    frame(1, beginbutton, false);
    EXPECT_EQ(begin.quadcolour.x, 0.4f) << "tenth hovered update";
    for (int n = 1; n <= 10; ++n)
        frame(1, nowhere, false);
    EXPECT_EQ(begin.quadcolour.x, 1.0f) << "tenth update away";
    EXPECT_EQ(gui.titlebutton_quads[1].quadcolour, CVector4f(1, 1, 1, 1));

    openpanel(4);
    frame(2, {5 + 75, 525}, false);  // where Begin stands once slid away
    EXPECT_EQ(begin.quadcolour.x, 1.0f) << "no update while a panel is up";
}

class LoadPanel : public Menus {
protected:
    void SetUp() override
    {
        // The folders and the finished record must exist before Menus::SetUp, which builds the
        // menus and loads the list from them.
        for (int i = 0; i < 17; ++i)
            folder.makefolder("levels/A" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        folder.makefolder("levels/Cave");
        folder.makefolder("levels/Old-Finished");
        ByteWriter finished;
        finished.name("Cave", 256);
        folder.write("ldata.lbn", finished.data());
        Menus::SetUp();
        // Seventeen A folders, Cave, Old-Finished and the base fixture's Tolvan2 make 20. Sorted,
        // A00 to A16 are entries 0 to 16, Cave is 17, Old-Finished 18 and Tolvan2 19.
        ASSERT_EQ(gui.levelnames_vec.size(), 20u);
        openpanel(1);
    }
    // A press in list row r (0 the top row) of the 800x600 panel.
    void pickrow(int r) { press(10, {400, 593 - 31 * r - 10}, 1); }
};

TEST_F(LoadPanel, OkTakesTheRowUnderTheHighlightAsTheListIsScrolled)
{
    press(10, columnA);
    EXPECT_TRUE(gui.chosenlevel.empty()) << "no row highlighted yet";

    // Ten frames ask for more steps than the list allows, which shows the stop.
    press(10, columnD, 10);
    EXPECT_EQ(gui.levellistscroll, -5) << "20 rows scroll down to -5 and stop";
    // The entry taken is the screen row minus the scroll: row 0 at -5 is entry 5, A05, and after
    // two steps up it is entry 3.
    pickrow(0);
    EXPECT_EQ(gui.highlight_y, 562);
    press(10, columnA);
    EXPECT_EQ(gui.chosenlevel, "A05");

    press(10, columnC, 2);
    EXPECT_EQ(gui.levellistscroll, -3);
    EXPECT_EQ(gui.highlight_y, 562) << "the highlight stays on its screen row";
    press(10, columnA);
    EXPECT_EQ(gui.chosenlevel, "A03");

    // Row 14 at scroll -3 is entry 17.
    pickrow(14);
    press(10, columnA);
    EXPECT_EQ(gui.chosenlevel, "Cave") << "shown as Cave-Finished, loaded as Cave";
    pickrow(15);
    press(10, columnA);
    EXPECT_EQ(gui.chosenlevel, "Old-Finished") << "a name that holds the mark is kept whole";

    // Back at -5, row 15 would be entry 20, one past the last.
    press(10, columnD, 2);
    pickrow(15);
    // The name from the last OK is still held, so it is cleared to show that the next press sets
    // nothing.
    gui.chosenlevel.clear();
    press(10, columnA);
    EXPECT_TRUE(gui.chosenlevel.empty()) << "row 20 is past the end";
    EXPECT_EQ(gui.titlepanelstate, 2) << "OK changes no state";

    press(10, columnB);
    EXPECT_EQ(gui.titlepanelstate, 3) << "Cancel closes";
}

TEST(LoadPanelGeometry, HighlightRowsFollowTheScreenHeight)
{
    struct Case {
        int width, height;
        int areatop;     // first y above the list area
        int top, step;   // baseline of the top row and the row step
        int arealeft;
    };
    const Case cases[] = {{640, 480, 475, 450, 25, 128}, {800, 600, 594, 562, 31, 160}, {1024, 768, 761, 720, 40, 204}};
    for (const Case& c : cases) {
        // The menus are not built here; the highlight needs only the screen size and an open Load
        // panel.
        Screen screen(c.width, c.height);
        CGuiEngine gui;
        gui.titlepanelid = 1;
        gui.titlepanelstate = 2;
        auto at = [&](int x, int y) { gui.stepmenus(0, x, c.height - y, true); };
        // This is the highest and leftmost pixel that counts. At 600 high the highlight goes to
        // 562, which is 0.9375 of the height cut to a whole number, and one step of 31 lower gives
        // 531.
        at(c.arealeft + 1, c.areatop - 1);
        EXPECT_EQ(gui.highlight_y, c.top) << c.width;
        at(c.arealeft + 1, c.areatop - 1 - c.step);
        EXPECT_EQ(gui.highlight_y, c.top - c.step) << c.width;
        // Neither the left border itself nor the first y above the area may move the highlight
        // from the second row.
        at(c.arealeft, c.areatop - 1);
        at(c.arealeft + 1, c.areatop);
        EXPECT_EQ(gui.highlight_y, c.top - c.step) << c.width << ": outside the area the highlight stays";
    }
}

// Arrows of the 800x600 Options panel at scroll 0.
constexpr Point resolutiondown{320, 575};
constexpr Point resolutionup{520, 575};
constexpr Point volumedown{320, 510};

TEST_F(Menus, OptionsOkSavesWhatDiffersFromTheConfigurationFile)
{
    const std::string information = "INFORMATION: The Resolution Will Be Changed When The Game Is Restart.";

    openpanel(2);
    // Three frames lower the volume from 70 to 67, one step each.
    press(100, volumedown, 3);
    EXPECT_EQ(gui.volume_chosen, 67u);
    press(300, columnA);
    EXPECT_EQ(folder.read("gamcfg.cfg"), configbytes(800, 600, 50, 67)) << "bytes 12..15 only";
    EXPECT_EQ(platform::headless::wavevolumepercent(), 67);
    EXPECT_EQ(gui.volume_inuse, 67);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(gui.titlepanelstate, 3) << "the title panel closes on OK";

    // OK has started the closing slide, so the panel is set open again before each further round.
    openpanel(2);
    press(400, resolutionup, 2);
    EXPECT_EQ(gui.resolution_chosen, 2u) << "held: one step a frame, up to the last size";
    press(500, columnA);
    EXPECT_EQ(folder.read("gamcfg.cfg"), configbytes(1024, 768, 50, 67)) << "bytes 0..7";
    EXPECT_EQ(boxes(), std::vector<std::string>{information});
    EXPECT_EQ(gui.resolution_inuse, 1) << "the running size stays";

    platform::headless::clearmessageboxes();
    openpanel(2);
    // One step down returns to 800x600, which is the running size but no longer the one in the
    // file. It is the difference from the file that decides the save.
    press(600, resolutiondown);
    press(700, columnA);
    EXPECT_EQ(folder.read("gamcfg.cfg"), configbytes(800, 600, 50, 67)) << "the running size chosen back is saved again";
    EXPECT_EQ(boxes(), std::vector<std::string>{information});

    platform::headless::clearmessageboxes();
    openpanel(2);
    // With the file gone, a needless save would show itself by creating it again.
    std::filesystem::remove(folder.path() / "gamcfg.cfg");
    press(800, columnA);
    EXPECT_FALSE(folder.exists("gamcfg.cfg"));
    EXPECT_TRUE(boxes().empty()) << "nothing changed, nothing written";
    EXPECT_FALSE(folder.exists("gamcfg.cfg.tmp"));
}

TEST_F(Menus, OptionsSaveThatFailsKeepsTheFileAndIsTriedAgain)
{
    folder.makefolder("gamcfg.cfg.tmp");  // the rewrite's temporary cannot be made
    openpanel(2);
    press(100, volumedown);
    press(200, columnA);
    EXPECT_EQ(boxes(), std::vector<std::string>{"ERROR: Cannot open game configuration file."});
    EXPECT_EQ(folder.read("gamcfg.cfg"), configbytes(800, 600, 50, 70)) << "never truncated";
    EXPECT_EQ(platform::headless::wavevolumepercent(), 69) << "the volume is applied all the same";

    // The volume is not touched again: 69 still differs from the file, so a plain OK is enough to
    // save it.
    std::filesystem::remove(folder.path() / "gamcfg.cfg.tmp");
    openpanel(2);
    press(300, columnA);
    EXPECT_EQ(folder.read("gamcfg.cfg"), configbytes(800, 600, 50, 69));
}

TEST_F(Menus, InGameOptionsOkStaysOpenAndAHeldOkAnnouncesOnce)
{
    gui.menumode = 1;
    gui.ingamepanelid = 3;
    gui.ingamepanelstate = 2;
    press(100, resolutiondown);
    // The first of the five frames saves the new size; the other four find nothing that differs,
    // so there is one box.
    press(200, columnA, 5);
    EXPECT_EQ(gui.ingamepanelstate, 2);
    EXPECT_EQ(folder.read("gamcfg.cfg"), configbytes(640, 480, 50, 70));
    EXPECT_EQ(boxes().size(), 1u);

    press(400, columnB);
    EXPECT_EQ(gui.ingamepanelstate, 3);
    EXPECT_EQ(gui.resolution_chosen, 0u) << "Cancel keeps the chosen values";
}

TEST_F(Menus, OptionsScrollMovesTheArrowsWithTheRows)
{
    openpanel(2);
    const int lines = static_cast<int>(gui.controlslines_vec.size());
    ASSERT_GT(lines, 49) << "the controls lines and the plain ones after them";
    // With 55 lines the scroll stops at 9 - 55 = -46, well before the 70 frames are used up.
    press(100, columnD, 70);
    EXPECT_EQ(gui.optionsscroll, 9 - lines);
    // 45 steps up from -46 leave it one step short of the top.
    press(100, columnC, lines - 10);
    EXPECT_EQ(gui.optionsscroll, -1);
    // At scroll -1 the arrow is 31 pixels higher, so its old place no longer acts and the new one
    // at y 606 does.
    press(200, resolutionup);
    EXPECT_EQ(gui.resolution_chosen, 1u) << "the row has moved up by one step";
    press(200, {520, 575 + 31});
    EXPECT_EQ(gui.resolution_chosen, 2u);
}

TEST_F(Menus, AboutScrollsWithinItsLinesAndExitOkEndsTheProgram)
{
    openpanel(4);
    press(100, columnC);
    EXPECT_EQ(gui.aboutscroll, 0);
    // The stop at 15 - 37 = -22 is reached after 22 of the 30 frames.
    press(100, columnD, 30);
    EXPECT_EQ(gui.aboutscroll, 15 - 37);
    press(100, columnA);
    EXPECT_EQ(gui.titlepanelstate, 3);

    openpanel(3);
    press(200, columnA);
    // OK only raises the flag here, and TearDown clears it so that the next test does not start
    // with it set.
    EXPECT_EQ(quitflag, 1);
    EXPECT_EQ(gui.titlepanelstate, 2) << "no closing slide";
}

}  // namespace

} // namespace GAME_TEST_FILE
