#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/platform.h"
#include "tests/common/scratchfolder.h"

namespace GAME_TEST_FILE {

namespace {

double signedarea(const std::vector<std::array<double, 2>>& c)
{
    double a = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const auto& p = c[i];
        const auto& q = c[(i + 1) % c.size()];
        a += p[0] * q[1] - q[0] * p[1];
    }
    return a / 2;
}

class OutlineFont : public ::testing::Test {
protected:
    void TearDown() override { platform::closeoutlinefont(); }
};

TEST_F(OutlineFont, MissingFamilyFallsBackToCursiveAndGivesFlattenedGlyphs)
{
    // The game's font is not installed on test machines: fontconfig's cursive stands in.
    ASSERT_TRUE(platform::openoutlinefont("Monotype Corsiva", "MTCORSVA.TTF"));
    EXPECT_FALSE(platform::outlinefontfamily().empty());

    platform::GlyphOutline o;
    ASSERT_TRUE(platform::glyphoutline('O', o));
    ASSERT_EQ(o.contours.size(), 2u); // outer ring and hole
    double outer = std::abs(signedarea(o.contours[0])), inner = std::abs(signedarea(o.contours[1]));
    EXPECT_GT(std::max(outer, inner), 0.05); // a letter's area in em units, not font units
    EXPECT_LT(std::max(outer, inner), 1.0);
    EXPECT_GT(o.contours[0].size(), 12u); // curves flattened into many points
    EXPECT_NE(o.contours[0].front(), o.contours[0].back());
    EXPECT_GT(o.advance, 0.1);
    EXPECT_LT(o.advance, 1.5);

    platform::GlyphOutline space;
    ASSERT_TRUE(platform::glyphoutline(' ', space));
    EXPECT_TRUE(space.contours.empty());
    EXPECT_GT(space.advance, 0.0);

    // 0x80 is the euro sign in Windows-1252, 0xE9 e acute as in Latin-1.
    platform::GlyphOutline euro, eacute, e;
    ASSERT_TRUE(platform::glyphoutline(0x80, euro));
    ASSERT_TRUE(platform::glyphoutline(0xE9, eacute));
    ASSERT_TRUE(platform::glyphoutline('e', e));
    EXPECT_FALSE(euro.contours.empty());
    EXPECT_GT(eacute.contours.size(), e.contours.size()); // the accent

    EXPECT_FALSE(platform::glyphoutline(256, o));
    EXPECT_FALSE(platform::glyphoutline(-1, o));
    platform::closeoutlinefont();
    EXPECT_FALSE(platform::glyphoutline('O', o));
}

TEST_F(OutlineFont, FontFileInTheGameFolderComesFirst)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(platform::openoutlinefont("Monotype Corsiva", ""));
    std::string fallback = platform::outlinefontfamily();

    // Ship an installed non-cursive font as the game's font file, under an odd-cased name.
    const testsupport::ScratchFolder dir("platform_font");
    std::string family;
    const std::pair<const char*, const char*> candidates[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans"},
        {"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", "Nimbus Sans"}};
    for (auto [file, name] : candidates) {
        if (fs::exists(file)) {
            fs::copy_file(file, dir / "MtCorsva.TTF", fs::copy_options::overwrite_existing);
            family = name;
            break;
        }
    }
    ASSERT_FALSE(family.empty());
    ASSERT_NE(family, fallback);
    ASSERT_TRUE(platform::openoutlinefont("Monotype Corsiva", (dir / "MTCORSVA.TTF").string()));
    EXPECT_EQ(platform::outlinefontfamily(), family);
    platform::GlyphOutline a;
    EXPECT_TRUE(platform::glyphoutline('A', a));
    EXPECT_FALSE(a.contours.empty());

    // A broken file in the game folder falls back to fontconfig.
    fs::resize_file(dir / "MtCorsva.TTF", 100);
    ASSERT_TRUE(platform::openoutlinefont("Monotype Corsiva", (dir / "MTCORSVA.TTF").string()));
    EXPECT_EQ(platform::outlinefontfamily(), fallback);
}

} // namespace

} // namespace GAME_TEST_FILE
