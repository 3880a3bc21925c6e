/*
 * Tests the readers of the keyword text files for billboards, particle emitters and muzzle lights.
 * A text built in memory goes through a TextStream into the reader, and the filled structure is
 * compared with the expected values. The billboard block is the common unit: block() writes it,
 * readbillboardblock() takes a single one, and the file readers take as many as a count before
 * them says. Image names are resolved through a small table the fixture fills first, so the
 * expected texture ids are 7 and 8. Refused counts appear as message boxes, which the headless
 * platform collects.
 */
#include "import/itemimport.h"

#include "platform/headless/headless.h"
#include "tests/common/boxes.h"
#include "tools/levelauthoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

// A billboard block; `cut` ends it after the keyword of that number (1-based), 0 keeps it whole.
std::string block(int fade, const std::vector<std::string>& images, int cut = 0)
{
    // Some switches hold -1, 5 or 3, so the tests can see them stored as 1. The strip count has to
    // agree with the number of *POINT lines below it; a test that lowers the one also removes the
    // other.
    const std::vector<std::string> lines = {
        "*FADE\t" + std::to_string(fade),
        "*FADETIME\t250",
        "*W\t2.5",
        "*L\t4.0",
        "*HASANIMPATH\t-1",
        "*HASCONSTRAINTAXIS\t0",
        "*HASWANIM\t5",
        "*HASLANIM\t0",
        "*ISPOLYLINE_QSTRIPS\t1",
        "*POLYLINE_QSTRIPS_COUNT\t2",
        "*POINT\t1.0\t2.0\t3.0",
        "*POINT\t4.0\t5.0\t6.0",
        "*ANIMATE_MATRIX\t1",
        "*ANIMATE_TEXTURES\t0",
        "*PATHDISPL_FRAC\t0.5",
        "*PATHTHRESHTIME\t700",
        "*PATHMOVEUPDOWN\t3",
        "*MAX_W\t6.0",
        "*MAX_L\t7.0",
        "*QSTRIPWIDTH\t0.25",
        "*SCALE\t2.0",
        "*ROTANGLE\t0.1",
        "*TRANSL_AMOUNT_X\t0.2",
        "*TRANSL_AMOUNT_Y\t0.3",
        "*TIMETOLIVE\t900",
        "*UPDATE_MATRIX_THRESHTIME\t40",
        "*UPDATE_TEXTURES_THRESHTIME\t60",
        "*TEXTURES_COUNT\t" + std::to_string(images.size()),
    };
    std::string text;
    int n = 0;
    for (const std::string& line : lines) {
        text += line + "\n";
        // Searching backwards from position 0 is a test for a prefix, needed because the line goes
        // on with a tab and the number.
        if (line.rfind("*TEXTURES_COUNT", 0) == 0)
            for (const std::string& image : images)
                text += "*FILE\t" + image + "\n";
        // n is raised before it is compared, so the first keyword is 1 and the default cut of 0
        // never matches. A cut of 4 returns the text up to and including *L.
        if (++n == cut)
            return text;
    }
    text += "*P0\t1.0\t2.0\t3.0\n*ANIMPATH\t1.0\t2.0\t3.0\n*CONSTRAINTAXIS\t0.0\t1.0\t0.0\n"
            "*ROTAXIS\t0.0\t0.0\t1.0\n*COLORANDALPHA\t0.1\t0.2\t0.3\t0.4\n";
    return text;
}

// Provides a table of two images with distinct ids, so a test can tell from the ids which image a
// billboard got and in which order.
class EffectFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // Images already in the table are found without GL.
        table.emplace_back("fx/a.tga", "DECAL").texid = 7;
        table.emplace_back("fx/b.tga").texid = 8;
    }
    TextureTarget textures() { return {table, lookup}; }

    std::vector<CMaps> table;
    TextureLookup lookup;
};

