// Each render pass leaves out the draws none of whose fragments its alpha test can pass. The
// frame must look the same as when both passes draw everything: a level with cut-out,
// translucent, mixed and opaque textures, layers, billboards and characters, and the sample
// levels played, are drawn both ways and compared pixel for pixel.

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "npc/npc.h"
#include "platform/headless/headless.h"
#include "render/alphapass.h"
#include "render/image.h"
#include "render/maps.h"
#include "scene/scene.h"
#include "shell/ogl.h"
#include "shell/oncebox.h"
#include "shell/renderscene.h"
#include "support/framesupport.h"
#include "tests/common/playtest.h"
#include "tools/gamefolder.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

namespace {

using Frame = std::vector<std::uint8_t>;

Frame readframe(int width, int height)
{
    Frame pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glFinish();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::size_t differingpixels(const Frame& a, const Frame& b)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        n += (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3]) ? 1 : 0;
    return n + (a.size() != b.size() ? 1 : 0);
}

// The frame drawn again at the same tick with both passes drawing everything, and again
// leaving out what they can: both must equal what the frame showed (`shown`). The render
// pass's own updates are due once per tick, so drawing a frame again changes nothing.
// Returns how many draws the second drawing left out.
std::uint64_t expectsamebothways(COGL& app, std::uint32_t tick, int width, int height, const Frame& shown,
                                 const std::string& where)
{
    setskipdraws(false);
    rendergamepasses(app, tick);
    const Frame full = readframe(width, height);
    setskipdraws(true);
    const std::uint64_t before = drawsleftout();
    rendergamepasses(app, tick);
    const std::uint64_t leftout = drawsleftout() - before;
    const Frame skipped = readframe(width, height);
    EXPECT_EQ(differingpixels(shown, full), 0u) << where << ": the frame as shown against both passes drawing all";
    EXPECT_EQ(differingpixels(skipped, full), 0u) << where << ": drawn leaving out against drawing all";
    return leftout;
}

// A 16 x 16 image with mipmaps, made into a texture as the level's images are.
std::uint32_t maketexture(int channels, std::uint8_t (*alpha)(int x, int y))
{
    tImageTGA image;
    image.channels = channels;
    image.width = 16;
    image.height = 16;
    image.format = channels == 4 ? GL_RGBA : GL_RGB;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool light = ((x / 4) + (y / 4)) % 2 == 0;
            image.pixels.push_back(light ? 230 : 40);
            image.pixels.push_back(static_cast<std::uint8_t>(16 * x));
            image.pixels.push_back(light ? 60 : 200);
            if (channels == 4)
                image.pixels.push_back(alpha(x, y));
        }
    CMaps entry;
    createtexture(entry, std::move(image));
    return entry.texid;
}

CModelEx worldmodel(CModel mesh)
{
    CModelEx m;
    m.model = std::move(mesh);
    return m;
}

// A civilian standing as a box.
CNPC boxcivilian(const CVector3f& centre, std::uint32_t texture)
{
    CNPC npc{CNPC_Template{}};
    npc.animmodel.modelpos0 = samplelevel::makeboxmesh("body", centre, {50.0f, 150.0f, 40.0f}, texture);
    return npc;
}

// The alphas its lighting gives a character's corners, from `alphas` in turn (a copy of a
// mesh fills its arrays afresh, so this comes last).
void setcorneralphas(CAnimModel& character, const std::vector<float>& alphas)
{
    std::vector<float>& colours = character.modelpos0.vertcolors_array;
    for (std::size_t c = 0; 4 * c + 3 < colours.size(); ++c)
        colours[4 * c + 3] = alphas[c % alphas.size()];
}

CBillBoard billboard(const CVector3f& at, std::uint32_t texture, float alpha)
{
    CBillBoard b;
    b.basepos = at;
    b.pos = at;
    b.width = 70.0f;
    b.length = 70.0f;
    b.texture_ids_vec = {texture};
    b.color = {1.0f, 1.0f, 1.0f, alpha};
    return b;
}

class MixedLevel : public testing::TestWithParam<bool> {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;

    void SetUp() override
    {
        platform::headless::reset();
        forgetshownboxes();
        frametest::opengamewindow(kWidth, kHeight);
        app = std::make_unique<COGL>();
    }
    void TearDown() override
    {
        setskipdraws(true);
        app.reset();
        frametest::closegamewindow();
    }

