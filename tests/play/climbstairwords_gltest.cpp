#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::legsmotion;
using testsupport::PlayTest;

using testsupport::kPi;

// The ivy on the tower's west face: x 970, z -1400 (its north end, on his left as he faces it)
// to -1100, 350 high. He faces it heading kPi / 2.
constexpr float kIvyFacing = kPi / 2;

// A short tap of `keys` as a player gives one: held seven frames, let go; then the frames till
// he stands (or holds the wall) again.
void tapkeys(PlayTest& play, std::initializer_list<platform::Key> keys)
{
    play.press(keys);
    play.frames(7);
    for (const platform::Key key : keys)
        play.release(key);
    play.until(3.0, [&] { return legsmotion(play) == ST_STAND || legsmotion(play) == HA_CLIMB_HANG; });
}

// Where the words are `right` or `left`, the taps aside they name, after which they must be
// `then`; the words then shown.
std::string followtapaside(PlayTest& play, const char* right, const char* left, const char* then)
{
    std::string words = movehintlabel(play.scene());
    SCOPED_TRACE(testing::Message() << "the words \"" << words << "\"");
    for (const auto& [said, key] : {std::pair{right, platform::key_right}, std::pair{left, platform::key_left}})
        if (words == said) {
            tapkeys(play, {platform::key_shift, key});
            words = movehintlabel(play.scene());
            EXPECT_EQ(words, then) << "after the tap the words name";
        }
    return words;
}

// On the wall, Up with D held a second: how far it took him up.
float upclimb(PlayTest& play)
{
    const float from = play.hero().position.y;
    play.press(platform::key_up);
    play.play(1.0);
    play.release(platform::key_up);
    return play.hero().position.y - from;
}

// Holding the ivy, does what the words say: Up with D straight away, or the taps aside first;
// how far Up with D then took him. Words that name no climb: Up with D, which must not move him.
float followwallwords(PlayTest& play)
{
    const std::string words = followtapaside(play, "keep D held, tap Shift+Right+D, then Up+D",
                                             "keep D held, tap Shift+Left+D, then Up+D", "keep D held, Up+D: climb");
    const float rose = upclimb(play);
    if (words == "keep D held, Up+D: climb")
        EXPECT_GT(rose, 50.0f) << "the climb the words name";
    else
        EXPECT_LT(rose, 1.0f) << "no climb named, yet Up with D climbed";
    return rose;
}

// Where he stands before the ivy, does what the words say (the taps aside, then D) and then
// follows the words on the wall; true once Up with D took him up it.
bool followivywords(PlayTest& play)
{
    const std::string words =
        followtapaside(play, "tap Shift+Right, then hold D", "tap Shift+Left, then hold D", "hold D, then Up+D: climb");
    if (words != "hold D, then Up+D: climb")
        return false;
    play.press(platform::key_d);
    if (!play.until(2.5, [&] { return legsmotion(play) == HA_CLIMB_HANG; })) {
        ADD_FAILURE() << "D did not take hold of the ivy";
        return false;
    }
    return followwallwords(play) > 50.0f;
}

