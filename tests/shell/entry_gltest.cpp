/*
 * Runs the game's start-up, message loop and shutdown on the headless platform and checks what
 * they leave behind: window, configuration file, message boxes, menus, font, cursors and wave
 * volume. A test that needs files or a certain display answer puts them in place first, then calls
 * staticsetup and startapplication, and where needed runmessageloop and shutdownapplication. That
 * order matters, because the static set-up already loads the cursors and the start reads the
 * configuration. The state lies in process globals such as quitflag, screenwidth, fontengine and
 * the cursors, which the fixture resets around each test. A run can end through quitflag or
 * through a queued quit event, and the tests tell the two apart.
 */
#include "shell/entry.h"
#include "shell/fontengine.h"
#include "shell/gameconfig.h"
#include "shell/messageloop.h"
#include "shell/ogl.h"
#include "shell/startfiles.h"

#include "base/bytes.h"
#include "gui/guitextures.h"
#include "platform/headless/headless.h"
#include "render/texturetable.h"
#include "tests/common/imagefiles.h"
#include "support/shellsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The text is compared as a whole, so the line break and the spacing count too.
const std::string upgradebox =
    "Your drivers or graphics card may need to be upgraded!\n A log file (oglinitfail_log.txt)has been generated.";

// A 2 x 2 cursor of 32-bit pixels with its mask.
Bytes cursorfile()
{
    ByteWriter w;
    w.u16(0);
    w.u16(2); // cursor
    w.u16(1); // one image
    // 40 bytes of bitmap header, 16 of pixels and 8 of mask make 64. The mask needs one bit a
    // pixel, but each of its two rows is padded to four bytes.
    const std::uint32_t imagebytes = 40 + 2 * 2 * 4 + 2 * 4;
    w.bytes("\x02\x02\x00\x00", 4);
    w.u16(0); // hot spot
    w.u16(0);
    w.u32(imagebytes);
    // The image starts after the 6-byte file header and the single 16-byte directory entry, at
    // offset 22.
    w.u32(6 + 16);
    w.u32(40);
    w.i32(2);
    // The header counts the colour rows and the mask rows together, so a cursor two pixels high
    // gives 4 here.
    w.i32(4); // colour and mask
    w.u16(1);
    w.u16(32);
    // Fills the header up to the 40 bytes it announced: 4 + 4 + 4 + 2 + 2 are written before this,
    // and 24 remain.
    w.zeros(24);
    for (int i = 0; i < 4; ++i)
        w.u32(0xFF336699u);
    w.zeros(8);
    return w.data();
}

