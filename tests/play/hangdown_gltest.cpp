#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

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

constexpr const char* kKeys = "hold S, then Down and D till he hangs";

// With his back to the rim at full health, the keys the hint gives one after the other: S (the
// hint then names the last two), Down and D held together till he hangs; he lets go and lands
// below for less than a tenth of his health.
void hangdownbythekeys(PlayTest& play)
{
    const CAnimModel& hero = play.hero();
    play.press(platform::key_s);
    play.play(1.0);
    EXPECT_EQ(movehintlabel(play.scene()), "keep S held, hold Down and D till he hangs");
    play.press({platform::key_down, platform::key_d});
    EXPECT_TRUE(play.until(6.0, [&] { return testsupport::onledge(hero); })) << "no hang";
    play.releaseall();
    ASSERT_TRUE(play.until(4.0, [&] { return !testsupport::onledge(hero) && feetheight(hero) < 5.0f; }));
    play.play(1.0);
    EXPECT_GT(hero.animmodelaccess.health, 92.0f);
}

// Turned from the rim, the words count the taps of Left or Right that turn his back to it:
// "tap Left|Right[ twice| N times], then hold S, Down and D". The way (1 left, -1 right) and the
// count they name; {0, 0} for other words.
std::pair<int, int> turntapsin(const std::string& words)
{
    constexpr std::string_view tail = ", then hold S, Down and D";
    std::string_view w = words;
    if (!w.ends_with(tail))
        return {0, 0};
    w.remove_suffix(tail.size());
    int way = 0;
    if (w.starts_with("tap Left"))
        way = 1;
    else if (w.starts_with("tap Right"))
        way = -1;
    else
        return {0, 0};
    w.remove_prefix(way > 0 ? 8 : 9);
    const int count = w.empty() ? 1 : w == " twice" ? 2 : w == " 3 times" ? 3 : w == " 4 times" ? 4 : 0;
    return {count > 0 ? way : 0, count};
}

// Taps as the words count them, each held `frames` frames: true once the words then give the
// keys.
bool tapsasnamed(PlayTest& play, const std::string& words, int frames)
{
    const auto [way, count] = turntapsin(words);
    EXPECT_NE(count, 0) << "no counted taps in \"" << words << "\"";
    for (int i = 0; i < count; ++i)
        testsupport::turntap(play, way > 0 ? platform::key_left : platform::key_right, frames);
    return movehintlabel(play.scene()) == kKeys;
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
        EXPECT_TRUE(facing.ends_with("then hold S, Down and D") || facing == kKeys) << facing;
        ASSERT_TRUE(testsupport::faceto(play, top.angle, 5.0));
        EXPECT_EQ(movehintlabel(play.scene()), kKeys);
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
            play, [&] { return turntapsin(movehintlabel(play.scene())).second == 4; }, 4))
            << movehintlabel(play.scene());
        ASSERT_TRUE(tapsasnamed(play, movehintlabel(play.scene()), 8)) << movehintlabel(play.scene());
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
    for (const Turn& t : {Turn{35.0f, "tap Right, then hold S, Down and D"},
                          Turn{-35.0f, "tap Left, then hold S, Down and D"}, Turn{15.0f, kKeys}}) {
        SCOPED_TRACE(t.degrees);
        testsupport::standat(play, {975, 300, 600}, -kPi / 2 + t.degrees * kPi / 180.0f);
        ASSERT_NEAR(feetheight(hero), 300.0f, 3.0f);
        EXPECT_EQ(movehintlabel(play.scene()), t.label);
        play.press(platform::key_s);
        play.play(1.0);
        play.press({platform::key_down, platform::key_d});
        const bool hangs = play.until(4.0, [&] { return testsupport::onledge(hero); });
        EXPECT_EQ(hangs, std::string(t.label) == kKeys) << "the hint says what the keys do";
        play.releaseall();
        play.play(3.0);
    }
}

