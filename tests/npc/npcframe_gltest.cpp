/*
 * Renders civilians off screen and reads back one pixel, so that the view test of updatenpcs is
 * checked against what reaches the framebuffer. The GL matrices are set first, then the camera's
 * frustum is updated, then three civilian frames run; the indices the last one leaves in
 * visiblenpcs_vec pick what gets drawn.
 */
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "npc/npc.h"
#include "npc/npcupdate.h"
#include "platform/headless/headless.h"
#include "render/characterdraw.h"
#include "scene/scene.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

namespace {

constexpr int kSize = 64;

// A civilian whose skin is a 100 x 200 square facing +z, hung on the root bone.
CNPC squarecivilian(const CVector3f& position)
{
    CNPC_Template templ;
    templ.animmodel = samplelevel::makeminimalhero(position);
    CAnimModel& body = templ.animmodel;
    CModel& skin = body.modelpos0;
    skin.verts_vec = {{-50, 0, 0}, {50, 0, 0}, {50, 200, 0}, {-50, 200, 0}};
    skin.vertcolors_vec = {{1, 1, 1}};
    CTriangle a;
    a.vertindices = {0, 1, 2};
    // Both triangles run counter-clockwise seen from +z and share the diagonal 0-2.
    CTriangle b;
    b.vertindices = {0, 2, 3};
    skin.trifaces_vec = {a, b};
    skin.buildarrays();
    // Full weight on a single bone, so the square follows the root rigidly.
    for (std::uint32_t v = 0; v < 4; ++v)
        body.bones_vec[0].influencedverts_vec.push_back({v, 1.0f, skin.verts_vec[v], {}});
    return CNPC(templ);
}

TEST(CivilianFrameDraw, ACivilianInViewIsDrawnOneOutsideTheFrustumIsNot)
{
    platform::headless::reset();
    ASSERT_TRUE(platform::headless::createcontext(kSize, kSize));
    glViewport(0, 0, kSize, kSize);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The hero's eye behind him, looking down -z.
    CScene scene;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 1.0, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 200.0, 400.0, 0.0, 200.0, 0.0, 0.0, 1.0, 0.0);
    scene.camera.updatefrustum();
    scene.sceneambient = {1.0f, 0.5f, 0.25f};

    scene.NPCs_vec.push_back(squarecivilian({0.0f, 0.0f, -200.0f}));
    // At 600 units from the eye a 60 degree view reaches 600 * tan(30) = 346 to each side, so x =
    // 3000 is far outside while x = 0 is in the middle.
    scene.NPCs_vec.push_back(squarecivilian({3000.0f, 0.0f, -200.0f}));
        // The first frame fits the boxes that the second frame's view test reads.
    updatenpcs(scene, 1000, {});
    updatenpcs(scene, 1010, {});
    // A copy taken between two frames: the third must leave this civilian's draw array as the
    // second left it.
    const std::vector<float> unseenarray = scene.NPCs_vec[1].animmodel.modelpos0.verts_array;
    updatenpcs(scene, 1020, {});
    ASSERT_EQ(scene.visiblenpcs_vec, (std::vector<std::uint32_t>{0}));
    for (std::uint32_t n : scene.visiblenpcs_vec)
        render(scene.NPCs_vec[n].animmodel);
    glFinish();

    const std::array<std::uint8_t, 4> centre = platform::headless::readpixel(kSize / 2, kSize / 2);
    // White vertices leave the ambient unchanged, so 0.5 becomes 127.5 and 0.25 becomes 63.75 out
    // of 255.
    EXPECT_NEAR(centre[0], 255, 2) << "the civilian in view, in the scene's ambient colour";
    EXPECT_NEAR(centre[1], 128, 2);
    EXPECT_NEAR(centre[2], 64, 2);
    EXPECT_EQ(scene.NPCs_vec[1].animmodel.modelpos0.verts_array, unseenarray) << "no draw data out of view";
    platform::headless::destroycontext();
}

}  // namespace

} // namespace GAME_TEST_FILE
