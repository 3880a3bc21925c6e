#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "render/alphapass.h"
#include "shell/fontengine.h"
#include "shell/glcaps.h"
#include "player/movehints.h"
#include "shell/hud.h"
#include "shell/ogl.h"
#include "support/hudsupport.h"

namespace GAME_TEST_FILE {

namespace {

constexpr int hudw = 800;
constexpr int hudh = 600;
constexpr std::uint32_t T = 1000000;

using Pixel = std::array<std::uint8_t, 4>;

struct Rgb {
    int r, g, b;
};
constexpr Rgb none{0, 0, 0};
constexpr Rgb solidred{204, 0, 0};
constexpr Rgb solidgreen{0, 204, 0};
constexpr Rgb solidblue{0, 0, 204};
constexpr Rgb solidwhite{204, 204, 204};

class Hud : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        screenwidth = hudw;
        screenheight = hudh;
        fscreenwidth = static_cast<float>(hudw);
        fscreenheight = static_cast<float>(hudh);
        ASSERT_TRUE(platform::createwindow("hud", hudw, hudh, 24));
        setfirstviewport(hudw, hudh);
        setfixedglstate();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        app = std::make_unique<COGL>();
        // A valuable left in the world: the level is not finished unless a test says so.
        app->gameworld.worldaccess.valuables_vec.emplace_back();
        lasthomepress = 0;
    }
    void TearDown() override
    {
        fontengine.releasefont();
        platform::destroywindow();
        screenwidth = screenheight = 0;
        fscreenwidth = fscreenheight = 0.0f;
    }

