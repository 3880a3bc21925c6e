/*
 * Tests the letter reader from placing its buttons to closing it, on a headless platform whose
 * cursor, keys and pixels the tests can set or read. The order of use is initbuttons first, then
 * opening, then update and render per frame, and close once closerequested answers true. The
 * reader does not own the letters or the page index; both are passed in, and update changes the
 * index. Buttons share the level's texture table, so their textures are looked up there by path.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>

#include "anim/animmodelaccess.h"
#include "gui/letterreader.h"
#include "platform/headless/headless.h"
#include "render/image.h"
#include "render/maps.h"
#include "scene/scene.h"
#include "shell/glcaps.h"
#include "shell/ogl.h"
#include "support/menutest.h"

namespace GAME_TEST_FILE {

using namespace menutest;

namespace {

using CReader = CAnimModelAccess::CLetterDisplayEngine;
using Letters = std::vector<CAnimModelAccess::CLetter>;
using Pixel = std::array<std::uint8_t, 4>;

// These paths are also the keys in the texture table. No test writes the close image, so that
// button stands for the missing-file case throughout.
const std::string prevpath = "images/prev_letter_NMM_.gtx";
const std::string nextpath = "images/next_letter_NMM_.gtx";
const std::string closepath = "images/resume_letter_NMM_.tga";

// Holds what a reader test needs around it: a scratch game folder, the screen size and a headless
// window. SetUp clears the platform's state, so cursor, keys and swap count do not carry over from
// an earlier test.
class LetterReader : public testing::Test {
protected:
    // Must run before anything that makes textures or draws, because those need the window's GL
    // context. The viewport and fixed state are set after the window exists for the same reason.
    void open(int width, int height)
    {
        screen = std::make_unique<Screen>(width, height);
        ASSERT_TRUE(platform::createwindow("reader", width, height, 24));
        setfirstviewport(width, height);
        setfixedglstate();
    }
    void SetUp() override { platform::headless::reset(); }
    void TearDown() override { platform::destroywindow(); }

    // A page of one colour, made as the level load makes it.
    GLuint page(const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        folder.write(path, solidgtx(64, 64, r, g, b));  // large: the clamped edges blend only a few pixels in
        CMaps entry(path);
        createtexture(entry, loadimage(entry.path));
        return entry.texid;
    }

    // Left button held (or not) with the cursor at an upward (x, y), then one update.
    void click(CReader& reader, int x, int y, std::int32_t& current, const Letters& letters, bool down = true)
    {
        // Button corners count y upward from the bottom edge while the platform's cursor counts
        // downward, hence the flip. Cursor and key are set before update, which reads them.
        platform::headless::setcursorpos(x, screenheight - y);
        platform::headless::setkey(platform::key_mouseleft, down);
        // The tick advances on each call, so successive clicks are separate frames.
        reader.update(++tick, current, letters);
    }

    GameFolder folder;
    std::unique_ptr<Screen> screen;
    std::uint32_t tick = 5000;
};

void expectcolour(int x, int y, int r, int g, int b, const char* what)
{
    // Pixel rows run from 0 to screenheight - 1, so the flip needs the extra 1 that a cursor
    // position does without. The slack of 2 absorbs rounding in the blending.
    const Pixel p = platform::headless::readpixel(x, screenheight - 1 - y);
    EXPECT_TRUE(std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2)
        << what << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
}

TEST_F(LetterReader, ButtonsStandOnTheBottomEdgeCutToWholePixels)
{
    struct Case {
        int width, height;
        std::array<int, 3> left, right;
        int top;
    };
    // The places scale with the screen and are then cut: 170 of 800 becomes 217.6 of 1024, so 217.
    // The tops come out just under a whole number, so 600 rows give 49, not 50.
    const Case cases[] = {
        {800, 600, {170, 290, 410}, {270, 390, 510}, 49},
        {640, 480, {136, 232, 328}, {216, 312, 408}, 39},
        {1024, 768, {217, 371, 524}, {345, 499, 652}, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // initbuttons is not given a size, so the Screen for this row has to exist before it is
        // called.
        Screen size(c.width, c.height);
        std::vector<CMaps> maps;
        CReader reader;
        reader.initbuttons(maps, prevpath, nextpath, closepath);
        const std::array<const CGuiQuad*, 3> buttons = {&reader.prevletter_quad, &reader.nextletter_quad,
                                                        &reader.closereader_quad};
        for (std::size_t i = 0; i < 3; ++i) {
            const CGuiQuad& b = *buttons[i];
            // Corner 2 is the lower left and corner 0 the upper right, so these two describe the
            // whole rectangle.
            EXPECT_EQ(static_cast<int>(b.corners[2].x), c.left[i]);
            EXPECT_EQ(static_cast<int>(b.corners[0].x), c.right[i]);
            EXPECT_EQ(static_cast<int>(b.corners[0].y), c.top);
            EXPECT_EQ(b.corners[2].y, 0.0f);
            for (const CVector3f& corner : b.corners)
                EXPECT_EQ(corner.z, 0.5f);
            // Strictly inside: the edge pixels answer for nothing.
            EXPECT_TRUE(b.contains(c.left[i] + 1, 1));
            EXPECT_TRUE(b.contains(c.right[i] - 1, c.top - 1));
            EXPECT_FALSE(b.contains(c.left[i], 1));
            EXPECT_FALSE(b.contains(c.right[i], 1));
            EXPECT_FALSE(b.contains(c.left[i] + 1, 0));
            EXPECT_FALSE(b.contains(c.left[i] + 1, c.top));
            EXPECT_EQ(b.quadcolour, (CVector4f{1.0f, 1.0f, 1.0f, 0.8f}));
        }
    }
}

TEST_F(LetterReader, EachButtonGetsOneTextureFromTheLevelTable)
{
    open(800, 600);
    folder.write(prevpath, solidgtx(4, 4, 0, 0, 255));
    std::vector<CMaps> maps = {CMaps("images/other.tga"), CMaps(nextpath)};
    // A made-up id that no load in this test sets. Finding it on the next button below proves the
    // existing entry was used and not loaded again.
    maps[1].texid = 77;
    CReader reader;
    reader.initbuttons(maps, prevpath, nextpath, closepath);

    // Two entries are known and two are appended, in button order: previous at 2, close at 3.
    ASSERT_EQ(maps.size(), 4u) << "the known path reused";
    EXPECT_EQ(maps[2].path, prevpath);
    EXPECT_EQ(maps[2].tag, "READ_LETTERS_BUTTON");
    EXPECT_NE(maps[2].texid, 0u);
    EXPECT_EQ(maps[3].path, closepath);
    EXPECT_EQ(maps[3].tag, "READ_LETTERS_BUTTON");
    EXPECT_EQ(maps[3].texid, 0u) << "missing image: the entry stays without a texture";
    EXPECT_EQ(reader.prevletter_quad.unique_textid_vec, std::vector<std::uint32_t>{maps[2].texid});
    EXPECT_EQ(reader.nextletter_quad.unique_textid_vec, std::vector<std::uint32_t>{77});
    // The button still gets a list of one id, the 0 of its entry, so its frame index stays within
    // the list.
    EXPECT_EQ(reader.closereader_quad.unique_textid_vec, std::vector<std::uint32_t>{0});
    EXPECT_EQ(boxes(), (std::vector<std::string>{"ERROR: Could not open the tga file", "ERROR: Null pImage"}));
}

TEST_F(LetterReader, HeldButtonsPageWithinTheLettersAndCloseEndsThePause)
{
    open(800, 600);
    std::vector<CMaps> maps;
    CReader reader;
    reader.initbuttons(maps, prevpath, nextpath, closepath);
    const Letters letters(3);
    std::int32_t current = 0;
    // The open state is set by hand here, with the values openletterreader would store, so that no
    // scene is needed.
    reader.readeropen = 1;
    reader.readerstate = -1;
    reader.readeropentick = 1000;

    struct Step {
        const char* what;
        int x, y;
        bool down;
        std::int32_t after;
    };
    // Paging goes by the button being down, not by the press: each update with it held moves one
    // letter. At 800 by 600 the previous button covers x 171 to 269, the next one 291 to 389, rows
    // 1 to 48, so 290 and row 49 miss. The index stops at 0 and at 2 and does not wrap.
    const Step steps[] = {
        {"next, held", 300, 20, true, 1},
        {"next, still held", 300, 20, true, 2},
        {"next on the last letter", 300, 20, true, 2},
        {"released", 200, 20, false, 2},
        {"on the next button's edge", 290, 20, true, 2},
        {"above the buttons", 200, 49, true, 2},
        {"beside the buttons", 100, 20, true, 2},
        {"previous", 200, 20, true, 1},
        {"previous again", 200, 20, true, 0},
        {"previous on the first letter", 200, 20, true, 0},
    };
    for (const Step& s : steps) {
        click(reader, s.x, s.y, current, letters, s.down);
        EXPECT_EQ(current, s.after) << s.what;
        EXPECT_EQ(reader.readerstate, -1) << s.what;
    }
    // The last step left the cursor on the previous button, while the close button has not been
    // under it so far.
    EXPECT_LT(reader.prevletter_quad.quadcolour.x, 1.0f) << "hovered: darker";
    EXPECT_EQ(reader.closereader_quad.quadcolour.x, 1.0f);

    std::int32_t only = 0;
    for (const int x : {200, 300}) {
        click(reader, x, 20, only, Letters(1));
        EXPECT_EQ(only, 0) << "one letter: nowhere to page";
    }
    std::int32_t none = 0;
    // With an empty list the index has to stay at 0; stopping at size minus one would give -1.
    click(reader, 300, 20, none, Letters());
    EXPECT_EQ(none, 0) << "no letters";

    click(reader, 450, 20, current, letters);
    EXPECT_EQ(current, 0);
    // Pressing close only records the wish in readerstate. The caller sees it through
    // closerequested and then calls close, which needs the current tick.
    EXPECT_EQ(reader.readerstate, 2);
    ASSERT_TRUE(reader.closerequested());
    // The result is the time the reader was open, 31000 - 1000.
    EXPECT_EQ(reader.close(31000), 30000u) << "the pause the level's time stamps skip";
    EXPECT_EQ(reader.readeropen, 0);
    EXPECT_EQ(reader.readerstate, 2) << "kept until the next opening";
    EXPECT_FALSE(reader.closerequested());

    reader.readeropentick = 0xFFFFFF00u;
    // Unsigned subtraction carries over the wrap: 0x100 ticks up to zero and 0x100 after it make
    // 0x200.
    EXPECT_EQ(reader.close(0x100u), 0x200u) << "across the tick wrap";
}

TEST_F(LetterReader, RendersThePageOnlyWhenThereIsOneAndAlwaysTheButtons)
{
    open(800, 600);
    folder.write(prevpath, solidgtx(4, 4, 0, 0, 255));
    folder.write(nextpath, solidgtx(4, 4, 0, 0, 255));
    std::vector<CMaps> maps;
    CReader reader;
    reader.initbuttons(maps, prevpath, nextpath, closepath);
    // An index past the list must not read beyond it; the button falls back to its plain colour.
    reader.nextletter_quad.currframe = 3;  // past its one texture: drawn untextured
    const Letters letters = {{1, page("images/red_NMM_.gtx", 255, 0, 0)},
                             {1, page("images/green_NMM_.gtx", 0, 255, 0)}};
    const int grey = 178;  // the clear colour

    struct Case {
        const char* what;
        std::int32_t current;
        const Letters* shown;
        std::array<int, 3> centre;
    };
    const Letters noletters;
    const Case cases[] = {
        {"first page", 0, &letters, {255, 0, 0}},
        {"second page", 1, &letters, {0, 255, 0}},
        {"index past the last letter", 2, &letters, {grey, grey, grey}},
        {"index -1", -1, &letters, {grey, grey, grey}},
        {"no letters", 0, &noletters, {grey, grey, grey}},
    };
    // Counted from here, so a swap made during setup does not matter. The expected number rises by
    // one with each render, even when there is no page to show.
    int swaps = platform::headless::swapcount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reader.render(c.current, *c.shown);
        EXPECT_EQ(platform::headless::swapcount(), ++swaps) << "presented";
        const auto [r, g, b] = c.centre;
        expectcolour(400, 300, r, g, b, "page");
        // Buttons at 0.8 over the page: blue previous, untextured next.
        expectcolour(220, 25, r / 5, g / 5, b / 5 + 204, "previous button");
        expectcolour(340, 25, r / 5 + 204, g / 5 + 204, b / 5 + 204, "next button");
    }
    EXPECT_EQ(boxes().size(), 2u) << "only the missing close image was reported";

    // render draws only buttons in single-colour mode, so the page's red shows where the close
    // button stands.
    reader.closereader_quad.singlecolour = 0;
    reader.render(0, letters);
    expectcolour(460, 25, 255, 0, 0, "a button shaded per corner is not drawn");
}

TEST_F(LetterReader, OpensOnlyOnALetterTheHeroHolds)
{
    open(800, 600);
    CScene scene;
    // Fog is on both in the scene and in GL, so that the opening has something to switch off and a
    // refusal something to leave alone.
    scene.atmosphere.fog.enabled = 1;
    CAnimModelAccess& carried = scene.hero.animmodelaccess;
    glEnable(GL_FOG);
    EXPECT_FALSE(openletterreader(scene, 0, 7000)) << "no letters";
    carried.letters_vec.resize(2);
    // Valid indices for two letters are 0 and 1, so one past the end and -1 are both refused.
    EXPECT_FALSE(openletterreader(scene, 2, 7000));
    EXPECT_FALSE(openletterreader(scene, -1, 7000));
    EXPECT_EQ(carried.letterdisplayengine, CReader{}) << "refused openings change nothing";
    EXPECT_TRUE(glIsEnabled(GL_FOG));

    // The state a previous close leaves behind. Opening has to put it back to -1, because an open
    // reader in state 2 reports a close request, as the paging test shows.
    carried.letterdisplayengine.readerstate = 2;
    ASSERT_TRUE(openletterreader(scene, 1, 7000));
    EXPECT_EQ(carried.curletter_index, 1);
    EXPECT_EQ(carried.letterdisplayengine.readeropen, 1);
    EXPECT_EQ(carried.letterdisplayengine.readerstate, -1);
    // The opening tick is stored because close subtracts it to find the length of the pause.
    EXPECT_EQ(carried.letterdisplayengine.readeropentick, 7000u);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_EQ(platform::headless::showcounter(), 1);
}

} // namespace

} // namespace GAME_TEST_FILE