TEST_F(EffectFiles, BillboardBlockReadsEveryMember)
{
    // Pairs of the number in the file and the value stored: 5 and -1 both become 1, and 0 stays 0.
    for (const auto& [fade, stored] : std::vector<std::pair<int, int>>{{5, 1}, {-1, 1}, {0, 0}}) {
        TextStream file(block(fade, {"fx/a.tga", "fx/b.tga", "fx/a.tga"}));
        CBillBoard b;
        // Integer handed to the reader by reference; it carries the last number read from one
        // value to the next, which the cut block below relies on.
        std::int32_t work = 0;
        readbillboardblock(file, b, textures(), work, nullptr);
        EXPECT_EQ(b.fade, stored) << fade;
        EXPECT_EQ(b.fadetime, 250u);
        EXPECT_EQ(b.width, 2.5f);
        EXPECT_EQ(b.length, 4.0f);
        EXPECT_EQ(b.haspath, 1);
        EXPECT_EQ(b.hasconstraintaxis, 0);
        EXPECT_EQ(b.widthanim, 1);
        EXPECT_EQ(b.isstrip, 1);
        EXPECT_EQ(b.polylinepoints_vec, (std::vector<CVector3f>{{1, 2, 3}, {4, 5, 6}}));
        EXPECT_EQ(b.pathupdown, 1);
        EXPECT_EQ(b.pathinterval, 700u);
        EXPECT_EQ(b.scale, 2.0f);
        EXPECT_EQ(b.translstepy, 0.3f);
        EXPECT_EQ(b.timetolive, 900u);
        EXPECT_EQ(b.matrixinterval, 40u);
        EXPECT_EQ(b.textureinterval, 60u);
        // A path found in the table takes its entry, whatever its tag.
        EXPECT_EQ(b.texture_ids_vec, (std::vector<std::uint32_t>{7, 8, 7}));
        // The start point alone has its axes turned, (x, y, z) into (x, z, -y), so 1, 2, 3 becomes
        // (1, 3, -2). The path vector below keeps its order.
        EXPECT_EQ(b.basepos, (CVector3f{1, 3, -2}));
        EXPECT_EQ(b.pathvector, (CVector3f{1, 2, 3}));
        EXPECT_EQ(b.constraintaxis, (CVector3f{0, 1, 0}));
        EXPECT_EQ(b.rotaxis, (CVector3f{0, 0, 1}));
        EXPECT_EQ(b.color, (CVector4f{0.1f, 0.2f, 0.3f, 0.4f}));
    }
    EXPECT_EQ(table.size(), 2u);
}

TEST_F(EffectFiles, BlockCutAfterLengthKeepsTheLastIntegerInTheSwitches)
{
    // The cut leaves *FADETIME 250 as the last integer, since *W and *L are floats. The switches
    // that find no value take that 250 and end up as 1, while fields such as timetolive, scale and
    // color keep their defaults.
    TextStream file(block(0, {"fx/a.tga"}, 4));
    CBillBoard b;
    std::int32_t work = 0;
    readbillboardblock(file, b, textures(), work, nullptr);
    EXPECT_EQ(b.width, 2.5f);
    EXPECT_EQ(b.length, 4.0f);
    EXPECT_EQ(b.fadetime, 250u);
    EXPECT_EQ(b.haspath, 1);
    EXPECT_EQ(b.isstrip, 1);
    EXPECT_EQ(b.pathupdown, 1);
    EXPECT_EQ(b.timetolive, 0u);
    EXPECT_TRUE(b.polylinepoints_vec.empty());
    EXPECT_TRUE(b.texture_ids_vec.empty());
    EXPECT_EQ(b.scale, 1.0f);
    EXPECT_EQ(b.color, (CVector4f{1, 1, 1, 1}));
}