// The texture's level 0 as RGBA bytes; empty for texture 0.
Bytes texturepixels(GLuint texture)
{
    // Two entries that both have no texture then compare equal, as two empty vectors.
    if (texture == 0)
        return {};
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // Four bytes a pixel keep every row a multiple of four, so the default pack alignment adds no
    // padding: a 1 x 3 texture gives exactly 12 bytes. The texture stays bound afterwards.
    Bytes out(static_cast<std::size_t>(width * height * 4));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

// Start-up and shutdown in a fresh game folder, around the static set-up and tear-down.
// The offscreen context has no back buffer, so the capability check refuses it: the
// start-up goes on, and the run ends without a frame.
class Application : public testing::Test {
protected:
    // The globals outlive a test, so a quit or a screen size left by an earlier one in the same
    // process has to be wiped before the start looks at them.
    void SetUp() override
    {
        platform::headless::reset();
        quitflag = 0;
        screenwidth = screenheight = 0;
    }
    // Undoes staticsetup in reverse order, font globals before global objects, and frees the
    // cursors while the platform state they came from still stands.
    void TearDown() override
    {
        destroyfontglobals();
        destroyglobalobjects();
        // The game keeps its cursors to the end of the process; a test frees them.
        platform::freecursor(staticcursor);
        platform::freecursor(busycursor);
        // Cleared so that a later round or test in this process does not meet a pointer to a freed
        // cursor.
        staticcursor = busycursor = nullptr;
        platform::headless::reset();
        quitflag = 0;
    }
    // Kept out of SetUp because the cursors are loaded here: a test must be able to write its
    // files into the folder beforehand.
    void staticsetup()
    {
        initglobalobjects();
        initfontglobals();
    }

    // Belongs to the fixture object, so it keeps its files when a test calls TearDown and SetUp by
    // hand.
    WorkingFolder folder;
};

TEST_F(Application, FirstStartCreatesTheConfigurationAndShowsTheWindow)
{
    staticsetup();
    COGL& app = application();
    ASSERT_TRUE(startapplication(app));

    // Four little-endian 32-bit integers: 0x0320 is 800, 0x0258 is 600, and the last two are both
    // 0x32, which is 50.
    EXPECT_EQ(folder.read("gamcfg.cfg"),
              (Bytes{0x20, 0x03, 0, 0, 0x58, 0x02, 0, 0, 0x32, 0, 0, 0, 0x32, 0, 0, 0}));
    EXPECT_EQ(platform::headless::title(), "Ombrel_Saga");
    EXPECT_TRUE(platform::headless::windowshown());
    int width = 0, height = 0;
    ASSERT_TRUE(platform::drawablesize(width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(fscreenwidth, 800.0f);
    EXPECT_EQ(fscreenheight, 600.0f);
    // Index 1 is the menu entry for 800 x 600; it is also what a size outside the menu gives, as
    // the configured cases further down show.
    EXPECT_EQ(app.guiengine.resolution_inuse, 1);
    EXPECT_EQ(app.guiengine.volume_inuse, 50);
    EXPECT_EQ(platform::headless::wavevolumepercent(), 50);
    EXPECT_EQ(platform::headless::sounddevice(), platform::headless::SoundDevice::unopened)
        << "the start does not wait for the sound device";

    int x = 0, y = 0;
    ASSERT_TRUE(platform::cursorpos(x, y));
    // The pointer is put in the middle of the window: 800 / 2 and 600 / 2.
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Elements 2 and 3 are the width and height; 0 and 1 hold the origin.
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_NE(fontengine.listbase, 0u);
    // Asks the context itself, so a base number that no list stands behind would not pass.
    EXPECT_TRUE(glIsList(fontengine.listbase));

    // The menus were set up after the window showed: in this empty folder each of their
    // images, and the levels folder, is reported missing, and the start still goes on.
    const std::vector<std::string> boxes = errorboxtexts();
    ASSERT_FALSE(boxes.empty());
    // The capability check comes before the menus are loaded, so its box has to be the first one.
    EXPECT_EQ(boxes.front(), upgradebox);
    for (std::size_t i = 1; i < boxes.size(); ++i)
        EXPECT_THAT(boxes[i], testing::AnyOf("Cannot open output image my format file.", "Null pImage",
                                             "Unable to open levels directory"));
    // An image that could not be read still keeps its entry and path in the vector.
    EXPECT_TRUE(std::any_of(app.guiengine.guimaps_vec.begin(), app.guiengine.guimaps_vec.end(),
                            [](const CMaps& m) { return m.path == "images/bkgroundcopy_NMM_.gtx"; }));
    EXPECT_NE(folder.readtext("oglinitfail_log.txt").find("1.No support for back and front buffers"),
              std::string::npos);
    // The failed check does not make startapplication return false; it sets this flag, which ends
    // the run later.
    EXPECT_EQ(quitflag, 1);
}

// The start reads the font and the menus' images on a second thread while the window is
// made: the menus, their boxes in order and the font are those of a read in place.
TEST_F(Application, FilesReadWhileTheWindowIsMadeGiveWhatAReadInPlaceGives)
{
    std::filesystem::create_directory(folder / "images");
    // Two by two pixels of three bytes are 12 values.
    const Bytes rgb2x2 = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    Bytes cut = testimages::gtx(3, 2, 2, GL_RGB, rgb2x2);
    // One byte short of its announced size, the image must be turned down and its map left with
    // texture 0.
    cut.pop_back();
    // The rows of the four whole images are 6, 8, 1 and 4 bytes long. Two of these are no multiple
    // of four, OpenGL's default unpack alignment, so a wrong row stride would show up in the
    // pixels.
    folder.write("images/bkimage_NMM_.gtx", testimages::gtx(3, 2, 2, GL_RGB, rgb2x2));
    folder.write("images/bkgroundcopy_NMM_.gtx", cut);
    folder.write("images/Begincopy_NMM_.gtx", testimages::gtx(4, 2, 1, GL_RGBA, {1, 2, 3, 4, 5, 6, 7, 8}));
    folder.write("images/Exitcopy_NMM_.gtx", testimages::gtx(1, 1, 3, GL_LUMINANCE, {200, 100, 50}));
    folder.write("images/OKcopy_NMM_.gtx", testimages::gtx(4, 1, 1, GL_RGBA, {9, 8, 7, 6}));
    staticsetup();
    COGL& app = application();
    ASSERT_TRUE(startapplication(app));
    const std::vector<std::string> startboxes = errorboxtexts();

    // Without this the second list of boxes would begin with those of the start.
    platform::headless::clearmessageboxes();
    CGuiEngine inplace;
    inplace.loadgui(guiimagelists(1));
    std::vector<std::string> expected = errorboxtexts();
    // Loading the menus alone runs no capability check, so its box is added in front to make both
    // lists comparable in content and order.
    expected.insert(expected.begin(), upgradebox);
    EXPECT_EQ(startboxes, expected);

    const std::vector<CMaps>& started = app.guiengine.guimaps_vec;
    // Has to stop the test on a mismatch, since the loop uses one index for both vectors.
    ASSERT_EQ(started.size(), inplace.guimaps_vec.size());
    int textures = 0;
    for (std::size_t i = 0; i < started.size(); ++i) {
        SCOPED_TRACE(started[i].path);
        EXPECT_EQ(started[i].path, inplace.guimaps_vec[i].path);
        // Two loads give different texture names, so only having one or not is compared here; the
        // pixels are compared next.
        EXPECT_EQ(started[i].texid != 0, inplace.guimaps_vec[i].texid != 0);
        EXPECT_EQ(texturepixels(started[i].texid), texturepixels(inplace.guimaps_vec[i].texid));
        // The comparison adds 1 for an entry with a texture and 0 otherwise. Five files were
        // written and one was cut, which leaves 4.
        textures += started[i].texid != 0;
    }
    EXPECT_EQ(textures, 4) << "the four whole images";
    EXPECT_NE(app.guiengine.titlebutton_quads[0].currenttexture(), 0u);
    EXPECT_EQ(app.guiengine.background_quad.currenttexture(), 0u) << "the cut image";
    // These textures came from the second load, so the application's shutdown does not know them;
    // they must go while the context still exists.
    deletetextures(inplace.guimaps_vec);

    // Reads the outlines once more on this thread, to compare with the metrics the start took over
    // from its reader.
    const CFontEngine::CFontOutlines font = CFontEngine::readoutlines();
    ASSERT_TRUE(font.opened);
    for (std::size_t code = 0; code < CFontEngine::glyphcount; ++code) {
        SCOPED_TRACE(code);
        const CFontEngine::CGlyphMetrics& got = fontengine.glyphmetrics[code];
        // Exact equality is right for these values: the same font read twice must give the same
        // numbers, with no tolerance.
        EXPECT_EQ(got.cellincx, font.metrics[code].cellincx);
        EXPECT_EQ(got.blackboxx, font.metrics[code].blackboxx);
        EXPECT_EQ(got.blackboxy, font.metrics[code].blackboxy);
        EXPECT_EQ(got.originx, font.metrics[code].originx);
        EXPECT_EQ(got.originy, font.metrics[code].originy);
    }
    EXPECT_GT(fontengine.textwidth("Loading..."), 0.0f);
    shutdownapplication(app);
}

TEST_F(Application, FailedCheckRunsNoFrameAndEndsWithExitCodeZero)
{
    staticsetup();
    COGL& app = application();
    // Covers start, loop and shutdown in one call, so the window and the font lists are already
    // gone when it returns.
    EXPECT_EQ(runapplication(app), 0);
    EXPECT_EQ(platform::headless::swapcount(), 0) << "no frame ran";
    // The headless record of the window having been shown outlasts the window, which the next
    // check finds destroyed.
    EXPECT_TRUE(platform::headless::windowshown()) << "the window was still shown";
    EXPECT_FALSE(platform::windowexists());
    EXPECT_EQ(fontengine.listbase, 0u);
}

TEST_F(Application, ShutdownPutsBackWhatTheStartTook)
{
    staticsetup();
    COGL& app = application();
    ASSERT_TRUE(startapplication(app));
    ASSERT_EQ(platform::headless::wavevolumepercent(), 50);
    // A single byte is enough, as the headless playwave accepts it and just has to leave an open
    // sound for the shutdown to close.
    folder.write("shot.wav", {0});
    std::string error;
    ASSERT_GT(platform::playwave("shot.wav", error), 0) << error;

    shutdownapplication(app);
    EXPECT_EQ(platform::headless::wavevolumepercent(), 100) << "the volume found at start";
    // Asserted because the next line takes element 0.
    ASSERT_EQ(platform::headless::playedsounds().size(), 1u);
    EXPECT_TRUE(platform::headless::playedsounds()[0].closed);
    EXPECT_EQ(fontengine.listbase, 0u) << "lists deleted before the context went";
    EXPECT_FALSE(platform::windowexists());
    int width = 0, height = 0;
    EXPECT_FALSE(platform::drawablesize(width, height)) << "no GL context left";
}

// One configuration file and the state expected after starting with it.
struct ConfiguredCase {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    std::int32_t volume;
    // Expected menu entry: 640 gives 0 and 1024 gives 2, while 1280 and 801, which the menus do
    // not offer, fall back to 1 although the window keeps the size from the file.
    std::int32_t resolutionindex;
};

class ConfiguredStart : public Application, public testing::WithParamInterface<ConfiguredCase> {};

TEST_P(ConfiguredStart, WindowMenusAndVolumeFollowTheFile)
{
    const ConfiguredCase& c = GetParam();
    CGameConfig configured;
    configured.screenwidth = c.width;
    configured.screenheight = c.height;
    // Differs from the 50 of a newly created file, so a file written anew with defaults would be
    // noticed in the byte comparison.
    configured.reserved = 7;
    configured.volume = c.volume;
    // Saved before the start, which therefore reads a configuration instead of creating one.
    ASSERT_TRUE(configured.save(folder.str()));
    const Bytes file = folder.read("gamcfg.cfg");
    staticsetup();
    COGL& app = application();
    ASSERT_TRUE(startapplication(app));

    int width = 0, height = 0;
    ASSERT_TRUE(platform::drawablesize(width, height));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(screenwidth, c.width);
    EXPECT_EQ(fscreenheight, static_cast<float>(c.height));
    EXPECT_EQ(app.guiengine.resolution_inuse, c.resolutionindex);
    // The entry in use and the chosen one must agree after a start; the cast only matches the
    // unsigned type of the latter.
    EXPECT_EQ(app.guiengine.resolution_chosen, static_cast<std::uint32_t>(c.resolutionindex));
    EXPECT_EQ(app.guiengine.volume_inuse, c.volume);
    EXPECT_EQ(app.guiengine.volume_chosen, static_cast<std::uint32_t>(c.volume));
    EXPECT_EQ(platform::headless::wavevolumepercent(), c.volume);
    int x = 0, y = 0;
    ASSERT_TRUE(platform::cursorpos(x, y));
    // Integer division on both sides: the odd size 801 x 601 puts the pointer at 400, 300.
    EXPECT_EQ(x, c.width / 2);
    EXPECT_EQ(y, c.height / 2);
    EXPECT_EQ(folder.read("gamcfg.cfg"), file) << "a file that was read is not rewritten";

    shutdownapplication(app);
    // Back to the level found at the start, whatever the file asked for, a volume of 0 included.
    EXPECT_EQ(platform::headless::wavevolumepercent(), 100);
}

// The last argument names each instance after its case, so the names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, ConfiguredStart,
                         testing::Values(ConfiguredCase{"large", 1024, 768, 30, 2},
                                         ConfiguredCase{"small", 640, 480, 0, 0},
                                         ConfiguredCase{"widthTheMenusDoNotOffer", 1280, 1024, 100, 1},
                                         ConfiguredCase{"oddSize", 801, 601, 75, 1}),
                         [](const testing::TestParamInfo<ConfiguredCase>& info) { return info.param.name; });

// An answer of the display to the mode request, with the box and the quit event that must follow
// from it.
struct DisplayCase {
    const char* name;
    platform::DisplayModeChange answer;
    const char* box; // empty: none about the display
    bool quitqueued;
};

class DisplayMode : public Application, public testing::WithParamInterface<DisplayCase> {};

// The window has its size before the display is asked for the mode.
TEST_P(DisplayMode, TheDisplaysAnswerDecidesBoxAndQuit)
{
    const DisplayCase& c = GetParam();
    // Must be set before the start, which is when the display is asked.
    platform::headless::setdisplaymodechange(c.answer);
    staticsetup();
    COGL& app = application();
    ASSERT_TRUE(startapplication(app));

    const std::vector<std::string> boxes = errorboxtexts();
    // Counts both display texts in every case, so a box that belongs to another answer fails too.
    // For modeUnreadable the expected counts are 0 and 1. The capability box is in the list as
    // well and is ignored.
    for (const char* text : {"Display Mode Not Compatible", "Could Not Enum Display Settings"})
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), text), std::string(c.box) == text ? 1 : 0) << text;
    EXPECT_EQ(platform::isfullscreen(), c.answer == platform::DisplayModeChange::done);
    EXPECT_TRUE(platform::headless::windowshown()) << "the start-up went on";
    platform::Event event;
    // The quit is looked for in the event queue and not in quitflag, which the capability check
    // sets in all three cases.
    const bool queued = platform::pollevent(event);
    EXPECT_EQ(queued, c.quitqueued);
    if (queued) {
        EXPECT_EQ(event.type, platform::EventType::quit);
    }
    shutdownapplication(app);
}

