#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>

#include "platform/headless/headless.h"
#include "shell/fontengine.h"
#include "shell/glcaps.h"
#include "shell/oncebox.h"
#include "support/menutest.h"

namespace GAME_TEST_FILE {

using namespace menutest;

namespace {

constexpr int screenw = 800;
constexpr int screenh = 600;

class MenuDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        ASSERT_TRUE(platform::createwindow("menus", screenw, screenh, 24));
        setfirstviewport(screenw, screenh);
        setfixedglstate();
        folder.makefolder("levels/Tolvan2");
    }
    void TearDown() override
    {
        fontengine.releasefont();
        platform::destroywindow();
    }

    Screen screen{screenw, screenh};
    GameFolder folder;
};

using Pixel = std::array<std::uint8_t, 4>;

// The colour at an upward (x, y), within two levels per channel.
void expectmenucolour(int x, int y, int r, int g, int b, const char* what)
{
    const Pixel p = platform::headless::readpixel(x, screenh - 1 - y);
    EXPECT_LE(std::abs(p[0] - r), 2) << what << ": red " << int(p[0]);
    EXPECT_LE(std::abs(p[1] - g), 2) << what << ": green " << int(p[1]);
    EXPECT_LE(std::abs(p[2] - b), 2) << what << ": blue " << int(p[2]);
}

TEST_F(MenuDrawing, TitleMenuShowsBackgroundButtonsAndCurtainThenTheBeginPanel)
{
    // Large enough that the clamped edges blend no further than a few pixels in.
    const Bytes blue = solidgtx(64, 64, 0, 0, 255);
    const Bytes green = solidgtx(64, 64, 0, 255, 0);
    folder.write("images/bkgroundcopy_NMM_.gtx", blue);
    folder.write("images/lowecurtaincopy_NMM_.gtx", solidgtx(64, 64, 255, 0, 0));
    folder.write("images/bkimage_NMM_.gtx", solidgtx(64, 64, 255, 255, 255));
    for (const char* button : {"Begincopy", "loadcopy", "optionscopy", "Exitcopy", "Aboutcopy"})
        folder.write(std::string("images/") + button + "_NMM_.gtx", green);
    ASSERT_TRUE(fontengine.buildfont(folder.path().string()));
    CGuiEngine gui;
    buildmenus(gui);
    EXPECT_NE(gui.titlebutton_quads[0].currenttexture(), 0u);
    EXPECT_EQ(gui.titlebutton_quads[0].currenttexture(), gui.ingamebutton_quads[0].currenttexture())
        << "one texture per image";
    platform::headless::clearmessageboxes();

    gui.rendermenus(fontengine);
    EXPECT_EQ(platform::headless::swapcount(), 1);
    expectmenucolour(790, 590, 0, 0, 255, "background");
    expectmenucolour(400, 525, 0, 204, 51, "Begin, 0.8 alpha over the background");
    expectmenucolour(400, 245, 0, 204, 51, "About");
    expectmenucolour(400, 200, 0, 0, 255, "below the last title button");
    expectmenucolour(400, 10, 255, 0, 0, "curtain over the bottom strip");
    EXPECT_EQ(gui.menuaction, -1);

    // The Begin panel once open: the backdrop and "Loading...", and the action raised.
    gui.titlepanelid = 0;
    gui.titlepanelstate = 2;
    gui.rendermenus(fontengine);
    EXPECT_EQ(gui.menuaction, 0);
    expectmenucolour(780, 130, 143, 143, 194, "backdrop: grey 0.8 over the background");
    int inked = 0;
    for (int x = 250; x < 550; x += 2) {
        for (int y = 290; y < 340; y += 2) {
            const Pixel p = platform::headless::readpixel(x, screenh - 1 - y);
            inked += p[0] < 40 && p[1] < 40 && p[2] < 40;
        }
    }
    EXPECT_GT(inked, 50) << "black text in the middle";
    expectmenucolour(100, 300, 0, 0, 255, "left of the panel");
    EXPECT_TRUE(platform::headless::messageboxes().empty());
}