TEST_F(EffectFiles, EmittersKeepTheirBlocksInFileOrder)
{
    // One block for the first emitter and three for the second, so a block given to the wrong
    // emitter changes both sizes. The images b, a, b then show the order as ids 8, 7, 8.
    std::string text = "*PARTICLEEMITTERS_COUNT\t2\n*GESTATIONPERIOD\t100\n*EMITTERBILLBOARDS_COUNT\t1\n" +
                       block(1, {"fx/a.tga"}) + "*GESTATIONPERIOD\t300\n*EMITTERBILLBOARDS_COUNT\t3\n";
    for (const char* image : {"fx/b.tga", "fx/a.tga", "fx/b.tga"})
        text += block(0, {image});
    TextStream file(text);
    CParticleEmitterManager emitters;
    loademitterfile(file, emitters, textures(), nullptr);
    ASSERT_EQ(emitters.particleemitter_vec.size(), 2u);
    EXPECT_EQ(emitters.currentemitter, 0u);
    EXPECT_EQ(emitters.particleemitter_vec[0].interval, 100u);
    EXPECT_EQ(emitters.particleemitter_vec[1].interval, 300u);
    ASSERT_EQ(emitters.particleemitter_vec[0].emitterbillboards.size(), 1u);
    const auto& three = emitters.particleemitter_vec[1].emitterbillboards;
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].texture_ids_vec, (std::vector<std::uint32_t>{8}));
    EXPECT_EQ(three[1].texture_ids_vec, (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(three[2].texture_ids_vec, (std::vector<std::uint32_t>{8}));
    EXPECT_TRUE(testsupport::boxes().empty());
}

// The generator writes its weapons' emitter files with the authoring writer: every member
// the reader takes must come back with its bits, the start point through the exporter's axes.
TEST_F(EffectFiles, WrittenEmitterFileReadsBackTheSame)
{
    // Many values are chosen to be hard to write as text: 1e-7, the largest float and 1/3 come
    // back exactly only if enough digits are written.
    CBillBoard quad;
    quad.fade = 1;
    quad.fadetime = 50;
    quad.width = 0.1f;
    quad.length = 1e-7f;
    quad.haspath = 1;
    quad.hasconstraintaxis = 1;
    quad.widthanim = 1;
    quad.lengthanim = 1;
    quad.animatematrix = 1;
    quad.animatetextures = 1;
    quad.pathdisplfrac = 0.3f;
    quad.pathinterval = 700;
    quad.pathupdown = 1;
    quad.maxwidth = 3.4028235e38f;
    quad.maxlength = -2.5f;
    quad.scale = 1.0f / 3.0f;
    quad.rotstep = -0.7f;
    quad.translstepx = 0.2f;
    quad.translstepy = 0.9f;
    // As a signed 32-bit number this is -1294967296.
    quad.timetolive = 3000000000u;  // past the largest "%d": kept as the same bits
    quad.matrixinterval = 40;
    quad.textureinterval = 60;
    // The file holds image names and not ids, so these ids must be in the table for the writer to
    // find their names.
    quad.texture_ids_vec = {7, 8, 7};
    // The reader turns (x, y, z) into (x, z, -y), so the writer has to undo that and put 1.5,
    // -3.125, -2.25 in the file.
    quad.basepos = {1.5f, -2.25f, 3.125f};
    quad.pathvector = {0.0f, 4.0f, -1.0f};
    quad.constraintaxis = {0.0f, 1.0f, 0.0f};
    quad.rotaxis = {0.6f, 0.0f, 0.8f};
    quad.color = {0.55f, 0.1f, 1.0f, 0.6f};
    // Sets little beyond the strip members, so the defaults of the others have to survive the
    // round trip too.
    CBillBoard strip;
    strip.isstrip = 1;
    strip.polylinepoints_vec = {{1.0f, 2.0f, 3.0f}, {-4.0f, 5.5f, 1e-3f}};
    strip.qstripwidth = 2.75f;
    strip.texture_ids_vec = {8};

    CParticleEmitterManager written;
    written.particleemitter_vec.resize(2);
    written.particleemitter_vec[0].interval = 120;
    written.particleemitter_vec[0].emitterbillboards = {quad, strip};
    written.particleemitter_vec[1].interval = 0;
    written.particleemitter_vec[1].emitterbillboards = {strip};
    TextStream file(authoringtext::emittertext(table, written));
    CParticleEmitterManager read;
    loademitterfile(file, read, textures(), nullptr);
    // Compares the whole structures, floats exactly, so a value lost by either the writer or the
    // reader fails here.
    EXPECT_EQ(read, written);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_TRUE(testsupport::boxes().empty());
}

TEST_F(EffectFiles, UndrawableBillboardsAreDropped)
{
    // No texture; a strip with a single point.
    std::string strip = block(0, {"fx/a.tga"});
    // 25 is the length of the searched text, tab and digit included.
    strip.replace(strip.find("*POLYLINE_QSTRIPS_COUNT\t2"), 25, "*POLYLINE_QSTRIPS_COUNT\t1");
    const std::size_t second = strip.find("*POINT\t4.0");
    // Removes the second point with its line break: the length runs from its start to one past the
    // next newline.
    strip.erase(second, strip.find('\n', second) + 1 - second);
    TextStream file("*BILLBOARDS_COUNT\t3\n" + block(0, {}) + strip + block(0, {"fx/b.tga"}));
    CBillBoardsManager billboards;
    // Each guard pairs a limit with the name its box shows. The surviving billboard is the third
    // one, recognised by id 8.
    loadbillboardfile(file, billboards, textures(), {13421772, "billboards"}, {1073741823, "textures"});
    ASSERT_EQ(billboards.billboards_vec.size(), 1u);
    EXPECT_EQ(billboards.billboards_vec[0].texture_ids_vec, (std::vector<std::uint32_t>{8}));
}

TEST_F(EffectFiles, CountsTheFileCannotHoldAreRefused)
{
    // A file text and the boxes it must cause; in each case no billboard may be read.
    struct Case {
        std::string text;
        std::vector<std::string> boxes;
    };
    // 13421773 is one above the guard's limit. 900 is below it but refused as well, because no
    // blocks follow. A count line without a number reads nothing and shows no box.
    const std::vector<Case> cases = {
        {"*BILLBOARDS_COUNT\t-1\n", {"ERROR: Vec too large, -billboards"}},
        {"*BILLBOARDS_COUNT\t13421773\n", {"ERROR: Vec too large, -billboards"}},
        {"*BILLBOARDS_COUNT\t900\n", {"ERROR: Vec too large, -billboards"}},
        {"*BILLBOARDS_COUNT\n", {}},
    };
    for (const Case& c : cases) {
        platform::headless::clearmessageboxes();
        TextStream file(c.text);
        CBillBoardsManager billboards;
        loadbillboardfile(file, billboards, textures(), {13421772, "billboards"}, {1073741823, "textures"});
        EXPECT_TRUE(billboards.billboards_vec.empty()) << c.text;
        EXPECT_EQ(testsupport::boxes(), c.boxes) << c.text;
    }
    // Without a guard a count the file cannot hold reads nothing, quietly.
    platform::headless::clearmessageboxes();
    // The same kind of bad count with a null guard: the emitter list stays empty and no box
    // appears.
    TextStream file("*PARTICLEEMITTERS_COUNT\t-5\n*GESTATIONPERIOD\t1\n");
    CParticleEmitterManager emitters;
    loademitterfile(file, emitters, textures(), nullptr);
    EXPECT_TRUE(emitters.particleemitter_vec.empty());
    EXPECT_TRUE(testsupport::boxes().empty());
}

TEST_F(EffectFiles, MuzzleLight)
{
    TextStream file("*TIMETOLIVE\t150\n*MAXDIST\t300.5\n*CONST_ATT\t1.0\n*LINEAR_ATT\t0.01\n*QUAD_ATT\t0.001\n"
                    "*LIGHT_COLOR\t1.0\t0.8\t0.2\n");
    CWeaponProperties::CMuzzleDynLight light;
    loadmuzzlelightfile(file, light);
    EXPECT_EQ(light.lifetime, 150.0f);
    EXPECT_EQ(light.range, 300.5f);
    EXPECT_EQ(light.constantattenuation, 1.0f);
    EXPECT_EQ(light.linearattenuation, 0.01f);
    EXPECT_EQ(light.quadraticattenuation, 0.001f);
    EXPECT_EQ(light.color, (CVector3f{1.0f, 0.8f, 0.2f}));
    // The file has no keyword for this member, so it stays zero.
    EXPECT_EQ(light.reservedvector2, CVector3f{});

    // Ends before the attenuation and colour lines; the colour must then be zero and not some
    // leftover value.
    TextStream nocolour("*TIMETOLIVE\t150\n*MAXDIST\t3\n");
    CWeaponProperties::CMuzzleDynLight dark;
    loadmuzzlelightfile(nocolour, dark);
    EXPECT_EQ(dark.color, CVector3f{});
}

TEST(TagFileName, RunsToTheNextDashOrTheEnd)
{
    // The first name ends at the dash before "_PEFILE_", the second at the end of the string, and
    // an absent tag gives an empty name.
    EXPECT_EQ(tagfilename("AK-LIGHTFILE_ak.lgt-_PEFILE_ak.pe", "LIGHTFILE_"), "ak.lgt");
    EXPECT_EQ(tagfilename("AK-LIGHTFILE_ak.lgt-_PEFILE_ak.pe", "_PEFILE_"), "ak.pe");
    EXPECT_EQ(tagfilename("AK", "_PEFILE_"), "");
}

} // namespace

} // namespace GAME_TEST_FILE
