/*
 * Draws with real OpenGL into a small offscreen window and checks the pixels read back. The
 * fixture creates a 64 by 48 window, and with it the context the GL calls need, and drops it after
 * each test. The tests cover pixel orientation, extension functions fetched by name, and the path
 * of a glyph from font outline through the GLU tessellator and a display list to lit pixels.
 * Drawing is followed by swapbuffers() before any pixel is read.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <deque>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace GAME_TEST_FILE {

namespace {

namespace hl = platform::headless;
using Rgba = std::array<std::uint8_t, 4>;

class OffscreenGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        hl::reset();
        // A fatal failure in SetUp makes googletest skip the test body, so no GL call runs without
        // a context.
        ASSERT_TRUE(platform::createwindow("Ombrel_Saga", 64, 48, 32));
    }
    void TearDown() override
    {
        // Runs after every test, also when an assertion left the glyph test early with the font
        // still open.
        platform::closeoutlinefont();
        hl::reset();
    }
};

TEST_F(OffscreenGl, ClearsAndReadsBackWithTheOriginTopLeft)
{
    int w = 0, h = 0;
    ASSERT_TRUE(platform::drawablesize(w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_GE(platform::contextdepthbits(), 16);

    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A red block over the top-left quarter, in a projection with y down.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 48, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 0);
    // The block covers columns 0 to 31 and rows 0 to 23, so (31, 23) is its last red pixel and
    // (32, 24) the first blue one on the diagonal.
    glRectf(0, 0, 32, 24);
    platform::swapbuffers();

    EXPECT_EQ(hl::readpixel(1, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(hl::readpixel(31, 23), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(hl::readpixel(32, 24), (Rgba{0, 0, 255, 255}));
    // Tells the origin apart: counted from the bottom, row 47 would be the top row and red.
    EXPECT_EQ(hl::readpixel(1, 47), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(hl::readpixel(64, 0), (Rgba{0, 0, 0, 0})); // outside
    EXPECT_EQ(hl::swapcount(), 1);
}

TEST_F(OffscreenGl, ExtensionEntryPointsResolveByName)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(extensions, nullptr);
    for (const char* name : {"GL_ARB_multitexture", "GL_ARB_texture_env_combine", "GL_EXT_compiled_vertex_array",
                             "GL_EXT_fog_coord"})
        EXPECT_NE(std::strstr(extensions, name), nullptr) << name;
    for (const char* name : {"glActiveTextureARB", "glClientActiveTextureARB", "glMultiTexCoord2fARB",
                             "glMultiTexCoord2fvARB", "glLockArraysEXT", "glUnlockArraysEXT", "glFogCoordfEXT"})
        EXPECT_NE(platform::glprocaddress(name), nullptr) << name;

    // A fetched entry point works: switching the active texture unit shows in the state.
    using ActiveTexture = void (*)(GLenum);
    // The pointer comes back untyped and must be cast to the function's exact signature before the
    // call.
    auto activetexture = reinterpret_cast<ActiveTexture>(platform::glprocaddress("glActiveTextureARB"));
    activetexture(GL_TEXTURE1);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE1);
    activetexture(GL_TEXTURE0);
}

// The GLU tessellator's callbacks; vertices it makes at crossings live in `extra`.
std::deque<std::array<GLdouble, 3>> extra;
void GLAPIENTRY onbegin(GLenum mode) { glBegin(mode); }
// The pointer is whatever was given as the last argument of gluTessVertex or set by oncombine;
// both point at three doubles.
void GLAPIENTRY onvertex(void* v) { glVertex3dv(static_cast<const GLdouble*>(v)); }
void GLAPIENTRY onend() { glEnd(); }
void GLAPIENTRY oncombine(GLdouble coords[3], void*[4], GLfloat[4], void** out)
{
    // A deque leaves its elements in place when it grows at the end, so pointers already handed to
    // GLU stay valid; a vector could move them.
    extra.push_back({coords[0], coords[1], coords[2]});
    *out = extra.back().data();
}

TEST_F(OffscreenGl, GlyphOutlineTessellatedIntoADisplayListDraws)
{
    ASSERT_TRUE(platform::openoutlinefont("Monotype Corsiva", "MTCORSVA.TTF"));
    platform::GlyphOutline glyph;
    ASSERT_TRUE(platform::glyphoutline('O', glyph));

    // Filled completely before the tessellator sees it, because GLU keeps pointers to the vertices
    // until the polygon ends and a growing vector would move them.
    std::vector<std::array<GLdouble, 3>> points;
    for (const auto& c : glyph.contours)
        for (const auto& p : c)
            points.push_back({p[0], p[1], 0.0});
    double minx = 1e9, maxx = -1e9, miny = 1e9, maxy = -1e9;
    for (const auto& p : points) {
        minx = std::min(minx, p[0]);
        maxx = std::max(maxx, p[0]);
        miny = std::min(miny, p[1]);
        maxy = std::max(maxy, p[1]);
    }

    GLuint list = glGenLists(1);
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void(GLAPIENTRY*)()>(onbegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<void(GLAPIENTRY*)()>(onvertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<void(GLAPIENTRY*)()>(onend));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<void(GLAPIENTRY*)()>(oncombine));
    // With the odd rule the direction of the contours does not matter: the stroke of the O lies
    // inside one contour and is filled, its middle lies inside two and stays empty.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    glNewList(list, GL_COMPILE);
    gluTessBeginPolygon(tess, nullptr);
    // Runs on across the contours, matching the order in which the points were flattened.
    std::size_t k = 0;
    for (const auto& c : glyph.contours) {
        gluTessBeginContour(tess);
        for (std::size_t i = 0; i < c.size(); ++i, ++k)
            gluTessVertex(tess, points[k].data(), points[k].data());
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    glEndList();
    gluDeleteTess(tess);
    // The made vertices may go only now: the polygon has ended, and the display list holds its own
    // copy of the coordinates.
    extra.clear();

    // The glyph's box fills the drawable.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    // The tessellator's triangles may face either way, so culling must not drop any.
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The smallest y goes to the bottom, so the glyph stands upright, stretched to the window's
    // shape.
    glOrtho(minx, maxx, miny, maxy, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glCallList(list);
    glDeleteLists(list, 1);
    platform::swapbuffers();

    int lit = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            lit += hl::readpixel(x, y)[0] == 255;
    // Of 3072 pixels, more than 384 and fewer than 2688 must be lit, so both an empty picture and
    // a solid box fail.
    EXPECT_GT(lit, 64 * 48 / 8);
    EXPECT_LT(lit, 64 * 48 * 7 / 8);
    EXPECT_EQ(hl::readpixel(32, 24)[0], 0); // the hole of the O
}

} // namespace

} // namespace GAME_TEST_FILE