    // One game frame: the overlay under the opaque and then the translucent pass's alpha
    // test, as the render pass draws it.
    void frame(std::uint32_t tick, const std::string& level = "Tolvan")
    {
        // The game frame's update step works the hints out before the passes draw them.
        updatemovehints(scene());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, 0.5f);
        renderhud(*app, tick, level);
        glAlphaFunc(GL_LESS, 0.5f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        renderhud(*app, tick, level);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // A texture of one colour.
    GLuint texture(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        const std::uint8_t texels[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        return id;
    }

    CScene& scene() { return app->gameworld; }
    CAnimModelAccess& carried() { return app->gameworld.hero.animmodelaccess; }

    WorkingFolder folder;
    std::unique_ptr<COGL> app;
};

// The colour at an upward (x, y), within two levels per channel.
void expectcolour(int x, int y, Rgb want, const std::string& what)
{
    const Pixel p = platform::headless::readpixel(x, hudh - 1 - y);
    EXPECT_TRUE(std::abs(p[0] - want.r) <= 2 && std::abs(p[1] - want.g) <= 2 && std::abs(p[2] - want.b) <= 2)
        << what << " at (" << x << ", " << y << "): " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
}

// Pixels darker than mid grey in an upward rectangle.
int darkpixels(int left, int bottom, int right, int top)
{
    int n = 0;
    for (int x = left; x < right; ++x)
        for (int y = bottom; y < top; ++y) {
            const Pixel p = platform::headless::readpixel(x, hudh - 1 - y);
            n += p[0] < 100 && p[1] < 100 && p[2] < 100;
        }
    return n;
}

CScene::CItemPicked notice(std::int32_t code, GLuint icon, std::uint32_t start)
{
    CScene::CItemPicked n;
    n.itemcode = code;
    n.count = 1;
    n.icon_texid = icon;
    n.starttime = start;
    return n;
}

TEST_F(Hud, GaugesNoticesWeaponPanelAndCrosshairStandAtTheirPlaces)
{
    const GLuint red = texture(255, 0, 0);
    const GLuint green = texture(0, 255, 0);
    const GLuint blue = texture(0, 0, 255);
    const GLuint white = texture(255, 255, 255);
    scene().itemspicked_vec = {notice(1, red, T), notice(2, green, T), notice(3, blue, T)};
    scene().worldweapons.resize(1);
    scene().worldweapons[0].hudtexid = white;
    scene().worldammunitionpacks_vec.resize(2);
    scene().worldammunitionpacks_vec[0].weapontype = 1;
    scene().worldammunitionpacks_vec[0].hudtexid = blue;
    scene().worldammunitionpacks_vec[1].weapontype = 3;
    scene().worldammunitionpacks_vec[1].hudtexid = green;
    scene().crosshair_texid = red;
    carried().weapons_vec.resize(1);
    CAnimModelAccess::CWeapon& weapon = carried().weapons_vec[0];
    weapon.template_index = 0;
    weapon.weapontype = 3;
    weapon.mouseaim = 1;
    carried().curweapon_index = 0;

    struct Case {
        std::int32_t state;
        bool panel;
        bool crosshair;
    };
    for (const Case c : {Case{4, true, true}, Case{2, true, false}, Case{-1, false, false}}) {
        SCOPED_TRACE(c.state);
        weapon.state = c.state;
        frame(T);

        // Full gauges at 800 x 600: x 10 to 110, health y 580 to 590, stamina y 560 to 570.
        expectcolour(12, 581, solidblue, "health gauge, left end");
        expectcolour(108, 589, solidblue, "health gauge, right end");
        expectcolour(112, 585, none, "right of the health gauge");
        expectcolour(60, 578, none, "below the health gauge");
        expectcolour(60, 591, none, "above the health gauge");
        expectcolour(60, 565, solidgreen, "stamina gauge");
        expectcolour(8, 565, none, "left of the stamina gauge");
        expectcolour(60, 558, none, "below the stamina gauge");

        // Notices from the left: x 10-60, 70-120, 130-180; y 93 to 143.
        expectcolour(12, 95, solidred, "first notice");
        expectcolour(95, 141, solidgreen, "second notice");
        expectcolour(178, 118, solidblue, "third notice");
        expectcolour(65, 118, none, "between notices");
        expectcolour(185, 118, none, "right of the notices");
        expectcolour(35, 91, none, "below the notices");
        expectcolour(35, 145, none, "above the notices");

        // The weapon's icon at x 740-790 and its ammunition's at x 680-730, y 540-590.
        expectcolour(765, 565, c.panel ? solidwhite : none, "weapon icon");
        expectcolour(705, 565, c.panel ? solidgreen : none, "ammunition icon of the weapon's type");
        expectcolour(735, 565, none, "between the panel icons");
        expectcolour(765, 535, none, "below the panel");
        // Crosshair at x 380-420, y 280-320.
        expectcolour(400, 300, c.crosshair ? solidred : none, "crosshair");
        expectcolour(377, 300, none, "left of the crosshair");
        expectcolour(35, 49, none, "no quick selection");
    }
}

// A wall right before the eye, and a translucent one drawn after the overlay's first pass as
// the render pass's second run does: the gauges stay whole over both, and the scene's depth
// test is as it was for the next frame.
TEST_F(Hud, TheGaugesShowOverAWallAtTheEye)
{
    const auto wall = [](float distance, float alpha) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glFrustum(-nearplane, nearplane, -nearplane, nearplane, nearplane, farplane);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
        glBegin(GL_QUADS);
        glVertex3f(-distance, -distance, -distance);
        glVertex3f(distance, -distance, -distance);
        glVertex3f(distance, distance, -distance);
        glVertex3f(-distance, distance, -distance);
        glEnd();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    };
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
    wall(12.0f, 1.0f);
    renderhud(*app, T, "Tolvan");
    glAlphaFunc(GL_LESS, 0.5f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    wall(11.0f, 0.4f);
    renderhud(*app, T, "Tolvan");
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    // The gauges' 0.8 over the white wall.
    expectcolour(60, 585, Rgb{51, 51, 255}, "health gauge");
    expectcolour(60, 565, Rgb{51, 255, 51}, "stamina gauge");
    expectcolour(400, 300, Rgb{255, 255, 255}, "the wall beside the overlay");

    GLint func = 0;
    GLfloat range[2] = {-1.0f, -1.0f};
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_EQ(func, GL_LESS);
    EXPECT_EQ(range[0], 0.0f);
    EXPECT_EQ(range[1], 1.0f);
}

TEST_F(Hud, AGaugeBelowZeroHasNoWidthAndTheHeroKeepsZero)
{
    for (const float health : {-20.0f, std::numeric_limits<float>::quiet_NaN()}) {
        carried().health = health;
        carried().stamina = 100.0f;
        frame(T);
        EXPECT_EQ(carried().health, 0.0f) << health;
        expectcolour(11, 585, none, "empty health gauge");
        expectcolour(11, 565, solidgreen, "stamina gauge");
    }
}

TEST_F(Hud, LabelsAndCountsAreWritten)
{
    ASSERT_TRUE(fontengine.buildfont(folder.str()));
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    const GLuint white = texture(255, 255, 255);
    scene().itemspicked_vec = {notice(1, white, T)};
    scene().itemspicked_vec[0].count = 7;
    frame(T);
    // Labels from x 120 at the gauges' heights; the count under its icon around x 35, y 78.
    EXPECT_GT(darkpixels(120, 580, 200, 598), 20) << "health label";
    EXPECT_GT(darkpixels(120, 560, 200, 578), 20) << "stamina label";
    EXPECT_GT(darkpixels(25, 78, 45, 92), 5) << "notice count";
    EXPECT_EQ(darkpixels(210, 560, 300, 598), 0) << "nothing beyond the labels";

    scene().itemspicked_vec.clear();
    frame(T);
    EXPECT_EQ(darkpixels(25, 78, 45, 92), 0) << "no notice, no count";
}

// Relative luminance of a pixel: 0 black, 1 white.
double luminance(const Pixel& p)
{
    const auto linear = [](std::uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// The overlay's own counts (the gauges' and a notice's) are bare black words: nothing in their
// line is lighter than the ground they stand on. The hints' words (here the valuables left)
// read over dark brick and wood as over light wood and bright sky: within their line the words
// are black and what lies right round them is light, at a contrast of at least 7 to 1, which the
// dark grounds themselves do not give black words. Neither lays anything on the icon a count
// stands under.
TEST_F(Hud, CountsAreBareBlackWordsAndHintsStandOnALightBacking)
{
    ASSERT_TRUE(fontengine.buildfont(folder.str()));
    const GLuint red = texture(255, 0, 0);
    scene().itemspicked_vec = {notice(1, red, T)};
    scene().itemspicked_vec[0].count = 7;
    struct Ground {
        const char* name;
        float r, g, b;
    };
    struct Line {
        const char* name;
        int left, bottom, right, top;
        bool backed;
    };
    const Ground grounds[] = {{"brick", 0.45f, 0.18f, 0.12f},
                              {"dark wood", 0.3f, 0.18f, 0.08f},
                              {"light wood", 0.8f, 0.65f, 0.45f},
                              {"sky", 0.55f, 0.75f, 1.0f}};
    // The health and stamina counts from x 120 at the gauges' heights; the notice's count
    // under its icon around x 35, y 78; the valuables' words right of their icon at y 530.
    const Line lines[] = {{"health", 118, 576, 200, 599, false},
                          {"stamina", 118, 556, 200, 579, false},
                          {"notice count", 15, 70, 55, 93, false},
                          {"valuables", 36, 526, 110, 558, true}};
    for (const Ground& g : grounds) {
        SCOPED_TRACE(g.name);
        glClearColor(g.r, g.g, g.b, 1.0f);
        frame(T);
        const Pixel ground = platform::headless::readpixel(400, hudh - 1 - 300);
        const double groundcontrast = (luminance(ground) + 0.05) / 0.05;
        for (const Line& line : lines) {
            int words = 0;
            double darkest = 1.0, lightest = 0.0;
            for (int x = line.left; x < line.right; ++x)
                for (int y = line.bottom; y < line.top; ++y) {
                    const double l = luminance(platform::headless::readpixel(x, hudh - 1 - y));
                    words += l < 0.01 ? 1 : 0;
                    darkest = std::min(darkest, l);
                    lightest = std::max(lightest, l);
                }
            EXPECT_GT(words, 5) << line.name << ": black words";
            if (!line.backed) {
                EXPECT_LE(lightest, luminance(ground) + 0.01) << line.name << ": nothing under the words";
                continue;
            }
            EXPECT_GE((lightest + 0.05) / (darkest + 0.05), 7.0) << line.name << ": contrast";
            if (groundcontrast < 7.0) {
                EXPECT_GT(lightest, luminance(ground) + 0.1) << line.name << ": lighter than the ground under it";
            }
        }
        // The notice's icon at x 10 to 60, y 93 to 143: its bottom row as red as its middle.
        const Pixel middle = platform::headless::readpixel(35, hudh - 1 - 118);
        for (int x : {12, 35, 58})
            EXPECT_EQ(platform::headless::readpixel(x, hudh - 1 - 93), middle) << "icon's bottom row at x " << x;
    }
}

// Hint words wider than the screen right of where they stand go on in lines under it, each
// broken after a comma and no wider than the room, the lines together the whole words; words
// that fit, or that have no comma to break at, stay one line.
TEST_F(Hud, LongHintWordsBreakAfterACommaIntoLinesThatFitTheScreen)
{
    ASSERT_TRUE(fontengine.buildfont(folder.str()));
    const std::string longest = "too high here: tap Shift+Down, then tap Shift+Right, then walk up to the wall, then hold D";
    const auto width = [](const std::string& words) {
        return 1.2f * fontengine.textextent(words.c_str()).width;
    };
    ASSERT_GT(width(longest), 540.0f) << "the case must not fit the move hint's room on an 800-wide screen";
    struct Case {
        std::string words;
        float room;
        int lines;
    };
    const Case cases[] = {{longest, 540.0f, 2},
                          {longest, 300.0f, 3},
                          {"Up+Space: jump up", 540.0f, 1},
                          {"a line with no comma to break at but far too wide for so narrow a room", 100.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words + " in " + std::to_string(c.room));
        std::string_view rest = c.words;
        std::string joined;
        int lines = 0;
        while (!rest.empty()) {
            const std::size_t length = hintlinelength(rest, c.room);
            ASSERT_GT(length, 0u);
            const std::string line(rest.substr(0, length));
            if (c.lines > 1) {
                EXPECT_LE(width(line), c.room) << line;
            }
            joined += (joined.empty() ? "" : " ") + line;
            rest.remove_prefix(std::min(rest.size(), length + 1));
            ++lines;
        }
        EXPECT_EQ(joined, c.words);
        EXPECT_EQ(lines, c.lines);
    }

    // Drawn as the move words under the hero: two lines, both inside the screen.
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene().movehints.move = longest;
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
    renderhud(*app, T, "Tolvan");
    glDisable(GL_ALPHA_TEST);
    EXPECT_EQ(darkpixels(hudw - 10, 0, hudw, 120), 0) << "no words at the screen's right edge";
    EXPECT_GT(darkpixels(280, 74, 760, 92), 50) << "the first line";
    EXPECT_GT(darkpixels(280, 57, 760, 73), 50) << "the line under it";
}

// Black words, and the hints' backing, pass only the opaque pass's alpha test: the overlay's run in the
// translucent pass leaves every label out and changes no pixel, while the opaque run leaves
// none out.
TEST_F(Hud, TheTranslucentRunLeavesEveryLabelOut)
{
    ASSERT_TRUE(fontengine.buildfont(folder.str()));
    glClearColor(0.45f, 0.18f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
    setalphapass(AlphaPass::opaque);
    std::uint64_t before = drawsleftout();
    renderhud(*app, T, "Tolvan");
    EXPECT_EQ(drawsleftout(), before) << "the opaque run draws every label";
    std::vector<Pixel> opaque;
    for (int y = 0; y < hudh; y += 3)
        for (int x = 0; x < hudw; x += 3)
            opaque.push_back(platform::headless::readpixel(x, y));

    glAlphaFunc(GL_LESS, 0.5f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setalphapass(AlphaPass::translucent);
    before = drawsleftout();
    renderhud(*app, T, "Tolvan");
    // The two gauges' counts and the valuables' count.
    EXPECT_EQ(drawsleftout() - before, 3u);
    setalphapass(AlphaPass::all);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    std::size_t i = 0;
    for (int y = 0; y < hudh; y += 3)
        for (int x = 0; x < hudw; x += 3)
            ASSERT_EQ(platform::headless::readpixel(x, y), opaque[i++]) << "at (" << x << ", " << y << ")";
}

// Under the gauges, the icon of the valuables' template and how many still lie in the level:
// x 10 to 30, y 530 to 550, the count right of it; gone with the last.
TEST_F(Hud, TheValuablesLeftStandUnderTheGaugesWithTheirIconAndCount)
{
    ASSERT_TRUE(fontengine.buildfont(folder.str()));
    const GLuint red = texture(255, 0, 0);
    scene().worldvaluables_vec.resize(2);
    scene().worldvaluables_vec[1].hudtexid = red;
    std::vector<CScene::CWorldAccess::CValuable>& lying = scene().worldaccess.valuables_vec;
    lying.assign(3, {});
    for (CScene::CWorldAccess::CValuable& v : lying)
        v.propertyindex = 1;
    frame(T);
    expectcolour(20, 540, solidred, "icon");
    expectcolour(8, 540, none, "left of the icon");
    expectcolour(20, 552, none, "above the icon");
    expectcolour(20, 528, none, "below the icon");

    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    frame(T);
    EXPECT_GT(darkpixels(38, 528, 110, 556), 20) << "the count";
    EXPECT_EQ(darkpixels(120, 528, 300, 556), 0) << "nothing beyond it";

    lying.clear();
    frame(T);
    EXPECT_EQ(darkpixels(8, 528, 110, 556), 0) << "none left: the level is finished";
}

TEST_F(Hud, ANoticeStaysSolidForEightSecondsThenFadesAndGoesAfterTen)
{
    const GLuint white = texture(255, 255, 255);
    scene().itemspicked_vec = {notice(1, white, T)};
    struct Step {
        std::uint32_t after;
        int level;  // grey of the icon over black
        std::size_t notices;
    };
    for (const Step s : {Step{0, 204, 1}, Step{8000, 204, 1}, Step{9000, 77, 1}, Step{9500, 13, 1},
                         Step{10000, 0, 1}, Step{10001, 0, 0}}) {
        frame(T + s.after);
        expectcolour(35, 118, {s.level, s.level, s.level}, "notice after " + std::to_string(s.after) + " ms");
        EXPECT_EQ(scene().itemspicked_vec.size(), s.notices) << s.after;
    }
}

TEST_F(Hud, ARenewedNoticeKeepsItsPlaceAndExpiredOnesLetTheRestMoveLeft)
{
    const GLuint red = texture(255, 0, 0);
    const GLuint green = texture(0, 255, 0);
    scene().itemspicked_vec = {notice(1, red, T), notice(2, green, T + 5000)};

    // A second pickup of the first code, while its notice fades: it adds in place.
    CScene::CItemPicked& first = scene().itemspicked_vec[0];
    first.starttime = T + 9000;
    first.count += 1;
    frame(T + 9000);
    expectcolour(35, 118, solidred, "renewed notice, first place, solid again");
    expectcolour(95, 118, solidgreen, "second notice");

    frame(T + 15001);
    ASSERT_EQ(scene().itemspicked_vec.size(), 1u);
    EXPECT_EQ(scene().itemspicked_vec[0].itemcode, 1);
    expectcolour(95, 118, none, "second notice gone after its 10 s");

    frame(T + 19001);
    EXPECT_TRUE(scene().itemspicked_vec.empty()) << "10 s after its last pickup";

    scene().itemspicked_vec = {notice(1, red, T), notice(2, green, T + 5000)};
    frame(T + 10001);
    ASSERT_EQ(scene().itemspicked_vec.size(), 1u);
    expectcolour(35, 118, solidgreen, "the later notice moved to the first place");
}

TEST_F(Hud, QuickSelectionSwitchesUsesAPackAndOpensTheLetters)
{
    const GLuint red = texture(255, 0, 0);
    const GLuint blue = texture(0, 0, 255);
    scene().worldsmallhealthpacks_vec.resize(1);
    scene().worldsmallhealthpacks_vec[0].hudtexid = red;
    scene().worldsmallhealthpacks_vec[0].healthrestored = 50.0f;
    scene().worldlettersprops_vec.resize(1);
    scene().worldlettersprops_vec[0].hudtexid = blue;
    scene().atmosphere.fog.enabled = 1;
    carried().health = 50.0f;
    carried().smallhealthpacks.count = 2;
    carried().letters_vec.resize(2);
    carried().curletter_index = 1;
    const COGL::CSelectionStuff& sel = app->selectionstuff;
    // The selection's icon: x 10 to 60, y 24 to 74.
    auto icon = [](Rgb want, const char* what) { expectcolour(35, 49, want, what); };

    platform::headless::setkey(platform::key_home, true);
    frame(T);
    EXPECT_EQ(sel.shown, 1);
    EXPECT_EQ(sel.kind, 0);
    icon(solidred, "small health packs");
    frame(T + 500);
    EXPECT_EQ(sel.kind, 0) << "a held HOME repeats after more than 500 ms";
    frame(T + 501);
    EXPECT_EQ(sel.kind, 1);
    icon(solidblue, "letters");
    frame(T + 1002);
    EXPECT_EQ(sel.kind, 0);

    platform::headless::setkey(platform::key_home, false);
    platform::headless::setkey(platform::key_return, true);
    frame(T + 1100);
    EXPECT_EQ(carried().health, 100.0f);
    EXPECT_EQ(carried().smallhealthpacks.count, 1u) << "one pack for both passes";
    EXPECT_EQ(sel.shown, 0);
    EXPECT_EQ(scene().hudflash.requested, 1);
    EXPECT_EQ(scene().hudflash.onstart, T + 1100);
    icon(solidred, "still drawn in the frame of its use");
    frame(T + 1200);
    EXPECT_EQ(carried().smallhealthpacks.count, 1u);
    icon(none, "hidden");

    platform::headless::setkey(platform::key_return, false);
    platform::headless::setkey(platform::key_home, true);
    frame(T + 1700);
    frame(T + 2300);
    ASSERT_EQ(sel.kind, 1);
    platform::headless::setkey(platform::key_home, false);
    frame(T + 12300);
    EXPECT_EQ(sel.shown, 1) << "10 s after the last switch";
    frame(T + 12301);
    EXPECT_EQ(sel.shown, 0);

    platform::headless::setkey(platform::key_home, true);
    frame(T + 12900);
    frame(T + 13500);
    ASSERT_EQ(sel.kind, 1);
    platform::headless::setkey(platform::key_home, false);
    frame(T + 22500);
    icon({0, 0, 77}, "fading over the last 2 s: 0.3 over black");
    glEnable(GL_FOG);
    platform::headless::setkey(platform::key_return, true);
    frame(T + 22600);
    const CAnimModelAccess::CLetterDisplayEngine& reader = carried().letterdisplayengine;
    EXPECT_EQ(reader.readeropen, 1);
    EXPECT_EQ(reader.readerstate, -1);
    EXPECT_EQ(reader.readeropentick, T + 22600);
    EXPECT_EQ(carried().curletter_index, 0);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_GE(platform::headless::showcounter(), 0) << "cursor shown";
    EXPECT_EQ(sel.shown, 1) << "reading a letter leaves the selection";
}

TEST_F(Hud, ReturnUsesAPackOnlyBetweenOneAndNinetyNineHealthAndWithItsTemplate)
{
    struct Case {
        const char* what;
        float health;
        bool haspacktemplate;
        float healthafter;
        std::uint32_t packsafter;
    };
    const Case cases[] = {
        {"wounded", 98.5f, true, 148.5f, 0},
        {"almost full", 99.0f, true, 99.0f, 1},
        {"below one", 0.5f, true, 0.5f, 1},
        {"no template: nothing to restore, the pack is kept", 50.0f, false, 50.0f, 1},
    };
    platform::headless::setkey(platform::key_return, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene().worldsmallhealthpacks_vec.assign(c.haspacktemplate ? 1 : 0, {});
        if (c.haspacktemplate)
            scene().worldsmallhealthpacks_vec[0].healthrestored = 50.0f;
        carried().health = c.health;
        carried().smallhealthpacks.count = 1;
        app->selectionstuff = {1, 0, 10000, 8000, T};
        frame(T + 100);
        EXPECT_EQ(carried().health, c.healthafter);
        EXPECT_EQ(carried().smallhealthpacks.count, c.packsafter);
    }
}

TEST_F(Hud, WithoutTemplatesTheSelectionShowsTextureZero)
{
    carried().letters_vec.resize(1);
    carried().smallhealthpacks.count = 1;
    for (const std::int32_t kind : {0, 1}) {
        app->selectionstuff = {1, kind, 10000, 8000, T};
        frame(T + 100);
        expectcolour(35, 49, solidwhite, "untextured icon");
    }
}

TEST_F(Hud, FadesStepAtMostEveryFiftyOneMillisecondsToTheirLimit)
{
    struct Case {
        const char* what;
        bool dead;
        int steps;
        float alpha;
    };
    for (const Case c : {Case{"death", true, 71, 0.71f}, Case{"level finished", false, 14, 0.7f}}) {
        SCOPED_TRACE(c.what);
        app = std::make_unique<COGL>();
        if (c.dead)
            scene().worldaccess.valuables_vec.emplace_back();
        scene().hero.flags[CAnimModel::flag_isdead] = c.dead ? 1 : 0;
        std::uint32_t tick = T;
        frame(tick);
        int steps = app->fadecolor.w > 0.0f ? 1 : 0;
        for (int i = 0; i < 100; ++i) {
            const float before = app->fadecolor.w;
            frame(tick + 50);
            ASSERT_EQ(app->fadecolor.w, before) << "50 ms are not enough";
            tick += 51;
            frame(tick);
            if (app->fadecolor.w == before)
                break;
            ++steps;
            if (c.dead) {
                EXPECT_EQ(scene().menurequest, app->fadecolor.w >= 0.7f ? 1 : 0) << steps;
            }
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_NEAR(app->fadecolor.w, c.alpha, 1e-4f);
        EXPECT_GE(app->fadecolor.w, 0.7f);
        const int grey = static_cast<int>(std::lround(127.5f * app->fadecolor.w));
        expectcolour(400, 100, {grey, grey, grey}, "half grey at the fade's alpha over black");
        if (c.dead) {
            EXPECT_EQ(scene().menurequest, 1);
        }
    }
}

TEST_F(Hud, AFinishedLevelIsRecordedOnceUnderItsRunningNameAndTheMenuFollows)
{
    scene().worldaccess.valuables_vec.clear();
    folder.write("ldata.lbn", levelrecord("Tolvan2"));
    CGuiEngine& gui = app->guiengine;
    gui.levelnames_vec = {"Tolvan", "Tolvan2"};
    gui.levelfinished_vec = {0, 1};
    gui.chosenlevel.clear();  // an opened menu empties it: the running name counts

    frame(T, "Tolvan");
    EXPECT_EQ(recordnames(folder.read("ldata.lbn")), "Tolvan2|Tolvan|");
    EXPECT_EQ(gui.levelfinished_vec, (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(app->levelfinishedtime, T);

    for (const std::uint32_t after : {51u, 5000u, 10000u}) {
        frame(T + after, "Tolvan");
        EXPECT_EQ(scene().menurequest, 0) << after;
    }
    frame(T + 10001, "Tolvan");
    EXPECT_EQ(scene().menurequest, 1);
    EXPECT_EQ(folder.read("ldata.lbn").size(), 512u) << "one record per level run";
    EXPECT_TRUE(platform::headless::messageboxes().empty());
}

TEST_F(Hud, TheBannerShowsOverTheCompletionFade)
{
    ASSERT_TRUE(fontengine.buildfont(folder.str()));
    scene().worldaccess.valuables_vec.clear();
    frame(T);
    // Dark blue text, three times the size, centred on the screen.
    int blue = 0;
    for (int x = 250; x < 550; x += 2)
        for (int y = 290; y < 350; y += 2) {
            const Pixel p = platform::headless::readpixel(x, hudh - 1 - y);
            blue += p[2] > 150 && p[0] < 50 && p[1] < 50;
        }
    EXPECT_GT(blue, 50);
}

}  // namespace

} // namespace GAME_TEST_FILE
