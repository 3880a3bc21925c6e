#include <gtest/gtest.h>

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
using testsupport::kPi;
using testsupport::PlayTest;

// How far he is turned from his back square to the rim, and the words then.
struct Turn {
    float degrees;
    const char* label;
};

struct Top {
    const char* name;
    CVector3f feet;   // where he stands, his back to the rim
    float angle;
};

// With his back to the rim at full health, the keys the hint gives one after the other: S (the
// hint then names the last two), Down, D; he hangs, lets go and lands below for less than a
// tenth of his health.
void hangdownbythekeys(PlayTest& play)
{
    const CAnimModel& hero = play.hero();
    play.press(platform::key_s);
    play.play(1.0);
    EXPECT_EQ(movehintlabel(play.scene()), "keep S held, hold Down, then D too: hang down");
    play.press(platform::key_down);
    play.play(0.15);
    play.press(platform::key_d);
    EXPECT_TRUE(play.until(3.0, [&] { return testsupport::onledge(hero); })) << "no hang";
    play.releaseall();
    ASSERT_TRUE(play.until(4.0, [&] { return !testsupport::onledge(hero) && feetheight(hero) < 5.0f; }));
    play.play(1.0);
    EXPECT_GT(hero.animmodelaccess.health, 92.0f);
}

} // namespace

// On a high top by a rim he can hang from, the hint has him turn his back to it and gives the
// keys, and the keys it gives lower him into a hang whence letting go lands him below for about half what a jump
// from up there costs (a tenth of his health or more).
TEST(PlayHangDown, TheHintsKeysLowerHimIntoAHangFromEveryHighTop)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    for (const Top& top : {Top{"the shed's roof, east end", {975, 300, 600}, -kPi / 2},
                           Top{"the tower, over the ivy", {1032, 350, -1250}, kPi / 2},
                           Top{"the tower, north side", {1250, 350, -1045}, kPi},
                           Top{"the climbing block", {1260, 350, 285}, kPi},
                           Top{"the 300 platform", {1075, 300, 1200}, -kPi / 2}}) {
        SCOPED_TRACE(top.name);
        // Facing the rim, the crawl back would take him away from it: first he turns round, or
        // the words name the rim behind him.
        testsupport::standat(play, top.feet, top.angle + kPi);
        play.hero().animmodelaccess.health = 100.0f;
        ASSERT_NEAR(feetheight(hero), top.feet.y, 3.0f);
        const std::string facing = movehintlabel(play.scene());
        EXPECT_TRUE(facing.ends_with("then hold S, Down, D") || facing == "hold S, then Down, then D: hang down") << facing;
        ASSERT_TRUE(testsupport::faceto(play, top.angle, 5.0));
        EXPECT_EQ(movehintlabel(play.scene()), "hold S, then Down, then D: hang down");
        hangdownbythekeys(play);
    }
}

// A walk to a high top's edge stops him right at its rim, too near for the crawl back to catch
// it: facing the drop, the hint says the jump hurts and names the taps back and the turn. Stepped back
// as it says, then turned round and doing as the words say, he hangs, and lets go to land below
// for far less than the jump costs.
TEST(PlayHangDown, AtTheEdgeAWalkStopsAtTheHintSendsHimBackToHangDown)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    for (const Top& top : {Top{"the tower, over the ivy", {1100, 350, -1250}, -kPi / 2},
                           Top{"the shed's roof, west end", {600, 300, 600}, -kPi / 2}}) {
        SCOPED_TRACE(top.name);
        testsupport::standat(play, top.feet, top.angle);
        play.hero().animmodelaccess.health = 100.0f;
        testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
        ASSERT_NEAR(feetheight(hero), top.feet.y, 3.0f) << "stopped at the edge";
        EXPECT_EQ(movehintlabel(play.scene()), "edge: a fall that hurts; tap Shift+Down, then turn round to hang down");
        ASSERT_TRUE(testsupport::stepbackuntil(
            play, [&] { return movehintlabel(play.scene()) == "turn round till your back is to the edge, then hold S, Down, D"; }, 4))
            << movehintlabel(play.scene());
        ASSERT_TRUE(testsupport::faceto(play, top.angle + kPi, 5.0));
        ASSERT_EQ(movehintlabel(play.scene()), "hold S, then Down, then D: hang down");
        hangdownbythekeys(play);
    }
    play.expectnoboxes();
}

// Where the keys would catch nothing, the hint says nothing: a rim against the yard's wall (by a
// seam where two ledges meet in one straight rim the words name the taps along it first:
// PlayHoldWords). Over a drop too short to hang into it says why (below).
TEST(PlayHangDown, NoHintWhereTheKeysCatchNothing)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    for (const Top& top : {Top{"the tower's east rim, against the wall", {1455, 350, -1250}, -kPi / 2}}) {
        SCOPED_TRACE(top.name);
        testsupport::standat(play, top.feet, top.angle);
        ASSERT_NEAR(feetheight(play.hero()), top.feet.y, 3.0f);
        EXPECT_EQ(movehintlabel(play.scene()), "");
        play.press(platform::key_s);
        play.play(1.0);
        EXPECT_EQ(movehintlabel(play.scene()), "");
        play.releaseall();
        // Up again before he is placed at the next top: the rise carries his pelvis.
        ASSERT_TRUE(play.until(2.0, [&] { return testsupport::legsmotion(play) == ST_STAND; }));
    }
}

