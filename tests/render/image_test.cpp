/*
 * Feeds TGA and GTX files, built in memory and written to a scratch folder, to the image loader
 * and compares both the decoded image and the texts of the error boxes. Tables of cases cover
 * decoding, the mipmap marker, quiet refusals and refusals with a message. The last two tests
 * split loading into readimage, which shows nothing, and takeimage, which shows the boxes and
 * applies the size limit again. Box texts accumulate within a test, so cases that expect a
 * particular text clear them first.
 */
#include "render/image.h"
#include "render/maps.h"

#include "platform/headless/headless.h"
#include "tests/common/imagefiles.h"
#include "tests/common/boxes.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GAME_TEST_FILE {

using testimages::ScratchFolder;
using testimages::TgaHeader;
using testsupport::errorboxtexts;
using Bytes = std::vector<std::uint8_t>;

namespace {

class ImageFiles : public ::testing::Test {
protected:
    // Several tests compare the whole box list without clearing it, so it has to be empty when
    // they start.
    void SetUp() override { platform::headless::reset(); }

    ScratchFolder folder;
};

using Texts = std::vector<std::string>;

// Blue-green-red becomes red-green-blue: 10, 20, 30 decodes to 30, 20, 10, and a fourth byte such
// as 40 stays in place as alpha. One-channel data keeps its order.
TEST_F(ImageFiles, TgaDepthsDecodeToRgbOrder)
{
    struct Case {
        const char* name;
        TgaHeader header;
        Bytes stored;
        std::int32_t channels;
        std::int32_t format;
        Bytes decoded;
    };
    // Three pixels per row leave rows that are not a multiple of four bytes long.
    const Case cases[] = {
        {"rgb.tga", {2, 3, 2, 24, "", 0},
         {10, 20, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16},
         3, GL_RGB,
         {30, 20, 10, 3, 2, 1, 6, 5, 4, 9, 8, 7, 13, 12, 11, 16, 15, 14}},
        {"rgba.tga", {2, 2, 1, 32, "", 0}, {10, 20, 30, 40, 50, 60, 70, 80}, 4, GL_RGBA,
         {30, 20, 10, 40, 70, 60, 50, 80}},
        {"grey.tga", {3, 3, 1, 8, "", 0}, {10, 20, 30}, 1, GL_LUMINANCE, {10, 20, 30}},
        // The id is skipped; a top-left origin flips nothing.
        {"id.tga", {2, 1, 2, 24, "hello", 0x20}, {10, 20, 30, 40, 50, 60}, 3, GL_RGB,
         {30, 20, 10, 60, 50, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = loadimage(folder.write(c.name, testimages::tga(c.header, c.stored)));
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->mipmap);
        EXPECT_EQ(image->channels, c.channels);
        EXPECT_EQ(image->format, c.format);
        EXPECT_EQ(image->width, c.header.width);
        EXPECT_EQ(image->height, c.header.height);
        EXPECT_EQ(image->pixels, c.decoded);
    }
    EXPECT_EQ(errorboxtexts(), Texts{});
}

TEST_F(ImageFiles, GtxPixelsPassUnchanged)
{
    const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8};
    // gtx takes channels, width, height and layout, so 4, 2, 1 needs 4 * 2 * 1 = 8 bytes.
    auto image = loadimage(folder.write("a.gtx", testimages::gtx(4, 2, 1, GL_RGBA, rgba)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->channels, 4);
    EXPECT_EQ(image->format, GL_RGBA);
    EXPECT_EQ(image->pixels, rgba);
    EXPECT_EQ(textureinternalformat(image->channels), GL_RGBA8);

    // Two channels make a one-channel texture, whatever the data's own layout.
    const Bytes greyalpha = {9, 8, 7, 6};
    image = loadimage(folder.write("b.gtx", testimages::gtx(2, 1, 2, GL_LUMINANCE_ALPHA, greyalpha)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->channels, 2);
    EXPECT_EQ(image->format, GL_LUMINANCE_ALPHA);
    EXPECT_EQ(image->pixels, greyalpha);
    // The second channel is still in the pixels and is dropped by the texture format alone:
    // image->format describes the data, this value the texture.
    EXPECT_EQ(textureinternalformat(image->channels), GL_LUMINANCE8);
    EXPECT_EQ(textureinternalformat(1), GL_LUMINANCE8);
    EXPECT_EQ(textureinternalformat(3), GL_RGB8);
    EXPECT_EQ(errorboxtexts(), Texts{});
}

TEST_F(ImageFiles, MarkerAnywhereInThePathTurnsMipmapsOff)
{
    const Bytes file = testimages::tga({2, 1, 1, 24, "", 0}, {1, 2, 3});
    struct Case {
        const char* path;
        bool mipmap;
    };
    // The marker counts in a folder name as well as in the file name, and its case matters: _nmm_
    // leaves mipmaps on.
    const Case cases[] = {
        {"plain/wall.tga", true},
        {"sky_NMM_/wall.tga", false},
        {"plain/wall_NMM_.tga", false},
        {"plain/wall_nmm_.tga", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto image = loadimage(folder.write(c.path, file));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->mipmap, c.mipmap);
    }
    const auto gtx = loadimage(folder.write("x_NMM_.gtx", testimages::gtx(1, 1, 1, GL_LUMINANCE, {5})));
    ASSERT_TRUE(gtx);
    EXPECT_FALSE(gtx->mipmap);
}

TEST_F(ImageFiles, DataPathsResolveLikeTheGameFolder)
{
    folder.write("Images/Wall.tga", testimages::tga({2, 1, 1, 24, "", 0}, {1, 2, 3}));
    // The file on disk is Images/Wall.tga; the request differs in case and uses a backslash, so
    // opening the path as given would fail on a case-sensitive file system.
    const auto image = loadimage(folder.file("images\\wall.tga"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (Bytes{3, 2, 1}));
}

TEST_F(ImageFiles, RefusedQuietly)
{
    // Six bytes are exactly what each header below asks for (2 pixels of 3 bytes or 3 of 2), so no
    // case is refused for being short.
    const Bytes rgb = {1, 2, 3, 4, 5, 6};
    struct Case {
        const char* path;
        Bytes file;
    };
    // The last two hold valid TGA data, so the name alone refuses them: the extension is compared
    // with its case, although path lookup ignores case.
    const Case cases[] = {
        {"rle.tga", testimages::tga({10, 2, 1, 24, "", 0}, rgb)},
        {"deep16.tga", testimages::tga({2, 3, 1, 16, "", 0}, rgb)},
        {"upper.TGA", testimages::tga({2, 2, 1, 24, "", 0}, rgb)},
        {"picture.png", testimages::tga({2, 2, 1, 24, "", 0}, rgb)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(loadimage(folder.write(c.path, c.file)));
    }
    EXPECT_EQ(errorboxtexts(), Texts{});
}

TEST_F(ImageFiles, UnreadableFilesShowTheirFormatsMessage)
{
    const std::string tgamessage = "Could not open the tga file";
    const std::string gtxmessage = "Cannot open output image my format file.";
    struct Case {
        const char* path;
        Bytes file;
        // A reference to one of the two strings above, which have to outlive the table.
        const std::string& message;
    };
    const Bytes rgb2x2(12, 7);
    Bytes cut = testimages::tga({2, 2, 2, 24, "", 0}, rgb2x2);
    cut.pop_back();
    Bytes cutgtx = testimages::gtx(3, 2, 2, GL_RGB, rgb2x2);
    cutgtx.pop_back();
    // An 18-byte header, 7 id bytes and 3 pixel bytes make 28; cutting at 20 ends the file inside
    // the id.
    const Bytes withid = testimages::tga({2, 1, 1, 24, "long id", 0}, {1, 2, 3});
    // Files that are too short, have no area, name unusable channels or layouts, or exceed a limit
    // all give their format's one message. negative.gtx shows why the sides need their own check:
    // 3 * -2 * -2 is 12, exactly the bytes present, so comparing sizes would accept it.
    const Case cases[] = {
        {"empty.tga", {}, tgamessage},
        {"header.tga", Bytes(17, 0), tgamessage},
        {"cutid.tga", Bytes(withid.begin(), withid.begin() + 20), tgamessage},
        {"cut.tga", cut, tgamessage},
        {"zerowide.tga", testimages::tga({2, 0, 4, 24, "", 0}, rgb2x2), tgamessage},
        {"zerohigh.tga", testimages::tga({2, 4, 0, 24, "", 0}, rgb2x2), tgamessage},
        {"huge.tga", testimages::tga({2, 65535, 65535, 32, "", 0}, rgb2x2), tgamessage},
        {"cut.gtx", cutgtx, gtxmessage},
        {"header.gtx", Bytes(15, 0), gtxmessage},
        {"nochannels.gtx", testimages::gtx(0, 2, 2, GL_RGB, rgb2x2), gtxmessage},
        {"fivechannels.gtx", testimages::gtx(5, 2, 2, GL_RGB, rgb2x2), gtxmessage},
        // The stored layout would have GL read four bytes a pixel from three.
        {"mismatch.gtx", testimages::gtx(3, 2, 2, GL_RGBA, rgb2x2), gtxmessage},
        {"twotoomany.gtx", testimages::gtx(2, 2, 2, GL_RGB, rgb2x2), gtxmessage},
        {"unknownformat.gtx", testimages::gtx(3, 2, 2, 0x1234, rgb2x2), gtxmessage},
        {"negative.gtx", testimages::gtx(3, -2, -2, GL_RGB, rgb2x2), gtxmessage},
        // 65536 * 65536 * 4 wraps to 0 in 32 bits.
        {"wraps.gtx", testimages::gtx(4, 65536, 65536, GL_RGBA, rgb2x2), gtxmessage},
        {"huge.gtx", testimages::gtx(1, 0x7fffffff, 1, GL_LUMINANCE, rgb2x2), gtxmessage},
        {"overlimit.gtx", testimages::gtx(1, imagesidelimit + 1, 1, GL_LUMINANCE, Bytes(imagesidelimit + 1, 1)),
         gtxmessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::headless::clearmessageboxes();
        EXPECT_FALSE(loadimage(folder.write(c.path, c.file)));
        EXPECT_EQ(errorboxtexts(), Texts{c.message});
    }
    // At the limit itself the image loads.
    EXPECT_TRUE(loadimage(folder.write("atlimit.gtx", testimages::gtx(1, imagesidelimit, 1, GL_LUMINANCE,
                                                                      Bytes(imagesidelimit, 1)))));
}

TEST_F(ImageFiles, MissingFilesAndNamesWithoutExtension)
{
    struct Case {
        std::string path;
        Texts messages;
    };
    // The message ends in the full path, so the expected text is built from the same string.
    const std::string noext = folder.file("images/wall");
    // A dot in a folder name must not pass for the start of an extension.
    const std::string dottedfolder = folder.file("images.old/wall");
    const Case cases[] = {
        {folder.file("missing.tga"), {"Could not open the tga file"}},
        {folder.file("missing.gtx"), {"Cannot open output image my format file."}},
        {noext, {"fnsplit image filename error -" + noext}},
        {dottedfolder, {"fnsplit image filename error -" + dottedfolder}},
        {"", {"fnsplit image filename error -"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::headless::clearmessageboxes();
        EXPECT_FALSE(loadimage(c.path));
        EXPECT_EQ(errorboxtexts(), c.messages);
    }
}

TEST_F(ImageFiles, TextureWithoutImageLeavesTheEntry)
{
    CMaps entry("images/missing.tga");
    // An invented id that shows whether createtexture touches the entry when it gets no image.
    entry.texid = 7;
    createtexture(entry, loadimage(entry.path));
    EXPECT_EQ(entry.texid, 7u);
    // Two boxes in call order: the loader's for the missing file, then createtexture's for the
    // empty image.
    EXPECT_EQ(errorboxtexts(), (Texts{"Could not open the tga file", "Null pImage"}));
}

namespace {

// The start reads its images on another thread and shows their boxes later: read and
// taken, each file gives what the loader gives, and its boxes only when taken.
TEST_F(ImageFiles, ReadAheadAndTakenGivesTheLoadersImageAndBoxes)
{
    const Bytes rgb2x2 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Bytes cut = testimages::gtx(3, 2, 2, GL_RGB, rgb2x2);
    cut.pop_back();
    struct Case {
        std::string path;
        Bytes file; // empty: no file
    };
    // The table mixes images that load, files refused with a box and files refused without one, so
    // both ways of loading are compared for each outcome.
    const Case cases[] = {
        {"wall.tga", testimages::tga({2, 2, 2, 24, "", 0}, rgb2x2)},
        {"button_NMM_.gtx", testimages::gtx(3, 2, 2, GL_RGB, rgb2x2)},
        {"missing.gtx", {}},
        {"cut.gtx", cut},
        {"rle.tga", testimages::tga({10, 2, 2, 24, "", 0}, rgb2x2)},
        {"picture.png", testimages::tga({2, 2, 2, 24, "", 0}, rgb2x2)},
        {"images/noextension", {}},
        {"overlimit.tga", testimages::tga({2, imagesidelimit + 1, 1, 8, "", 0}, Bytes(imagesidelimit + 1, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = c.file.empty() ? folder.file(c.path) : folder.write(c.path, c.file);
        platform::headless::clearmessageboxes();
        ImageRead read = readimage(path);
        EXPECT_EQ(errorboxtexts(), Texts{}) << "reading shows nothing";
        const std::optional<tImageTGA> taken = takeimage(path, std::move(read));
        // Copied now, because the list is cleared before loadimage fills it for the comparison.
        const Texts takenboxes = errorboxtexts();

        platform::headless::clearmessageboxes();
        const std::optional<tImageTGA> loaded = loadimage(path);
        EXPECT_EQ(takenboxes, errorboxtexts());
        // Both must agree before the fields are compared: testing loaded alone then also covers
        // taken.
        ASSERT_EQ(taken.has_value(), loaded.has_value());
        if (loaded) {
            EXPECT_EQ(taken->pixels, loaded->pixels);
            EXPECT_EQ(taken->width, loaded->width);
            EXPECT_EQ(taken->height, loaded->height);
            EXPECT_EQ(taken->channels, loaded->channels);
            EXPECT_EQ(taken->format, loaded->format);
            EXPECT_EQ(taken->mipmap, loaded->mipmap);
        }
    }
}

// Read with a larger limit than the context has, the image is refused when taken, with
// the box its format gives a file it cannot read.
TEST_F(ImageFiles, AnImageReadAheadLargerThanTheContextTakesIsRefusedWhenTaken)
{
    const std::int32_t side = imagesidelimit + 1; // no context here: the limit is imagesidelimit
    struct Case {
        const char* path;
        Bytes file;
        const char* message;
    };
    // A TGA header stores its sides in 16 bits, hence the cast; side has to stay within 65535.
    const Case cases[] = {
        {"wide.tga", testimages::tga({2, static_cast<std::uint16_t>(side), 1, 8, "", 0}, Bytes(side, 1)),
         "Could not open the tga file"},
        {"tall.gtx", testimages::gtx(1, 1, side, GL_LUMINANCE, Bytes(side, 1)),
         "Cannot open output image my format file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::headless::clearmessageboxes();
        const std::string path = folder.write(c.path, c.file);
        // The second argument raises the limit for reading by one pixel; with the default,
        // overlimit.tga in the test above is refused at this size.
        ImageRead read = readimage(path, side);
        ASSERT_TRUE(read.image) << "within the limit it was read with";
        // takeimage measures against the limit in force now, not the one used for reading, so the
        // image is dropped although its pixels were read completely.
        EXPECT_FALSE(takeimage(path, std::move(read)));
        EXPECT_EQ(errorboxtexts(), Texts{c.message});
    }
}

} // namespace

} // namespace

} // namespace GAME_TEST_FILE
