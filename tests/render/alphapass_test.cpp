/*
 * Checks how draws are kept or skipped by alpha when drawing is split into an opaque and a
 * translucent pass. The tests follow the data: an image yields an alpha range, a range is held
 * against the current pass, texture and corner alphas are judged together, and ranges are
 * remembered by texture number. An unknown texture counts as 0 to 1, a range both passes show, so
 * missing knowledge leads to a draw and not to a gap.
 */
#include "render/alphapass.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

// The pass and the skipping switch are process state: every test leaves them as it found them.
class AlphaPassState : public testing::Test {
protected:
    // Runs after a failed ASSERT as well, so a test that stops in mid-loop does not hand its pass
    // to the next one. The remembered texture ranges are dropped too.
    void TearDown() override
    {
        setalphapass(AlphaPass::all);
        setskipdraws(true);
        forgetalltexturealpha();
    }
};

TEST_F(AlphaPassState, ImagesAreClassifiedByTheirAlphaChannel)
{
    struct Case {
        const char* what;
        std::int32_t internalformat;
        std::int32_t format;
        std::vector<std::uint8_t> pixels;
        float lo, hi;
    };
    // In the translucent row the alphas are 40 and 90, yet the low end expected is 0 and not 40 /
    // 255; only the high end, about 0.353, comes from the texels. The last row's alpha of 10 must
    // not be read at all, as its range stays 0 to 1.
    const std::vector<Case> cases = {
        {"RGB: every texel opaque", GL_RGB8, GL_RGB, {0, 0, 0, 9, 9, 9}, 1.0f, 1.0f},
        {"grey: every texel opaque", GL_LUMINANCE8, GL_LUMINANCE, {0, 200}, 1.0f, 1.0f},
        {"translucent: its largest alpha", GL_RGBA8, GL_RGBA, {1, 2, 3, 40, 4, 5, 6, 90}, 0.0f, 90.0f / 255.0f},
        {"cut-out: 0 and 255", GL_RGBA8, GL_RGBA, {0, 0, 0, 0, 9, 9, 9, 255}, 0.0f, 1.0f},
        {"opaque RGBA: a clamped edge still samples the clear border", GL_RGBA8, GL_RGBA, {9, 9, 9, 255}, 0.0f, 1.0f},
        {"RGBA of another layout: nothing known", GL_RGBA8, GL_BGRA, {9, 9, 9, 10}, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const AlphaRange r = imagealpharange(c.internalformat, c.format, c.pixels);
        EXPECT_EQ(r.lo, c.lo) << c.what;
        EXPECT_EQ(r.hi, c.hi) << c.what;
    }
}

TEST_F(AlphaPassState, APassLeavesOutOnlyWhatItsTestRejectsWholly)
{
    struct Case {
        AlphaRange range;
        bool opaque, translucent;  // shown in each pass
    };
    // Every ordered comparison with NaN is false, so a draw may be skipped only when a comparison
    // holds, not when one fails.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The split is at 0.5, and the rows bracket the margin around it: a low end of 0.51 still
    // shows in the translucent pass while 0.6 does not, and a high end of 0.49 still shows in the
    // opaque pass while 0.3 does not.
    const std::vector<Case> cases = {
        {{1.0f, 1.0f}, true, false},           // opaque
        {{0.0f, 0.3f}, false, true},           // translucent
        {{0.0f, 1.0f}, true, true},            // mixed
        {{0.5f, 0.5f}, true, true},            // on the split: rounding may go either way
        {{0.51f, 0.6f}, true, true},           // within the margin
        {{0.4f, 0.49f}, true, true},           // within the margin
        {{0.6f, 0.9f}, true, false},
        {{nan, nan}, true, true},              // unknown
    };
    for (const Case& c : cases) {
        setalphapass(AlphaPass::opaque);
        EXPECT_EQ(passcanshow(c.range), c.opaque) << c.range.lo << " " << c.range.hi;
        setalphapass(AlphaPass::translucent);
        EXPECT_EQ(passcanshow(c.range), c.translucent) << c.range.lo << " " << c.range.hi;
        // The translucent pass is still set here, so the fully opaque range, rejected a moment
        // ago, must now show. Skipping goes back on before the last check, which then rests on the
        // pass alone.
        setskipdraws(false);
        EXPECT_TRUE(passcanshow(c.range)) << "with skipping off everything is drawn";
        setskipdraws(true);
        setalphapass(AlphaPass::all);
        EXPECT_TRUE(passcanshow(c.range)) << "outside the split passes everything is drawn";
    }
}

// The early-out scan over the drawn corners against the plain one over their alpha range,
// over every choice of three corner alphas from a set around the split, with textures of
// each class and corner lists that name a corner twice or leave one out.
TEST_F(AlphaPassState, TheCornerScanAgreesWithTheCornersAlphaRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values below 0 and above 1 are included, as is NaN. Ten alphas for three corners, four
    // textures, three passes and four lists make 48000 comparisons.
    const std::vector<float> alphas = {-0.5f, 0.0f, 0.2f, 0.48f, 0.5f, 0.52f, 0.9f, 1.0f, 1.7f, nan};
    const std::vector<AlphaRange> textures = {{1.0f, 1.0f}, {0.0f, 0.3f}, {0.0f, 1.0f}, {0.6f, 0.8f}};
    const std::vector<std::vector<std::uint32_t>> lists = {{0, 1, 2}, {2, 2, 0}, {1}, {}};
    int hidden = 0;
    for (float a : alphas)
        for (float b : alphas)
            for (float c : alphas) {
                // Four floats a corner with alpha last, so corner i has its alpha at 4 * i + 3:
                // indices 3, 7 and 11.
                const std::vector<float> colours = {0, 0, 0, a, 0, 0, 0, b, 0, 0, 0, c};
                for (const AlphaRange& texture : textures)
                    for (AlphaPass pass : {AlphaPass::opaque, AlphaPass::translucent, AlphaPass::all}) {
                        setalphapass(pass);
                        for (const std::vector<std::uint32_t>& corners : lists) {
                            const bool plain = cornerscanshowplain(texture, colours, corners);
                            ASSERT_EQ(cornerscanshow(texture, colours, corners), plain)
                                << a << " " << b << " " << c << " pass " << static_cast<int>(pass);
                            hidden += plain ? 0 : 1;
                        }
                        // The overload taking a count must judge the first three corners just as
                        // the list 0, 1, 2 does.
                        ASSERT_EQ(cornerscanshow(texture, colours, std::size_t{3}),
                                  cornerscanshowplain(texture, colours, std::vector<std::uint32_t>{0, 1, 2}));
                    }
            }
    // Agreement alone would also hold if both functions showed everything, so at least one case
    // must have been hidden.
    EXPECT_GT(hidden, 0) << "some cases are left out";
}

TEST_F(AlphaPassState, TexturesKeepTheirClassUntilForgotten)
{
    // Numbers 3 and 7 leave a gap: 5 below lies between them and 900 far past the largest, and
    // both must give the unknown range.
    settexturealpha(3, {1.0f, 1.0f});
    settexturealpha(7, {0.0f, 0.25f});
    EXPECT_EQ(texturealpha(3).lo, 1.0f);
    EXPECT_EQ(texturealpha(7).hi, 0.25f);
    // Never classified: nothing known.
    EXPECT_EQ(texturealpha(5).lo, 0.0f);
    EXPECT_EQ(texturealpha(5).hi, 1.0f);
    EXPECT_EQ(texturealpha(900).hi, 1.0f);
    forgettexturealpha(3);
    EXPECT_EQ(texturealpha(3).lo, 0.0f);
    EXPECT_EQ(texturealpha(7).hi, 0.25f);
    forgetalltexturealpha();
    EXPECT_EQ(texturealpha(7).hi, 1.0f);
}

}  // namespace

} // namespace GAME_TEST_FILE
