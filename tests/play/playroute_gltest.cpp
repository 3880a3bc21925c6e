#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"

namespace {

using testsupport::PlayTest;

// Keys held together for `seconds`, then let go.
void hold(PlayTest& play, std::initializer_list<platform::Key> keys, double seconds)
{
    for (platform::Key key : keys)
        play.press(key);
    play.play(seconds);
    play.releaseall();
}

// The playthrough's opening as its script plays it, on the game's own clock: the mission
// letter taken at the start and the reader closed with its button, a walk and a run down the
// path, a stand, a jump on the spot and a quarter turn each way.
TEST(PlayRoute, TheOpeningOfThePlaythroughGoesDownThePathJumpsAndTurns)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const CAnimModel& hero = play.hero();
    const CVector3f start = hero.position;

    hold(play, {platform::key_control}, 1.5);
    play.play(1.5);
    ASSERT_EQ(hero.animmodelaccess.letters_vec.size(), 1u) << "the letter at his feet";
    // The reader holds the game; a click on its close button ends the pause.
    const CAnimModelAccess::CLetterDisplayEngine& reader = hero.animmodelaccess.letterdisplayengine;
    ASSERT_EQ(reader.readeropen, 1);
    play.cursor(460, 575);
    hold(play, {platform::key_mouseleft}, 0.25);
    play.frames(2);
    ASSERT_EQ(reader.readeropen, 0);
    play.cursor(400, 300);

    hold(play, {platform::key_up, platform::key_shift}, 1.5);
    hold(play, {platform::key_up}, 1.5);
    play.play(1.5);
    EXPECT_GT(hero.position.z, start.z + 400.0f) << "down the path";
    EXPECT_NEAR(hero.position.x, start.x, 1.0f) << "straight down it";

    const CVector3f stood = hero.position;
    float highest = stood.y;
    play.press(platform::key_space);
    play.play(0.3, [&](int) { highest = std::max(highest, hero.position.y); });
    play.releaseall();
    play.play(1.5, [&](int) { highest = std::max(highest, hero.position.y); });
    EXPECT_GT(highest, stood.y + 10.0f) << "off the ground";
    EXPECT_NEAR(hero.position.y, stood.y, 1.0f) << "and down again";

    hold(play, {platform::key_left}, 1.2);
    play.play(1.5);
    hold(play, {platform::key_right}, 1.2);
    play.play(1.5);
    const CVector3f facing = rotatebyquaternion(hero.globalrot.rotation, CVector3f{0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(facing.z, 1.0f, 0.01f) << "a quarter turn each way faces him down the path again";
    EXPECT_NEAR(hero.position.x, stood.x, 1.0f) << "turning on the spot";
    EXPECT_NEAR(hero.position.z, stood.z, 1.0f) << "turning on the spot";
    EXPECT_TRUE(play.messageboxes().empty()) << play.messageboxes().front().text;
}

} // namespace
