#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "tests/common/freshhints.h"
#include "tests/common/laiditems.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::kPi;
using testsupport::PlayTest;

// The low wall's top (200 up, z 0 .. 40, its west end at x -1000) with the gold bar on it by
// its east end, the flight's top step (195) south of it and the brick block's steps (205, 220,
// 235) up to the north.
const CVector3f kWallGold{-850, 201, 20};

// Does what the item words say, one step at a time (taps of seven frames), until the gold is
// taken or the words name nothing (false) or `steps` steps pass (false).
bool followitemwords(PlayTest& play, int steps)
{
    int said = 0;
    return testsupport::followwordstogold(play, steps, 7, said);
}

} // namespace

// On the wall top and the flight's top step beside the gold, turned so that it lies to his right
// (or left) and behind him or ahead: the brick block's low steps and the wall's rim a step above
// the flight's top, which a walk steps up onto, stop no step the words name, and doing as they
// say step by step (the taps they count, a turn round, the walk on) takes the gold: turned from
// it on the wall top, the taps along the block's low steps and the walk back to it too.
TEST(PlayWallTop, BesideTheGoldTheWordsNameTheStepsTheWalkTakes)
{
    setenv("GALLIUM_NOOP", "1", 0);
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const testsupport::LaidItems laid(play);
    struct Case {
        CVector3f feet;
        float angle;
        const char* way;  // the way the words name first
    };
    for (const Case& c : {Case{{-950, 201, 20}, 7 * kPi / 6, "behind"}, Case{{-935, 201, 35}, 5 * kPi / 4, "behind"},
                          Case{{-905, 196, 50}, 5 * kPi / 4, "behind"}, Case{{-950, 196, 50}, 7 * kPi / 6, "behind"},
                          Case{{-950, 201, 20}, 5 * kPi / 6, "right"}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.feet.x << " " << c.feet.z << " facing " << c.angle);
        laid.again();
        play.placehero(c.feet, c.angle);
        play.play(1.5);
        ASSERT_NEAR(feetheight(hero), c.feet.y, 3.0f);
        const std::string words = reachhintlabel(play.scene());
        EXPECT_EQ(words.substr(0, words.find(':')), c.way) << "\"" << words << "\"";
        EXPECT_TRUE(followitemwords(play, 8)) << "the words' steps do not take the gold";
    }
}

// Where the words say the drop at the wall top's rim is too low to hang down from, they also say
// whether his front jump as he faces hurts, and it does as they say: from the wall top every jump
// flies past the flight and the block's steps to the ground, 200 below. On the crates' tiers a
// jump comes down unhurt and the words say only that it is too low.
TEST(PlayWallTop, TooLowToHangDownTheWordsSayWhetherTheJumpHurts)
{
    setenv("GALLIUM_NOOP", "1", 0);
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CAnimModel& hero = play.hero();
    struct Case {
        CVector3f feet;
        float angle;
        const char* words;
    };
    constexpr const char* hurts = "too low here to hang down; Up+Space: a fall that hurts";
    for (const Case& c : {Case{{-950, 201, 10}, kPi, hurts}, Case{{-905, 201, 30}, 0.0f, hurts},
                          Case{{-860, 201, 10}, kPi, hurts},
                          Case{{590, 150, 1145}, 0.0f, hurts}, Case{{-650, 171, 640}, 0.0f, hurts},
                          Case{{-660, 171, 680}, kPi / 2, hurts},
                          Case{{-660, 86, 380}, kPi / 2, "too low here to hang down"}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.feet.x << " " << c.feet.y << " " << c.feet.z);
        testsupport::standat(play, c.feet, c.angle, 40);
        ASSERT_NEAR(feetheight(hero), c.feet.y, 3.0f);
        EXPECT_EQ(movehintlabel(play.scene()), c.words);
        hero.animmodelaccess.health = 100.0f;
        testsupport::frontjumpandland(play);
        play.play(0.5);
        // Health also wears down by itself, a hundredth or so over the jump.
        EXPECT_EQ(hero.animmodelaccess.health < 99.0f, c.words == hurts) << "health " << hero.animmodelaccess.health;
    }
}

} // namespace GAME_TEST_FILE

namespace GAME_TEST_FILE {

// As a player comes to it from Begin: round the crates to the foot of the flight and up it to its
// top step below the wall top, the gold to his right. The item words name the steps that take
// it, and doing as they say takes it; turned back to the flight, the words say the drop is too
// low to hang down from and that his jump hurts, and it does.
TEST(PlayWallTop, FromBeginUpTheFlightTheWordsTellOfTheJumpAndTakeTheGold)
{
    setenv("GALLIUM_NOOP", "1", 0);
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const auto where = [&] {
        return testing::Message() << "at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
    };
    for (const CVector3f& spot : {CVector3f{-200, 0, 340}, CVector3f{-300, 0, 850}, CVector3f{-760, 0, 850},
                                  CVector3f{-930, 0, 360}, CVector3f{-930, 196, 60}})
        ASSERT_TRUE(testsupport::walkto(play, spot, {platform::key_up, platform::key_shift}, 15.0f)) << where();
    // On the flight's top step below the wall's rim, the gold to his right.
    const std::string words = reachhintlabel(play.scene());
    EXPECT_NE(words.find("tap Shift+"), std::string::npos) << "\"" << words << "\" " << where();
    EXPECT_TRUE(followitemwords(play, 8)) << where();
    // Turned to the flight, the way he came up.
    ASSERT_TRUE(testsupport::faceto(play, 0.0f));
    play.play(1.0);
    EXPECT_EQ(movehintlabel(play.scene()), "too low here to hang down; Up+Space: a fall that hurts") << where();
    const float health = hero.animmodelaccess.health;
    testsupport::frontjumpandland(play);
    play.play(0.5);
    EXPECT_GT(health - hero.animmodelaccess.health, 1.0f) << "the jump did not hurt " << where();
}

} // namespace GAME_TEST_FILE
