#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim/animotions.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/sampleextras.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::heldledge;
using testsupport::Ledge;
using testsupport::legsmotion;
using testsupport::PlayTest;

using testsupport::kPi;

// D and Space leap far; once the leap is on, Space is let go and D kept held. The legs' motions
// from the leap on, until `caught` plays (empty when he never leaps).
std::vector<std::int32_t> leapuntil(PlayTest& play, std::int32_t caught)
{
    play.press(platform::key_d);
    play.press(platform::key_space);
    if (!play.until(1.0, [&] { return legsmotion(play) == HA_FRONT_HANGLONGJUMP; }))
        return {};
    play.release(platform::key_space);
    std::vector<std::int32_t> seen{legsmotion(play)};
    play.until(3.0, [&] {
        if (seen.back() != legsmotion(play))
            seen.push_back(legsmotion(play));
        return legsmotion(play) == caught;
    });
    return seen;
}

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
    // Straight from the leap, in the air.
    ASSERT_EQ(leapuntil(play, HA_TOCLIMB_HANG), (std::vector<std::int32_t>{HA_FRONT_HANGLONGJUMP, HA_TOCLIMB_HANG}));
    EXPECT_GT(feetheight(hero), 50.0f) << "off the ground";
    EXPECT_NEAR(std::fabs(testsupport::wrappedangle(hero.globalrot.angle)), kPi, 0.01f) << "square to the face";
    const float front = hero.position.z + hero.centreoffset.z - hero.collsphere.semiaxislengths[2];
    EXPECT_NEAR(front, 331.0f, 1.0f) << "one unit off it";
    EXPECT_EQ(hero.posture, posture_hanging);
    const float held = hero.position.y;
    play.play(2.0, [&](int) { EXPECT_EQ(hero.posture, posture_hanging); });
    EXPECT_NEAR(hero.position.z + hero.centreoffset.z - hero.collsphere.semiaxislengths[2], 331.0f, 1.0f);
    EXPECT_GE(hero.position.y, held - 1.0f) << "holding on";
    play.expectnoboxes();
}

// The stone ledge on the west wall: its rim 330 up along x = -1440, from z -330 to -130, cut back
// beneath at 45 degrees. D and Space from 300 out leap far at it; near the top of the leap the top
// of his body flies into the rim, and his hands close on the rim itself, in the air: he swings
// from it, his front two units short of it, and hangs there still as long as D is held.
TEST(PlayFlightGrab, AFarLeapAtTheWallLedgeTakesItsRimInTheAir)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const float rimx = gamefolder::kWallLedgeRimX, rim = gamefolder::kWallLedgeRim;
    const Ledge ledge{rimx, gamefolder::kWallLedgeZ0, rimx, gamefolder::kWallLedgeZ1};
    testsupport::standat(play, {rimx + 300.0f, 0.0f, -230.0f}, -kPi / 2);
    const CAnimModel& hero = play.hero();
    auto top = [&] { return hero.position.y + hero.centreoffset.y + hero.bodyheight * 0.5f; };
    auto onledge = [&] { return hero.flags[CAnimModel::flag_onledge] != 0; };
    // Straight from the leap into the swing, holding the rim he flew into: a catch on the way
    // down would have hung him still, and a swing under an overhang holds no ledge.
    ASSERT_EQ(leapuntil(play, HA_HANG_SWING), (std::vector<std::int32_t>{HA_FRONT_HANGLONGJUMP, HA_HANG_SWING}));
    EXPECT_TRUE(onledge());
    EXPECT_EQ(heldledge(hero), ledge);
    EXPECT_EQ(hero.posture, posture_hanging);
    EXPECT_GT(feetheight(hero), 50.0f) << "off the ground";
    EXPECT_NEAR(testsupport::wrappedangle(hero.globalrot.angle), -kPi / 2, 0.01f) << "facing the wall";
    EXPECT_NEAR(top(), rim, 1.0f) << "the top of his body at the rim";
    EXPECT_NEAR(hero.position.x + hero.centreoffset.x - hero.collsphere.semiaxislengths[2], rimx + 2.0f, 1.0f)
        << "two units short of it";
    play.play(2.0, [&](int) { EXPECT_TRUE(onledge()); });
    EXPECT_EQ(legsmotion(play), HA_HANG);
    EXPECT_EQ(heldledge(hero), ledge);
    EXPECT_NEAR(top(), rim, 1.0f) << "holding on";
    EXPECT_GT(hero.position.x, rimx) << "in front of the wall";
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
