/*
 * Checks the output of the game folder generator, from single pixels up to whole folders. The
 * canvas tests measure shape coverage and send a small picture through each encoder and back
 * through `loadimage`. The folder tests read the shared folder behind `generated::folder()` and
 * `generated::bytes()`, which they only read; tests that write files do so in a `ScratchFolder` of
 * their own. Images, cursors and levels go through the program's own loaders, while the shot
 * sounds are parsed here by `readwave`, so their header is checked independently. No GL context is
 * created: images are judged by their decoded pixels.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "platform/common/internal.h"
#include "platform/platform.h"
#include "render/image.h"
#include "scene/levelreaders_items.h"
#include "tests/tools/support/generated.h"
#include "tools/gamefolder.h"
#include "tools/gamefolder_canvas.h"

namespace GAME_TEST_FILE {

namespace {

namespace fs = std::filesystem;
using gamefolder::Canvas;
using gamefolder::rgb;

// ---- The painter's coverage and the two image encodings

TEST(GameFolderCanvas, CoverageFollowsTheNonZeroRule)
{
    // A 4 x 4 square on whole pixels, a hole cut in a ring, and a pixel half covered.
    const std::vector<float> square = gamefolder::coverage(8, 8, gamefolder::rectangle(2, 2, 6, 6));
    // Coverage is stored row by row, so the index is y * width + x. Pixel (3, 3) lies inside the
    // square that spans 2 to 6.
    EXPECT_FLOAT_EQ(square[3 * 8 + 3], 1.0f);
    EXPECT_FLOAT_EQ(square[1 * 8 + 1], 0.0f);
    // Pixel (6, 6) spans 6 to 7 and so starts where the square ends: the far edge must not spill
    // into it.
    EXPECT_FLOAT_EQ(square[6 * 8 + 6], 0.0f);

    const std::vector<float> ring = gamefolder::coverage(32, 32, gamefolder::ring(16, 16, 12, 6));
    EXPECT_FLOAT_EQ(ring[16 * 32 + 16], 0.0f) << "the hole";
    // Pixel 25 on the middle row starts 9 to the right of the centre at 16, between the inner
    // radius 6 and the outer radius 12.
    EXPECT_FLOAT_EQ(ring[16 * 32 + 25], 1.0f) << "the band";

    const std::vector<float> half = gamefolder::coverage(4, 4, gamefolder::rectangle(0, 0, 1.5, 4));
    // Pixel 1 of the top row spans 1 to 2 and the rectangle ends at 1.5, which leaves it half
    // covered.
    EXPECT_FLOAT_EQ(half[1], 0.5f);

    // Two overlapping shapes put together stay filled where they overlap.
    const std::vector<float> both = gamefolder::coverage(
        8, 8, gamefolder::combined(gamefolder::rectangle(0, 0, 5, 8), gamefolder::rectangle(3, 0, 8, 8)));
    // Pixel (4, 4) lies in both rectangles, 0 to 5 and 3 to 8. An even-odd rule would count two
    // layers as outside and leave a gap here.
    EXPECT_FLOAT_EQ(both[4 * 8 + 4], 1.0f);
}

// The image loader hands the first stored row to GL as the bottom of the texture: the
// canvas's bottom-left pixel must come first, in red-green-blue order.
TEST(GameFolderCanvas, EncodedImagesLoadBottomRowFirst)
{
    Canvas c(4, 2, rgb(0, 0, 0));
    // Canvas rows count downwards from the top, so in a canvas two rows high y = 1 is the bottom
    // row. The four values of each colour all differ, so swapped channels or flipped rows show up.
    c.at(0, 1) = rgb(10, 20, 30, 40);   // bottom left
    c.at(3, 0) = rgb(200, 150, 100, 50); // top right
    generated::ScratchFolder dir("gamefolder_encode");
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::int32_t channels;
        std::int32_t format;
    } cases[] = {
        {"a.tga", gamefolder::encodetga(c, true), 4, GL_RGBA},
        {"b.tga", gamefolder::encodetga(c, false), 3, GL_RGB},
        {"c_NMM_.gtx", gamefolder::encodegtx(c, true), 4, GL_RGBA},
        {"d.gtx", gamefolder::encodegtx(c, false), 3, GL_RGB},
    };
    // Each encoding is written both with and without alpha. The file name matters as well: `_NMM_`
    // in it makes the loader report an image without mipmaps, and one case carries it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path = (dir.path() / k.name).string();
        ASSERT_TRUE(writefileatomic(path, k.bytes));
        const std::optional<tImageTGA> image = loadimage(path);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 4);
        EXPECT_EQ(image->height, 2);
        EXPECT_EQ(image->channels, k.channels);
        EXPECT_EQ(image->format, k.format);
        EXPECT_EQ(image->mipmap, k.name.find("_NMM_") == std::string::npos);
        const std::uint8_t* first = image->pixels.data();
        EXPECT_EQ((std::array<int, 3>{first[0], first[1], first[2]}), (std::array<int, 3>{10, 20, 30}));
        // The last pixel starts one pixel's worth of channels before the end: 4 x 2 pixels make 32
        // bytes with alpha, so it starts at 28, and 24 bytes without, so it starts at 21. It must
        // be the canvas's top right.
        const std::uint8_t* last = &image->pixels[image->pixels.size() - static_cast<std::size_t>(k.channels)];
        EXPECT_EQ((std::array<int, 3>{last[0], last[1], last[2]}), (std::array<int, 3>{200, 150, 100}));
        if (k.channels == 4) {
            EXPECT_EQ(first[3], 40);
            EXPECT_EQ(last[3], 50);
        }
    }
}

// ---- The folder

TEST(GameFolder, HoldsEveryFileTheGameReadsAtStart)
{
    // Paths are relative to the folder's root, in the form the game uses when it runs inside the
    // folder.
    const std::vector<std::string> menu = generated::menuimagepaths();
    EXPECT_EQ(menu.size(), 15u);
    std::vector<std::string> expected = menu;
    expected.insert(expected.end(), {gamefolder::staticcursorpath, gamefolder::busycursorpath,
                                     "levels/Tolvan2/level.lbn", "levels/Courtyard/level.lbn"});
    // Weapon types run from 0 to 4, and each has a shot sound file of its own.
    for (int type = 0; type < 5; ++type)
        expected.push_back(weaponshotsound(type));
    for (const std::string& path : expected)
        EXPECT_TRUE(fs::is_regular_file(generated::folder() / path)) << path;
    // The game bakes its grids and writes its own files; the generator leaves them to it.
    for (const char* path : {"levels/Tolvan2/world.gbn", "gamcfg.cfg", "ldata.lbn"})
        EXPECT_FALSE(fs::exists(generated::folder() / path)) << path;
}

TEST(GameFolder, MenuImagesAreButtonsOfTheirOwn)
{
    // Each image loads, holds no mipmaps, and no two are the same picture: every button
    // carries its own label or arrow.
    std::set<std::vector<std::uint8_t>> pictures;
    for (const std::string& path : generated::menuimagepaths()) {
        SCOPED_TRACE(path);
        const std::optional<tImageTGA> image = loadimage((generated::folder() / path).string());
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->mipmap);
        EXPECT_GE(image->width, 64);
        // Power-of-two sides keep the images good for any GL 1.x driver.
        EXPECT_EQ(image->width & (image->width - 1), 0);
        // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is
        // 64.
        EXPECT_EQ(image->height & (image->height - 1), 0);
        // `insert` reports false when an equal pixel array is already in the set, so one pass
        // compares each image with all those before it.
        EXPECT_TRUE(pictures.insert(image->pixels).second) << "same picture as another menu image";
    }
}

TEST(GameFolder, ButtonLabelsAreDrawnInTheOutlineFont)
{
    // The label font is shared state: `drawlabel` takes no font argument and uses whichever is
    // open. A machine without an outline font skips the test instead of failing it.
    if (!gamefolder::openlabelfont(""))
        GTEST_SKIP() << "no outline font installed";
    // The same plate with and without its label: the label changes many pixels.
    Canvas plain(128, 64);
    Canvas labelled(128, 64);
    // Both canvases start out fully clear, so any pixel whose alpha differs was touched by the
    // label or its outline.
    gamefolder::drawlabel(labelled, "OK", 64, 42, 36, rgb(255, 255, 255), rgb(0, 0, 0), 2);
    gamefolder::closelabelfont();
    int changed = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            changed += labelled.at(x, y).a != plain.at(x, y).a;
    EXPECT_GT(changed, 200);
    // Without the font the text is left out, never drawn as something else.
    Canvas nofont(128, 64);
    // The same call as before, now that `closelabelfont` has run: it must leave the canvas clear.
    // The assertion stops at the first wrong pixel instead of reporting thousands.
    gamefolder::drawlabel(nofont, "OK", 64, 42, 36, rgb(255, 255, 255), rgb(0, 0, 0), 2);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(nofont.at(x, y).a, 0.0f);
}

TEST(GameFolder, CursorsLoadThroughThePlatform)
{
    platform::CursorHandle arrow = platform::loadcursor((generated::folder() / gamefolder::staticcursorpath).string());
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->frames.size(), 1u);
    const platform::CursorImage& image = arrow->frames[0];
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(image.hotx, 1);
    EXPECT_EQ(image.hoty, 1);
    // Alpha is the last of four bytes per pixel in rows of 32 pixels: for (2, 4) the index is (4 *
    // 32 + 2) * 4 + 3 = 523.
    auto alpha = [&](int x, int y) { return image.rgba[(static_cast<std::size_t>(y) * 32 + x) * 4 + 3]; };
    EXPECT_GT(alpha(2, 4), 200) << "the arrow's tip is drawn";
    EXPECT_EQ(alpha(28, 4), 0) << "beside the arrow the cursor is clear";
    platform::freecursor(arrow);

    platform::CursorHandle busy = platform::loadcursor((generated::folder() / gamefolder::busycursorpath).string());
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->frames.size(), 8u);
    EXPECT_EQ(busy->steps.size(), 8u);
    EXPECT_EQ(busy->cycle, 800u);
    // It turns: successive frames differ, and the animation walks through them in order.
    EXPECT_NE(busy->frames[0].rgba, busy->frames[1].rgba);
    EXPECT_EQ(busy->frameat(0), 0u);
    // Eight steps share a cycle of 800, 100 each if they are equal, so time 350 falls in the
    // fourth step, which shows frame 3.
    EXPECT_EQ(busy->frameat(350), 3u);
    platform::freecursor(busy);
}

// A PCM wave read field by field.
struct Wave {
    // Samples are held as signed 16-bit values, so they mean something only when `bits` is 16.
    // `readwave` does not insist on that; the caller checks it.
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::vector<std::int16_t> samples;
};

// Accepts just the plainest layout: the RIFF header, a 16-byte format chunk, then one data chunk
// that runs to the end of the file. On false, `wave` may be partly filled and must not be used.
bool readwave(const std::vector<std::uint8_t>& bytes, Wave& wave)
{
    ByteReader r(bytes);
    char tag[4];
    std::uint32_t size = 0, fmtsize = 0, byterate = 0, datasize = 0;
    std::uint16_t align = 0;
    r.bytes(tag, 4);
    // The RIFF size leaves out the tag and the size field itself, 8 bytes: a file of 1044 bytes
    // stores 1036. The size is read before the subtraction, so a file too short to hold it is
    // refused before `bytes.size() - 8` could wrap round.
    if (std::memcmp(tag, "RIFF", 4) != 0 || !r.u32(size) || size != bytes.size() - 8)
        return false;
    r.bytes(tag, 4);
    if (std::memcmp(tag, "WAVE", 4) != 0)
        return false;
    r.bytes(tag, 4);
    r.u32(fmtsize);
    // The six fields read next take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes. A longer format chunk would
    // put the data tag out of step with these reads.
    if (std::memcmp(tag, "fmt ", 4) != 0 || fmtsize != 16)
        return false;
    r.u16(wave.format);
    r.u16(wave.channels);
    r.u32(wave.rate);
    r.u32(byterate);
    r.u16(align);
    r.u16(wave.bits);
    r.bytes(tag, 4);
    r.u32(datasize);
    // `ok()` answers here for the earlier reads whose results were not looked at. The derived
    // fields must agree with the basic ones: mono 16-bit sound at 22050 samples a second needs a
    // byte rate of 44100 and an alignment of 2.
    if (!r.ok() || std::memcmp(tag, "data", 4) != 0 || datasize != r.remaining() ||
        byterate != wave.rate * wave.channels * wave.bits / 8 || align != wave.channels * wave.bits / 8)
        return false;
    // Two bytes make one sample, so 1000 bytes of data give 500 samples.
    wave.samples.resize(datasize / 2);
    for (std::int16_t& s : wave.samples)
        r.i16(s);
    return r.ok();
}

TEST(GameFolder, ShotSoundsAreShortDistinctPcmWaves)
{
    std::set<std::size_t> lengths;
    for (int type = 0; type < 5; ++type) {
        SCOPED_TRACE(weaponshotsound(type));
        Wave wave;
        ASSERT_TRUE(readwave(generated::bytes(weaponshotsound(type)), wave));
        EXPECT_EQ(wave.format, 1);
        EXPECT_EQ(wave.channels, 1);
        EXPECT_EQ(wave.bits, 16);
        // Dividing by the rate alone gives seconds because the sound has one channel; stereo would
        // count each moment twice.
        const double seconds = static_cast<double>(wave.samples.size()) / wave.rate;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, 1.0);
        // Loud at the start, quiet at the end: a shot, not a hum or a click.
        int peak = 0;
        // The peak is sought in the first tenth of the samples only, so a sound that swells later
        // fails. Widening to int before `abs` keeps -32768 in range.
        for (std::size_t i = 0; i < wave.samples.size() / 10; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(wave.samples[i])));
        EXPECT_GT(peak, 20000);
        EXPECT_LT(std::abs(static_cast<int>(wave.samples.back())), 200);
        lengths.insert(wave.samples.size());
    }
    // Lengths stand in for the sounds themselves: two weapons whose waves have the same number of
    // samples fail here, even if the samples differ.
    EXPECT_EQ(lengths.size(), 5u) << "each weapon sounds its own";
}

TEST(GameFolder, SecondRunChangesNothingAndKeepsTheGamesFiles)
{
    generated::ScratchFolder dir("gamefolder_rerun");
    const std::string root = dir.path().string();
    std::string error;
    ASSERT_TRUE(gamefolder::writegamefolder(root, error)) << error;

    // What the game writes in the folder, and the times of everything written so far.
    const std::vector<std::uint8_t> grid{1, 2, 3}, config{4, 5}, records{};
    // These three files belong to the game, not the generator. They are written before the times
    // are collected, so the second run is held to leaving them alone too.
    ASSERT_TRUE(writefileatomic(root + "/levels/Tolvan2/world.gbn", grid));
    ASSERT_TRUE(writefileatomic(root + "/gamcfg.cfg", config));
    ASSERT_TRUE(writefileatomic(root + "/ldata.lbn", records));
    std::vector<std::pair<fs::path, fs::file_time_type>> times;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir.path()))
        if (e.is_regular_file())
            times.emplace_back(e.path(), e.last_write_time());

    ASSERT_TRUE(gamefolder::writegamefolder(root, error)) << error;
    // An equal write time shows that the file was not written again, which equal contents alone
    // could not show.
    for (const auto& [path, time] : times)
        EXPECT_EQ(fs::last_write_time(path), time) << path;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(readwholefile(root + "/levels/Tolvan2/world.gbn", bytes));
    EXPECT_EQ(bytes, grid);
    ASSERT_TRUE(readwholefile(root + "/gamcfg.cfg", bytes));
    EXPECT_EQ(bytes, config);

    // Same bytes as the folder written by another run.
    for (const auto& [path, time] : times) {
        const std::string relative = fs::relative(path, dir.path()).string();
        // The shared folder has no counterpart for the game's own files, so they are left out of
        // the comparison.
        if (relative == "levels/Tolvan2/world.gbn" || relative == "gamcfg.cfg" || relative == "ldata.lbn")
            continue;
        ASSERT_TRUE(readwholefile(path.string(), bytes));
        EXPECT_EQ(bytes, generated::bytes(relative)) << relative;
    }

    // A damaged file is put right. A level file put right takes its stale grid with it (the
    // installation builds it anew); an unchanged level keeps its grid.
    ASSERT_TRUE(writefileatomic(root + "/images/target.tga", {0, 1}));
    ASSERT_TRUE(writefileatomic(root + "/levels/Tolvan2/level.lbn", {0, 1}));
    // Courtyard's level file is left intact, so its grid is the counterpart to Tolvan2's: the one
    // must survive the run that removes the other.
    ASSERT_TRUE(writefileatomic(root + "/levels/Courtyard/world.gbn", grid));
    ASSERT_TRUE(gamefolder::writegamefolder(root, error)) << error;
    ASSERT_TRUE(readwholefile(root + "/images/target.tga", bytes));
    EXPECT_EQ(bytes, generated::bytes("images/target.tga"));
    ASSERT_TRUE(readwholefile(root + "/levels/Tolvan2/level.lbn", bytes));
    EXPECT_EQ(bytes, generated::bytes("levels/Tolvan2/level.lbn"));
    EXPECT_FALSE(fs::exists(root + "/levels/Tolvan2/world.gbn"));
    ASSERT_TRUE(readwholefile(root + "/levels/Courtyard/world.gbn", bytes));
    EXPECT_EQ(bytes, grid);
}

TEST(GameFolder, FolderThatCannotBeMadeIsReported)
{
    // A regular file already holds the name, so no directory can be created there. The generator
    // must return false and fill in `error` with a message that names the path.
    generated::ScratchFolder dir("gamefolder_blocked");
    // A file where the folder should be.
    ASSERT_TRUE(writefileatomic((dir.path() / "blocked").string(), {1}));
    std::string error;
    EXPECT_FALSE(gamefolder::writegamefolder((dir.path() / "blocked").string(), error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
}

TEST(GameFolder, EveryImageALevelNamesIsInTheFolder)
{
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels()) {
        SCOPED_TRACE(level.name);
        // Letter button images are listed apart from the scene's maps, so both lists are joined
        // before the files are loaded.
        std::vector<std::string> paths(level.level.letterbuttons.begin(), level.level.letterbuttons.end());
        for (const CMaps& entry : level.level.scene.maps_vec)
            paths.push_back(entry.path);
        for (const std::string& path : paths) {
            const std::optional<tImageTGA> image = loadimage((generated::folder() / path).string());
            ASSERT_TRUE(image) << path;
            EXPECT_EQ(image->mipmap, path.find("_NMM_") == std::string::npos);
        }
    }
}

// The town's fountain throws drops of water, a see-through pale blue fading out at the rim,
// where the braziers keep their flames of the blast images.
TEST(GameFolder, TheFountainThrowsDropsOfWaterAndTheBraziersKeepTheirFlames)
{
    const auto town = gamefolder::town();
    // Billboards hold only texture ids; the level's map entries tie each id to an image path. An
    // id that no entry has gives an empty path, which fails the checks below.
    const auto imageof = [&](std::uint32_t texid) {
        for (const CMaps& entry : town.scene.maps_vec)
            if (entry.texid == texid)
                return entry.path;
        return std::string();
    };
    // The counts prove that the loops met something: without them, a renamed model would let the
    // test pass with no billboard checked.
    int sprays = 0, flames = 0;
    for (const CModelEx& object : town.scene.models_vec) {
        if (object.model.name == "fountain_spray")
            for (const CParticleEmitter& emitter : object.particleemittermanager_model.particleemitter_vec)
                for (const CBillBoard& drop : emitter.emitterbillboards) {
                    ASSERT_EQ(drop.texture_ids_vec.size(), 1u);
                    EXPECT_EQ(imageof(drop.texture_ids_vec[0]), gamefolder::imagepath::droplet);
                    ++sprays;
                }
        if (object.model.name == "brazier")
            for (const CBillBoard& flame : object.billboardsmanager_model.billboards_vec)
                for (std::uint32_t texid : flame.texture_ids_vec) {
                    // Finding the text at position 0 means that the path starts with it, so any of
                    // the blast images will do.
                    EXPECT_EQ(imageof(texid).find("images/blast"), 0u) << imageof(texid);
                    ++flames;
                }
    }
    EXPECT_GT(sprays, 0);
    EXPECT_GT(flames, 0);

    const std::optional<tImageTGA> image = loadimage((generated::folder() / gamefolder::imagepath::droplet).string());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->channels, 4);
    // Puts a pixel in red, green, blue, alpha order whichever way the loader left it. The step of
    // 4 bytes relies on the channel count asserted just above.
    const auto rgba = [&](int x, int y) {
        const std::uint8_t* p = &image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 4];
        return image->format == GL_BGRA ? std::array<int, 4>{p[2], p[1], p[0], p[3]}
                                        : std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    const std::array<int, 4> middle = rgba(image->width / 2, image->height / 2);
    EXPECT_GT(middle[2], middle[0]) << "bluer than red";
    EXPECT_GT(middle[0], 180) << "pale";
    EXPECT_GT(middle[3], 60) << "seen";
    EXPECT_LT(middle[3], 255) << "see-through";
    // The picture is drawn on a square billboard, so its corner must be fully clear or the
    // square's outline would show around the drop.
    EXPECT_EQ(rgba(0, 0)[3], 0) << "no square edge";
}

} // namespace

} // namespace GAME_TEST_FILE