    frametest::GameFolder folder;
    std::unique_ptr<COGL> app;
};

TEST_P(MixedLevel, LooksTheSameWhetherThePassesLeaveDrawsOutOrNot)
{
    const bool fog = GetParam();
    const std::uint32_t opaque = maketexture(3, nullptr);
    const std::uint32_t cutout = maketexture(4, [](int x, int y) -> std::uint8_t { return (x + y) % 3 ? 255 : 0; });
    const std::uint32_t translucent = maketexture(4, [](int, int) -> std::uint8_t { return 90; });
    const std::uint32_t gradient = maketexture(4, [](int x, int y) -> std::uint8_t { return static_cast<std::uint8_t>(8 * (x + y)); });
    const std::uint32_t solidrgba = maketexture(4, [](int, int) -> std::uint8_t { return 255; });
    const std::uint32_t sky = maketexture(3, nullptr);

    CScene& s = app->gameworld;
    s.worldaccess.valuables_vec.resize(1);  // a valuable left: the level goes on
    using samplelevel::makeboxmesh;
    CModel layered = makeboxmesh("layered", {0.0f, 230.0f, -150.0f}, {160.0f, 80.0f, 30.0f}, opaque);
    samplelevel::addlayer(layered, translucent, layered.textures_vec[0].texturesex_vec[0].textcoords_vec);
    CModel plain = makeboxmesh("plain", {230.0f, 60.0f, -80.0f}, {60.0f, 120.0f, 60.0f}, 0);
    plain.textures_vec.clear();
    for (CVector3f& c : plain.vertcolors_vec.edit())
        c = {0.2f, 0.7f, 0.3f};
    s.models_vec = {worldmodel(samplelevel::makefloormesh("floor", 0.0f, 500.0f, opaque)),
                    worldmodel(makeboxmesh("fence", {-160.0f, 80.0f, 0.0f}, {120.0f, 160.0f, 20.0f}, cutout)),
                    worldmodel(makeboxmesh("glass", {0.0f, 90.0f, 120.0f}, {140.0f, 140.0f, 20.0f}, translucent)),
                    worldmodel(makeboxmesh("fade", {160.0f, 80.0f, 30.0f}, {120.0f, 160.0f, 20.0f}, gradient)),
                    worldmodel(std::move(layered)),
                    worldmodel(makeboxmesh("solid", {-180.0f, 220.0f, -60.0f}, {80.0f, 80.0f, 80.0f}, solidrgba)),
                    worldmodel(std::move(plain))};
    for (std::size_t m = 0; m < s.models_vec.size(); ++m)
        s.visiblemodels_vec.push_back(static_cast<std::int32_t>(m));

    s.NPCs_vec = {boxcivilian({-60.0f, 75.0f, 200.0f}, opaque), boxcivilian({60.0f, 75.0f, 200.0f}, opaque),
                  boxcivilian({-250.0f, 75.0f, 150.0f}, opaque), boxcivilian({250.0f, 75.0f, 180.0f}, cutout)};
    s.visiblenpcs_vec = {0, 1, 2, 3};
    s.hero = boxcivilian({0.0f, 75.0f, 300.0f}, opaque).animmodel;
    setcorneralphas(s.NPCs_vec[1].animmodel, {0.3f});
    setcorneralphas(s.NPCs_vec[2].animmodel, {0.2f, 0.9f});
    // The hero looking round with the head.
    setcorneralphas(s.hero, {0.2f});

    s.billboardsmanager.billboards_vec = {billboard({-80.0f, 300.0f, 60.0f}, opaque, 1.0f),
                                          billboard({0.0f, 320.0f, 60.0f}, opaque, 0.3f),
                                          billboard({80.0f, 300.0f, 60.0f}, cutout, 1.0f),
                                          billboard({160.0f, 320.0f, 60.0f}, translucent, 1.0f),
                                          billboard({-160.0f, 320.0f, 60.0f}, gradient, 0.7f)};

    s.camera.eye = {0.0f, 260.0f, 700.0f};
    s.skybox.texid = sky;
    s.skybox.cube = samplelevel::makeaxisbox(s.camera.eye, {3000.0f, 2000.0f, 3000.0f});
    if (fog) {
        s.atmosphere.fog.enabled = 1;
        s.atmosphere.fog.skyboxfog = 0.6f;
        const GLfloat colour[4] = {0.8f, 0.3f, 0.3f, 0.2f};
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, 300.0f);
        glFogf(GL_FOG_END, 1200.0f);
        glFogfv(GL_FOG_COLOR, colour);
    }

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(kWidth) / kHeight, 10.0, 20000.0);
    glGetFloatv(GL_PROJECTION_MATRIX, s.camera.projectionmatrix.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 260.0, 700.0, 0.0, 80.0, 0.0, 0.0, 1.0, 0.0);

    const std::uint32_t tick = 100000;
    setskipdraws(false);
    rendergamepasses(*app, tick);
    const Frame shown = readframe(kWidth, kHeight);
    // Opaque floor, boxes and sky out of the translucent pass; the translucent glass, layer,
    // civilians and billboard out of the opaque one.
    EXPECT_GE(expectsamebothways(*app, tick, kWidth, kHeight, shown, fog ? "with fog" : "without fog"), 8u);

    // The scene really shows its parts: not one colour all over.
    std::size_t unlike = 0;
    for (std::size_t i = 4; i < shown.size(); i += 4)
        unlike += shown[i] != shown[0] || shown[i + 1] != shown[1] || shown[i + 2] != shown[2] ? 1 : 0;
    EXPECT_GT(unlike, shown.size() / 8);
}

