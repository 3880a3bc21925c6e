#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "shell/hud.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::frontjumpandland;
using testsupport::PlayTest;

// Where he stands on a jump platform's top (x, his feet's height) and the next top's height.
struct JumpHintTop {
    float x, feet, next;
};

// Where he is stood and the way he then walks till something stops him.
struct WalkFrom {
    CVector3f feet;
    float heading;
};

// Stood at `from`, he walks on at a walk till he stops, and faces the way he walked.
bool walkuntilstoppedfrom(PlayTest& play, const WalkFrom& from)
{
    testsupport::standat(play, from.feet, from.heading);
    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    return testsupport::faceto(play, from.heading);
}

// A short tap aside with Shift (`key` Left or Right), and he stands again.
void tapaside(PlayTest& play, platform::Key key)
{
    play.press({key, platform::key_shift});
    play.frames(8);
    play.releaseall();
    play.until(3.0, [&] { return testsupport::legsmotion(play) == ST_STAND; });
    play.frame();
}

} // namespace

// From Begin he walks over to the jump platforms east of the start and up to the 30 block
// from the west, where its kerb stops him: the hint says to jump, and the jump carries him up
// over the block onto the 70. There he walks on until the 150's face stops him: too near to
// jump, the hint counts the taps back; he taps back as often as it says, it says to jump, and
// the jump takes him onto the 150, where a gold bar lies for him to take.
TEST(PlayJumpHint, FromBeginTheHintSaysWhenAFrontJumpTakesHimUpThePlatforms)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    ASSERT_TRUE(testsupport::walkto(play, {120.0f, 0.0f, 900.0f}, {platform::key_up}, 20.0f));
    ASSERT_TRUE(testsupport::walkto(play, {220.0f, 0.0f, 1200.0f}, {platform::key_up, platform::key_shift}, 15.0f));
    ASSERT_TRUE(testsupport::faceto(play, testsupport::kPi / 2));
    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    EXPECT_LT(hero.position.x, 300.0f - 40.0f) << "the kerb stops him short of the face";
    EXPECT_EQ(movehintlabel(scene), "Up+Space: jump up");
    frontjumpandland(play);
    EXPECT_NEAR(feetheight(hero), 70.0f, 2.0f) << "on the 70 platform";

    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    EXPECT_NEAR(feetheight(hero), 70.0f, 2.0f);
    // The words count the taps back; tapped as often as they say, they say to jump, and on the
    // way they name a way up still.
    const std::string counted = movehintlabel(scene);
    ASSERT_EQ(counted.rfind("tap Shift+Down", 0), 0u) << "against the 150's face at " << hero.position.x << ": " << counted;
    for (int tap = 0; tap < tapscounted(counted); ++tap) {
        testsupport::stepbackuntil(play, [] { return false; }, 1);
        const std::string now = movehintlabel(scene);
        EXPECT_TRUE(now == "Up+Space: jump up" || now.rfind("tap Shift+Down", 0) == 0) << now << " at " << hero.position.x;
    }
    ASSERT_EQ(movehintlabel(scene), "Up+Space: jump up") << "at " << hero.position.x;
    const float health = hero.animmodelaccess.health;
    frontjumpandland(play);
    EXPECT_NEAR(feetheight(hero), 150.0f, 2.0f) << "on the 150 platform";
    EXPECT_GT(hero.animmodelaccess.health, health - 0.5f) << "the jump the words name costs nothing";

    // The gold bar lies on it, beside where he landed, in sight and within a few steps.
    const std::size_t lying = scene.worldaccess.valuables_vec.size();
    EXPECT_TRUE(testsupport::walkupandtake(play, {590.0f, 151.0f, 1250.0f},
                                           [&] { return scene.worldaccess.valuables_vec.size() < lying; }))
        << hero.position.x << ", " << hero.position.z;
    EXPECT_NEAR(feetheight(hero), 150.0f, 2.0f) << "still up on the 150";
}