// By the ivy's north end D may take hold where his body then reaches past the wall's end, and
// there Up with D does not move him. The words before the wall name D only where Up with D then
// climbs, and else the taps aside that bring him there; on the wall, Up with D only where it
// climbs, else the taps of a climb aside that bring him where it does, or nothing. Each start
// walks up to the ivy from 60 off it, turned from square as a player stops.
TEST(PlayClimbWords, ByTheIvysEndTheWordsNameOnlyAClimbTheKeysThenDo)
{
    struct Start {
        float z, turn;
        const char* words;  // before the wall, after the walk up to it
    };
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    for (const Start& s : {Start{-1360.0f, 0.0f, "hold D, then Up+D: climb"}, Start{-1389.0f, -0.2f, "tap Shift+Right, then hold D"},
                           Start{-1386.0f, -0.2f, "tap Shift+Right, then hold D"}}) {
        SCOPED_TRACE(testing::Message() << "from z " << s.z << ", turned " << s.turn);
        testsupport::standat(play, {900.0f, 0.0f, s.z}, kIvyFacing + s.turn);
        testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
        EXPECT_EQ(movehintlabel(play.scene()), s.words);
        EXPECT_TRUE(followivywords(play));
        play.releaseall();
        play.play(4.0);
    }
    // D held though the words did not name it: by the end it takes hold where Up with D does
    // nothing. The words on the wall then name the taps aside that bring him where it climbs,
    // or, where his body reaches past the end too far for the climb aside to move him, nothing.
    for (const auto& [z, climbs] : {std::pair{-1392.0f, true}, std::pair{-1395.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "D held from z " << z);
        testsupport::standat(play, {900.0f, 0.0f, z}, kIvyFacing - 0.3f);
        testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
        EXPECT_NE(movehintlabel(play.scene()), "hold D, then Up+D: climb");
        play.press(platform::key_d);
        ASSERT_TRUE(play.until(2.5, [&] { return legsmotion(play) == HA_CLIMB_HANG; }));
        EXPECT_EQ(movehintlabel(play.scene()), climbs ? "keep D held, tap Shift+Right+D, then Up+D" : "");
        EXPECT_EQ(followwallwords(play) > 50.0f, climbs);
        play.releaseall();
        play.play(4.0);
    }
}

// From Begin, as a player comes to the ivy's north end: he walks over from the start up to the
// ivy by its end, turns a little from square to it, walks on against it and does what the words
// say: there D takes nothing, and the words name the taps along the wall that bring him where
// D takes hold and Up with D climbs.
TEST(PlayClimbWords, FromBeginTheWordsByTheIvysEndTakeHimUpIt)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    ASSERT_TRUE(testsupport::walkto(play, {900.0f, 0.0f, -1378.0f}, {platform::key_up}, 10.0f, 40.0f));
    ASSERT_TRUE(testsupport::faceto(play, kIvyFacing - 0.2f));
    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    EXPECT_EQ(movehintlabel(play.scene()).rfind("tap Shift+Right", 0), 0u)
        << "\"" << movehintlabel(play.scene()) << "\" at " << play.hero().position.x << " " << play.hero().position.z
        << " heading " << play.hero().globalrot.angle;
    EXPECT_TRUE(followivywords(play));
    play.expectnoboxes();
}

// The steps in the north-west corner up the terrace and on up to the deck, risers of 15 on
// treads of 20: the walk steps up each riser onto a top higher than a step. Facing up them,
// square or turned, on any step, no jump is named (nor a tap aside to one), and a walk on takes
// him up.
TEST(PlayStairWords, UpTheCornerStepsTheWordsNameNoJumpWhereAWalkGoesUp)
{
    struct Spot {
        CVector3f feet;
        float heading;
    };
    std::vector<Spot> spots;
    // Step i of the terrace's flight along its south face: its tread z -800 + 20 (9 - i) and 20
    // more, 15 i up; facing north.
    for (const int i : {2, 7})
        for (const float turn : {-0.5f, 0.0f, 0.25f})
            spots.push_back({{-890.0f, 15.0f * static_cast<float>(i), -790.0f + 20.0f * static_cast<float>(9 - i)}, kPi + turn});
    // Step i of the deck's flight along its east face: its tread x -1200 + 20 (9 - i) and 20
    // more, 150 + 15 i up; facing west.
    for (const int i : {2, 5, 7})
        for (const float turn : {-0.3f, 0.15f})
            spots.push_back({{-1190.0f + 20.0f * static_cast<float>(9 - i), 150.0f + 15.0f * static_cast<float>(i), -1250.0f},
                             3.0f * kPi / 2 + turn});
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    for (const Spot& s : spots) {
        SCOPED_TRACE(testing::Message() << "at " << s.feet.x << ", " << s.feet.y << ", " << s.feet.z << " heading " << s.heading);
        testsupport::standat(play, s.feet, s.heading, 30);
        const float from = feetheight(play.hero());
        const std::string words = movehintlabel(play.scene());
        EXPECT_EQ(words.find("Space"), std::string::npos) << words;
        play.press(platform::key_up);
        play.play(1.0);
        play.releaseall();
        play.play(0.5);
        EXPECT_GT(feetheight(play.hero()), from + 25.0f) << "the walk up two risers or more";
    }
}

} // namespace

} // namespace GAME_TEST_FILE
