/*
 * Reads level records from memory with an offscreen GL context current and checks what arrives in
 * GL. The texture tests write tiny images to a scratch folder, read path fields or whole mesh and
 * billboard records that name them, then fetch the texels back. The fog tests read fog records and
 * query the GL fog state. The context must exist before a reader runs, so the fixtures create it
 * in SetUp. Within a test, one LevelReadContext ties successive reads to the same scene, whose
 * maps_vec is the table that lets a repeated path reuse its texture.
 */
#include "scene/levelrecords.h"

#include "platform/headless/headless.h"
#include "shell/glcaps.h"
#include "support/levelsamples.h"
#include "tests/common/scratchfolder.h"
#include "tools/levelwriter.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

using Bytes = std::vector<std::uint8_t>;
using Texel = std::array<std::uint8_t, 4>;

namespace {

// An uncompressed 24-bit .tga of one row, pixels given as red, green, blue.
Bytes rowtga(const std::vector<std::array<std::uint8_t, 3>>& rgb)
{
    // The header starts as 18 zero bytes, so the high bytes of width and height stay 0. As just
    // the low width byte is filled in, a row can hold at most 255 pixels.
    Bytes b(18, 0);
    b[2] = 2;
    b[12] = static_cast<std::uint8_t>(rgb.size());
    b[14] = 1;
    b[16] = 24;
    for (const auto& p : rgb) {
        // The format stores 24-bit pixels blue first, so {255, 0, 0} goes out as 0, 0, 255.
        b.push_back(p[2]);
        b.push_back(p[1]);
        b.push_back(p[0]);
    }
    return b;
}

// GL writes the whole of level 0 into the vector, so count must be at least the number of pixels
// in the image. The texture stays bound afterwards.
std::vector<Texel> texels(std::uint32_t texid, std::size_t count)
{
    std::vector<Texel> out(count);
    glBindTexture(GL_TEXTURE_2D, texid);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

class LevelRecordsGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // The assertion ends SetUp at once on failure, because GL calls without a current context
        // have no defined effect.
        ASSERT_TRUE(platform::headless::createcontext(4, 4));
        folder.makefolder("images");
    }
    void TearDown() override { platform::headless::destroycontext(); }

    std::string writeimage(const std::string& name, const Bytes& bytes) const
    {
        return folder.write("images/" + name, bytes);
    }

    const testsupport::ScratchFolder folder{"levelrecords"};
};

TEST_F(LevelRecordsGl, EachDistinctPathLoadsItsImageOnce)
{
    writeimage("Stone.tga", rowtga({{255, 0, 0}, {0, 255, 0}}));
    writeimage("moss.tga", rowtga({{0, 0, 255}}));
    // As a level written elsewhere names them: backslashes and another letter case.
    const std::string stone = folder.str() + "\\images\\STONE.tga";
    const std::string moss = folder.str() + "/images/moss.tga";
    const std::string stoneexact = folder.str() + "/images/Stone.tga";

    // Holds four path fields of kLevelNameBytes each, back to back, which the loop below reads in
    // the same order.
    ByteWriter w;
    for (const std::string& p : {stone, moss, stone, stoneexact})
        w.name(p, kLevelNameBytes);
    CScene scene;
    LevelReadContext ctx(scene);
    ByteReader r(w.data());
    std::array<std::uint32_t, 4> ids{};
    for (std::uint32_t& id : ids)
        ASSERT_TRUE(readtexture(ctx, r, id));
    EXPECT_TRUE(platform::headless::messageboxes().empty());

    EXPECT_NE(ids[0], 0u);
    EXPECT_NE(ids[1], 0u);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(ids[2], ids[0]);
    // The table is keyed by the path as written: the same file under other bytes is another entry.
    EXPECT_NE(ids[3], ids[0]);
    // Four references give three entries: the third repeats the first byte for byte and finds its
    // entry.
    ASSERT_EQ(scene.maps_vec.size(), 3u);
    EXPECT_EQ(scene.maps_vec[0].path, stone);
    EXPECT_EQ(scene.maps_vec[0].texid, ids[0]);
    EXPECT_EQ(scene.maps_vec[1].path, moss);
    EXPECT_EQ(scene.maps_vec[2].path, stoneexact);

    // The images carry no alpha, so GL returns 255 for it.
    const Texel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_EQ(texels(ids[0], 2), (std::vector<Texel>{red, green}));
    EXPECT_EQ(texels(ids[3], 2), (std::vector<Texel>{red, green}));
    EXPECT_EQ(texels(ids[1], 1), std::vector<Texel>{blue});
}

