#include "render/billboard.h"
#include "render/camera.h"
#include "render/model.h"
#include "render/skybox.h"
#include "render/visibility.h"
#include "scene/levelfile.h"
#include "scene/octree.h"
#include "shell/glcaps.h"
#include "shell/ogl.h"

#include "platform/headless/headless.h"
#include "support/meshes.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

using Pixel = std::array<std::uint8_t, 4>;

namespace {

constexpr int kDrawSize = 64;

const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};
const Pixel kYellow{255, 255, 0, 255};
const Pixel kBlack{0, 0, 0, 255};

// Pixel at (x, y) with the origin bottom left, as GL places it.
Pixel pixelat(int x, int y)
{
    return platform::headless::readpixel(x, kDrawSize - 1 - y);
}

// A nearest-filtered texture of w x h RGBA texels, rows from the bottom.
GLuint maketexture(int w, int h, const std::vector<Pixel>& texels)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return name;
}

class WorldDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        ASSERT_TRUE(platform::headless::createcontext(kDrawSize, kDrawSize));
        GlCapabilities caps = queryglcapabilities();
        caps.doublebuffer = true;  // the offscreen context has no back buffer
        ASSERT_TRUE(checkoglextensions(caps, ::testing::TempDir()));
        setfirstviewport(kDrawSize, kDrawSize);
        setfixedglstate();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override
    {
        // Mesa's offscreen context can fault when destroyed with immediate-mode drawing
        // still queued.
        glFinish();
        platform::headless::destroycontext();
    }

    static GLint integer(GLenum name)
    {
        GLint v = 0;
        glGetIntegerv(name, &v);
        return v;
    }

    // Unit 0 selected for texturing and client arrays with 2D texturing on, unit 1 off in
    // every respect, both texture matrices identity: what every later drawer relies on.
    static void expectunitzerostate()
    {
        EXPECT_EQ(integer(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
        EXPECT_EQ(integer(GL_CLIENT_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
        expectidentitytexturematrix();
        glext::glActiveTextureARB(GL_TEXTURE1_ARB);
        glext::glClientActiveTextureARB(GL_TEXTURE1_ARB);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        GLint env = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        EXPECT_EQ(env, GL_MODULATE);
        expectidentitytexturematrix();
        glext::glActiveTextureARB(GL_TEXTURE0_ARB);
        glext::glClientActiveTextureARB(GL_TEXTURE0_ARB);
        EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    }

    static void expectidentitytexturematrix()
    {
        GLfloat m[16];
        glGetFloatv(GL_TEXTURE_MATRIX, m);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << "texture matrix element " << i;
    }
};

TEST_F(WorldDraw, TexturedQuadShowsEachTexelWhereItsCornerMaps)
{
    // Texels bottom left red, bottom right green, top left blue, top right white.
    const GLuint tex = maketexture(2, 2, {kRed, kGreen, kBlue, kWhite});
    const CVector3f white{1.0f, 1.0f, 1.0f};
    CModel quad = rendertest::rectangle(8.0f, 8.0f, 56.0f, 56.0f, 0.0f, &white);
    quad.textures_vec.push_back(rendertest::rectanglelayer(tex));

    quad.render();

    EXPECT_EQ(pixelat(20, 20), kRed);
    EXPECT_EQ(pixelat(44, 20), kGreen);
    EXPECT_EQ(pixelat(20, 44), kBlue);
    EXPECT_EQ(pixelat(44, 44), kWhite);
    EXPECT_EQ(pixelat(4, 4), kBlack) << "nothing outside the mesh";
    expectunitzerostate();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WorldDraw, IndexCountChoosesTheDrawnTriangles)
{
    const GLuint tex = maketexture(1, 1, {kGreen});
    CModel quad = rendertest::rectangle(8.0f, 8.0f, 56.0f, 56.0f, 0.0f);
    quad.textures_vec.push_back(rendertest::rectanglelayer(tex));
    // Only the second triangle (corners 3..5: bottom left, top right, top left).
    quad.drawelementsindices = {3, 4, 5};
    quad.indexcount = 3;

    quad.render();

    EXPECT_EQ(pixelat(12, 48), kGreen);
    EXPECT_EQ(pixelat(48, 12), kBlack);
}

TEST_F(WorldDraw, MeshWithoutColourVerticesDrawsItsTextureUntinted)
{
    const GLuint tex = maketexture(1, 1, {kBlue});
    CModel quad = rendertest::rectangle(8.0f, 8.0f, 56.0f, 56.0f, 0.0f);
    quad.textures_vec.push_back(rendertest::rectanglelayer(tex));
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);  // whatever an earlier drawer left

    quad.render();

    EXPECT_EQ(pixelat(32, 32), kBlue);
}

TEST_F(WorldDraw, MeshWithoutTextureLayerDrawsItsColoursAndLeavesTexturingOn)
{
    const GLuint tex = maketexture(1, 1, {kRed});
    glBindTexture(GL_TEXTURE_2D, tex);  // a texture bound by an earlier drawer must not show
    const CVector3f green{0.0f, 1.0f, 0.0f};
    CModel plain = rendertest::rectangle(8.0f, 8.0f, 56.0f, 56.0f, 0.0f, &green);

    plain.render();

    EXPECT_EQ(pixelat(32, 32), kGreen);
    expectunitzerostate();

    // A layer whose current frame is missing counts as no layer.
    CModel::CTextureData empty;
    empty.currentframe = 0;
    plain.textures_vec.push_back(empty);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    plain.render();
    EXPECT_EQ(pixelat(32, 32), kGreen);
    expectunitzerostate();
}

TEST_F(WorldDraw, TwoLayersAddOnUnitOneAndLeaveUnitZeroActive)
{
    const GLuint red = maketexture(1, 1, {kRed});
    const GLuint green = maketexture(1, 1, {kGreen});
    const GLuint blue = maketexture(1, 1, {kBlue});
    const CVector3f white{1.0f, 1.0f, 1.0f};
    CModel twolayers = rendertest::rectangle(0.0f, 0.0f, 32.0f, 64.0f, 0.0f, &white);
    twolayers.textures_vec.push_back(rendertest::rectanglelayer(red));
    twolayers.textures_vec.push_back(rendertest::rectanglelayer(green));
    // Animated matrices on both units: neither may outlive the draw.
    twolayers.textures_vec[0].animatematrix = 1;
    twolayers.textures_vec[0].uoffset = 0.5f;
    twolayers.textures_vec[1].animatematrix = 1;
    twolayers.textures_vec[1].voffset = 0.25f;

    twolayers.render();

    EXPECT_EQ(pixelat(16, 32), kYellow) << "green added to red";
    expectunitzerostate();

    // Drawers after the mesh see unit 0 alone: a one-layer mesh and an immediate-mode quad.
    CModel next = rendertest::rectangle(32.0f, 0.0f, 64.0f, 32.0f, 0.0f, &white);
    next.textures_vec.push_back(rendertest::rectanglelayer(blue));
    next.render();
    EXPECT_EQ(pixelat(48, 16), kBlue);

    glBindTexture(GL_TEXTURE_2D, red);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(32.0f, 32.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(64.0f, 32.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(64.0f, 64.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(32.0f, 64.0f);
    glEnd();
    EXPECT_EQ(pixelat(48, 48), kRed);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WorldDraw, ThirdLayerIsNotDrawn)
{
    const GLuint red = maketexture(1, 1, {kRed});
    const GLuint green = maketexture(1, 1, {kGreen});
    const GLuint blue = maketexture(1, 1, {kBlue});
    const CVector3f white{1.0f, 1.0f, 1.0f};
    CModel mesh = rendertest::rectangle(0.0f, 0.0f, 64.0f, 64.0f, 0.0f, &white);
    for (GLuint t : {red, green, blue})
        mesh.textures_vec.push_back(rendertest::rectanglelayer(t));

    mesh.render();

    EXPECT_EQ(pixelat(32, 32), kYellow);
    expectunitzerostate();
}

// ---- frustum ----

COctreeNode node(const CVector3f& centre, float edge, std::vector<std::uint32_t> children = {})
{
    COctreeNode n;
    n.box.axes = {CVector3f(edge, 0, 0), CVector3f(0, edge, 0), CVector3f(0, 0, edge)};
    n.box.centre = centre;
    n.childnodes_vec = std::move(children);
    return n;
}

// Eye at the origin looking down -z, 90 degrees both ways (at distance d the view reaches
// d to each side), near 10, far 20000: the camera with its frustum read back from GL.
CCamera wideview()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, 1.0, 10.0, 20000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 0, 0, 0, -1, 0, 1, 0);
    CCamera cam;
    cam.updatefrustum();
    return cam;
}

TEST_F(WorldDraw, FrustumOfAKnownCameraKeepsAndCullsTheExpectedLeaves)
{
    CCamera cam = wideview();

    struct Case {
        const char* what;
        CVector3f centre;
        float edge;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"ahead", {0, 0, -100}, 20, true},
        {"behind the eye across the side planes", {0, 0, 6}, 8, false},
        {"straddling the near plane", {0, 0, -10}, 4, true},
        {"off to the left", {-300, 0, -100}, 20, false},
        {"reaching into the left edge", {-115, 0, -100}, 40, true},
        {"above the top", {0, 300, -100}, 20, false},
        {"below the bottom", {0, -300, -100}, 20, false},
        {"beyond the far plane", {0, 0, -20100}, 100, false},
        {"reaching over the far plane", {0, 0, -20020}, 100, true},
        {"off to the right, far away", {12000, 0, -10000}, 100, false},
        {"big box round the eye", {0, 0, 0}, 1000, true},
    };
    std::vector<COctreeNode> nodes;
    std::vector<std::uint32_t> candidates;
    for (const Case& c : cases) {
        candidates.push_back(static_cast<std::uint32_t>(nodes.size()));
        nodes.push_back(node(c.centre, c.edge));
    }
    cam.collectvisibleleaves(candidates, nodes);

    std::vector<std::int32_t> expected;
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i].kept)
            expected.push_back(static_cast<std::int32_t>(i));
    EXPECT_EQ(cam.visibleleaves_vec, expected);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const bool kept = std::find(cam.visibleleaves_vec.begin(), cam.visibleleaves_vec.end(),
                                    static_cast<std::int32_t>(i)) != cam.visibleleaves_vec.end();
        EXPECT_EQ(kept, cases[i].kept) << cases[i].what;
    }

    // The planes in their order, normals inward: left faces +x, right -x, bottom +y, top
    // -y, far +z, near -z (eye space is world space here).
    const std::array<CVector3f, 6> inward = {CVector3f(0.7071068f, 0, -0.7071068f), CVector3f(-0.7071068f, 0, -0.7071068f),
                                             CVector3f(0, 0.7071068f, -0.7071068f), CVector3f(0, -0.7071068f, -0.7071068f),
                                             CVector3f(0, 0, 1), CVector3f(0, 0, -1)};
    for (int p = 0; p < 6; ++p) {
        const CVector3f n = cam.frustumplanes[p].unitnormal();
        EXPECT_NEAR(n.x, inward[p].x, 1e-5f) << "plane " << p;
        EXPECT_NEAR(n.y, inward[p].y, 1e-5f) << "plane " << p;
        EXPECT_NEAR(n.z, inward[p].z, 1e-5f) << "plane " << p;
    }
    EXPECT_NEAR(cam.frustumplanes[4].distance({0, 0, -20000}), 0.0f, 5.0f);
    EXPECT_NEAR(cam.frustumplanes[5].distance({0, 0, -10}), 0.0f, 1e-3f);
}