INSTANTIATE_TEST_SUITE_P(Fog, MixedLevel, testing::Values(false, true));

// The index counts of the visible world models as the frame's passes drew them: the driver
// sets them back to 0 after the frame is shown.
std::vector<std::uint32_t>& drawncounts()
{
    static std::vector<std::uint32_t> counts;
    return counts;
}
CScene* watchedscene = nullptr;

void keepdrawncounts(RenderStep step, std::uint32_t)
{
    if (step != RenderStep::world || !watchedscene)
        return;
    drawncounts().clear();
    for (std::int32_t m : watchedscene->visiblemodels_vec)
        drawncounts().push_back(watchedscene->models_vec[static_cast<std::size_t>(m)].model.indexcount);
}

// The sample levels played: walking, looking round with the head (the hero at alpha 0.2) and
// in the town among its civilians; every few frames the frame is drawn both ways.
TEST(SampleLevelsAlphaPasses, LookTheSameWhetherThePassesLeaveDrawsOutOrNot)
{
    for (const gamefolder::SampleLevel& sample : gamefolder::samplelevels()) {
        testsupport::PlayTest play(sample.name);
        ASSERT_TRUE(play.loaded()) << sample.name;
        CScene& scene = play.scene();
        watchedscene = &scene;
        renderpasswatch = keepdrawncounts;
        std::uint64_t leftout = 0;
        const auto check = [&](int i) {
            if (i % 13 != 12)
                return;
            const Frame shown = readframe(800, 600);
            renderpasswatch = nullptr;
            std::vector<std::uint32_t> counts = drawncounts();
            for (std::size_t k = 0; k < counts.size(); ++k)
                scene.models_vec[static_cast<std::size_t>(scene.visiblemodels_vec[k])].model.indexcount = counts[k];
            leftout += expectsamebothways(play.app(), play.tick(), 800, 600, shown,
                                          sample.name + " frame " + std::to_string(play.framesrun()));
            for (std::int32_t m : scene.visiblemodels_vec)
                scene.models_vec[static_cast<std::size_t>(m)].model.indexcount = 0;
            renderpasswatch = keepdrawncounts;
        };
        play.press(platform::key_up);
        play.frames(39, check);
        play.release(platform::key_up);
        play.press(platform::key_mouseright);
        play.cursor(300, 250);
        play.frames(26, check);
        play.release(platform::key_mouseright);
        play.press(platform::key_left);
        play.frames(39, check);
        play.releaseall();
        renderpasswatch = nullptr;
        watchedscene = nullptr;
        EXPECT_GT(leftout, 0u) << sample.name;
        if (sample.name == "Town") {
            EXPECT_FALSE(scene.NPCs_vec.empty()) << "the town's civilians were drawn";
        }
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
