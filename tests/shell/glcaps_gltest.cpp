/*
 * Runs the GL start-up code against a real offscreen context. One test draws two quads after
 * setfirstviewport and setfixedglstate and reads pixels back to prove the projection, the culling
 * and the clear colour. The other queries the context's capabilities, passes them through
 * checkoglextensions and then calls some of the entry points this has fetched.
 */
#include "shell/glcaps.h"

#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <array>

namespace GAME_TEST_FILE {

namespace {

constexpr int capsw = 128;
constexpr int capsh = 96;

class GlStart : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // A failed assertion here skips the test body, so no GL call runs without a context.
        ASSERT_TRUE(platform::headless::createcontext(capsw, capsh));
    }
    void TearDown() override { platform::headless::destroycontext(); }
};

// The flag names the winding as seen with y pointing up and x0 < x1, y0 < y1; swapped corners on
// one axis would reverse it.
void quad(float x0, float y0, float x1, float y1, bool counterclockwise)
{
    glBegin(GL_QUADS);
    if (counterclockwise) {
        glVertex2f(x0, y0);
        glVertex2f(x1, y0);
        glVertex2f(x1, y1);
        glVertex2f(x0, y1);
    } else {
        glVertex2f(x0, y0);
        glVertex2f(x0, y1);
        glVertex2f(x1, y1);
        glVertex2f(x1, y0);
    }
    glEnd();
}

TEST_F(GlStart, FirstViewportIsInPixelsAndBackFacesAreCulled)
{
    setfirstviewport(capsw, capsh);
    setfixedglstate();
    // With texturing off, a quad's pixels come from glColor3f alone.
    glDisable(GL_TEXTURE_2D);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1.0f, 0.0f, 0.0f);
    quad(10.0f, 10.0f, 20.0f, 20.0f, true);
    quad(40.0f, 10.0f, 50.0f, 20.0f, false);

    using Pixel = std::array<std::uint8_t, 4>;
    const Pixel red{255, 0, 0, 255};
    // As a float 0.7 lies just under its decimal value, so 0.7 * 255 comes to slightly less than
    // 178.5 and rounds to 178.
    const Pixel grey{178, 178, 178, 255}; // the clear colour 0.7
    // Pixel rows are read from the top; the projection puts y = 0 at the bottom.
    EXPECT_EQ(platform::headless::readpixel(15, capsh - 1 - 15), red);
    // y = 25 is above the quad, which ends at 20, and is read from row 96 - 1 - 25 = 70. Were the
    // projection upside down, the quad would fill rows 10 to 19 and the red sample in row 80 would
    // fail.
    EXPECT_EQ(platform::headless::readpixel(15, capsh - 1 - 25), grey);
    EXPECT_EQ(platform::headless::readpixel(25, capsh - 1 - 15), grey);
    EXPECT_EQ(platform::headless::readpixel(45, capsh - 1 - 15), grey) << "clockwise quad culled";

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // Matrix calls act on the selected stack, so the start-up code must leave modelview selected.
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(GlStart, PassedCheckFetchesTheEntryPoints)
{
    const GlCapabilities caps = queryglcapabilities();
    EXPECT_NE(caps.extensions.find("GL_ARB_multitexture"), std::string::npos);
    EXPECT_GE(caps.maxtexturesize, 2048);
    EXPECT_GE(caps.maxviewportwidth, 1024);
    EXPECT_GE(caps.maxviewportheight, 768);
    EXPECT_TRUE(caps.rgbamode);
    EXPECT_EQ(caps.redbits, 8);
    EXPECT_EQ(caps.alphabits, 8);

    // The offscreen context has no back buffer; what matters here is what a pass fetches.
    GlCapabilities passing = caps;
    passing.doublebuffer = true;
    ASSERT_TRUE(checkoglextensions(passing, ::testing::TempDir()));
    // These pointers are asserted, not just expected, because calling a null one below would crash
    // the whole test program.
    ASSERT_NE(glext::glActiveTextureARB, nullptr);
    ASSERT_NE(glext::glClientActiveTextureARB, nullptr);
    ASSERT_NE(glext::glMultiTexCoord2fARB, nullptr);
    ASSERT_NE(glext::glMultiTexCoord2fvARB, nullptr);
    ASSERT_NE(glext::glLockArraysEXT, nullptr);
    ASSERT_NE(glext::glUnlockArraysEXT, nullptr);
    ASSERT_NE(glext::glFogCoordfEXT, nullptr);

    glext::glActiveTextureARB(GL_TEXTURE1_ARB);
    // The client's active unit is separate state from the server's, so each is selected and read
    // back on its own.
    glext::glClientActiveTextureARB(GL_TEXTURE1_ARB);
    GLint active = 0, clientactive = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientactive);
    EXPECT_EQ(active, GL_TEXTURE1_ARB);
    EXPECT_EQ(clientactive, GL_TEXTURE1_ARB);
    const GLfloat coord[2] = {0.25f, 0.75f};
    glext::glMultiTexCoord2fvARB(GL_TEXTURE1_ARB, coord);
    // The query returns four components for the active unit, so it needs room for all four and
    // relies on unit 1 having been selected above.
    GLfloat current[4] = {};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, current);
    EXPECT_EQ(current[0], 0.25f);
    EXPECT_EQ(current[1], 0.75f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

} // namespace GAME_TEST_FILE