// Turned from the shed roof's rim, half way or facing it, the words count the taps of Left or
// Right that turn his back to it (a tap turns an eighth of a turn whole: "turn right till ..."
// was overshot by one); tapped as counted, short or long, the words give the keys, and the keys
// hang him.
TEST(PlayHangDown, TurnedFromTheRimTheWordsCountTheTurnsTapsTillTheKeys)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    struct Case {
        float degrees;
        const char* label;
        int frames;
    };
    for (const Case& c : {Case{35.0f, "tap Right, then hold S, Down and D", 5},
                          Case{90.0f, "tap Right twice, then hold S, Down and D", 8},
                          Case{-90.0f, "tap Left twice, then hold S, Down and D", 11},
                          Case{120.0f, "tap Right 3 times, then hold S, Down and D", 8},
                          Case{-60.0f, "tap Left, then hold S, Down and D", 11},
                          Case{180.0f, "", 8}}) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, taps of " << c.frames << " frames");
        testsupport::standat(play, {975, 300, 600}, -kPi / 2 + c.degrees * kPi / 180.0f);
        play.hero().animmodelaccess.health = 100.0f;
        ASSERT_NEAR(feetheight(play.hero()), 300.0f, 3.0f);
        const std::string first = movehintlabel(play.scene());
        if (*c.label != '\0')
            EXPECT_EQ(first, c.label);
        else
            EXPECT_EQ(turntapsin(first).second, 4) << first;
        ASSERT_TRUE(tapsasnamed(play, first, c.frames)) << "then: " << movehintlabel(play.scene());
        hangdownbythekeys(play);
    }
}

// On the brick block's top facing its steps a little askew, no count of taps turns his back
// within the catch of a rim (they reach only the eighths of a turn from where he faces): the
// words name the mouse's turn, and turned by it till they change, they give the keys, which hang
// him.
TEST(PlayHangDown, WhereNoTapsTurnHisBackToTheRimTheWordsNameTheMouse)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    testsupport::standat(play, {-910, 250, -95}, 2.83f);
    const std::string first = movehintlabel(play.scene());
    ASSERT_EQ(first.rfind("turn ", 0), 0u) << first;
    EXPECT_NE(first.find(" with the mouse till your back is to the edge, then hold S, Down and D"), std::string::npos)
        << first;
    const float way = first.rfind("turn left", 0) == 0 ? 0.03f : -0.03f;
    ASSERT_TRUE(play.until(6.0, [&] {
        if (movehintlabel(play.scene()) == kKeys)
            return true;
        testsupport::steer(play, way);
        return false;
    })) << movehintlabel(play.scene());
    play.cursor(400, 300);
    hangdownbythekeys(play);
}

// On the brick block's top with his back to its north rim, the keys lower him into a hang; while
// he is lowered the words promise nothing of the hang he is not yet in (they said there was no
// room above), and hanging, D held, they name the climb, which takes him back up onto the top.
TEST(PlayHangDown, LoweredIntoAHangTheWordsWaitForItAndTheClimbTheyNameTakesHimBackUp)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    testsupport::standat(play, {-910, 250, -95}, 0.0f);
    ASSERT_EQ(movehintlabel(play.scene()), kKeys);
    play.press(platform::key_s);
    play.play(1.0);
    play.press({platform::key_down, platform::key_d});
    ASSERT_TRUE(play.until(6.0, [&] { return testsupport::onledge(hero); }));
    play.release(platform::key_down);
    play.release(platform::key_s);
    std::string lowered;
    ASSERT_TRUE(play.until(3.0, [&] {
        if (testsupport::legsmotion(play) == HA_HANG)
            return true;
        lowered += movehintlabel(play.scene());
        return false;
    }));
    EXPECT_EQ(lowered, "") << "words while he is lowered";
    EXPECT_EQ(movehintlabel(play.scene()), "keep D held, Up+D: climb up");
    play.press(platform::key_up);
    EXPECT_TRUE(play.until(4.0, [&] { return testsupport::legsmotion(play) == SQ_SQUOTED; }));
    play.releaseall();
    ASSERT_TRUE(play.until(3.0, [&] { return testsupport::legsmotion(play) == ST_STAND; }));
    EXPECT_NEAR(feetheight(hero), 250.0f, 3.0f) << "back on the top";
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
