#include <gtest/gtest.h>

#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tests/play/support/viewwatch.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;

// The rows of the picture's upper half (sampled every 20 pixels) that are all but black: where
// the sky or anything else should be drawn and nothing is.
int skyviewblackrows(PlayTest& play)
{
    int black = 0;
    for (int y = 0; y < 300; y += 20) {
        int dark = 0;
        for (int x = 0; x < 800; x += 40) {
            const auto p = play.pixel(x, y);
            dark += (p[0] < 16 && p[1] < 16 && p[2] < 16) ? 1 : 0;
        }
        black += dark > 15 ? 1 : 0;
    }
    return black;
}

// He squats at the crawl tunnel's mouth with S, as the controls help says, and crawls in with
// Up to near its far end and stays there: on every frame the eye keeps out of the tunnel's walls and
// ceiling and the picture's upper half shows the tunnel or the sky, never black.
TEST(PlaySkyView, CrawlingIntoTheTunnelThePictureShowsTheTunnelOrTheSky)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    testsupport::standat(play, {1280.0f, 0.0f, 1020.0f}, testsupport::kPi);
    testsupport::ViewWatch watch{play};
    int blackframes = 0;
    const auto look = [&](int) {
        watch();
        blackframes += skyviewblackrows(play) > 0 ? 1 : 0;
    };
    play.press(platform::key_s);
    play.play(1.5, look);
    // Up is let go a body's length short of the end wall: his crawl pose reaches well ahead
    // of where he stands.
    play.press(platform::key_up);
    for (int f = 0; f < 6 * PlayTest::framespersecond && play.hero().position.z > 740.0f; ++f) {
        play.frame();
        look(f);
    }
    play.releaseall();
    play.play(1.0, look);
    EXPECT_LT(play.hero().position.z, 760.0f) << "he did not crawl in";
    EXPECT_EQ(blackframes, 0);
    EXPECT_EQ(watch.fault, "");
}

} // namespace

} // namespace GAME_TEST_FILE