// The crawl back takes a rim only with his back parallel to it within some 26 degrees: turned
// 35 degrees from it, the hint asks him to turn his back to it, the way back round (it used to give the keys up to
// 45 degrees), and the keys, pressed anyway, lower him into no hang; turned 15 degrees, it
// gives the keys, and they do.
TEST(PlayHangDown, TheKeysAreGivenOnlyWithHisBackAsSquareAsTheCrawlsCatchWants)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    for (const Turn& t : {Turn{35.0f, "turn right till your back is to the edge, then hold S, Down, D"},
                          Turn{-35.0f, "turn left till your back is to the edge, then hold S, Down, D"},
                          Turn{15.0f, "hold S, then Down, then D: hang down"}}) {
        SCOPED_TRACE(t.degrees);
        testsupport::standat(play, {975, 300, 600}, -kPi / 2 + t.degrees * kPi / 180.0f);
        ASSERT_NEAR(feetheight(hero), 300.0f, 3.0f);
        EXPECT_EQ(movehintlabel(play.scene()), t.label);
        play.press(platform::key_s);
        play.play(1.0);
        play.press(platform::key_down);
        play.play(0.15);
        play.press(platform::key_d);
        const bool hangs = play.until(3.0, [&] { return testsupport::onledge(hero); });
        EXPECT_EQ(hangs, std::string(t.label) == "hold S, then Down, then D: hang down") << "the hint says what the keys do";
        play.releaseall();
        play.play(3.0);
    }
}

// Half turned from the shed roof's rim, or facing it, the words name the way round that brings
// his back to it (they said only to turn, and stayed the same half way round); turned that way
// a little at a time, they keep naming it till they give the keys, which then hang him.
TEST(PlayHangDown, TurnedFromTheRimTheWordsNameTheWayRoundTillTheKeys)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    for (const Turn& h : {Turn{90.0f, "turn right till your back is to the edge, then hold S, Down, D"},
                          Turn{-90.0f, "turn left till your back is to the edge, then hold S, Down, D"},
                          Turn{120.0f, "turn right till your back is to the edge, then hold S, Down, D"},
                          Turn{180.0f, "turn round till your back is to the edge, then hold S, Down, D"}}) {
        SCOPED_TRACE(h.degrees);
        testsupport::standat(play, {975, 300, 600}, -kPi / 2 + h.degrees * kPi / 180.0f);
        play.hero().animmodelaccess.health = 100.0f;
        ASSERT_NEAR(feetheight(hero), 300.0f, 3.0f);
        const std::string first = movehintlabel(play.scene());
        EXPECT_EQ(first, h.label);
        // Round the way the words name; facing the rim, either way.
        const float way = first.rfind("turn left", 0) == 0 ? 0.04f : -0.04f;
        bool kept = true;
        const bool keys = play.until(5.0, [&] {
            const std::string now = movehintlabel(play.scene());
            if (now == "hold S, then Down, then D: hang down")
                return true;
            kept = kept && (now == first || (h.degrees == 180.0f && now.rfind("turn ", 0) == 0));
            testsupport::steer(play, way);
            return false;
        });
        play.cursor(400, 300);
        ASSERT_TRUE(keys) << movehintlabel(play.scene()) << " facing " << hero.globalrot.angle;
        EXPECT_TRUE(kept) << "the way named stays till the keys";
        hangdownbythekeys(play);
    }
}

// On the crates' tiers, a drop shorter than the hanging body: with his back to the rim the words
// say it is too low to hang down there (a player pressed S, Down and D at a crate's edge, and
// nothing said why they did nothing), and the keys indeed lower him into no hang.
TEST(PlayHangDown, WhereTheDropIsTooShortToHangTheWordsSaySo)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    for (const Top& top : {Top{"the 150 platform's north rim", {590, 150, 1145}, 0.0f},
                           Top{"the high crate tier's south rim", {-650, 171, 640}, 0.0f},
                           Top{"the high crate tier's west rim", {-660, 171, 680}, kPi / 2},
                           Top{"the middle crate tier's west rim", {-660, 86, 380}, kPi / 2}}) {
        SCOPED_TRACE(top.name);
        testsupport::standat(play, top.feet, top.angle);
        ASSERT_NEAR(feetheight(hero), top.feet.y, 3.0f);
        // Standing, the words go on to say whether his jump hurts (PlayWallTop's tests).
        EXPECT_EQ(movehintlabel(play.scene()).rfind("too low here to hang down", 0), 0u) << movehintlabel(play.scene());
        play.press(platform::key_s);
        play.play(1.0);
        EXPECT_EQ(movehintlabel(play.scene()), "too low here to hang down");
        play.press(platform::key_down);
        play.play(0.15);
        play.press(platform::key_d);
        EXPECT_FALSE(play.until(3.0, [&] { return testsupport::onledge(hero); })) << "the keys hang him";
        play.releaseall();
        play.play(2.0);
    }
}

} // namespace GAME_TEST_FILE