TEST_F(WorldDraw, CullingDescendsOnlyIntoNodesInsideAndListsLeavesInChildOrder)
{
    CCamera cam = wideview();

    // 0 root { 1 inner-ahead { 3 leaf ahead, 4 leaf behind, 5 leaf ahead }, 2 inner-behind { 6 } }.
    // Node 6 lies ahead, but its parent is behind: its subtree is never visited.
    std::vector<COctreeNode> nodes = {
        node({0, 0, 0}, 4000, {1, 2}),  node({0, 0, -500}, 800, {3, 4, 5}), node({0, 0, 500}, 200, {6}),
        node({0, 0, -200}, 50),          node({0, 0, 300}, 50),               node({0, 0, -600}, 50),
        node({0, 0, -100}, 10),
    };
    cam.visibleleaves_vec = {99};
    cam.collectvisibleleaves({0}, nodes);
    EXPECT_EQ(cam.visibleleaves_vec, (std::vector<std::int32_t>{3, 5}));

    // Leaves are not de-duplicated: the caller's list decides.
    cam.collectvisibleleaves({3, 3}, nodes);
    EXPECT_EQ(cam.visibleleaves_vec, (std::vector<std::int32_t>{3, 3}));
    cam.collectvisibleleaves({}, nodes);
    EXPECT_TRUE(cam.visibleleaves_vec.empty());
}

