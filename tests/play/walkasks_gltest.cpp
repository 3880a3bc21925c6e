#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "scene/scene.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::kPi;
using testsupport::PlayTest;

// Walked into the yard's west wall, too high to jump onto, where the walk leaves him pressed
// against it and a frame stood there does not move him, the walks the words ask take more than
// a frame's sweep passes. Stood there, then turned a little each frame as a mouse turns him,
// then held still: a frame's words are those worked out afresh, or none while a walk they ask is
// still being made; there some frames wait so, and within a second of standing still the words
// are the fresh ones again and stay so.
TEST(PlayWalkAsks, AWalkMadeOverSeveralFramesSaysNothingTillItAnswers)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const CMoveHints& hints = scene.movehints;
    const CAnimModel& hero = play.hero();
    const float west = -0.5f * kPi;
    testsupport::standat(play, {-1400.0f, 0.0f, 100.0f}, west);
    play.press({platform::key_up, platform::key_shift});
    play.frames(2 * PlayTest::framespersecond);
    play.releaseall();
    play.until(3.0, [&] { return testsupport::legsmotion(play) == ST_STAND; });
    const CVector3f stood{hero.position.x, testsupport::feetheight(hero), hero.position.z};
    testsupport::standat(play, stood, west);
    ASSERT_LT(std::hypot(hero.position.x - stood.x, hero.position.z - stood.z), 0.5f)
        << "stood at " << stood.x << ", " << stood.y << ", " << stood.z << ", a frame moved him to "
        << hero.position.x << ", " << hero.position.z;
    int waited = 0;
    // One frame's hints stood there facing `heading`, held to the words worked out afresh.
    const auto hintframe = [&](float heading) {
        play.placehero(stood, heading);
        updatemovehints(scene);
        const std::string move = movehintlabel(scene), reach = reachhintlabel(scene);
        if (hints.move.empty() && !move.empty())
            ++waited;
        EXPECT_TRUE(hints.move.empty() || hints.move == move) << hints.move << " | afresh: " << move;
        EXPECT_TRUE(hints.reach.empty() || hints.reach == reach) << hints.reach << " | afresh: " << reach;
        return move;
    };
    float heading = west - 0.05f;
    for (int f = 0; f < 26; ++f) {
        SCOPED_TRACE(testing::Message() << "turning, heading " << heading);
        hintframe(heading);
        heading += 0.004f;
    }
    heading = west;
    for (int f = 0; f < 26; ++f) {
        SCOPED_TRACE(testing::Message() << "still, frame " << f);
        const std::string move = hintframe(heading);
        EXPECT_EQ(move, "too high to jump onto");
    }
    EXPECT_GT(waited, 0) << "no walk here outlasted a frame";
    EXPECT_EQ(hints.move, "too high to jump onto") << "answered within a second of standing still";
}

} // namespace

} // namespace GAME_TEST_FILE
