/*
 * Checks the font engine by drawing into a small offscreen context and reading back pixels,
 * matrices and list state. The fixture creates the context, applies the game's fixed GL state and
 * only then builds the font, since the glyph lists belong to the context; on the way out the lists
 * go first. The tests share the global fontengine, whose metrics, text widths and ink extents are
 * compared with what its display lists really move and draw. Many comparisons are between two
 * whole frames, so equal drawing means equal bytes.
 */
#include "shell/fontengine.h"
#include "shell/glcaps.h"

#include "platform/headless/headless.h"
#include "support/shellsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

// Used for the context, the viewport and the read-back alike, so one pixel matches one unit of the
// coordinates passed to draw.
constexpr int screenw = 256;
constexpr int screenh = 128;

using Matrix = std::array<GLfloat, 16>;

// The matrix comes in column-major order, so element 12 is the translation in x.
Matrix modelview()
{
    Matrix m{};
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

// Returns 256 x 128 x 4 = 131072 bytes with the bottom row first, as glReadPixels delivers them.
std::vector<std::uint8_t> frame()
{
    std::vector<std::uint8_t> pixels(screenw * screenh * 4);
    glFinish();
    glReadPixels(0, 0, screenw, screenh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Counts pixels that are clearly red, the colour draw uses: red above 200 and green below 50.
// Faint edge pixels are left out, and a frame without text gives 0.
int inked(const std::vector<std::uint8_t>& pixels)
{
    int count = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        count += pixels[i] > 200 && pixels[i + 1] < 50;
    return count;
}

class FontEngine : public testing::Test {
protected:
    void SetUp() override
    {
        // Drops boxes and settings of an earlier test; the check for no message boxes further down
        // relies on it.
        platform::headless::reset();
        // Asserted first, because every GL call after it needs a current context.
        ASSERT_TRUE(platform::headless::createcontext(screenw, screenh));
        setfirstviewport(screenw, screenh);
        setfixedglstate();
        // No font file in the folder: the installed fallback font is used.
        ASSERT_TRUE(fontengine.buildfont(folder.str()));
        ASSERT_NE(fontengine.listbase, 0u);
        EXPECT_TRUE(platform::headless::messageboxes().empty());
        EXPECT_EQ(platform::outlinefontfamily(), "") << "the font is closed once its lists are built";
    }

    // Deleting lists needs their context, so the font goes first. One test has already released it
    // by then, so releasefont must bear a second call.
    void TearDown() override
    {
        fontengine.releasefont();
        platform::headless::destroycontext();
    }

    // Clears and draws one line in red, texturing off as the callers have it; `faces` draws it
    // with the front-face lists.
    std::vector<std::uint8_t> draw(float x, float y, float prescale, bool centre, const std::string& text,
                                   bool faces = false)
    {
        // The translation comes before the scale, so prescale enlarges the text about its pen
        // position and leaves that position at x, y.
        glDisable(GL_TEXTURE_2D);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1.0f, 0.0f, 0.0f);
        glLoadIdentity();
        glTranslatef(x, y, 0.0f);
        glScalef(prescale, prescale, prescale);
        // print takes a format, so the text goes through "%s"; passed directly, the percent sign
        // in "100%" would be read as a conversion. printfaces takes the text as it is.
        if (faces)
            fontengine.printfaces(centre, text.c_str());
        else
            fontengine.print(centre, "%s", text.c_str());
        return frame();
    }

    ScratchFolder folder;
};

TEST_F(FontEngine, WidthIsThePenAdvanceOfTheGlyphLists)
{
    // Codes above 127 pick their own glyphs by their unsigned value, 255 included.
    const std::string text = "Level 5 \xe9t\xe9\xff";
    // The unsigned type matters: 0xe9 has to index entry 233, and a signed char would give a
    // negative index.
    for (unsigned char c : text)
        EXPECT_GT(fontengine.glyphmetrics[c].cellincx, 0.0f) << "code " << int(c);
    EXPECT_GT(fontengine.glyphmetrics['W'].cellincx, fontengine.glyphmetrics['i'].cellincx);

    // A glyph's list is compiled when a text first uses it.
    fontengine.compileglyphs(text.c_str());
    // Does by hand what a print does: from the identity, the scale is applied and each list moves
    // the pen by its glyph's advance, so the x translation at the end is the width of the text.
    glLoadIdentity();
    glScalef(fontengine.scale, fontengine.scale, fontengine.scale);
    // Each byte is added to this base to name a list, so 0xff calls listbase + 255.
    glListBase(fontengine.listbase);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glListBase(0);
    // The tolerance allows for rounding, as the matrix adds up the advances one glyph at a time.
    EXPECT_NEAR(modelview()[12], fontengine.textwidth(text.c_str()), 1e-3f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FontEngine, PrintLeavesMatrixListBaseAndFrontFaceAsTheyWere)
{
    // Two kinds of lists, centred or not, and three texts, the empty one included, give 12
    // combinations.
    for (bool faces : {false, true}) {
        for (bool centre : {false, true}) {
            for (const char* text : {"", "5", "Ammo 120 / 999 \xb5\xff"}) {
                // None of this is a default: a print that went back to the identity or to list
                // base 0, instead of to what it found, would fail.
                glLoadIdentity();
                glTranslatef(300.0f, 40.0f, -0.5f);
                glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
                glScalef(1.5f, 0.75f, 1.0f);
                glListBase(7);
                const Matrix before = modelview();
                if (faces)
                    fontengine.printfaces(centre, text);
                else
                    fontengine.print(centre, "%s", text);
                const Matrix after = modelview();
                // Compared with a tolerance, so the matrix may be restored by moving back as well
                // as by a push and pop.
                for (int i = 0; i < 16; ++i)
                    EXPECT_NEAR(after[i], before[i], 1e-4f) << "element " << i << " of \"" << text << "\"";
                GLint base = 0, front = 0;
                glGetIntegerv(GL_LIST_BASE, &base);
                glGetIntegerv(GL_FRONT_FACE, &front);
                EXPECT_EQ(base, 7);
                EXPECT_EQ(front, GL_CCW);
            }
        }
    }
    glListBase(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FontEngine, CentredTextStartsHalfItsWidthToTheLeft)
{
    const std::string text = "Level Finished";
    const float width = fontengine.textwidth(text.c_str());
    const std::vector<std::uint8_t> centred = draw(128.0f, 50.0f, 1.0f, true, text);
    // Back faces are culled and fronts are counter-clockwise: the glyphs still show.
    EXPECT_GT(inked(centred), 100);
    // A text 80 wide centred on 128 must match one that starts at 88, pixel for pixel.
    EXPECT_EQ(centred, draw(128.0f - width * 0.5f, 50.0f, 1.0f, false, text));
    // Rules out that the flag is ignored, which the comparison above alone would not show for a
    // width of 0.
    EXPECT_NE(centred, draw(128.0f, 50.0f, 1.0f, false, text));
}

// The ink box a backing is laid under holds every drawn pixel and fits them within a pixel on
// each side, swashes past the pen's start or end included; a text without ink has none.
TEST_F(FontEngine, TheInkExtentHoldsWhatPrintDraws)
{
    constexpr float x = 40.0f, y = 50.0f;
    for (const char* text : {"100%", "fly 7", "jog", "Qg,", "tap Shift+Down", " ."}) {
        SCOPED_TRACE(text);
        const CFontEngine::CTextExtent e = fontengine.textextent(text);
        EXPECT_FLOAT_EQ(e.width, fontengine.textwidth(text));
        const std::vector<std::uint8_t> pixels = draw(x, y, 1.0f, false, text);
        // Start values lie outside the frame so that the first inked pixel replaces them all.
        // right and top are exclusive edges, hence the + 1 below.
        int left = screenw, right = -1, bottom = screenh, top = -1;
        for (int py = 0; py < screenh; ++py)
            for (int px = 0; px < screenw; ++px) {
                // Row 0 is the lowest, so py grows upwards like y. Pixel 3 of row 2 starts at byte
                // (2 * 256 + 3) * 4 = 2060.
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * screenw + px) * 4];
                if (p[0] > 200 && p[1] < 50) {
                    left = std::min(left, px);
                    right = std::max(right, px + 1);
                    bottom = std::min(bottom, py);
                    top = std::max(top, py + 1);
                }
            }
        // right is still -1 when no pixel was inked, and the limits below would then mean nothing.
        ASSERT_GE(right, 0) << "nothing drawn";
        // Every edge may be off by one pixel either way: with ink from column 42 on, x + e.left
        // must lie between 41 and 43.
        EXPECT_LE(x + e.left, left + 1.0f);
        EXPECT_GE(x + e.left, left - 1.0f);
        EXPECT_GE(x + e.right, right - 1.0f);
        EXPECT_LE(x + e.right, right + 1.0f);
        EXPECT_LE(y + e.bottom, bottom + 1.0f);
        EXPECT_GE(y + e.bottom, bottom - 1.0f);
        EXPECT_GE(y + e.top, top - 1.0f);
        EXPECT_LE(y + e.top, top + 1.0f);
    }
    const CFontEngine::CTextExtent none = fontengine.textextent("   ");
    // Spaces move the pen but leave no ink, so the box is empty and the extent's width is reported
    // as 0.
    EXPECT_EQ(none.right, none.left);
    EXPECT_EQ(none.width, 0.0f);
    EXPECT_EQ(fontengine.textextent("").right, 0.0f);
}

// In the overlay's orthographic view along -z the extruded sides stand edge-on and the backs are
// culled: the fronts alone give the very same pixels, wherever the pen stands between pixels.
TEST_F(FontEngine, FrontFacesAloneDrawWhatTheSolidGlyphsShowInAViewAlongMinusZ)
{
    struct Case {
        float x, y, prescale;
        bool centre;
        const char* text;
    };
    // Fractional positions, scales from 0.5 to 3, centring and codes above 127 are mixed, so that
    // rounding at pixel edges would show a difference.
    for (const Case& c : {Case{20.0f, 50.0f, 1.2f, false, "100%"}, Case{128.3f, 40.7f, 1.2f, true, "+36 (3) 17"},
                          Case{3.5f, 90.25f, 1.0f, false, "tap Shift+Down, then Up+Space"},
                          Case{128.0f, 20.0f, 3.0f, true, "Qg, \xe9\xff"}, Case{60.0f, 60.0f, 0.5f, false, "jog 7"}}) {
        SCOPED_TRACE(c.text);
        const std::vector<std::uint8_t> solid = draw(c.x, c.y, c.prescale, c.centre, c.text);
        // Keeps two blank frames from passing as equal.
        EXPECT_GT(inked(solid), 5);
        EXPECT_EQ(draw(c.x, c.y, c.prescale, c.centre, c.text, true), solid);
    }
}

TEST_F(FontEngine, LongOutputIsCutAt255Characters)
{
    // The first draw gets 555 characters and must look like 255. The last comparison, with 254,
    // must differ, so a shorter cut fails as well; being centred, the text also shifts with its
    // length.
    const std::string longest(255, 'i');
    const std::vector<std::uint8_t> cut = draw(128.0f, 60.0f, 0.2f, true, longest + std::string(300, 'i'));
    EXPECT_GT(inked(cut), 0);
    EXPECT_EQ(cut, draw(128.0f, 60.0f, 0.2f, true, longest));
    EXPECT_NE(cut, draw(128.0f, 60.0f, 0.2f, true, longest.substr(1)));
}

TEST_F(FontEngine, NullFormatMakesNoCall)
{
    glLoadIdentity();
    glFrontFace(GL_CW); // a print would leave counter-clockwise behind
    // A null format must return before any GL state is touched; the clockwise setting serves as
    // the marker.
    fontengine.print(true, nullptr);
    GLint front = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CW);
    // Goes back to the winding that the fixed state had set.
    glFrontFace(GL_CCW);
}

TEST_F(FontEngine, ReleaseDeletesTheLists)
{
    // Copied because releasefont sets both members to 0, and the old names are needed to ask the
    // context about them.
    const GLuint base = fontengine.listbase;
    const GLuint facebase = fontengine.facelistbase;
    // Nothing has been printed yet, so the list names exist from buildfont on, even though a glyph
    // is compiled at its first use.
    EXPECT_TRUE(glIsList(base + 'A'));
    EXPECT_TRUE(glIsList(facebase + 'A'));
    fontengine.releasefont();
    EXPECT_EQ(fontengine.listbase, 0u);
    EXPECT_EQ(fontengine.facelistbase, 0u);
    EXPECT_FALSE(glIsList(base + 'A'));
    EXPECT_FALSE(glIsList(facebase + 'A'));
    // Without lists nothing is drawn, whatever lists others own.
    for (bool faces : {false, true})
        EXPECT_EQ(inked(draw(128.0f, 50.0f, 1.0f, false, "W", faces)), 0);
}

TEST_F(FontEngine, FontFileInTheGameFolderComesFirst)
{
    // A monospaced face under the game's font file name: every glyph advances alike,
    // which the installed cursive fallback does not.
    ASSERT_NE(fontengine.glyphmetrics['W'].cellincx, fontengine.glyphmetrics['i'].cellincx);
    // The engine looks for the file by name, so an OpenType face works under this one. The test
    // needs that font installed on the machine.
    std::filesystem::copy_file("/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf",
                               folder / "MTCORSVA.TTF");
    // Called while the fixture's font is still loaded, so building again has to replace the
    // metrics of the first font.
    ASSERT_TRUE(fontengine.buildfont(folder.str()));
    EXPECT_GT(fontengine.glyphmetrics['W'].cellincx, 0.0f);
    // Exact equality holds because all glyphs of a monospaced face share one advance; the accented
    // letter at 0xe9 is checked too.
    EXPECT_EQ(fontengine.glyphmetrics['W'].cellincx, fontengine.glyphmetrics['i'].cellincx);
    EXPECT_EQ(fontengine.glyphmetrics['W'].cellincx, fontengine.glyphmetrics[0xe9].cellincx);
}

// Runs in a fresh process, where fontconfig can still be pointed at a configuration
// without any font.
TEST(FontEngineDeathTest, NoOutlineFontAtAllGivesTheInstallAdvice)
{
    // This style runs the test program anew for the child, where a plain fork would inherit
    // whatever fontconfig had already loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchFolder folder;
    // Failed expectations in the child would not reach the parent, so the results are joined in
    // one bool and returned as exit code 0 or 1. The environment variable is set before the font
    // is looked for and ends with the child.
    EXPECT_EXIT(
        {
            std::ofstream(folder / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
            setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
            platform::headless::reset();
            bool ok = platform::headless::createcontext(screenw, screenh);
            ok = ok && !fontengine.buildfont(folder.str());
            ok = ok && errorboxtexts() ==
                           std::vector<std::string>{
                               "Your system may not have the 'Monotype Corsiva' font.\n Copy the font, MTCORSVA.TTF, "
                               "from the game folder and paste it in the 'Fonts' folder\n in your system.(HINT: Seach "
                               "for the 'Fonts' folder to locate it.)"};
            ok = ok && fontengine.textwidth("Loading...") == 0.0f;
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace

} // namespace GAME_TEST_FILE
