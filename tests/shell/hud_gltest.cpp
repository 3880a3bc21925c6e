#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim/animotions.h"
#include "import/octreebuild.h"
#include "platform/headless/headless.h"
#include "render/alphapass.h"
#include "shell/fontengine.h"
#include "shell/glcaps.h"
#include "player/movehints.h"
#include "shell/hud.h"
#include "shell/ogl.h"
#include "support/hudsupport.h"
#include "tools/samplehero.h"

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
    // The move words for the scene as a test set it up: its octree built over the models
    // first, as a level's is, since the hints look at the world through it.
    std::string movehint()
    {
        for (CModelEx& object : scene().models_vec)
            meshfromcorners(object);
        scene().octreenodes_vec.clear();
        buildworldoctree(scene());
        return movehintlabel(scene());
    }
    // The faces made here give their corners; the octree's build reads the mesh's vertices and
    // passes over a model where its box does not reach, as a loaded level's box encloses its
    // mesh. So each face's corners become its vertices, and the box grows round them.
    static void meshfromcorners(CModelEx& object)
    {
        std::vector<CVector3f>& verts = object.model.verts_vec;
        CVector3f lo = object.modelbox.corners[0], hi = lo;
        for (const CVector3f& c : object.modelbox.corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
        }
        for (CTriangle& tri : object.model.trifaces_vec.edit())
            for (std::size_t k = 0; k < 3; ++k) {
                const CVector3f& c = tri.cornerpoints[k];
                lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
                hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
                if (tri.vertindices[k] < verts.size() && verts[tri.vertindices[k]] == c)
                    continue;
                tri.vertindices[k] = static_cast<std::uint32_t>(verts.size());
                verts.push_back(c);
            }
        object.modelbox.centre = (lo + hi) * 0.5f;
        object.modelbox.axes = {CVector3f{hi.x - lo.x, 0.0f, 0.0f}, CVector3f{0.0f, hi.y - lo.y, 0.0f},
                                CVector3f{0.0f, 0.0f, hi.z - lo.z}};
        object.modelbox.computecorners();
        object.modelbox.setupfaces();
        object.modelbox.computeplanes();
    }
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

// The count says which way and how far over the ground the nearest valuable lies from him, by
// his own axes, whatever its height; the farther ones do not count.
TEST_F(Hud, TheValuablesLeftSayWhichWayTheNearestLies)
{
    CAnimModel& hero = scene().hero;
    hero.position = {100.0f, 50.0f, 100.0f};
    hero.mainbox.axes = {CVector3f{0.0f, 0.0f, -30.0f}, CVector3f{0.0f, 180.0f, 0.0f}, CVector3f{40.0f, 0.0f, 0.0f}};
    hero.mainbox.centre = hero.position;
    hero.mainbox.computecorners();
    struct Case {
        std::vector<CVector3f> at;
        const char* label;
    };
    const Case cases[] = {
        {{{400.0f, 300.0f, 110.0f}}, "1 left (nearest: ahead, 3 m, up high)"},
        {{{400.0f, 140.0f, 110.0f}}, "1 left (nearest: ahead, 3 m)"},
        {{{90.0f, -160.0f, 400.0f}}, "1 left (nearest: right, 3 m, below)"},
        // His feet at -40: a step or so below them is no way down to look for; on the ground
        // beside the low crate he stands on, it is.
        {{{90.0f, -60.0f, 400.0f}}, "1 left (nearest: right, 3 m)"},
        {{{90.0f, -79.0f, 400.0f}}, "1 left (nearest: right, 3 m, below)"},
        {{{-300.0f, 0.0f, 60.0f}}, "1 left (nearest: behind, 4 m)"},
        {{{120.0f, 0.0f, -200.0f}}, "1 left (nearest: left, 3 m)"},
        {{{90.0f, 0.0f, 400.0f}}, "1 left (nearest: right, 3 m)"},
        {{{100.0f, 0.0f, 2650.0f}}, "1 left (nearest: right, 26 m)"},
        // Over his head: no nearer than a metre.
        {{{100.0f, 400.0f, 100.0f}}, "1 left (nearest: ahead, 1 m, up high)"},
        // Nearest in a straight line: one on a roof right over him lies farther than one on the ground a few steps off.
        {{{130.0f, 300.0f, 100.0f}, {100.0f, 50.0f, -100.0f}}, "2 left (nearest: left, 2 m)"},
        {{{900.0f, 0.0f, 100.0f}, {100.0f, 0.0f, 300.0f}, {-500.0f, 0.0f, 100.0f}}, "3 left (nearest: right, 2 m)"},
    };
    std::vector<CScene::CWorldAccess::CValuable>& lying = scene().worldaccess.valuables_vec;
    for (const Case& c : cases) {
        lying.assign(c.at.size(), {});
        for (std::size_t i = 0; i < c.at.size(); ++i)
            lying[i].position = c.at[i];
        EXPECT_EQ(valuablesleftlabel(scene()), c.label);
    }
    hero.flags[CAnimModel::flag_isdead] = 1;
    EXPECT_EQ(valuablesleftlabel(scene()), "3 left") << "no way for the dead";
    lying.clear();
    EXPECT_EQ(valuablesleftlabel(scene()), "");
}