// Before the low crates' north face near its west end, turned up to half a radian either way:
// wherever the hint says to jump, the jump lands him on the crates' top, not off its side into
// the gap by the low wall's flight; turned west near that end, the hint says nothing.
TEST(PlayJumpHint, WhereverItSaysJumpBeforeTheCratesTheJumpLandsOnTop)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    int hinted = 0, silent = 0;
    for (const float x : {-680.0f, -640.0f, -600.0f})
        for (const float heading : {-0.5f, -0.25f, 0.0f, 0.25f}) {
            SCOPED_TRACE(testing::Message() << "from " << x << " heading " << heading);
            testsupport::standat(play, {x, 0.0f, -30.0f}, heading);
            play.frame();
            if (movehintlabel(scene) != "Up+Space: jump up") {
                ++silent;
                continue;
            }
            ++hinted;
            frontjumpandland(play);
            const float feet = feetheight(hero);
            EXPECT_TRUE(hero.position.x > -701.0f && hero.position.x < -500.0f && hero.position.z > 80.0f && feet > 38.0f)
                << "landed at " << hero.position.x << ", " << feet << ", " << hero.position.z;
        }
    EXPECT_GE(hinted, 6);
    EXPECT_GE(silent, 1) << "turned west by the west end";
    play.expectnoboxes();
}

// On the middle crate tier a walk west stops at its edge, 85 over the ground: the hint says
// the jump takes him down, and it does; turned from the drop, the hint is gone. Where the jump
// comes down more than 100 below, it says the fall hurts too.
TEST(PlayJumpHint, AtAnEdgeAWalkStopsAtTheHintSaysToJumpDown)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    testsupport::standat(play, {-620.0f, 86.0f, 450.0f}, -testsupport::kPi / 2);
    ASSERT_NEAR(feetheight(hero), 86.0f, 2.0f);
    EXPECT_EQ(movehintlabel(scene), "");
    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    ASSERT_NEAR(feetheight(hero), 86.0f, 2.0f) << "the walk stops at the edge";
    EXPECT_EQ(movehintlabel(scene), "edge: Up+Space jumps down") << hero.position.x;
    EXPECT_EQ(scene.movehints.move, "edge: Up+Space jumps down") << "the words the frame left for the HUD";
    ASSERT_TRUE(testsupport::faceto(play, testsupport::kPi / 2));
    EXPECT_EQ(movehintlabel(scene), "") << "turned from the drop";
    ASSERT_TRUE(testsupport::faceto(play, -testsupport::kPi / 2));
    EXPECT_EQ(movehintlabel(scene), "edge: Up+Space jumps down");
    frontjumpandland(play);
    EXPECT_LT(feetheight(hero), 3.0f) << "down on the ground at " << hero.position.x;
    EXPECT_LT(hero.position.x, -700.0f);
    play.frame();
    EXPECT_EQ(movehintlabel(scene), "");
    EXPECT_EQ(scene.movehints.move, "");

    // At the high tier's edge, 170 over the ground, it says the fall hurts, and it does. On the
    // jump platforms the jump flies past the next step down, 75 below, and comes down 150 or
    // more below: there too it says so; from the 70 it lands on the ground unharmed. By the
    // 300's south rim, whence he could hang down, the words are still for the edge he faces.
    struct Edge {
        CVector3f feet;
        bool hurts;
    };
    for (const Edge e : {Edge{{-620.0f, 171.0f, 700.0f}, true}, Edge{{1000.0f, 301.0f, 1200.0f}, true},
                         Edge{{800.0f, 226.0f, 1200.0f}, true}, Edge{{450.0f, 71.0f, 1200.0f}, false},
                         Edge{{1000.0f, 301.0f, 1135.0f}, true}}) {
        SCOPED_TRACE(testing::Message() << "from " << e.feet.x << ", " << e.feet.y << ", " << e.feet.z);
        testsupport::standat(play, e.feet, -testsupport::kPi / 2);
        testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
        ASSERT_NEAR(feetheight(hero), e.feet.y, 2.0f) << "the walk stops at the edge";
        EXPECT_EQ(movehintlabel(scene), e.hurts ? "edge: Up+Space jumps down, a fall that hurts" : "edge: Up+Space jumps down")
            << hero.position.x;
        const float health = hero.animmodelaccess.health;
        frontjumpandland(play);
        EXPECT_LT(feetheight(hero), e.feet.y - 40.0f);
        EXPECT_EQ(hero.animmodelaccess.health < health - 1.0f, e.hurts) << "health " << health << " to " << hero.animmodelaccess.health;
    }
}

