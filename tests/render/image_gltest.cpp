/*
 * Loads small image files, hands them to createtexture and checks what reaches OpenGL: texture
 * parameters, stored formats, texels and drawn pixels. The fixture makes a 2x2 headless context
 * before a test and destroys it afterwards. The tests query whatever texture is bound to
 * GL_TEXTURE_2D, so they depend on createtexture leaving its new texture bound. Failures are read
 * from the message boxes that the headless platform collects.
 */
#include "render/image.h"
#include "render/maps.h"

#include "platform/headless/headless.h"
#include "tests/common/imagefiles.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

using testimages::ScratchFolder;
using Bytes = std::vector<std::uint8_t>;
using Pixel = std::array<std::uint8_t, 4>;

namespace {

class ImageTextures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests count boxes from zero, so the state is reset before the context is made; a
        // failed ASSERT here makes gtest skip the test body.
        platform::headless::reset();
        ASSERT_TRUE(platform::headless::createcontext(2, 2));
    }
    void TearDown() override { platform::headless::destroycontext(); }

    static GLint texparameter(GLenum name)
    {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }
    static GLint levelparameter(GLint level, GLenum name)
    {
        GLint value = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
        return value;
    }

    ScratchFolder folder;
};

TEST_F(ImageTextures, RgbTextureDrawsFirstFileRowAtTheBottom)
{
    // Stored blue-green-red: bottom row red, green; top row blue, white.
    const Bytes stored = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
    CMaps entry(folder.write("wall.tga", testimages::tga({2, 2, 2, 24, "", 0}, stored)));
    createtexture(entry, loadimage(entry.path));
    ASSERT_NE(entry.texid, 0u);
    EXPECT_TRUE(platform::headless::messageboxes().empty());

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), entry.texid);
    EXPECT_EQ(texparameter(GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(texparameter(GL_TEXTURE_WRAP_T), GL_CLAMP);
    EXPECT_EQ(texparameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(texparameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    // A 2x2 image halves to 1x1, so a width of 1 at level 1 shows that mipmaps were built.
    EXPECT_EQ(levelparameter(1, GL_TEXTURE_WIDTH), 1);
    GLint alignment = 0;
    // Rows here are six bytes long, not a multiple of four; whatever the upload sets, GL's default
    // of 4 must be back for later uploads.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);

    // The quad fills the 2x2 viewport, so pixel centres fall on texel centres (0.25 and 0.75) and
    // linear filtering blends nothing: the colours can be compared exactly.
    glViewport(0, 0, 2, 2);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    // Screen rows count from the top.
    EXPECT_EQ(platform::headless::readpixel(0, 1), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(platform::headless::readpixel(1, 1), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(platform::headless::readpixel(0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(platform::headless::readpixel(1, 0), (Pixel{255, 255, 255, 255}));
}

TEST_F(ImageTextures, PackedRowsUploadExactlyWithoutMipmaps)
{
    // Nine-byte RGB rows and three-byte grey rows: neither a multiple of four.
    const Bytes rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const Bytes grey = {40, 50, 60, 70, 80, 90};
    // format is the layout used to read the texture back, not the layout in the file; ga.gtx
    // stores grey and alpha but is read as grey, giving 1 and 3 out of 1, 2, 3, 4.
    struct Case {
        std::string path;
        Bytes file;
        GLenum format;
        Bytes expected;
        GLint internalformat;
    };
    const Case cases[] = {
        {"flat_NMM_/rgb.tga", testimages::tga({2, 3, 2, 24, "", 0}, rgb), GL_RGB,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16}, GL_RGB8},
        {"flat_NMM_/grey.tga", testimages::tga({3, 3, 2, 8, "", 0}, grey), GL_LUMINANCE, grey, GL_LUMINANCE8},
        {"flat_NMM_/rgb.gtx", testimages::gtx(3, 3, 2, GL_RGB, rgb), GL_RGB, rgb, GL_RGB8},
        {"flat_NMM_/ga.gtx", testimages::gtx(2, 1, 2, GL_LUMINANCE_ALPHA, {1, 2, 3, 4}), GL_LUMINANCE,
         {1, 3}, GL_LUMINANCE8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CMaps entry(folder.write(c.path, c.file));
        createtexture(entry, loadimage(entry.path));
        ASSERT_NE(entry.texid, 0u);
        // With level 0 alone, a mipmap filter would leave the texture incomplete, so the filter
        // has to be plain linear.
        EXPECT_EQ(texparameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(levelparameter(0, GL_TEXTURE_INTERNAL_FORMAT), c.internalformat);
        EXPECT_EQ(levelparameter(1, GL_TEXTURE_WIDTH), 0);
        // Eight spare bytes catch an overrun: padded to four, two nine-byte rows would need up to
        // 24 bytes instead of 18. They are cut off before the comparison.
        Bytes readback(c.expected.size() + 8, 0xEE);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, c.format, GL_UNSIGNED_BYTE, readback.data());
        readback.resize(c.expected.size());
        EXPECT_EQ(readback, c.expected);
        glDeleteTextures(1, &entry.texid);
    }
    EXPECT_TRUE(platform::headless::messageboxes().empty());
}

TEST_F(ImageTextures, SizeLimitComesFromTheContext)
{
    GLint maxside = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxside);
    ASSERT_GT(maxside, 0);

    const Bytes toowide(static_cast<std::size_t>(maxside) + 1, 100);
    EXPECT_FALSE(loadimage(folder.write("wide.gtx", testimages::gtx(1, maxside + 1, 1, GL_LUMINANCE, toowide))));
    // Needs a context that takes more than imagesidelimit; there the context's limit must replace
    // the constant.
    if (maxside > imagesidelimit) {
        const Bytes wide(static_cast<std::size_t>(imagesidelimit) + 1, 100);
        EXPECT_TRUE(loadimage(
            folder.write("ok.gtx", testimages::gtx(1, imagesidelimit + 1, 1, GL_LUMINANCE, wide))));
    }
    EXPECT_EQ(platform::headless::messageboxes().size(), 1u);

    // An image the driver refuses reports GL's own words and keeps its name.
    tImageTGA image;
    // Filled by hand because loadimage already refuses this width, and the upload error would
    // never be reached.
    image.mipmap = false;
    image.channels = 1;
    image.width = maxside + 1;
    image.height = 1;
    image.format = GL_LUMINANCE;
    image.pixels = toowide;
    platform::headless::clearmessageboxes();
    CMaps entry("wide.gtx");
    createtexture(entry, std::move(image));
    EXPECT_NE(entry.texid, 0u);
    const auto& boxes = platform::headless::messageboxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_EQ(boxes[0].text, reinterpret_cast<const char*>(gluErrorString(GL_INVALID_VALUE)));
}

} // namespace

} // namespace GAME_TEST_FILE