// A refusal is the one answer here that queues a quit; an unreadable current mode shows its box
// and goes on in a window.
INSTANTIATE_TEST_SUITE_P(
    Answers, DisplayMode,
    testing::Values(DisplayCase{"modeSet", platform::DisplayModeChange::done, "", false},
                    DisplayCase{"modeRefused", platform::DisplayModeChange::refused, "Display Mode Not Compatible", true},
                    DisplayCase{"modeUnreadable", platform::DisplayModeChange::nocurrentmode,
                                "Could Not Enum Display Settings", false}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

TEST_F(Application, ARefusedDisplayModeEndsWithoutAFrameAndExitCodeZero)
{
    platform::headless::setdisplaymodechange(platform::DisplayModeChange::refused);
    staticsetup();
    // The capability check of the offscreen context would end the run by itself.
    COGL& app = application();
    ASSERT_TRUE(startapplication(app));
    // Cleared so that the quit event queued by the refusal has to stop the loop on its own.
    quitflag = 0;
    CFrameThrottle throttle;
    int frames = 0;
    // The callback stands for one frame, so a count of 0 means the loop saw the quit before
    // drawing.
    runmessageloop(app, throttle, [&] { ++frames; });
    EXPECT_EQ(frames, 0);
    shutdownapplication(app);
    EXPECT_FALSE(platform::windowexists());
}

// A refused size would refuse every later start before a menu could change it: the box and
// the exit stay, the file goes back to the default size (the rest of it kept), and standard
// error says so. When the default size itself is refused the file is left as it is.
TEST_F(Application, ARefusedScreenSizeGoesBackToTheDefaultForTheNextStart)
{
    struct Case {
        const char* name;
        std::int32_t width, height;
        const char* line;
    };
    const Case cases[] = {
        {"large", 1024, 768, "INFORMATION: The display refused 1024x768; gamcfg.cfg now holds 800x600 for the next start."},
        {"default", 800, 600, "INFORMATION: The display refused 800x600, the default screen size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGameConfig configured;
        configured.screenwidth = c.width;
        configured.screenheight = c.height;
        configured.reserved = 7;
        configured.volume = 30;
        // Both rounds use the same folder, so this replaces the file the round before left there.
        ASSERT_TRUE(configured.save(folder.str()));
        const Bytes before = folder.read("gamcfg.cfg");
        platform::headless::setdisplaymodechange(platform::DisplayModeChange::refused);
        staticsetup();
        COGL& app = application();
        // Captures only what the start itself prints; the captured text is fetched before any
        // other check runs.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(startapplication(app));
        const std::string err = testing::internal::GetCapturedStderr();
        const std::vector<std::string> boxes = errorboxtexts();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Display Mode Not Compatible"), 1);
        EXPECT_THAT(err, testing::HasSubstr(c.line));
        platform::Event event;
        ASSERT_TRUE(platform::pollevent(event));
        EXPECT_EQ(event.type, platform::EventType::quit);
        shutdownapplication(app);

        CGameConfig next;
        // Reads what the next start would read. In both rounds the size is 800 x 600, while 7 and
        // 30 show that the other values were carried over.
        ASSERT_TRUE(next.loadorcreate(folder.str()));
        EXPECT_EQ(next.screenwidth, 800);
        EXPECT_EQ(next.screenheight, 600);
        EXPECT_EQ(next.reserved, 7);
        EXPECT_EQ(next.volume, 30);
        // For the default size the bytes must be unchanged too, not just the values.
        if (c.width == 800) {
            EXPECT_EQ(folder.read("gamcfg.cfg"), before) << "nothing to go back to";
        }
        // Gives the second round fresh globals, an empty box list and an empty event queue. The
        // SetUp after the last round is matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// A box may be shown from a forked copy of the process, which hangs when another thread held
// a lock at the fork: the capability check's box (the offscreen context has no back buffer)
// comes once the menus' images have been read.
TEST_F(Application, TheCapabilityBoxWaitsForTheStartsImageReading)
{
    staticsetup();
    COGL& app = application();
    // Window and context are made by hand because startapplication would use its own file reader;
    // here initgraphics must get the one built below.
    ASSERT_TRUE(platform::createwindow("start", 800, 600, 24));
    ASSERT_TRUE(app.createglwindow());
    // Declared before files, so they are destroyed after it: the reader holds references to them.
    // The mutex guards released, while ended is atomic because the test reads it without the lock.
    std::mutex mutex;
    std::condition_variable letgo;
    bool released = false;
    std::atomic<bool> ended = false;
    CStartFiles files(
        [&] {
            // Held until the test lets go, or for a second should the start wait for it.
            std::unique_lock lock(mutex);
            // If initgraphics waits for the reader, nobody releases it, the second runs out and
            // ended becomes true. If it does not wait, it returns while ended is still false.
            letgo.wait_for(lock, std::chrono::seconds(1), [&] { return released; });
            ended = true;
            return CGuiEngine::ImagesRead{};
        },
        "");
    initgraphics(app, files);
    // Taken before the release below, which would let the reader finish and hide a start that had
    // not waited.
    const bool endedbeforebox = ended;
    {
        // Set under the mutex so that the reader cannot miss the change between testing the flag
        // and going to sleep; the block ends before the notify so it can take the lock at once.
        const std::lock_guard lock(mutex);
        released = true;
    }
    letgo.notify_all();
    files.finish();

    EXPECT_THAT(errorboxtexts(), testing::Contains(upgradebox));
    EXPECT_TRUE(endedbeforebox) << "a box came while the images were still being read";
    EXPECT_EQ(quitflag, 1);
    // No shutdownapplication runs in this test, so the window is taken down here.
    platform::destroywindow();
}

TEST_F(Application, ConfigurationNeitherReadNorCreatedEndsTheRunBeforeItsFirstFrame)
{
    // A folder in the file's place can be neither read nor replaced.
    std::filesystem::create_directory(folder / "gamcfg.cfg");
    staticsetup();
    COGL& app = application();
    ASSERT_TRUE(startapplication(app));

    const std::vector<std::string> boxes = errorboxtexts();
    ASSERT_FALSE(boxes.empty());
    // The configuration is handled before the graphics, so this box precedes the one of the
    // capability check.
    EXPECT_EQ(boxes.front(), "Cannot create game configuration file.");
    EXPECT_EQ(quitflag, 1);
    EXPECT_TRUE(platform::headless::windowshown());
    int width = 0, height = 0;
    // Without a configuration the window still gets the default size.
    ASSERT_TRUE(platform::drawablesize(width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // 100 is the menus' own value, not the 50 that a newly created file would have set.
    EXPECT_EQ(app.guiengine.volume_inuse, 100) << "the menus keep their defaults";
    EXPECT_EQ(app.guiengine.resolution_inuse, 1);

    CFrameThrottle throttle;
    int frames = 0;
    runmessageloop(app, throttle, [&] { ++frames; });
    EXPECT_EQ(frames, 0);
    shutdownapplication(app);
    // Neither the start nor the shutdown may have replaced the folder with a file.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "gamcfg.cfg"));
}

TEST_F(Application, CursorsLoadFromTheGameFolderAndAMissingOneIsNull)
{
    std::filesystem::create_directory(folder / "images");
    // Written before staticsetup, which is where the cursors are loaded.
    folder.write("images/static_cursor.cur", cursorfile());
    staticsetup();
    EXPECT_NE(staticcursor, nullptr);
    EXPECT_EQ(busycursor, nullptr) << "no images/anim_cursor.ani";
    EXPECT_EQ(application().makeworldgbn.busy, 1);

    ASSERT_TRUE(startapplication(application()));
    // The same pointer, not a copy: the window uses the cursor that the static set-up loaded.
    EXPECT_EQ(platform::headless::currentcursor(), staticcursor) << "the window's cursor";
    shutdownapplication(application());
}

TEST_F(Application, MissingCursorsStillStart)
{
    staticsetup();
    EXPECT_EQ(staticcursor, nullptr);
    EXPECT_EQ(busycursor, nullptr);
    ASSERT_TRUE(startapplication(application()));
    // A null cursor is passed through to the window and does not stop the start.
    EXPECT_EQ(platform::headless::currentcursor(), nullptr);
    shutdownapplication(application());
}

} // namespace

} // namespace GAME_TEST_FILE