// On the jump platforms a stride west of the next one's face, turned a third to nearly a
// whole radian from square, a walk does nothing and the jump would go along the face: the hint
// names the turn. Turned that way a little at a time until it says to jump (stepping back
// first where it says so), the jump lands him on the next top.
TEST(PlayJumpHint, TurnedAskewOnThePlatformsTheHintNamesTheTurnThatLetsHimJumpUp)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    for (const JumpHintTop top : {JumpHintTop{430.0f, 70.0f, 150.0f}, JumpHintTop{560.0f, 150.0f, 225.0f}, JumpHintTop{800.0f, 225.0f, 300.0f}})
        for (const float z : {1150.0f, 1250.0f})
            for (const float askew : {-0.9f, -0.6f, 0.6f, 0.9f}) {
                SCOPED_TRACE(testing::Message() << "on the " << top.feet << " at " << top.x << ", " << z << " turned " << askew);
                testsupport::standat(play, {top.x, top.feet + 1.0f, z}, testsupport::kPi / 2 + askew);
                ASSERT_NEAR(feetheight(hero), top.feet, 2.0f);
                const std::string label = movehintlabel(scene);
                // Turned towards his left (a larger heading), he must turn right, back to square.
                const char* turnback = askew > 0.0f ? "turn right till square to the face" : "turn left till square to the face";
                ASSERT_EQ(label.rfind(turnback, 0), 0u) << label;
                const bool jumpword = play.until(3.0, [&] {
                    const std::string now = movehintlabel(scene);
                    if (now == "Up+Space: jump up" || now.rfind("tap Shift+Down", 0) == 0)
                        return true;
                    testsupport::steer(play, askew > 0.0f ? -0.04f : 0.04f);
                    return false;
                });
                play.cursor(400, 300);
                ASSERT_TRUE(jumpword) << movehintlabel(scene) << " facing " << hero.globalrot.angle;
                ASSERT_TRUE(testsupport::stepbackuntil(play, [&] { return movehintlabel(scene) == "Up+Space: jump up"; }));
                frontjumpandland(play);
                EXPECT_NEAR(feetheight(hero), top.next, 2.0f) << "landed at " << hero.position.x << ", " << hero.position.z;
            }
    play.expectnoboxes();
}

// On the jump platforms square to the next one's face near its north or south end, and at its
// very end: the hint names a way up there, taps aside towards the middle where the jump would
// take him off its side, else the taps back its jump wants. Tapping as it says (aside, then back
// till it says to jump), the jump lands him on the next top, unhurt.
TEST(PlayJumpHint, NearATopsEndTheHintNamesAWayUpThatLandsHimOnIt)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    for (const JumpHintTop top : {JumpHintTop{440.0f, 70.0f, 150.0f}, JumpHintTop{580.0f, 150.0f, 225.0f}, JumpHintTop{840.0f, 225.0f, 300.0f}})
        for (const float z : {1100.0f, 1108.0f, 1118.0f, 1282.0f, 1292.0f}) {
            SCOPED_TRACE(testing::Message() << "on the " << top.feet << " at " << top.x << ", " << z);
            testsupport::standat(play, {top.x, top.feet + 1.0f, z}, testsupport::kPi / 2);
            ASSERT_NEAR(feetheight(hero), top.feet, 2.0f);
            // Facing +x his left is -z: towards the middle is right from the south end.
            const std::string aside = z < 1200.0f ? "tap Shift+Right" : "tap Shift+Left";
            const std::string words = movehintlabel(scene);
            EXPECT_TRUE(words.rfind(aside, 0) == 0 || words.rfind("tap Shift+Down", 0) == 0 || words == "Up+Space: jump up")
                << words;
            for (int taps = 0; taps < 4 && movehintlabel(scene).rfind(aside, 0) == 0; ++taps)
                tapaside(play, z < 1200.0f ? platform::key_right : platform::key_left);
            ASSERT_TRUE(testsupport::stepbackuntil(play, [&] { return movehintlabel(scene) == "Up+Space: jump up"; }))
                << movehintlabel(scene) << " at " << hero.position.x << ", " << hero.position.z;
            const float health = hero.animmodelaccess.health;
            frontjumpandland(play);
            EXPECT_NEAR(feetheight(hero), top.next, 2.0f) << "landed at " << hero.position.x << ", " << hero.position.z;
            EXPECT_GT(hero.animmodelaccess.health, health - 0.5f) << "no knock back";
        }
    play.expectnoboxes();
}

