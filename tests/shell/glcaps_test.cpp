/*
 * Checks the decision whether the graphics driver is good enough, and what the player and the log
 * get when it is not. The tests need no GL context: they start from a passing GlCapabilities,
 * spoil parts of it and hand it to glcapabilitiessuffice, which only answers, and to
 * checkoglextensions, which also reports. A failure normally appends a time-stamped report to
 * oglinitfail_log.txt and shows one box; an empty extension string and a log that cannot be opened
 * take paths of their own.
 */
#include "shell/glcaps.h"

#include "platform/headless/headless.h"
#include "support/shellsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

namespace GAME_TEST_FILE {

namespace {

const char* const upgradetext =
    "Your drivers or graphics card may need to be upgraded!\n A log file (oglinitfail_log.txt)has been generated.";
// In this raw string \n reaches the regex engine as an escape. The day is two characters wide and
// may be padded with a space, hence [ 0-9] before its last digit.
const std::string timestamp = R"(\n\nTIMESTAMP: [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4}\n)";

// The texture and viewport sizes are the smallest that pass, so a case can fail one requirement by
// going just below it, as 2047 does for 2048.
GlCapabilities goodcaps()
{
    GlCapabilities caps;
    caps.extensions = "GL_ARB_multitexture GL_ARB_texture_env_combine GL_EXT_compiled_vertex_array "
                      "GL_EXT_fog_coord GL_EXT_texture_lod_bias";
    caps.maxtexturesize = 2048;
    caps.maxviewportwidth = 1024;
    caps.maxviewportheight = 768;
    caps.rgbamode = true;
    caps.doublebuffer = true;
    caps.redbits = caps.greenbits = caps.bluebits = caps.alphabits = 8;
    return caps;
}

// The name must occur in the text: otherwise find returns npos and erase throws std::out_of_range.
// Only the first occurrence goes, and the spaces around it stay.
std::string without(std::string text, const std::string& name)
{
    text.erase(text.find(name), name.size());
    return text;
}

const char* const extheader = "The following OpenGL extensions are missing:";
// The leading newline parts this section from the last missing extension. When no extension is
// missing it leaves a blank line after the time stamp instead.
const char* const capheader = "\nThe following OpenGL capabilities are missing:";

struct FailCase {
    const char* name;
    // Applied to a fresh goodcaps(), so a case states only what it spoils.
    std::function<void(GlCapabilities&)> change;
    std::string report; // what follows the time stamp
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class CapabilityCheck : public testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }

    bool logexists() const { return std::filesystem::exists(folder / "oglinitfail_log.txt"); }

