#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "anim/animotions.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;

using testsupport::legsmotion;

// How high his head's bone stands in his pose: the crouch shows in it.
float headheight(PlayTest& play) { return play.hero().bones_vec[CAnimModel::bone_head].position.y; }

// Right after Begin, as a player comes into the level: S held squats him, down where a player
// sees it (his head well below its standing height), and he rises when it is let go; Up with S
// then crawls him forward, still down.
TEST(PlayHeroSquat, SAfterBeginCrouchesHimVisiblyAndHeRisesWhenItIsLetGo)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    play.frames(2);
    ASSERT_EQ(legsmotion(play), ST_STAND);
    const float standing = headheight(play);
    const float feet = testsupport::feetheight(play.hero());

    play.press(platform::key_s);
    ASSERT_TRUE(play.until(1.0, [&] { return legsmotion(play) == SQ_SQUOTED; }));
    play.play(0.5);
    EXPECT_EQ(play.hero().posture, posture_squatting);
    EXPECT_LT(headheight(play), standing - 30.0f) << "crouched";
    EXPECT_NEAR(testsupport::feetheight(play.hero()), feet, 2.0f) << "on his soles";

    play.release(platform::key_s);
    ASSERT_TRUE(play.until(2.0, [&] { return legsmotion(play) == ST_STAND; }));
    play.frames(2);
    EXPECT_NEAR(headheight(play), standing, 1.0f) << "up again";

    play.press(platform::key_s);
    ASSERT_TRUE(play.until(1.0, [&] { return legsmotion(play) == SQ_SQUOTED; }));
    const float z = play.hero().position.z;
    float highest = 0.0f;
    play.press(platform::key_up);
    play.play(2.0, [&](int) { highest = std::max(highest, headheight(play)); });
    EXPECT_GT(play.hero().position.z, z + 40.0f) << "crawled forward";
    EXPECT_LT(highest, standing - 30.0f) << "down all the way";
    play.releaseall();
    play.expectnoboxes();
}

// Right after Begin, as a player is told: Ctrl takes the mission letter at his feet; then a walk
// straight down the path with Ctrl held, the arrows let go once he squats, takes the Berettas
// ahead and, walking on, their magazine: a notice for each at the HUD's edge.
TEST(PlayHeroPickups, AWalkDownThePathWithTheUseKeyHeldTakesTheBerettasAndTheirMagazine)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const CAnimModelAccess& carried = play.hero().animmodelaccess;
    play.press(platform::key_control);
    ASSERT_TRUE(play.until(3.0, [&] { return carried.letterdisplayengine.readeropen != 0; }));
    play.releaseall();
    play.cursor(460, 575);
    play.click(platform::key_mouseleft);
    play.frames(2);
    ASSERT_EQ(carried.letterdisplayengine.readeropen, 0);
    play.cursor(400, 300);
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; }));

    const auto walkandtake = [&](const std::function<bool()>& taken) {
        play.press(platform::key_control);
        play.press(platform::key_up);
        play.press(platform::key_shift);
        const bool squatted = play.until(6.0, [&] { return legsmotion(play) == ST_SQUOTING_TOPICK; });
        play.release(platform::key_up);
        play.release(platform::key_shift);
        const bool done = squatted && play.until(3.0, taken);
        play.releaseall();
        play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
        return done;
    };
    ASSERT_TRUE(walkandtake([&] { return !carried.weapons_vec.empty(); }));
    EXPECT_EQ(carried.weapons_vec.front().weapontype, 0);
    ASSERT_TRUE(walkandtake([&] { return !carried.weapons_vec.front().ammunitionpacks_vec.empty(); }));
    EXPECT_EQ(scene.itemspicked_vec.size(), 3u) << "the letter's, the weapon's and the magazine's notices";
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