// Walked up to a face or a kerb from the grass or a top, wherever the hint asks for taps back,
// each tap moves him back (none against a face behind him: a player tapped there, stayed where
// he was, and the jump flew over the crate and cost him health), and once it says to jump, the
// jump takes him up onto the next top, at no fall's cost (flown on against the face beyond
// the top, he is knocked back there, which costs a little).
TEST(PlayJumpHint, WhereverTheHintCountsTapsBackEachTapMovesHimAndTheJumpLandsOnTop)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    int tapped = 0;
    for (const WalkFrom a : {WalkFrom{{-650.0f, 86.0f, 450.0f}, 0.0f}, WalkFrom{{-560.0f, 86.0f, 420.0f}, 0.0f},
                             WalkFrom{{-650.0f, 41.0f, 150.0f}, 0.0f}, WalkFrom{{-860.0f, 0.0f, 450.0f}, testsupport::kPi / 2},
                             WalkFrom{{-860.0f, 0.0f, 660.0f}, testsupport::kPi / 2}, WalkFrom{{430.0f, 71.0f, 1200.0f}, testsupport::kPi / 2},
                             WalkFrom{{540.0f, 151.0f, 1200.0f}, testsupport::kPi / 2},
                             WalkFrom{{700.0f, 226.0f, 1150.0f}, testsupport::kPi / 2}}) {
        SCOPED_TRACE(testing::Message() << "from " << a.feet.x << ", " << a.feet.y << ", " << a.feet.z);
        ASSERT_TRUE(walkuntilstoppedfrom(play, a));
        const float feet = feetheight(hero), health = hero.animmodelaccess.health;
        for (int tap = 0; tap < 8 && movehintlabel(scene).rfind("tap Shift+Down", 0) == 0; ++tap) {
            const CVector3f before = hero.position;
            testsupport::stepbackuntil(play, [] { return false; }, 1);
            EXPECT_GT(std::hypot(hero.position.x - before.x, hero.position.z - before.z), 5.0f)
                << "the tap moved him at " << before.x << ", " << before.z;
            ++tapped;
        }
        if (movehintlabel(scene) != "Up+Space: jump up")
            continue;
        frontjumpandland(play);
        EXPECT_GT(feetheight(hero), feet + 20.0f) << "up at " << hero.position.x << ", " << hero.position.z;
        EXPECT_GT(hero.animmodelaccess.health, health - 2.5f);
    }
    EXPECT_GE(tapped, 3);
}

// On the stairs beside the brick block, wherever the hint sends him a tap aside, the taps it
// names and then the jump take him up: a tap that took him a step down the stairs left him
// where the words asked for steps back against the stairs, and a player went to and fro
// between the two spots for minutes. Facing up the flight, where a walk on steps him up onto
// the wall and the block, no jump is named and the walk takes him up.
TEST(PlayJumpHint, OnTheStairsBesideTheBrickBlockTheTapsAsideLeadToAJumpUp)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    int followed = 0;
    for (const WalkFrom a : {WalkFrom{{-1010.0f, 166.0f, -30.0f}, testsupport::kPi / 2}, WalkFrom{{-1010.0f, 166.0f, 70.0f}, testsupport::kPi},
                             WalkFrom{{-1010.0f, 151.0f, 90.0f}, testsupport::kPi}, WalkFrom{{-1010.0f, 166.0f, -10.0f}, testsupport::kPi / 2}}) {
        SCOPED_TRACE(testing::Message() << "from " << a.feet.x << ", " << a.feet.y << ", " << a.feet.z);
        testsupport::standat(play, a.feet, a.heading);
        const float feet = feetheight(hero);
        std::string words = movehintlabel(scene);
        if (words.rfind("tap Shift+Left", 0) != 0 && words.rfind("tap Shift+Right", 0) != 0) {
            if (words.find("Space") != std::string::npos || words.rfind("blocked here", 0) == 0)
                continue;
            play.press({platform::key_up, platform::key_shift});
            play.play(2.0);
            play.releaseall();
            play.play(1.0);
            EXPECT_GT(feetheight(hero), feet + 40.0f) << "no jump named: the walk on up, \"" << words << "\"";
            ++followed;
            continue;
        }
        ++followed;
        for (int tap = 0; tap < 4 && (words.rfind("tap Shift+Left", 0) == 0 || words.rfind("tap Shift+Right", 0) == 0); ++tap) {
            tapaside(play, words.rfind("tap Shift+Left", 0) == 0 ? platform::key_left : platform::key_right);
            words = movehintlabel(scene);
        }
        for (int back = 0; back < 8 && words.rfind("tap Shift+Down", 0) == 0; ++back) {
            testsupport::stepbackuntil(play, [] { return false; }, 1);
            words = movehintlabel(scene);
        }
        ASSERT_EQ(words, "Up+Space: jump up") << "at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
        frontjumpandland(play);
        EXPECT_GT(feetheight(hero), feet + 40.0f) << "up at " << hero.position.x << ", " << hero.position.z;
    }
    EXPECT_GE(followed, 2);
}

} // namespace GAME_TEST_FILE
