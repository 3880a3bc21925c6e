#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::faceto;
using testsupport::legsmotion;
using testsupport::PlayTest;
using testsupport::walkto;

using testsupport::kPi;

// Up the terrace's stairs and across it to its east edge; a jump from there (Up and Space) lands
// him on the ramp beyond, and as he lets the keys go he slides down it facing downhill. Space
// with Up in the slide jumps at once: until its take-off the jump keeps to the slope, five units
// down it each frame, then he leaves it and comes down in the yard beyond its foot.
TEST(PlaySlideJump, SpaceInASlideDownTheRampJumpsOffIt)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const CAnimModel& hero = play.hero();
    // Round the stairs' east end to their foot.
    ASSERT_TRUE(walkto(play, {-700.0f, 0.0f, -540.0f}, {platform::key_up}, 30.0f));
    ASSERT_TRUE(walkto(play, {-1050.0f, 0.0f, -540.0f}, {platform::key_up}, 30.0f));
    ASSERT_TRUE(faceto(play, kPi));
    ASSERT_TRUE(walkto(play, {-950.0f, 150.0f, -1000.0f}, {platform::key_up, platform::key_shift}, 20.0f));
    ASSERT_NEAR(feetheight(hero), 151.0f, 3.0f) << "up on the terrace";
    ASSERT_TRUE(walkto(play, {-900.0f, 150.0f, -1290.0f}, {platform::key_up, platform::key_shift}, 20.0f));
    ASSERT_TRUE(walkto(play, {-810.0f, 150.0f, -1290.0f}, {platform::key_up, platform::key_shift}, 10.0f));
    ASSERT_TRUE(faceto(play, kPi / 2));
    play.press(platform::key_up);
    play.press(platform::key_space);
    ASSERT_TRUE(play.until(1.0, [&] { return legsmotion(play) == ST_FRONT_NORMALJUMP; }));
    play.releaseall();
    ASSERT_TRUE(play.until(6.0, [&] { return legsmotion(play) == ST_FRONT_SLIDE; })) << legsmotion(play);
    const float top = feetheight(hero);
    EXPECT_LT(top, 150.0f);
    play.press(platform::key_up);
    play.press(platform::key_space);
    std::vector<CVector3f> keeping;   // where he was each frame the jump kept to the slope
    bool flagged = false;
    float highest = -1.0e9f;
    play.play(2.5, [&](int) {
        if (hero.flags[CAnimModel::flag_slidejump]) {
            flagged = true;
            EXPECT_EQ(hero.slidejumpmotion, ST_FRONT_SLIDE);
            keeping.push_back(hero.position);
        } else if (flagged) {
            // Taken off: the keys are let go.
            highest = std::max(highest, hero.position.y);
            play.releaseall();
        }
    });
    play.releaseall();
    ASSERT_TRUE(flagged) << "the jump came from the slide";
    ASSERT_GE(keeping.size(), 2u);
    for (std::size_t k = 1; k < keeping.size(); ++k) {
        // Five units downhill (east) a frame, down the 40 degree slope.
        EXPECT_NEAR(keeping[k].x - keeping[k - 1].x, 5.0f, 0.5f) << k;
        EXPECT_NEAR(keeping[k - 1].y - keeping[k].y, 5.0f * std::tan(40.0f * kPi / 180.0f), 1.0f) << k;
    }
    EXPECT_GT(highest, keeping.back().y + 10.0f) << "off the slope";
    play.play(2.0);
    EXPECT_NEAR(feetheight(hero), 1.0f, 2.0f) << "down in the yard";
    EXPECT_GT(hero.position.x, -600.0f + 200.0f / std::tan(40.0f * kPi / 180.0f)) << "beyond the ramp's foot";
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