// Hover shades a button darker (down to 0.4); drawn, it comes out brighter than at rest, as lit:
// its texture is added back onto it as much as the shade has fallen. Grey 100 at 0.8 alpha over
// black: 80 at rest, 0.8 x (70 + 50) half way, 0.8 x (40 + 100) at the darkest shade.
TEST_F(MenuDrawing, AHoveredButtonIsDrawnLitNotDarker)
{
    folder.write("images/bkgroundcopy_NMM_.gtx", solidgtx(64, 64, 0, 0, 0));
    for (const char* button : {"Begincopy", "loadcopy", "optionscopy", "Exitcopy", "Aboutcopy"})
        folder.write(std::string("images/") + button + "_NMM_.gtx", solidgtx(64, 64, 100, 100, 100));
    ASSERT_TRUE(fontengine.buildfont(folder.path().string()));
    CGuiEngine gui;
    buildmenus(gui);
    struct Case {
        float shade;
        int drawn;
    };
    for (const Case c : {Case{1.0f, 80}, Case{0.7f, 96}, Case{0.4f, 112}}) {
        SCOPED_TRACE(c.shade);
        CVector4f& colour = gui.titlebutton_quads[0].quadcolour;
        colour = {c.shade, c.shade, c.shade, colour.w};
        gui.rendermenus(fontengine);
        expectmenucolour(400, 525, c.drawn, c.drawn, c.drawn, "Begin");
        expectmenucolour(400, 245, 80, 80, 80, "About, at rest");
    }
}

// The Options panel's controls heading and its footnote are the panel's longest lines: drawn
// at 800 x 600 they keep clear of both edges of the backdrop, and are drawn at all.
TEST_F(MenuDrawing, OptionsHeadingAndFootnoteStayInsideThePanel)
{
    folder.write("images/bkgroundcopy_NMM_.gtx", solidgtx(64, 64, 0, 0, 255));
    folder.write("images/bkimage_NMM_.gtx", solidgtx(64, 64, 255, 255, 255));
    ASSERT_TRUE(fontengine.buildfont(folder.path().string()));
    CGuiEngine gui;
    buildmenus(gui);
    gui.titlepanelid = 2;
    gui.titlepanelstate = 2;
    gui.rendermenus(fontengine);

    const int left = static_cast<int>(0.2f * screenw), right = static_cast<int>(0.99375f * screenw);
    // Upward rows of the heading (baseline 0.75 H) and the footnote (0.69166 H).
    struct Band {
        const char* name;
        int bottom, top;
    };
    for (const Band& band : {Band{"heading", 445, 470}, Band{"footnote", 410, 433}}) {
        int inside = 0, nearedge = 0;
        for (int y = band.bottom; y <= band.top; ++y) {
            for (int x = 0; x < screenw; ++x) {
                const Pixel p = platform::headless::readpixel(x, screenh - 1 - y);
                if (!(p[0] < 60 && p[1] < 60 && p[2] < 60))
                    continue;
                if (x < left + 4 || x > right - 4)
                    ++nearedge;
                else
                    ++inside;
            }
        }
        EXPECT_GT(inside, 100) << band.name << " drawn";
        EXPECT_EQ(nearedge, 0) << band.name << " at or past an edge of the panel";
    }
}

TEST_F(MenuDrawing, ALastingGlErrorIsBoxedOnceThenLogged)
{
    forgetshownboxes();
    CGuiEngine gui;
    for (int frame = 0; frame < 3; ++frame) {
        glEnable(0x7FFF);  // no such capability: an error every frame
        gui.rendermenus(fontengine);
    }
    EXPECT_EQ(boxes(), std::vector<std::string>{"ERROR: invalid enumerant"});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame read it";
}

}  // namespace

} // namespace GAME_TEST_FILE
