/*
 * Draws a closed door carrying a half-faded decal into a 32 by 32 headless OpenGL context and
 * checks single pixels, then the GL state left behind. The fixture makes the context first,
 * because creating textures needs one. The decal is added before the update that ages it, and the
 * drawing comes last.
 */
#include "render/decal.h"
#include "render/door.h"

#include "platform/headless/headless.h"
#include "support/decalfixtures.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace GAME_TEST_FILE {

using namespace decalfixtures;

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// With a single texel, the texture gives the same colour at whatever coordinates the mesh uses. It
// is left bound on return.
GLuint onetexeltexture(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const std::uint8_t texel[4] = {r, g, b, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

void expectdoorpixel(int x, int y, Pixel expected)
{
    const Pixel p = platform::headless::readpixel(x, y);
    // Only red, green and blue are compared. Two steps of tolerance absorb rounding, such as 127.5
    // becoming 127 or 128.
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(std::abs(p[c] - expected[c]), 2) << "pixel (" << x << ", " << y << ") channel " << c << ": "
                                                    << int(p[c]) << ", expected " << int(expected[c]);
}

class DoorDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // If this fails, the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(platform::headless::createcontext(32, 32, 24));
    }
    void TearDown() override { platform::headless::destroycontext(); }
};

TEST_F(DoorDraw, DoorFaceAndItsFadingDecalReachThePixels)
{
    // Door texture yellow under the mesh colour (1, 0.5, 1): orange. Decal texture blue.
    const GLuint doortex = onetexeltexture(255, 255, 0);
    const GLuint decaltex = onetexeltexture(0, 0, 255);
    CPhyscAnimModel_Door door = makedoor(1.0f, 1.0f, {1.0f, 0.5f, 1.0f}, doortex);
    // Half faded when drawn: the age 7500 of 10000 lowers alpha to 0.25.
    door.modelex.decalsmanager_model.adddecal(door.modelex.model, 0, decalweapon(20, 20, 5000, 10000, decaltex),
                                              {50.0f, 40.0f, 10.0f}, 1000);
    ASSERT_EQ(door.modelex.decalsmanager_model.decals_vec.size(), 1u);
    // The hero is far off and the door was never used, so it stays shut.
    door.update(8500, sizedbox({5000.0f, 0.0f, 5000.0f}, {10.0f, 10.0f, 10.0f}));

    // 32 pixels over x -10..110 and y -10..210, looking down -z.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10.0, 110.0, -10.0, 210.0, -100.0, 100.0);
    CMatrix4x4f projection;
    glGetFloatv(GL_PROJECTION_MATRIX, projection.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);

    door.render(20000.0f, 10.0f, 32, projection);

    // A pixel covers 3.75 by 6.875 units, with rows counted from the top: row 8 has its middle at
    // 210 - 8.5 * 6.875, about 151.6.
    expectdoorpixel(16, 8, {255, 128, 0});    // the door at (50, 150)
    // Red is 0.75 * 255, about 191; green 0.75 * 128 = 96; blue 0.25 * 255, about 64.
    expectdoorpixel(16, 24, {191, 96, 64});   // the decal at (50, 40): a quarter blue over orange
    expectdoorpixel(30, 16, {0, 0, 0});       // beside the door
    // At angle 0 the turned corners equal the mesh's own.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(door.doorverts_tmp[i], door.modelex.model.verts_vec[i]);

    // The decal draw hands back the frame's projection and matrix mode, blending off.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    CMatrix4x4f after;
    glGetFloatv(GL_PROJECTION_MATRIX, after.m);
    EXPECT_EQ(after, projection);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}  // namespace

} // namespace GAME_TEST_FILE
