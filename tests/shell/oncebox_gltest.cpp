/*
 * Checks that a repeated error opens one box and afterwards goes to stderr, for GL errors, for
 * plain boxes and for files that fail during a load. The record of shown boxes outlives a test, so
 * the fixture clears it before and after.
 */
#include "shell/oncebox.h"

#include "platform/headless/headless.h"
#include "support/shellsupport.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

class OnceBox : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        forgetshownboxes();
        // glGetError and the GL calls need a current context; a fatal failure here makes the
        // framework skip the test body.
        ASSERT_TRUE(platform::headless::createcontext(16, 16));
    }
    void TearDown() override
    {
        forgetshownboxes();
        platform::headless::reset();
    }
};

// Three frames with the same error give one box and two log lines. The negative line width raises
// a different error, which gets its own box.
TEST_F(OnceBox, GlErrorOfEveryFrameIsShownOnceThenLogged)
{
    EXPECT_FALSE(reportglerror());
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
        glEnable(GL_TEXTURE_3D + 0x7777); // not a capability
        EXPECT_TRUE(reportglerror());
    }
    glLineWidth(-1.0f);
    EXPECT_TRUE(reportglerror());
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(errorboxtexts(), (std::vector<std::string>{"invalid enumerant", "invalid value"}));
    EXPECT_EQ(log, "ERROR: invalid enumerant (repeated)\nERROR: invalid enumerant (repeated)\n");
    EXPECT_FALSE(reportglerror()) << "reading the error cleared it";
}

// Title and text together identify a box, so NOTICE shows although ERROR had the same text. In the
// log the line break is written as \n, keeping each entry on one line.
TEST_F(OnceBox, ForgettingLetsEachCauseShowAgain)
{
    showboxonce("ERROR", "Two\nlines");
    testing::internal::CaptureStderr();
    showboxonce("ERROR", "Two\nlines");
    showboxonce("NOTICE", "Two\nlines");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Two\\nlines (repeated)\n");
    forgetshownboxes();
    showboxonce("ERROR", "Two\nlines");

    EXPECT_EQ(testsupport::boxes(),
              (std::vector<std::string>{"ERROR: Two\nlines", "NOTICE: Two\nlines", "ERROR: Two\nlines"}));
}

// c.tga fails first, so its later box "six" still shows, even from the inner load. d.tga is logged
// twice but counted once; with e.tga that makes the 2 in the summary.
TEST_F(OnceBox, LoadShowsTheBoxesOfItsFirstFaultyFileOnly)
{
    // Outside a load every box shows.
    showfilebox("a.tga", "ERROR", "one");
    showfilebox("b.tga", "ERROR", "two");
    testing::internal::CaptureStderr();
    {
        // The summary comes when the outer object is destroyed, so its block must close before the
        // captured output is read. The inner one ends without a summary.
        const FileBoxLoad load("images");
        showfilebox("c.tga", "ERROR", "three");
        showfilebox("d.tga", "ERROR", "four");
        {
            const FileBoxLoad inner("sounds"); // joins the outer load
            showfilebox("e.tga", "ERROR", "five");
            showfilebox("c.tga", "NOTICE", "six");
        }
        showfilebox("d.tga", "ERROR", "seven");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: four [d.tga]\nERROR: five [e.tga]\nERROR: seven [d.tga]\n"
              "ERROR: 2 more images could not be loaded (logged above, not shown)\n");
    {
        // A new load picks its first faulty file afresh, so d.tga, only logged before, now gets a
        // box.
        const FileBoxLoad next("images");
        showfilebox("d.tga", "ERROR", "eight");
    }
    EXPECT_EQ(testsupport::boxes(), (std::vector<std::string>{"ERROR: one", "ERROR: two", "ERROR: three",
                                                             "NOTICE: six", "ERROR: eight"}));
}

} // namespace

} // namespace GAME_TEST_FILE
