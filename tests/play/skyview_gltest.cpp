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
// Up held to its end wall and stays there: on every frame the eye keeps out of the tunnel's
// walls and ceiling and the picture's upper half shows the tunnel or the sky, never black.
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
    // Up stays held well after his head has come to the end wall.
    play.press(platform::key_up);
    play.play(12.0, look);
    play.releaseall();
    play.play(1.0, look);
    EXPECT_LT(testsupport::offtunnelendwall(play.hero()), 6.0f) << "he did not crawl to the end wall";
    EXPECT_EQ(blackframes, 0);
    EXPECT_EQ(watch.fault, "");
}

} // namespace

} // namespace GAME_TEST_FILE