// With no item's hint there, the hint's place says what to do where a player would stand
// wondering: "hold D: climb" while a climbable wall rises before him within a step (not behind him,
// out of reach, an overhang above his head nor a wall no one climbs), the way out of its swing
// and then Ctrl while a door he used stands stopped because he is in it, and "hold D: hang"
// before a rim within his reach.
TEST_F(Hud, TheMoveHintSaysWhatToDoBeforeIvyARimAndADoorHeHolds)
{
    CAnimModel& hero = scene().hero;
    hero.position = {100.0f, 50.0f, 100.0f};
    hero.mainbox.axes = {CVector3f{0.0f, 0.0f, -30.0f}, CVector3f{0.0f, 180.0f, 0.0f}, CVector3f{40.0f, 0.0f, 0.0f}};
    hero.mainbox.centre = hero.position;
    hero.mainbox.computecorners();
    // The grab's probes reach this far past his box's front.
    hero.collsphere.semiaxes = {CVector3f{0.0f, 0.0f, -15.0f}, CVector3f{0.0f, 90.0f, 0.0f}, CVector3f{25.0f, 0.0f, 0.0f}};
    // The sample hero's short steps back and aside: a tap carries him their root motions' 26.
    if (hero.bones_vec.empty())
        hero.bones_vec.resize(1);
    for (const samplehero::MotionSpec& m : samplehero::motions())
        if (m.id == ST_BW_RIGHTFOOT_WALK_START || m.id == ST_BW_RIGHTFOOT_WALK_STOP || m.id == ST_LEFT_STRAFE_START ||
            m.id == ST_LEFT_STRAFE_STOP)
            hero.bones_vec[CAnimModel::bone_root].animotions_vec.push_back(samplehero::motiontrack(CAnimModel::bone_root, m));
    // The poses the catches read: hanging, his hands 135 over his pelvis (a hang jump takes a rim
    // 210 to 333 over his feet); squatting 112 high, 50 wide and 60 deep (the pull-up's box).
    const auto pose = [](float top, float halfwidth, float halfdepth) {
        CAnimPoseHelpers h;
        h.points = {CVector3f{0, top, 0}, CVector3f{0, -90, 0}, CVector3f{halfwidth, 0, 0},
                    CVector3f{-halfwidth, 0, 0}, CVector3f{0, 0, halfdepth}, CVector3f{0, 0, -halfdepth}};
        h.rotatedpoints = h.points;
        return h;
    };
    hero.animposehelpers = {pose(90.0f, 15.0f, 20.0f), pose(135.0f, 15.0f, 20.0f), pose(22.0f, 25.0f, 30.0f)};
    // The faces of a box from lo to hi: the grab's probes meet faces, not a model's box.
    const auto boxfaces = [](const CVector3f& lo, const CVector3f& hi) {
        std::vector<CTriangle> faces;
        const auto quad = [&](const CVector3f& a, const CVector3f& b, const CVector3f& c, const CVector3f& d,
                              const CVector3f& n) {
            for (const std::array<CVector3f, 3>& corners : {std::array{a, b, c}, std::array{a, c, d}}) {
                CTriangle tri;
                tri.cornerpoints = corners;
                tri.plane.setequation(n, -dot(n, a));
                faces.push_back(tri);
            }
        };
        quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {-1, 0, 0});
        quad({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0});
        quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, -1});
        quad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {0, 0, 1});
        quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 1, 0});
        quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {0, -1, 0});
        return faces;
    };
    // Turned this far from facing +x, his box and his reach ahead with him.
    const auto turnhero = [&](float degrees) {
        const float t = degrees * 0.017453292f;
        hero.mainbox.axes = {CVector3f{30.0f * std::sin(t), 0.0f, -30.0f * std::cos(t)}, CVector3f{0.0f, 180.0f, 0.0f},
                             CVector3f{40.0f * std::cos(t), 0.0f, 40.0f * std::sin(t)}};
        hero.mainbox.computecorners();
        hero.collsphere.semiaxes[2] = CVector3f{25.0f * std::cos(t), 0.0f, 25.0f * std::sin(t)};
    };
    struct Case {
        float x0, y0, x1;   // the wall's extent along x and its foot; z 0 .. 200, up to 350
        bool climbable;
        const char* label;
        float z0 = 0.0f;    // where the wall starts along z: a probe from his side (z 85 .. 115)
                            // past its end misses it, and the grab takes nothing
    };
    const char* climb = "hold D: climb";
    const Case cases[] = {
        // A wall D does not take is a face too high for the jump.
        {140.0f, 0.0f, 260.0f, true, climb},    {140.0f, 0.0f, 260.0f, false, "too high to jump onto"},
        {-160.0f, 0.0f, -40.0f, true, ""},  {200.0f, 0.0f, 320.0f, true, ""},
        {140.0f, 250.0f, 260.0f, true, ""}, {140.0f, 0.0f, 260.0f, true, climb, 80.0f},
        {140.0f, 0.0f, 260.0f, true, "too high to jump onto", 90.0f}, {125.0f, 0.0f, 150.0f, true, climb},
        // Within the hint's reach, but past the grab's (45 from his middle here).
        {150.0f, 0.0f, 260.0f, true, "walk up to the wall, then hold D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wall x " << c.x0 << " .. " << c.x1 << " from y " << c.y0 << ", z " << c.z0);
        CModelEx wall;
        wall.canclimb = c.climbable ? 1 : 0;
        // A wall from the ground goes on below his feet (his box reaches 90 below his pelvis).
        wall.model.trifaces_vec = boxfaces({c.x0, c.y0 - 50.0f, c.z0}, {c.x1, 350.0f, 200.0f});
        wall.modelbox.centre = {(c.x0 + c.x1) / 2, (c.y0 + 350.0f) / 2, (c.z0 + 200.0f) / 2};
        wall.modelbox.axes = {CVector3f{c.x1 - c.x0, 0.0f, 0.0f}, CVector3f{0.0f, 350.0f - c.y0, 0.0f},
                              CVector3f{0.0f, 0.0f, 200.0f - c.z0}};
        wall.modelbox.computecorners();
        scene().models_vec = {wall};
        EXPECT_EQ(movehint(), c.label);
    }
    // Turned from square to the wall, the grab's probes from his far side fall short of it: past
    // some 25 degrees he is asked to turn first.
    {
        CModelEx wall;
        wall.canclimb = 1;
        wall.model.trifaces_vec = boxfaces({140.0f, -50.0f, 0.0f}, {260.0f, 350.0f, 200.0f});
        wall.modelbox.centre = {200.0f, 175.0f, 100.0f};
        wall.modelbox.axes = {CVector3f{120.0f, 0.0f, 0.0f}, CVector3f{0.0f, 350.0f, 0.0f}, CVector3f{0.0f, 0.0f, 200.0f}};
        wall.modelbox.computecorners();
        scene().models_vec = {wall};
        for (const auto& [degrees, label] : {std::pair{10.0f, "hold D: climb"}, std::pair{-10.0f, "hold D: climb"},
                                             std::pair{35.0f, "turn left till square to the wall, then hold D"},
                                             std::pair{-35.0f, "turn right till square to the wall, then hold D"}}) {
            SCOPED_TRACE(testing::Message() << "turned " << degrees << " degrees from the wall");
            turnhero(degrees);
            EXPECT_EQ(movehint(), label);
        }
        turnhero(0.0f);
    }

    // A door before him within his reach: a slab 100 wide, 5 before his front, hinged at its
    // end 60 to his right. Stopped when he used it: one that would swing into him, from where
    // he stands or a short tap off (this hero's taps move him a unit), asks him out of its way;
    // one that swings away from him, or shuts where it stands, goes on at the next press.
    hero.mainbox.centre = hero.position;
    hero.mainbox.computecorners();
    hero.mainbox.setupfaces();
    hero.mainbox.computeplanes();
    struct DoorCase {
        std::int32_t state, nextdir;
        float axisy;  // -1 swings its free end towards him
        const char* label;  // "tap Shift+Down": that many taps back, then Ctrl
    };
    for (const DoorCase& d : {DoorCase{2, 0, -1.0f, "tap Shift+Down"},
                              DoorCase{2, 0, 1.0f, "Ctrl: open the door"}, DoorCase{2, 1, -1.0f, "Ctrl: shut the door"},
                              DoorCase{2, -1, -1.0f, "hold D: climb"}, DoorCase{0, -1, -1.0f, "hold D: climb"},
                              DoorCase{1, -1, -1.0f, "hold D: climb"}}) {
        SCOPED_TRACE(testing::Message() << "door state " << d.state << " next " << d.nextdir << " axis " << d.axisy);
        CPhyscAnimModel_Door door;
        door.state = d.state;
        door.nextdir = d.nextdir;
        door.angspeed = 2.0f;
        door.maxangle = 1.5f;
        door.axis = {0.0f, d.axisy, 0.0f};
        door.modelex.model.nodeposition = {127.5f, 50.0f, 40.0f};
        door.modelex.model.verts_vec.clear();
        for (const float x : {125.0f, 130.0f})
            for (const float y : {-40.0f, 140.0f})
                for (const float z : {40.0f, 140.0f})
                    door.modelex.model.verts_vec.push_back({x, y, z});
        door.modelex.modelbox.centre = {127.5f, 50.0f, 90.0f};
        door.modelex.modelbox.axes = {CVector3f{5.0f + 2.0f * cullingboxmargin, 0.0f, 0.0f},
                                      CVector3f{0.0f, 180.0f + 2.0f * cullingboxmargin, 0.0f},
                                      CVector3f{0.0f, 0.0f, 100.0f + 2.0f * cullingboxmargin}};
        door.modelex.modelbox.computecorners();
        scene().scenedoors = {door};
        const std::string words = movehint();
        if (std::string(d.label) == "tap Shift+Down") {
            EXPECT_EQ(words.rfind("tap Shift+Down", 0), 0u) << words;
            EXPECT_TRUE(words.ends_with(", then Ctrl")) << words;
        } else {
            EXPECT_EQ(words, d.label);
        }
    }

    // With no wall's words to give: a shut door across his way within a stride, Ctrl opens it;
    // open or opening, off his line or farther, nothing.
    {
        const std::vector<CModelEx> walls = scene().models_vec;
        scene().models_vec.clear();
        struct ShutCase {
            float x, z0;  // the door's near face, and its west edge (it is 80 wide)
            std::int32_t state;
            float angle;
            const char* label;
        };
        for (const ShutCase& c : {ShutCase{140.0f, 60.0f, 0, 0.0f, "Ctrl: open the door"}, ShutCase{140.0f, 60.0f, 2, 0.0f, "Ctrl: open the door"},
                                  ShutCase{140.0f, 60.0f, 0, 1.0f, ""}, ShutCase{140.0f, 60.0f, 1, 0.0f, ""},
                                  ShutCase{140.0f, 110.0f, 0, 0.0f, ""}, ShutCase{170.0f, 60.0f, 0, 0.0f, ""}}) {
            SCOPED_TRACE(testing::Message() << "door at x " << c.x << " from z " << c.z0 << ", state " << c.state << ", open " << c.angle);
            CPhyscAnimModel_Door shut;
            shut.state = c.state;
            shut.angle = c.angle;
            shut.modelex.model.nodeposition = {c.x, 0.0f, c.z0};
            shut.modelex.model.verts_vec.clear();
            for (const float x : {c.x, c.x + 5.0f})
                for (const float y : {0.0f, 200.0f})
                    for (const float z : {c.z0, c.z0 + 80.0f})
                        shut.modelex.model.verts_vec.push_back({x, y, z});
            scene().scenedoors = {shut};
            EXPECT_EQ(movehint(), c.label);
        }
        scene().models_vec = walls;
    }

    // A rim D would catch: 210 to 310 above his feet (his box reaches 90 below his pelvis),
    // within a step before him. The last one of these, 40 before him at 220, stays for the
    // slabs below.
    scene().scenedoors.clear();
    // A rim that ends under his hands (his box spans z 70 .. 130), where it meets the next
    // ledge of a straight rim, is none the catch takes.
    struct RimCase {
        float x, y;
        const char* label;
        float z1 = 200.0f;
        bool eaves = false;
    };
    // A block whose top's west rim runs along z from z0 to z1 at x, y, over its west face (or,
    // `eaves` on, that face set back 20 under the rim).
    const auto rimblock = [](float x, float y, float z1, bool eaves = false, float z0 = 0.0f, float deep = 300.0f) {
        CModelEx block;
        block.model.verts_vec = {{x, y, z0}, {x, y, z1}, {x + deep, y, z0}, {x + deep, y, z1}};
        CTriangle top;
        top.vertindices = {0, 1, 2};
        top.neighhangtris_vec = {{0, 0, 1}};
        CTriangle back;
        back.vertindices = {1, 3, 2};
        for (CTriangle* half : {&top, &back}) {
            for (std::size_t k = 0; k < 3; ++k)
                half->cornerpoints[k] = block.model.verts_vec[half->vertindices[k]];
            half->plane.setequation({0.0f, 1.0f, 0.0f}, -y);
        }
        const float fx = eaves ? x + 20.0f : x;
        CTriangle face;
        face.cornerpoints = {CVector3f{fx, y - 200.0f, -100.0f}, CVector3f{fx, y - 200.0f, 300.0f}, CVector3f{fx, y, 100.0f}};
        face.plane.setequation({-1.0f, 0.0f, 0.0f}, fx);
        block.model.trifaces_vec = {top, back, face};
        block.modelbox.centre = {x + deep / 2, y / 2, (std::min(z0, -100.0f) + std::max(z1, 300.0f)) / 2};
        block.modelbox.axes = {CVector3f{deep, 0.0f, 0.0f}, CVector3f{0.0f, y, 0.0f},
                               CVector3f{0.0f, 0.0f, std::max(z1, 300.0f) - std::min(z0, -100.0f)}};
        block.modelbox.computecorners();
        return block;
    };
    // Over eaves, the face set back under the rim, the catch takes the rim as over a flush face:
    // it reads the rim and the room to hang, not the face.
    for (const RimCase& r : {RimCase{140.0f, 130.0f, "too high to jump onto"}, RimCase{140.0f, 300.0f, ""}, RimCase{60.0f, 220.0f, ""},
                             RimCase{200.0f, 220.0f, ""}, RimCase{140.0f, 220.0f, "", 110.0f},
                             RimCase{140.0f, 220.0f, "hold D: hang", 200.0f, true}, RimCase{140.0f, 220.0f, "hold D: hang"}}) {
        SCOPED_TRACE(testing::Message() << "rim at x " << r.x << ", y " << r.y << " to z " << r.z1 << (r.eaves ? ", eaves" : ""));
        scene().models_vec = {rimblock(r.x, r.y, r.z1, r.eaves)};
        EXPECT_EQ(movehint(), r.label);
    }

    // The rim that shows the hint, with a slab laid over it (a roof on a wall's top) or over
    // his head (eaves he stands under): no hint.
    const CModelEx rim = scene().models_vec.front();
    const auto slab = [](float x0, float x1, float y) {
        CModelEx over;
        over.model.verts_vec = {{x0, y, -50.0f}, {x1, y, -50.0f}, {x0, y, 250.0f}, {x1, y, 250.0f}};
        CTriangle half;
        half.vertindices = {0, 1, 2};
        half.cornerpoints = {CVector3f{x0, y, -50.0f}, CVector3f{x1, y, -50.0f}, CVector3f{x0, y, 250.0f}};
        half.plane.setequation({0.0f, 1.0f, 0.0f}, -y);
        CTriangle other = half;
        other.vertindices = {1, 3, 2};
        other.cornerpoints = {CVector3f{x1, y, -50.0f}, CVector3f{x1, y, 250.0f}, CVector3f{x0, y, 250.0f}};
        over.model.trifaces_vec = {half, other};
        over.modelbox.centre = {(x0 + x1) / 2, y, 100.0f};
        over.modelbox.axes = {CVector3f{x1 - x0, 0.0f, 0.0f}, CVector3f{0.0f, 1.0f, 0.0f}, CVector3f{0.0f, 0.0f, 300.0f}};
        over.modelbox.computecorners();
        return over;
    };
    struct Cover {
        float x0, x1, y;
        const char* label;
    };
    for (const Cover& c : {Cover{120.0f, 200.0f, 300.0f, ""}, Cover{80.0f, 130.0f, 200.0f, ""},
                           Cover{120.0f, 200.0f, 500.0f, "hold D: hang"}}) {
        SCOPED_TRACE(testing::Message() << "slab over x " << c.x0 << " .. " << c.x1 << " at " << c.y);
        scene().models_vec = {rim, slab(c.x0, c.x1, c.y)};
        EXPECT_EQ(movehint(), c.label);
    }
    // Turned away from square to the rim, the catch takes it up to some 25 degrees; farther
    // round (facing into an inner corner), it asks him to turn first.
    scene().models_vec = {rim};
    for (const auto& [degrees, label] : {std::pair{20.0f, "hold D: hang"}, std::pair{-20.0f, "hold D: hang"},
                                         std::pair{35.0f, "turn left till square to the ledge, then hold D"},
                                         std::pair{-35.0f, "turn right till square to the ledge, then hold D"}}) {
        SCOPED_TRACE(testing::Message() << "turned " << degrees << " degrees");
        turnhero(degrees);
        EXPECT_EQ(movehint(), label);
    }
    turnhero(0.0f);
    // A rim a front jump takes him up onto: 25 above his feet (40 below his pelvis here) or more,
    // as high as the jump's arc comes down on (95 too), crossed by his line straight ahead within
    // its span and the jump words' reach of 150 and a tap back more (the taps they count may
    // take him there), from far
    // enough back that the jump's arc does not meet the face with his front higher than a step
    // (with his reach of 25: 30 back before a rise of 30, 52 before 60, 63 before 70) and 10
    // more; nearer, he is told how many short steps back (26 each) to take first.
    // Near the top's end his width hangs past it: a tap or two aside brings him under it, and
    // farther off its end the hint says nothing.
    // Before a face too high for the jump and too low for D, within 60, he is told so. A rim
    // for D past the grab's reach (45 from his middle here) wants him to walk up to it first.
    struct JumpCase {
        float x, rise;
        const char* label;
        float z1 = 200.0f;
        bool floor = true;
    };
    for (const JumpCase& j : {JumpCase{200.0f, 60.0f, "Up+Space: jump up"}, JumpCase{170.0f, 60.0f, "Up+Space: jump up"},
                              JumpCase{160.0f, 60.0f, "tap Shift+Down, then Up+Space"},
                              JumpCase{130.0f, 60.0f, "tap Shift+Down twice, then Up+Space"},
                              JumpCase{120.0f, 70.0f, "tap Shift+Down 3 times, then Up+Space"},
                              JumpCase{150.0f, 30.0f, "Up+Space: jump up"}, JumpCase{140.0f, 30.0f, "Up+Space: jump up"},
                              JumpCase{125.0f, 30.0f, "tap Shift+Down, then Up+Space"},
                              JumpCase{200.0f, 20.0f, ""}, JumpCase{200.0f, 95.0f, "Up+Space: jump up"}, JumpCase{240.0f, 60.0f, "Up+Space: jump up"},
                              JumpCase{260.0f, 60.0f, "Up+Space: jump up"}, JumpCase{290.0f, 60.0f, ""},
                              JumpCase{200.0f, 60.0f, "tap Shift+Left, then Up+Space", 110.0f},
                              JumpCase{200.0f, 60.0f, "", 110.0f, false},
                              JumpCase{200.0f, 60.0f, "", 60.0f}, JumpCase{60.0f, 60.0f, ""},
                              JumpCase{150.0f, 150.0f, "too high to jump onto"},
                              JumpCase{140.0f, 240.0f, "hold D: hang"}, JumpCase{150.0f, 240.0f, "walk up to the wall, then hold D"},
                              JumpCase{170.0f, 150.0f, ""}}) {
        SCOPED_TRACE(testing::Message() << "rim at x " << j.x << ", " << j.rise << " up, to z " << j.z1 << (j.floor ? "" : ", no floor"));
        // The ground he stands on up to the face: a tap aside is hinted only onto a floor.
        scene().models_vec = {rimblock(j.x, -40.0f + j.rise, j.z1)};
        if (j.floor)
            scene().models_vec.push_back(slab(-100.0f, j.x, -40.0f));
        EXPECT_EQ(movehint(), j.label);
    }
    // A face with no ledge on it (a block's side, a wall's end) that a walk stops at: higher
    // than a step right before him, standing, he is told that no key takes him on there; a
    // step's height, a stride off, or while he walks, nothing; higher than a jump, too high.
    const auto bareface = [](float x, float top) {
        CModelEx face;
        CTriangle tri;
        tri.cornerpoints = {CVector3f{x, -240.0f, -100.0f}, CVector3f{x, -240.0f, 300.0f}, CVector3f{x, top, 100.0f}};
        tri.plane.setequation({-1.0f, 0.0f, 0.0f}, x);
        face.model.trifaces_vec = {tri};
        face.modelbox.centre = {x, (top - 240.0f) / 2, 100.0f};
        face.modelbox.axes = {CVector3f{1.0f, 0.0f, 0.0f}, CVector3f{0.0f, top + 240.0f, 0.0f}, CVector3f{0.0f, 0.0f, 400.0f}};
        face.modelbox.computecorners();
        return face;
    };
    for (const auto& [x, rise, legs, label] :
         {std::tuple{118.0f, 80.0f, ST_STAND, "blocked here: turn or step aside"},
          std::tuple{118.0f, 25.0f, ST_STAND, "blocked here: turn or step aside"}, std::tuple{118.0f, 15.0f, ST_STAND, ""},
          std::tuple{150.0f, 80.0f, ST_STAND, ""}, std::tuple{118.0f, 80.0f, ST_FW_RIGHTFOOT_WALK_CONTINUE, ""},
          std::tuple{118.0f, 160.0f, ST_FW_RIGHTFOOT_WALK_CONTINUE, "too high to jump onto"}}) {
        SCOPED_TRACE(testing::Message() << "a bare face at x " << x << ", " << rise << " up, legs " << legs);
        hero.legsmotion = legs;
        scene().models_vec = {bareface(x, -40.0f + rise)};
        EXPECT_EQ(movehint(), label);
    }
    hero.legsmotion = ST_STAND;
    // Too near a rim to jump with a face right behind him, a tap back would not move him: the
    // hint names no taps back, and no jump that would knock him back.
    scene().models_vec = {rimblock(130.0f, 20.0f, 200.0f), bareface(75.0f, 100.0f)};
    EXPECT_EQ(movehint().rfind("tap Shift+Down", 0), std::string::npos) << movehint();
    EXPECT_NE(movehint(), "Up+Space: jump up");
    // A top shallower than the jump flies on past it: he would come down beyond it, and no
    // jump is offered, unless a face beyond stops him on it.
    scene().models_vec = {rimblock(200.0f, 20.0f, 200.0f, false, 0.0f, 50.0f)};
    EXPECT_EQ(movehint(), "") << "a top 50 deep";
    scene().models_vec = {rimblock(200.0f, 20.0f, 200.0f, false, 0.0f, 50.0f), bareface(250.0f, 200.0f)};
    EXPECT_EQ(movehint(), "Up+Space: jump up") << "a top 50 deep before a wall";
    // A long rim is cut into ledges at the top's tiles: under a seam the jump still lands.
    scene().models_vec = {rimblock(200.0f, 20.0f, 100.0f), rimblock(200.0f, 20.0f, 200.0f, false, 100.0f)};
    EXPECT_EQ(movehint(), "Up+Space: jump up") << "at a seam";
    // Turned from square, the jump drifts along the rim as far again as it flies on past it:
    // near the top's end that carries him off its side, and the hint asks him to square up
    // first, as it does wherever he is turned too far round for the jump to cross the rim; past
    // 60 degrees he is not facing it.
    for (const auto& [degrees, x, z0, z1, label] :
         {std::tuple{25.0f, 200.0f, 0.0f, 200.0f, "turn left till square to the face, then Up+Space"},
          std::tuple{-25.0f, 200.0f, 0.0f, 200.0f, "turn right till square to the face, then Up+Space"},
          std::tuple{25.0f, 200.0f, -300.0f, 500.0f, "Up+Space: jump up"},
          std::tuple{-25.0f, 200.0f, -300.0f, 500.0f, "Up+Space: jump up"},
          std::tuple{50.0f, 200.0f, -300.0f, 500.0f, "turn left till square to the face, then Up+Space"},
          std::tuple{-50.0f, 140.0f, -300.0f, 500.0f, "turn right till square to the face, then step back"},
          std::tuple{65.0f, 200.0f, -300.0f, 500.0f, ""}}) {
        SCOPED_TRACE(testing::Message() << "turned " << degrees << " before a rim at x " << x << " from z " << z0 << " to " << z1);
        turnhero(degrees);
        scene().models_vec = {rimblock(x, 20.0f, z1, false, z0)};
        EXPECT_EQ(movehint(), label);
    }
    turnhero(0.0f);
    // Where two tops of one height meet across his way, the near one's rim counts, not the seam.
    scene().models_vec = {rimblock(150.0f, 20.0f, 200.0f), rimblock(200.0f, 20.0f, 200.0f)};
    EXPECT_EQ(movehint(), "tap Shift+Down, then Up+Space") << "near a rim, far from the seam beyond it";

    // Hanging from the rim, his hands (his box's top front edge) on it two units short of its
    // face: with a roof over its top there is no room to climb up.
    hero.posture = posture_hanging;
    hero.flags[CAnimModel::flag_onledge] = 1;
    hero.edgehangdata.edgepoints = {CVector3f{140.0f, 220.0f, 0.0f}, CVector3f{140.0f, 220.0f, 200.0f}};
    const CVector3f standing = hero.position;
    hero.position = {118.0f, 130.0f, 100.0f};
    hero.mainbox.centre = hero.position;
    hero.mainbox.computecorners();
    scene().models_vec = {rim};
    EXPECT_EQ(movehint(), "keep D held, Up+D: climb up");
    scene().models_vec = {rim, slab(120.0f, 200.0f, 300.0f)};
    EXPECT_EQ(movehint(), "no room above: Shift+Left/Right+D moves along");
    scene().models_vec = {rim};
    hero.flags[CAnimModel::flag_onledge] = 0;
    hero.position = standing;
    hero.mainbox.centre = hero.position;
    hero.mainbox.computecorners();
    EXPECT_EQ(movehint(), "keep D held, Up+D: climb") << "on a climbable wall";
    hero.legsmotion = HA_UP_HANGJUMP;
    EXPECT_EQ(movehint(), "") << "springing up to a rim, nothing caught yet";
    hero.legsmotion = HA_HANG_WHENFALLING;
    EXPECT_EQ(movehint(), "") << "falling with his arms up, nothing held";
    hero.flags[CAnimModel::flag_isdead] = 1;
    EXPECT_EQ(movehint(), "") << "not for the dead";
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
