#include <gtest/gtest.h>

#include <cmath>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::legsmotion;
using testsupport::PlayTest;

using testsupport::kPi;

// At the start, the right button held looks round with the head: the camera takes the head's
// view, he is drawn see-through, and the mouse turns the head, not him. Let go, the camera follows
// him again, he is drawn whole, and the head comes back over a second.
TEST(PlayHeroLook, TheRightButtonHeldLooksRoundWithTheHead)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.play(1.0);
    const CAnimModel& hero = play.hero();
    const CHeadMouseControl& look = hero.headmousecontrol;
    const CCamera& camera = play.scene().camera;
    ASSERT_EQ(legsmotion(play), ST_STAND);
    const float heading = hero.globalrot.angle;

    play.press(platform::key_mouseright);
    play.frames(2);
    EXPECT_EQ(look.active, 1);
    EXPECT_EQ(camera.mode, 1);
    EXPECT_FLOAT_EQ(hero.alpha, 0.2f);
    // The mouse to the left, then up.
    play.frames(10, [&](int) { play.cursor(340, 300); });
    play.frames(10, [&](int) { play.cursor(400, 260); });
    play.cursor(400, 300);
    play.frame();
    EXPECT_NE(look.yaw, 0.0f);
    EXPECT_NE(look.pitch, 0.0f);
    EXPECT_LE(std::fabs(look.yaw), 1.0471976f);
    EXPECT_FLOAT_EQ(hero.globalrot.angle, heading) << "the head turns, not he";
    EXPECT_EQ(camera.mode, 1);

    play.release(platform::key_mouseright);
    play.frames(2);
    EXPECT_EQ(look.active, 0);
    EXPECT_EQ(look.returning, 1);
    EXPECT_EQ(camera.mode, 0);
    EXPECT_FLOAT_EQ(hero.alpha, 1.0f);
    play.play(1.5);
    EXPECT_EQ(look.returning, 0) << "the head is back";
    EXPECT_FLOAT_EQ(hero.globalrot.angle, heading);
    play.expectnoboxes();
}

float lookwrapped(float angle)
{
    while (angle > kPi)
        angle -= 2.0f * kPi;
    while (angle < -kPi)
        angle += 2.0f * kPi;
    return angle;
}

// Hanging under the overhang, a tap of Right with D turns him where he hangs, an eighth of a turn
// (held on, the turns go on), his hands staying under it; Left with D turns him back. Hanging from the block's rim he
// cannot turn: Right with D there leaves him hanging square to the face.
TEST(PlayHeroLook, HangingUnderTheOverhangRightAndLeftTurnHimOnTheRimNot)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const auto onledge = [&] { return hero.flags[CAnimModel::flag_onledge] != 0; };
    play.placehero({-1220, 0, 915}, kPi / 2);
    play.frame();
    play.press(platform::key_d);
    ASSERT_TRUE(play.until(2.0, [&] { return legsmotion(play) == HA_HANG; }));
    ASSERT_FALSE(onledge());
    const float heading = hero.globalrot.angle;
    const float height = hero.position.y;
    // The arrow held until the turn begins, then let go; true once he hangs still again.
    const auto tap = [&](platform::Key arrow, std::int32_t turn) {
        play.press(arrow);
        bool turned = false;
        return play.until(2.0, [&] {
            turned = turned || legsmotion(play) == turn;
            if (turned)
                play.release(arrow);
            return turned && legsmotion(play) == HA_HANG;
        });
    };
    ASSERT_TRUE(tap(platform::key_right, HA_RIGHT_HANGTURN)) << legsmotion(play);
    play.play(0.5);
    EXPECT_NEAR(lookwrapped(hero.globalrot.angle - heading), -kPi / 4, 0.05f) << "an eighth to the right";
    EXPECT_NEAR(hero.position.y, height, 1.0f) << "still hanging under it";
    EXPECT_EQ(hero.posture, posture_hanging);
    ASSERT_TRUE(tap(platform::key_left, HA_LEFT_HANGTURN)) << legsmotion(play);
    play.releaseall();
    play.frame();
    EXPECT_NEAR(lookwrapped(hero.globalrot.angle - heading), 0.0f, 0.05f) << "and back";

    // On the rim of the block.
    play.play(2.0);
    play.placehero({-1194, 0, 620}, -kPi / 2);
    play.frame();
    play.press(platform::key_d);
    ASSERT_TRUE(play.until(2.0, [&] { return onledge() && legsmotion(play) == HA_HANG; }));
    play.press(platform::key_right);
    play.play(1.5, [&](int) {
        EXPECT_TRUE(onledge());
        EXPECT_NEAR(lookwrapped(hero.globalrot.angle), -kPi / 2, 0.001f);
    });
    play.releaseall();
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