// ---- sky box ----

struct SkyView {
    CVector3f eye;
    CVector3f centre;
};

// Perspective of the game (45 degrees, near 10, far 20000) looking from eye to centre,
// the frustum read back and the sky box fitted to it.
CScene::CSkyBox fitsky(CCamera& cam, const SkyView& view)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 10.0, 20000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(view.eye.x, view.eye.y, view.eye.z, view.centre.x, view.centre.y, view.centre.z, 0, 1, 0);
    cam.eye = view.eye;
    cam.center = view.centre;
    cam.updatefrustum();
    CScene::CSkyBox sky;
    fittocamera(sky, cam);
    return sky;
}

// Pixels of the 8 x 8 grid over the screen that are not white.
int uncoveredpixels()
{
    int n = 0;
    for (int y = 4; y < kDrawSize; y += 8)
        for (int x = 4; x < kDrawSize; x += 8)
            if (pixelat(x, y) != kWhite)
                ++n;
    return n;
}

TEST_F(WorldDraw, SkyBoxFitsInsideTheFarPlane)
{
    const GLuint white = maketexture(1, 1, {kWhite});
    glDisable(GL_DEPTH_TEST);
    struct Case {
        const char* what;
        SkyView view;
        float half;  // expected half size
    };
    const Case cases[] = {
        {"along -z", {{100, 50, -30}, {100, 50, -31}}, 19990.0f},
        {"along +x", {{0, 0, 0}, {5, 0, 0}}, 19990.0f},
        {"diagonal up", {{0, 0, 0}, {0.8f, 0.6f, 0}}, 20000.0f * 0.5773f},
    };
    for (const Case& c : cases) {
        CCamera cam;
        CScene::CSkyBox sky = fitsky(cam, c.view);
        sky.texid = white;
        EXPECT_FLOAT_EQ(sky.cube.axes[0].x, 2.0f * c.half) << c.what;
        for (const CVector3f& corner : sky.cube.corners)
            EXPECT_GT(cam.frustumplanes[4].distance(corner), 0.0f) << c.what << ": corner beyond the far plane";

        glClear(GL_COLOR_BUFFER_BIT);
        drawskybox(sky, CScene::CAtmosphere::CFog{});
        EXPECT_EQ(uncoveredpixels(), 0) << c.what << ": the far plane clips the sky";
    }

    // The fallback matters: the axis size looking along the diagonal reaches past the far
    // plane and the far plane cuts holes into the sky.
    CCamera cam;
    CScene::CSkyBox sky = fitsky(cam, {{0, 0, 0}, {0.8f, 0.6f, 0}});
    const float h = 19990.0f;
    sky.cube.axes = {CVector3f(2 * h, 0, 0), CVector3f(0, 1.5f * h, 0), CVector3f(0, 0, 2 * h)};
    sky.cube.centre = {0, 0.25f * h, 0};
    sky.cube.computecorners();
    sky.texid = white;
    glClear(GL_COLOR_BUFFER_BIT);
    drawskybox(sky, CScene::CAtmosphere::CFog{});
    EXPECT_GT(uncoveredpixels(), 0);
}