    ScratchFolder folder;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class CapabilityFailure : public CapabilityCheck, public testing::WithParamInterface<FailCase> {};

TEST_P(CapabilityFailure, AppendsTheNumberedReportAndTellsThePlayer)
{
    GlCapabilities caps = goodcaps();
    GetParam().change(caps);
    EXPECT_FALSE(glcapabilitiessuffice(caps));
    EXPECT_FALSE(checkoglextensions(caps, folder.str()));
    // Exactly one box after both calls, which shows that glcapabilitiessuffice raises none itself.
    EXPECT_EQ(errorboxtexts(), std::vector<std::string>{upgradetext});
    const std::string log = folder.readtext("oglinitfail_log.txt");
    // The report is literal text, so its special characters are escaped before it joins the
    // pattern: $& stands for the matched character, and "1.No" becomes "1\.No". Without this a dot
    // would match anything. regex_match must cover the whole log, so extra text before or after
    // the report fails too.
    EXPECT_TRUE(std::regex_match(log, std::regex(timestamp + std::regex_replace(GetParam().report,
                                                                               std::regex(R"([.^$|()\[\]{}*+?\\])"),
                                                                               R"(\$&)"))))
        << log;
}

// Numbering starts again at 1 under each heading, and a heading appears only if something is
// listed under it. A viewport too small in one direction is reported with both sizes, as in 800 X
// 768, and low colour bits give a single line whichever channel is short.
INSTANTIATE_TEST_SUITE_P(
    Requirements, CapabilityFailure,
    testing::Values(
        FailCase{"multitexture", [](GlCapabilities& c) { c.extensions = without(c.extensions, "GL_ARB_multitexture"); },
                 std::string(extheader) + "\n1.GL_ARB_multitexture"},
        FailCase{"envcombine",
                 [](GlCapabilities& c) { c.extensions = without(c.extensions, "GL_ARB_texture_env_combine"); },
                 std::string(extheader) + "\n1.GL_ARB_texture_env_combine"},
        FailCase{"compiledarrays",
                 [](GlCapabilities& c) { c.extensions = without(c.extensions, "GL_EXT_compiled_vertex_array"); },
                 std::string(extheader) + "\n1.GL_EXT_compiled_vertex_array"},
        FailCase{"fogcoordandtexture",
                 [](GlCapabilities& c) {
                     c.extensions = without(c.extensions, "GL_EXT_fog_coord");
                     c.maxtexturesize = 1024;
                 },
                 std::string(extheader) + "\n1.GL_EXT_fog_coord" + capheader +
                     "\n1.Texture support is low. Needs atleast 2048, got 1024"},
        FailCase{"texture2047", [](GlCapabilities& c) { c.maxtexturesize = 2047; },
                 std::string(capheader) + "\n1.Texture support is low. Needs atleast 2048, got 2047"},
        FailCase{"viewportheight", [](GlCapabilities& c) { c.maxviewportheight = 767; },
                 std::string(capheader) + "\n1.Maximum viewport size is low. Needs atleast 1024 X 768, got 1024 X 767"},
        FailCase{"viewportwidth", [](GlCapabilities& c) { c.maxviewportwidth = 800; },
                 std::string(capheader) + "\n1.Maximum viewport size is low. Needs atleast 1024 X 768, got 800 X 768"},
        FailCase{"rgba", [](GlCapabilities& c) { c.rgbamode = false; },
                 std::string(capheader) + "\n1.No support for RGBA"},
        FailCase{"doublebuffer", [](GlCapabilities& c) { c.doublebuffer = false; },
                 std::string(capheader) + "\n1.No support for back and front buffers"},
        FailCase{"alphabits", [](GlCapabilities& c) { c.alphabits = 0; },
                 std::string(capheader) + "\n1.Color bits are low"},
        FailCase{"greenbits", [](GlCapabilities& c) { c.greenbits = 6; },
                 std::string(capheader) + "\n1.Color bits are low"},
        FailCase{"everything",
                 [](GlCapabilities& c) {
                     c = GlCapabilities();
                     // The string must not be empty, or the check would stop at its separate
                     // empty-string message. This extension is not a required one, so the report
                     // still lists all four that are.
                     c.extensions = "GL_EXT_texture_lod_bias";
                     c.maxviewportwidth = 640;
                     c.maxviewportheight = 480;
                 },
                 std::string(extheader) +
                     "\n1.GL_ARB_multitexture\n2.GL_ARB_texture_env_combine\n3.GL_EXT_compiled_vertex_array"
                     "\n4.GL_EXT_fog_coord" +
                     capheader +
                     "\n1.Texture support is low. Needs atleast 2048, got 0"
                     "\n2.Maximum viewport size is low. Needs atleast 1024 X 768, got 640 X 480"
                     "\n3.No support for RGBA\n4.No support for back and front buffers\n5.Color bits are low"}),
    [](const testing::TestParamInfo<FailCase>& info) { return info.param.name; });

TEST_F(CapabilityCheck, MinimumsPassWithoutLogOrBox)
{
    GlCapabilities caps = goodcaps();
    // A longer name that begins with a required one is taken for it.
    caps.extensions = without(caps.extensions, "GL_EXT_fog_coord ") + " GL_EXT_fog_coordinates";
    EXPECT_TRUE(glcapabilitiessuffice(caps));
    EXPECT_TRUE(checkoglextensions(caps, folder.str()));
    EXPECT_TRUE(errorboxtexts().empty());
    EXPECT_FALSE(logexists());
}

// An empty string is told apart from missing extensions: it gets its own message, with neither the
// upgrade box nor a log, although the other capabilities are sufficient.
TEST_F(CapabilityCheck, EmptyExtensionStringFailsWithoutReport)
{
    GlCapabilities caps = goodcaps();
    caps.extensions.clear();
    EXPECT_FALSE(glcapabilitiessuffice(caps));
    EXPECT_FALSE(checkoglextensions(caps, folder.str()));
    EXPECT_EQ(errorboxtexts(), std::vector<std::string>{"The OGL extensions string is empty!"});
    EXPECT_FALSE(logexists());
}

TEST_F(CapabilityCheck, EveryFailingStartAppendsItsOwnReport)
{
    GlCapabilities caps = goodcaps();
    caps.doublebuffer = false;
    EXPECT_FALSE(checkoglextensions(caps, folder.str()));
    EXPECT_FALSE(checkoglextensions(caps, folder.str()));
    const std::string one = timestamp + R"(\nThe following OpenGL capabilities are missing:\n1\.No support for back and front buffers)";
    const std::string log = folder.readtext("oglinitfail_log.txt");
    // Matching the pattern twice in a row proves that the second failure kept the first report and
    // added its own straight after it, with no other text between them.
    EXPECT_TRUE(std::regex_match(log, std::regex(one + one))) << log;
    EXPECT_EQ(errorboxtexts(), (std::vector<std::string>{upgradetext, upgradetext}));
}

TEST_F(CapabilityCheck, UnopenableLogIsReportedBeforeTheUpgradeBox)
{
    // A regular file used as a parent folder makes the log path impossible to open, whatever
    // rights the test runs with.
    folder.write("plainfile", {1});
    GlCapabilities caps = goodcaps();
    caps.rgbamode = false;
    EXPECT_FALSE(checkoglextensions(caps, (folder / "plainfile" / "game").string()));
    // The order matters in this comparison. Failing to write the log does not replace the upgrade
    // message, and the check still returns false.
    EXPECT_EQ(errorboxtexts(),
              (std::vector<std::string>{"Could not open log file (oglinitfail_log.txt).", upgradetext}));
}

} // namespace

} // namespace GAME_TEST_FILE
