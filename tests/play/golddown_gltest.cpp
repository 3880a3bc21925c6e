#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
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
using testsupport::followwordstogold;
using testsupport::kPi;
using testsupport::legsmotion;
using testsupport::onledge;
using testsupport::PlayTest;

// The brick block before the low wall's north face: its top at 250 over z -160 .. -45, then steps
// of 15 down southwards onto the wall's top (200, z 0 .. 40), where the gold bar lies.
constexpr float kBrickTop = 250.0f;

std::size_t barslying(PlayTest& play) { return play.scene().worldaccess.valuables_vec.size(); }

} // namespace

// On the brick block's top, where a player stands after pulling up onto it or after coming up its
// steps from the wall, turned as he comes: facing the gold side, the item words name a press, and
// wherever they name one, doing as they say (each tap 5, 8 or 11 frames, a walk till he takes it)
// takes the gold down the steps on the wall within a few words, unhurt.
TEST(PlayGoldDown, OnTheBrickTopTheItemWordsWalkHimDownTheStepsToTheGold)
{
    setenv("GALLIUM_NOOP", "1", 0);
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CAnimModel& hero = play.hero();
    const testsupport::LaidItems laid(play);
    struct Case {
        float x, z, heading;
        bool named;  // facing the gold's side: the words must name a press
    };
    int cases = 0, followed = 0;
    for (const Case& c : {Case{-850, -60, 0.0f, true}, Case{-850, -100, 0.0f, true}, Case{-850, -50, 0.3f, true},
                          Case{-850, -60, -0.3f, true}, Case{-900, -60, 0.3f, true}, Case{-830, -100, 0.0f, true},
                          Case{-900, -100, 0.0f, true}, Case{-950, -60, 0.0f, true}, Case{-830, -60, -0.3f, true},
                          Case{-850, -60, kPi, false}, Case{-900, -100, kPi / 2, false},
                          Case{-830, -60, -kPi / 2, false}}) {
        for (const int frames : {5, 8, 11}) {
            SCOPED_TRACE(testing::Message() << "at " << c.x << " " << c.z << " facing " << c.heading << ", taps of "
                                            << frames << " frames");
            laid.again();
            testsupport::standat(play, {c.x, kBrickTop, c.z}, c.heading, 40);
            ASSERT_NEAR(feetheight(hero), kBrickTop, 3.0f);
            hero.animmodelaccess.health = 100.0f;
            const std::string words = reachhintlabel(play.scene());
            if (c.named) {
                EXPECT_FALSE(words.empty()) << "facing the gold's side, no words name a press";
            }
            if (words.empty())
                continue;
            ++cases;
            int said = 0;
            EXPECT_TRUE(followwordstogold(play, 5, frames, said)) << "the words' presses do not take the gold";
            followed += said;
            EXPECT_GT(hero.animmodelaccess.health, 99.0f) << "hurt on the way";
        }
    }
    EXPECT_GE(cases, 27);
    std::printf("%d cases, %d words followed\n", cases, followed);
}

// As a player comes to it from Begin: over to the brick block's north face, up to it, D hangs him
// from its rim as the words say and Up with D pulls him up; on the top, turned as the pull-up
// leaves him, the item words name the walk down the steps, and doing as they say takes the gold.
TEST(PlayGoldDown, FromBeginUpTheBrickBlockTheWordsTakeTheGold)
{
    setenv("GALLIUM_NOOP", "1", 0);
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    ASSERT_TRUE(testsupport::walkto(play, {-870.0f, 0.0f, -310.0f}, {platform::key_up}, 20.0f));
    ASSERT_TRUE(testsupport::walkto(play, {-870.0f, 0.0f, -260.0f}, {platform::key_up, platform::key_shift}, 10.0f));
    ASSERT_TRUE(testsupport::faceto(play, 0.0f));
    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    EXPECT_EQ(movehintlabel(play.scene()), "hold D: hang");
    play.press(platform::key_d);
    ASSERT_TRUE(play.until(2.0, [&] { return onledge(hero); }));
    EXPECT_EQ(movehintlabel(play.scene()), "keep D held, Up+D: climb up");
    play.press(platform::key_up);
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == SQ_SQUOTED; }));
    play.releaseall();
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; }));
    ASSERT_NEAR(feetheight(hero), kBrickTop, 3.0f) << "on the block's top";
    const float health = hero.animmodelaccess.health;
    int said = 0;
    EXPECT_TRUE(followwordstogold(play, 5, 8, said)) << "at " << hero.position.x << ", " << hero.position.z;
    EXPECT_GE(hero.animmodelaccess.health, health - 1.0f) << "hurt on the way";
    play.expectnoboxes();
}

// Come up the block's steps from the wall's top past the gold, a walk of half a second to a second
// up them, he stands on the top with the gold behind him: the words turn him round and walk him back
// down to it.
TEST(PlayGoldDown, UpTheStepsFromTheWallTheWordsTurnHimBackToTheGold)
{
    setenv("GALLIUM_NOOP", "1", 0);
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const testsupport::LaidItems laid(play);
    for (const int walk : {20, 26, 32}) {
        SCOPED_TRACE(testing::Message() << "walked " << walk << " frames");
        laid.again();
        testsupport::standat(play, {-860.0f, 201.0f, 35.0f}, kPi, 20);
        play.press({platform::key_up, platform::key_shift});
        play.frames(walk);
        play.releaseall();
        play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
        ASSERT_GT(feetheight(hero), 230.0f) << "up the steps";
        ASSERT_EQ(barslying(play), 6u) << "walked past the gold";
        int said = 0;
        EXPECT_TRUE(followwordstogold(play, 5, 5, said)) << "at " << hero.position.x << ", " << hero.position.z;
    }
}

} // namespace GAME_TEST_FILE

namespace GAME_TEST_FILE {

// Against the low wall's east end under the gold, whose rim at 200 no hang catches: the words
// name no hang or climb from there (the brick block's rim, where D holds, lies taps along), D
// springs him up and down again without a hang, Up with D too, and the words never promise a
// climb meanwhile.
TEST(PlayGoldDown, UnderTheGoldAtTheWallsEndTheWordsPromiseNoClimb)
{
    setenv("GALLIUM_NOOP", "1", 0);
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    for (const float z : {10.0f, 20.0f, 30.0f}) {
        SCOPED_TRACE(testing::Message() << "at z " << z);
        testsupport::standat(play, {-760.0f, 1.0f, z}, -kPi / 2, 20);
        testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
        const std::string words = movehintlabel(play.scene());
        EXPECT_TRUE(words.rfind("hold D", 0) != 0 && words.find("climb") == std::string::npos) << words;
        play.press(platform::key_d);
        bool hung = false, climbwords = false;
        play.play(1.5, [&](int) {
            hung = hung || onledge(hero);
            climbwords = climbwords || play.scene().movehints.move.find("climb") != std::string::npos;
        });
        play.press(platform::key_up);
        play.play(1.5, [&](int) {
            hung = hung || onledge(hero);
            climbwords = climbwords || play.scene().movehints.move.find("climb") != std::string::npos;
        });
        play.releaseall();
        play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
        EXPECT_FALSE(hung) << "a hang from the wall's end";
        EXPECT_FALSE(climbwords) << "words promised a climb";
        EXPECT_LT(feetheight(hero), 10.0f) << "on the ground again";
    }
}

} // namespace GAME_TEST_FILE