TEST_F(WorldDraw, SkyBoxWithFogSetsItsCoordinateAndRestoresTheDepthSource)
{
    const GLuint white = maketexture(1, 1, {kWhite});
    CCamera cam;
    CScene::CSkyBox sky = fitsky(cam, {{0, 0, 0}, {0, 0, -1}});
    sky.texid = white;
    CScene::CAtmosphere::CFog fog;
    fog.enabled = 1;
    fog.skyboxfog = 0.75f;
    drawskybox(sky, fog);
    GLfloat coord = 0.0f;
    glGetFloatv(GL_CURRENT_FOG_COORDINATE_EXT, &coord);
    EXPECT_EQ(coord, 0.75f);
    EXPECT_EQ(integer(GL_FOG_COORDINATE_SOURCE_EXT), GL_FRAGMENT_DEPTH_EXT);

    // Fog off leaves the source alone.
    glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
    drawskybox(sky, CScene::CAtmosphere::CFog{});
    EXPECT_EQ(integer(GL_FOG_COORDINATE_SOURCE_EXT), GL_FOG_COORDINATE_EXT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// ---- the static world, billboards and the flash through the frame's calls ----

using rendertest::cube;

TEST_F(WorldDraw, VisibleWorldDrawsTheListedFacesAndItems)
{
    const GLuint blue = maketexture(1, 1, {kBlue});
    const CVector3f green{0.0f, 1.0f, 0.0f};
    CScene s;
    s.camera.frustumplanes = cube({}, 1000).planes;
    s.skybox.cube = cube({}, 1000);
    // A wall of two faces, the left half (face 1) in the visible leaf, the right half
    // (face 0) in a leaf the camera did not see.
    CModelEx wall;
    wall.model = rendertest::rectangle(0.0f, 0.0f, 32.0f, 32.0f, 0.0f, &green);
    wall.modelbox = cube({16, 16, 0}, 32);
    s.models_vec = {wall};
    COctreeNode seen;
    seen.box = cube({16, 16, 0}, 40);
    COctreeNode::CModel_Octree_Rep r;
    r.modelindex = 0;
    r.face_indices_vec = {1};
    seen.model_octree_rep_vec = {r};
    COctreeNode unseen = seen;
    unseen.model_octree_rep_vec[0].face_indices_vec = {0};
    s.octreenodes_vec = {seen, unseen};
    allocdrawelementsindices(s);
    CScene::CWorldAccess::CSmallHealthPack pack;
    pack.position = {48, 48, 0};
    const CVector3f white{1.0f, 1.0f, 1.0f};
    pack.model = rendertest::rectangle(40.0f, 40.0f, 56.0f, 56.0f, 0.0f, &white);
    pack.model.textures_vec.push_back(rendertest::rectanglelayer(blue));
    s.worldaccess.smallhealthpacks_vec = {pack};
    s.visiblesmallhealthpacks_vec = {0};
    s.camera.visibleleaves_vec = {0};

    buildrenderlists(s, 1);
    drawvisibleworld(s);

    EXPECT_EQ(pixelat(4, 28), kGreen) << "the listed face";
    EXPECT_EQ(pixelat(28, 4), kBlack) << "the face of the unseen leaf";
    EXPECT_EQ(pixelat(48, 48), kBlue) << "the item";
    expectunitzerostate();
}

TEST_F(WorldDraw, BillboardsBlendAndAnEmptyListLeavesBlendingAlone)
{
    const GLuint red = maketexture(1, 1, {kRed});
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-32, 32, -32, 32, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    CBillBoardsManager list;
    CBillBoard b;
    b.texture_ids_vec = {red};
    b.width = 20.0f;
    b.length = 20.0f;
    b.color = {1.0f, 1.0f, 1.0f, 0.5f};
    list.billboards_vec = {b};
    list.updatebillboards(1, {0.0f, 0.0f, 50.0f});
    list.renderbillboards();

    const Pixel half = pixelat(32, 32);
    EXPECT_NEAR(half[0], 128, 1);
    EXPECT_EQ(half[1], 0);
    EXPECT_EQ(pixelat(32 + 14, 32), kBlack) << "the quad is 20 wide";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    glEnable(GL_BLEND);
    CBillBoardsManager().renderbillboards();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(WorldDraw, HudFlashCoversTheScreenOnlyWithATextureToShow)
{
    const GLuint red = maketexture(1, 1, {kRed});
    fscreenwidth = static_cast<float>(kDrawSize);
    fscreenheight = static_cast<float>(kDrawSize);
    CScene::CHUDflash flash;
    flash.flash_texid_vec = {red};
    flash.requested = 1;
    flash.onstart = 100;

    flash.texindex = 1;  // the level has no second flash texture
    drawhudflash(flash, 150);
    EXPECT_EQ(pixelat(32, 32), kBlack);
    EXPECT_EQ(flash.requested, 1) << "the timing runs on";

    flash.texindex = 0;
    drawhudflash(flash, 160);
    EXPECT_EQ(pixelat(1, 1), kRed);
    EXPECT_EQ(pixelat(62, 62), kRed);
}

}  // namespace

} // namespace GAME_TEST_FILE
