#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim/animotions.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/samplehero.h"

namespace {

using testsupport::legsmotion;
using testsupport::PlayTest;

constexpr float kPi = 3.14159265f;

// The climbing block south-east of the shed: its ivy-grown south face runs along z = 330, from
// x 1110 to 1410, 350 high. D and Space from 170 in front of it leaps at it; flying into the face
// he takes hold of it in the air, square to it, his front one unit off it, and hangs on it as
// long as D is held.
TEST(PlayFlightGrab, ALeapAtTheClimbingBlockTakesHoldOfItInTheAir)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    testsupport::standat(play, {1260.0f, 0.0f, 500.0f}, kPi);
    const CAnimModel& hero = play.hero();
    play.press(platform::key_d);
    play.press(platform::key_space);
    ASSERT_TRUE(play.until(1.0, [&] { return legsmotion(play) == HA_FRONT_HANGLONGJUMP; })) << legsmotion(play);
    play.release(platform::key_space);
    std::vector<std::int32_t> seen{legsmotion(play)};
    ASSERT_TRUE(play.until(3.0, [&] {
        if (seen.back() != legsmotion(play))
            seen.push_back(legsmotion(play));
        return legsmotion(play) == HA_TOCLIMB_HANG;
    }));
    // Straight from the leap, in the air.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.front(), HA_FRONT_HANGLONGJUMP);
    EXPECT_GT(hero.position.y - samplehero::pelvisheight, 50.0f) << "off the ground";
    EXPECT_NEAR(std::fabs(testsupport::wrappedangle(hero.globalrot.angle)), kPi, 0.01f) << "square to the face";
    const float front = hero.position.z + hero.centreoffset.z - hero.collsphere.semiaxislengths[2];
    EXPECT_NEAR(front, 331.0f, 1.0f) << "one unit off it";
    EXPECT_EQ(hero.posture, posture_hanging);
    const float held = hero.position.y;
    play.play(2.0, [&](int) { EXPECT_EQ(hero.posture, posture_hanging); });
    EXPECT_NEAR(hero.position.z + hero.centreoffset.z - hero.collsphere.semiaxislengths[2], 331.0f, 1.0f);
    EXPECT_GE(hero.position.y, held - 1.0f) << "holding on";
    EXPECT_TRUE(play.messageboxes().empty()) << play.messageboxes().front().text;
}

} // namespace
