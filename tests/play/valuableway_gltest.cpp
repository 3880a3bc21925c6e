#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/animotions.h"
#include "shell/hud.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::legsmotion;
using testsupport::PlayTest;

// How far the nearest valuable still lying is from him on the ground plan.
float valuablewaynearest(PlayTest& play)
{
    float best = -1.0f;
    for (const auto& v : play.scene().worldaccess.valuables_vec) {
        const float d = std::hypot(v.position.x - play.hero().position.x, v.position.z - play.hero().position.z);
        if (best < 0.0f || d < best)
            best = d;
    }
    return best;
}

// A new player who has no idea where the gold lies reads the count under the gauges: he turns
// with the arrow keys until it says "ahead" (and "up high": the nearest lies on the tower) and
// runs that way, and the nearest bar comes nearer.
TEST(PlayValuableWay, FromBeginTheCountSaysWhichWayTheNearestGoldLies)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    play.frames(2);
    const std::string first = valuablesleftlabel(play.scene());
    EXPECT_EQ(first.rfind("6 left (nearest: ", 0), 0u) << first;
    int taps = 0;
    // The nearest from the start lies on the tower's top.
    const std::string ahead = "6 left (nearest: ahead, up high)";
    while (valuablesleftlabel(play.scene()) != ahead && taps < 8) {
        const platform::Key key = valuablesleftlabel(play.scene()).find("right") != std::string::npos
                                      ? platform::key_right
                                      : platform::key_left;
        play.press(key);
        play.play(0.3);
        play.release(key);
        play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
        ++taps;
    }
    ASSERT_EQ(valuablesleftlabel(play.scene()), ahead) << "after " << taps << " taps";
    const float before = valuablewaynearest(play);
    play.press(platform::key_up);
    play.play(2.0);
    play.releaseall();
    EXPECT_LT(valuablewaynearest(play), before - 150.0f) << "from " << before;
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
