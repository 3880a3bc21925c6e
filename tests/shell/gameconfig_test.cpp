/*
 * Checks how CGameConfig gets its four settings from gamcfg.cfg and writes them back. The tests
 * work in a scratch folder: they put bytes there, call loadorcreate or save, then compare the
 * fields, the file's bytes and the error boxes raised. Together they fix the format, four 32-bit
 * integers in the order width, height, reserved, volume, and what happens when the file is
 * missing, short, too long or out of range.
 */
#include "shell/gameconfig.h"

#include "base/bytes.h"
#include "platform/headless/headless.h"
#include "support/shellsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace GAME_TEST_FILE {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ints(std::initializer_list<std::int32_t> values)
{
    ByteWriter w;
    for (std::int32_t v : values)
        w.i32(v);
    return w.data();
}

struct Values {
    std::int32_t width, height, reserved, volume;
};

void expectvalues(const CGameConfig& c, const Values& v)
{
    EXPECT_EQ(c.screenwidth, v.width);
    EXPECT_EQ(c.screenheight, v.height);
    EXPECT_EQ(c.reserved, v.reserved);
    EXPECT_EQ(c.volume, v.volume);
}

class GameConfigFile : public testing::Test {
protected:
    // The tests compare the full list of error boxes, so nothing recorded by an earlier test may
    // remain.
    void SetUp() override { platform::headless::reset(); }
    ScratchFolder folder;
};

TEST_F(GameConfigFile, MissingFileIsCreatedWithTheDefaults)
{
    CGameConfig config;
    config.screenwidth = 1; // whatever the record held, the defaults come first
    ASSERT_TRUE(config.loadorcreate(folder.str()));
    expectvalues(config, {800, 600, 50, 50});
    // Spelled out by hand instead of built with ints(), so the low-byte-first order is checked
    // without relying on ByteWriter: 0x0320 is 800, 0x0258 is 600 and 0x32 is 50.
    const Bytes expected = {0x20, 0x03, 0x00, 0x00, 0x58, 0x02, 0x00, 0x00,
                            0x32, 0x00, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00};
    EXPECT_EQ(folder.read("gamcfg.cfg"), expected);
    EXPECT_TRUE(errorboxtexts().empty());
    // The second argument is an end iterator, so this counts the folder's entries; the config file
    // must be the only one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary left";
}

struct ReadCase {
    const char* name;
    Bytes file;
    Values expected;
};

// GoogleTest finds this by its name and argument type, and prints the case's name where it would
// otherwise dump raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class GameConfigRead : public GameConfigFile, public testing::WithParamInterface<ReadCase> {};

TEST_P(GameConfigRead, ReadsWhatTheFileHoldsAndLeavesItAlone)
{
    const ReadCase& c = GetParam();
    folder.write("gamcfg.cfg", c.file);
    CGameConfig config;
    ASSERT_TRUE(config.loadorcreate(folder.str()));
    expectvalues(config, c.expected);
    EXPECT_EQ(folder.read("gamcfg.cfg"), c.file) << "reading never rewrites the file";
    EXPECT_TRUE(errorboxtexts().empty());
}

// A field takes its default when its four bytes are not all there: "fieldcutoff" has a whole
// width, 0x0400 = 1024, but two bytes of height, so height is 600. Volume is clamped to 0..100. A
// width or height of zero or less resets both, so {0, 768} gives 800 x 600 and the valid 768 is
// dropped too.
INSTANTIATE_TEST_SUITE_P(
    Files, GameConfigRead,
    testing::Values(ReadCase{"whole", ints({1024, 768, 7, 30}), {1024, 768, 7, 30}},
                    ReadCase{"sizeoutsidethemenus", ints({1280, 720, 50, 0}), {1280, 720, 50, 0}},
                    ReadCase{"twelvebytes", ints({640, 480, 9}), {640, 480, 9, 50}},
                    ReadCase{"empty", {}, {800, 600, 50, 50}},
                    ReadCase{"fieldcutoff", Bytes{0x00, 0x04, 0x00, 0x00, 0x00, 0x03}, {1024, 600, 50, 50}},
                    ReadCase{"longer", ints({1024, 768, 50, 80, 99}), {1024, 768, 50, 80}},
                    ReadCase{"volumeabove", ints({800, 600, 50, 150}), {800, 600, 50, 100}},
                    ReadCase{"volumebelow", ints({800, 600, 50, -5}), {800, 600, 50, 0}},
                    ReadCase{"zerowidth", ints({0, 768, 50, 70}), {800, 600, 50, 70}},
                    ReadCase{"negativeheight", ints({1024, -768, 50, 70}), {800, 600, 50, 70}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(GameConfigFile, UnwritableFolderShowsTheMessageAndKeepsTheDefaults)
{
    // A folder below a regular file cannot exist, whoever runs the test.
    folder.write("plainfile", {1});
    const std::string below = (folder / "plainfile" / "game").string();
    CGameConfig config;
    // Differs from the default, so the check below shows that the defaults are set even when the
    // call fails.
    config.volume = 3;
    EXPECT_FALSE(config.loadorcreate(below));
    expectvalues(config, {800, 600, 50, 50});
    EXPECT_EQ(errorboxtexts(), std::vector<std::string>{"Cannot create game configuration file."});
}

TEST_F(GameConfigFile, SaveRewritesTheWholeFile)
{
    // Five integers, 20 bytes: saving must leave 16, with no tail of the longer file.
    folder.write("gamcfg.cfg", ints({800, 600, 50, 50, 1234}));
    CGameConfig config;
    config.screenwidth = 1024;
    config.screenheight = 768;
    config.volume = 0;
    ASSERT_TRUE(config.save(folder.str()));
    // The test never sets reserved, so its 50 must already be in a newly built CGameConfig.
    EXPECT_EQ(folder.read("gamcfg.cfg"), ints({1024, 768, 50, 0}));

    CGameConfig again;
    ASSERT_TRUE(again.loadorcreate(folder.str()));
    expectvalues(again, {1024, 768, 50, 0});
}

} // namespace

} // namespace GAME_TEST_FILE