TEST_F(LevelRecordsGl, FramesAndBillboardsNamingOneImageShareItsTexture)
{
    const std::string stone = writeimage("stone.tga", rowtga({{10, 20, 30}}));
    const std::string moss = writeimage("moss.tga", rowtga({{40, 50, 60}}));
    // The writer's table gives the paths the records store.
    std::vector<CMaps> table = {CMaps(stone), CMaps(moss)};
    // These ids serve only to link records to table paths while writing: 1 stands for stone and 2
    // for moss. The reader must replace them with the names GL hands out.
    table[0].texid = 1;
    table[1].texid = 2;
    LevelWriter w(table);
    CModel model = leveltest::samplemodel();
    for (auto& frame : model.textures_vec[0].texturesex_vec)
        frame.texture = 1;
    writemodel(w, model);
    CBillBoard billboard = leveltest::samplebillboard(1.0f);
    billboard.texture_ids_vec = {2, 1, 2};
    writebillboard(w, billboard);

    CScene scene;
    // Both records are read through one context, in the order they were written. The billboard
    // therefore finds the entries that the mesh has already added.
    LevelReadContext ctx(scene);
    ByteReader r(w.out.data());
    CModel modelread;
    CBillBoard billboardread;
    ASSERT_TRUE(readmodel(ctx, r, modelread));
    ASSERT_TRUE(readbillboard(ctx, r, billboardread));
    EXPECT_TRUE(platform::headless::messageboxes().empty());

    ASSERT_EQ(scene.maps_vec.size(), 2u);
    const std::uint32_t stoneid = scene.maps_vec[0].texid;
    const std::uint32_t mossid = scene.maps_vec[1].texid;
    EXPECT_NE(stoneid, 0u);
    EXPECT_NE(mossid, 0u);
    const auto& frames = modelread.textures_vec[0].texturesex_vec;
    EXPECT_EQ(frames[0].texture, stoneid);
    EXPECT_EQ(frames[1].texture, stoneid);
    // The written ids 2, 1, 2 come back as moss, stone, moss, so order and repeats survive the
    // translation.
    EXPECT_EQ(billboardread.texture_ids_vec, (std::vector<std::uint32_t>{mossid, stoneid, mossid}));
    EXPECT_EQ(texels(mossid, 1), std::vector<Texel>{(Texel{40, 50, 60, 255})});
}

class FogRecord : public LevelRecordsGl {
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so it must be called here to get the context that
        // the capability query needs.
        LevelRecordsGl::SetUp();
        GlCapabilities caps = queryglcapabilities();
        caps.doublebuffer = true;   // the offscreen context has no back buffer
        ASSERT_TRUE(checkoglextensions(caps, folder.str()));
    }

    static GLint integer(GLenum name)
    {
        GLint v = 0;
        glGetIntegerv(name, &v);
        return v;
    }
    static GLfloat real(GLenum name)
    {
        GLfloat v = 0;
        glGetFloatv(name, &v);
        return v;
    }
    static std::array<GLfloat, 4> colour()
    {
        std::array<GLfloat, 4> c{};
        glGetFloatv(GL_FOG_COLOR, c.data());
        return c;
    }

    // The on value is patched in after writing, so a test can store numbers such as 2. It fills
    // the first four bytes, low byte first: 2 becomes 2, 0, 0, 0.
    static Bytes fogbytes(std::uint32_t on, const CScene::CAtmosphere::CFog& fog)
    {
        LevelWriter w;
        writefogdata(w, fog);
        Bytes bytes = w.out.data();
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<std::uint8_t>(on >> (8 * i));
        return bytes;
    }
};

TEST_F(FogRecord, OnSetsTheGlFogStateFromTheRecord)
{
    const CScene::CAtmosphere::CFog sample = leveltest::samplefog();
    const Bytes bytes = fogbytes(1, sample);
    CScene scene;
    LevelReadContext ctx(scene);
    ByteReader r(bytes);
    ASSERT_TRUE(readfogdata(ctx, r, scene.atmosphere.fog));
    EXPECT_EQ(scene.atmosphere.fog, sample);

    EXPECT_EQ(integer(GL_FOG_MODE), GL_EXP);
    EXPECT_EQ(colour(), (std::array<GLfloat, 4>{0.5f, 0.6f, 0.7f, 1.0f}));
    // Density allows for rounding in the last digits, while 100, 5000 and 0.75 are exact in a
    // float and can be compared directly.
    EXPECT_FLOAT_EQ(real(GL_FOG_DENSITY), 0.002f);
    EXPECT_EQ(integer(GL_FOG_HINT), GL_NICEST);
    EXPECT_EQ(real(GL_FOG_START), 100.0f);
    EXPECT_EQ(real(GL_FOG_END), 5000.0f);
    EXPECT_EQ(integer(GL_FOG_COORDINATE_SOURCE_EXT), GL_FOG_COORDINATE_EXT);
    EXPECT_EQ(real(GL_CURRENT_FOG_COORDINATE_EXT), 0.75f);
    EXPECT_FALSE(glIsEnabled(GL_FOG)) << "switching fog on is the frame driver's";
    // An enum or value that GL rejects would leave an error pending here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FogRecord, AnyOtherOnValueStoresTheFieldsAndLeavesGlAlone)
{
    const CScene::CAtmosphere::CFog sample = leveltest::samplefog();
    for (std::uint32_t on : {0u, 2u}) {
        // These presets differ from what the sample sets when on is 1, namely GL_EXP, 100 and
        // GL_FOG_COORDINATE_EXT. A reader that touched GL would therefore show up below.
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, 1.0f);
        glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FRAGMENT_DEPTH_EXT);
        const Bytes bytes = fogbytes(on, sample);
        CScene scene;
        LevelReadContext ctx(scene);
        ByteReader r(bytes);
        ASSERT_TRUE(readfogdata(ctx, r, scene.atmosphere.fog));
        CScene::CAtmosphere::CFog expected = sample;
        // Only 1 counts as on, so a stored 2 comes back as 0 just as a stored 0 does.
        expected.enabled = 0;
        EXPECT_EQ(scene.atmosphere.fog, expected) << on;
        EXPECT_EQ(integer(GL_FOG_MODE), GL_LINEAR) << on;
        EXPECT_EQ(real(GL_FOG_START), 1.0f) << on;
        EXPECT_EQ(integer(GL_FOG_COORDINATE_SOURCE_EXT), GL_FRAGMENT_DEPTH_EXT) << on;
    }
}

} // namespace

} // namespace GAME_TEST_FILE
