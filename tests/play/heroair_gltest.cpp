#include <gtest/gtest.h>

#include <algorithm>

#include "anim/animotions.h"
#include "tests/common/playtest.h"

namespace {

using testsupport::PlayTest;

// On the open path at the start: Space jumps straight up, and he comes down where he took off,
// standing, without a bump.
TEST(HeroAir, SpaceJumpsAndLandsWhereHeTookOff)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frames(10);
    const CVector3f start = play.hero().position;
    play.press(platform::key_space);
    play.frame();
    play.releaseall();
    float apex = start.y;
    bool jumped = false, bumped = false;
    play.play(2.0, [&](int) {
        const CAnimModel& hero = play.hero();
        apex = std::max(apex, hero.position.y);
        jumped = jumped || hero.legsmotion == ST_UP_NORMALJUMP;
        bumped = bumped || hero.legsmotion == ST_BUMPONJUMP;
    });
    EXPECT_TRUE(jumped);
    EXPECT_FALSE(bumped);
    EXPECT_GT(apex, start.y + 80.0f);
    EXPECT_EQ(play.hero().legsmotion, ST_STAND);
    EXPECT_NEAR(play.hero().position.y, start.y, 2.0f);
    EXPECT_NEAR(play.hero().position.x, start.x, 1.0f);
    EXPECT_NEAR(play.hero().position.z, start.z, 1.0f);
    EXPECT_TRUE(play.messageboxes().empty());
}

}  // namespace
