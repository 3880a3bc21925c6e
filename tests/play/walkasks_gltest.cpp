#include <gtest/gtest.h>

#include <string>

#include "player/movehints.h"
#include "scene/scene.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::kPi;
using testsupport::PlayTest;

// In the corner of two walls west of the yard's middle, turned into it, the walk's own move
// slides him from one wall to the other a hundred times before it answers: more than a frame
// spends on the walks it asks. Stood there, then turned a little each frame as a mouse turns
// him, then held still: a frame's words are those worked out afresh, or none while a walk they
// ask is still being made; in the corner some frames wait so, and within a second of standing
// still the words are the fresh ones again and stay so.
TEST(PlayWalkAsks, AWalkMadeOverSeveralFramesSaysNothingTillItAnswers)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const CMoveHints& hints = scene.movehints;
    const CVector3f corner{-1100.0f, 0.0f, 100.0f};
    int waited = 0;
    // One frame's hints stood at the corner facing `heading`, held to the words worked out afresh.
    const auto hintframe = [&](float heading) {
        play.placehero(corner, heading);
        updatemovehints(scene);
        const std::string move = movehintlabel(scene), reach = reachhintlabel(scene);
        if (hints.move.empty() && !move.empty())
            ++waited;
        EXPECT_TRUE(hints.move.empty() || hints.move == move) << hints.move << " | afresh: " << move;
        EXPECT_TRUE(hints.reach.empty() || hints.reach == reach) << hints.reach << " | afresh: " << reach;
        return move;
    };
    float heading = 0.25f * kPi - 0.05f;
    for (int f = 0; f < 26; ++f) {
        SCOPED_TRACE(testing::Message() << "turning, heading " << heading);
        hintframe(heading);
        heading += 0.004f;
    }
    heading = 0.25f * kPi;
    for (int f = 0; f < 26; ++f) {
        SCOPED_TRACE(testing::Message() << "still, frame " << f);
        const std::string move = hintframe(heading);
        EXPECT_EQ(move, "blocked here: turn or step aside");
    }
    EXPECT_GT(waited, 0) << "no walk here outlasted a frame";
    EXPECT_EQ(hints.move, "blocked here: turn or step aside") << "answered within a second of standing still";
}

} // namespace

} // namespace GAME_TEST_FILE
