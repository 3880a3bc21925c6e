#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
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
using testsupport::legsmotion;
using testsupport::onledge;
using testsupport::PlayTest;

// The brick block before the low wall's north face: x -1000 .. -820, z -160 .. -45, its top and
// rims at 250; its steps go down south onto the wall, the low wall's flight beside its west face.
constexpr float kBrickTop = 250.0f;

// The arrow a "Shift+..." in the words names.
platform::Key arrowof(std::string_view way)
{
    if (way == "Left")
        return platform::key_left;
    if (way == "Right")
        return platform::key_right;
    if (way == "Up")
        return platform::key_up;
    return platform::key_down;
}

// A short tap of Shift with `arrow` as a player gives it, held `frames` frames, let go; then
// the frames till he stands again.
void tapfor(PlayTest& play, platform::Key arrow, int frames)
{
    play.press({platform::key_shift, arrow});
    play.frames(frames);
    play.releaseall();
    play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
}

// Does "tap [Shift+]<Way>[ twice| N times]", each tap held `frames` frames (Left or Right alone
// turns him); false where `part` names no taps.
bool dotaps(PlayTest& play, std::string_view part, int frames)
{
    constexpr std::string_view tap = "tap ";
    constexpr std::string_view shift = "Shift+";
    if (part.substr(0, tap.size()) != tap)
        return false;
    part.remove_prefix(tap.size());
    const bool aside = part.substr(0, shift.size()) == shift;
    if (aside)
        part.remove_prefix(shift.size());
    const std::size_t space = part.find(' ');
    const platform::Key arrow = arrowof(part.substr(0, space));
    int count = 1;
    if (space != std::string_view::npos) {
        const std::string_view more = part.substr(space + 1);
        count = more == "twice" ? 2 : std::atoi(std::string(more).c_str());
    }
    EXPECT_GT(count, 0) << part;
    for (int i = 0; i < count; ++i)
        if (aside)
            tapfor(play, arrow, frames);
        else
            testsupport::turntap(play, arrow, frames);
    return true;
}

// Turns him the way "turn left|right|round till ..." names, a little each frame as a mouse turn
// does, till the words are no longer `words`; false where `part` names no turn or he turned a
// whole turn and more.
bool doturn(PlayTest& play, std::string_view part, const std::string& words)
{
    constexpr std::string_view turn = "turn ";
    if (part.substr(0, turn.size()) != turn)
        return false;
    const float way = part.substr(turn.size(), 5) == "right" ? -0.04f : 0.04f;
    const bool turned = play.until(8.0, [&] {
        if (movehintlabel(play.scene()) != words)
            return true;
        testsupport::steer(play, way);
        return false;
    });
    play.cursor(400, 300);
    EXPECT_TRUE(turned) << "the words stayed \"" << words << "\" through the turn";
    return true;
}

// S, then Down and D held together, as the words name them; true once he hangs.
bool lowerintohang(PlayTest& play)
{
    play.press(platform::key_s);
    play.play(1.0);
    play.press({platform::key_down, platform::key_d});
    return play.until(6.0, [&] { return onledge(play.hero()); });
}

// Does what the words say, part by part after `lead` (the words' own preface), each tap held
// `frames` frames, a walk up a walk till a face stops him, "let go of S" by letting go, a turn
// till the words change and then what they say then, till the part that `last` takes for the
// keys that hang him: what `last` then answers. Words a player cannot follow, or that end, or
// turn him round and round, with no such keys, fail.
template <class Last>
bool followwords(PlayTest& play, int frames, std::string_view lead, const Last& last)
{
    for (int round = 0; round < 6; ++round) {
        const std::string words = movehintlabel(play.scene());
        SCOPED_TRACE(testing::Message() << "the words \"" << words << "\"");
        std::string_view rest = words;
        if (rest.substr(0, lead.size()) == lead)
            rest.remove_prefix(lead.size());
        bool reread = false;
        while (!rest.empty() && !reread) {
            const std::size_t then = rest.find(", then ");
            const std::string_view part = rest.substr(0, then);
            rest = then == std::string_view::npos ? std::string_view{} : rest.substr(then + 7);
            if (const std::optional<bool> hangs = last(part))
                return *hangs;
            if (part == "let go of S") {
                play.releaseall();
                play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
            } else if (part == "walk up to the wall") {
                testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
            } else if (dotaps(play, part, frames)) {
            } else if (doturn(play, part, words)) {
                // Turned till the words changed: they name the rest afresh.
                reread = true;
            } else {
                ADD_FAILURE() << "words a player cannot follow: \"" << part << "\"";
                return false;
            }
        }
        if (!reread) {
            ADD_FAILURE() << "the words ended with no keys that hang him";
            return false;
        }
    }
    ADD_FAILURE() << "still no keys that hang him after six rounds of words";
    return false;
}

// The hang-down words followed till S, Down and D; true once they hang him from a rim of the top
// he stood on.
bool followhangdownwords(PlayTest& play, int frames)
{
    const float top = feetheight(play.hero());
    return followwords(play, frames, "edge: a fall that hurts; ", [&](std::string_view part) -> std::optional<bool> {
        if (part != "hold S" && part != "hold S, Down and D")
            return std::nullopt;
        const bool hangs = lowerintohang(play);
        EXPECT_TRUE(hangs) << "S, Down and D hung him from nothing";
        return hangs && std::fabs(play.hero().edgehangdata.edgepoints[0].y - top) < 3.0f;
    });
}

// The words before a face too high followed till D; true once D hangs him.
bool followholdwords(PlayTest& play, int frames)
{
    return followwords(play, frames, "too high here: ", [&](std::string_view part) -> std::optional<bool> {
        if (part != "hold D" && part != "hold D: hang")
            return std::nullopt;
        play.press(platform::key_d);
        const bool hangs = play.until(2.0, [&] { return onledge(play.hero()); });
        EXPECT_TRUE(hangs) << "D took hold of nothing";
        return hangs;
    });
}

// The frames he may stand with no words after a press while the words' asks of the movement are
// answered.
constexpr int kFewFrames = 4;

// The words on the screen as the frame left them, after `frames` more frames standing; `blank`
// the longest run of those frames they were blank.
std::string wordsafter(PlayTest& play, int frames, int& blank)
{
    blank = 0;
    int run = 0;
    for (int i = 0; i < frames; ++i) {
        play.frame();
        run = play.scene().movehints.move.empty() ? run + 1 : 0;
        blank = std::max(blank, run);
    }
    return play.scene().movehints.move;
}

// The words due once one tap of the first step of `rest` (the words after "too high here: ",
// which name a tap first) is done: that step's count one less, or the step gone, the rest the
// same. With no taps left, the walk up and D, or D alone, are the hang words' own.
std::string countedon(std::string_view rest)
{
    const std::size_t then = rest.find(", then ");
    const std::string_view first = rest.substr(0, then);
    const std::string after(then == std::string_view::npos ? std::string_view{} : rest.substr(then + 7));
    const int left = tapscounted(std::string(first)) - 1;
    std::string due(first.substr(0, first.find(' ', 4)));
    if (left == 0)
        due = after;
    else
        due.append(left == 2 ? " twice" : left > 2 ? " " + std::to_string(left) + " times" : "")
            .append(", then ")
            .append(after);
    if (due == "hold D")
        return "hold D: hang";
    return due.starts_with("tap ") ? "too high here: " + due : due;
}

// Walks him up to the wall as a player does, Up and Shift held till a face stops him, half a
// second at least and two at most; false where he has not stopped by then.
bool walkuptothewall(PlayTest& play)
{
    play.press({platform::key_up, platform::key_shift});
    CVector3f last = play.hero().position;
    int still = 0;
    int held = 0;
    for (; held < 52 && (held < 13 || still < 3); ++held) {
        play.frame();
        const CVector3f now = play.hero().position;
        still = std::hypot(now.x - last.x, now.z - last.z) < 0.5f ? still + 1 : 0;
        last = now;
    }
    play.releaseall();
    play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
    return still >= 3;
}

} // namespace

// Before the brick block's east face and the low wall's end beside it, walked up to it or a
// stride off, square and turned: wherever the words name taps to where D takes the block's rim,
// each tap a player gives (held 5, 8 or 11 frames) counts them on, the first step one fewer or
// gone and the rest as they were, the words there while he stands; the walk up they then name
// and D hang him from the block's rim.
TEST(PlayHoldWords, ByTheBlocksFaceEachTapCountsTheWordsOnToTheHang)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    constexpr std::string_view lead = "too high here: ";
    int cases = 0, tapsback = 0, walksup = 0;
    for (const float x : {-760.0f, -795.0f, -780.0f})
        for (float z = -150.0f; z <= 30.0f; z += 20.0f)
            for (const float turn : {-0.2f, 0.0f, 0.2f}) {
                testsupport::standat(play, {x, 0.0f, z}, -kPi / 2 + turn);
                if (x == -760.0f)
                    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
                int blank = 0;
                std::string words = wordsafter(play, 13, blank);
                if (!words.starts_with(std::string(lead) + "tap "))
                    continue;
                SCOPED_TRACE(testing::Message()
                             << "from " << x << ", " << z << " turned " << turn << ": \"" << words << "\"");
                tapsback += words.starts_with(std::string(lead) + "tap Shift+Down") ? 1 : 0;
                int frames = 5 + 3 * (cases++ % 3);
                while (words.starts_with(std::string(lead) + "tap ")) {
                    const std::string_view rest = std::string_view(words).substr(lead.size());
                    const std::string due = countedon(rest);
                    tapfor(play, arrowof(rest.substr(10, rest.find_first_of(" ,", 10) - 10)), frames);
                    const std::string before = words;
                    words = wordsafter(play, 13, blank);
                    EXPECT_LE(blank, kFewFrames) << "blank while he stands after a tap of \"" << before << "\"";
                    EXPECT_EQ(words, due) << "after a tap of " << frames << " frames under \"" << before << "\"";
                    if (words != due)
                        break;
                    frames = frames == 11 ? 5 : frames + 3;
                }
                if (words == "walk up to the wall, then hold D") {
                    ++walksup;
                    EXPECT_TRUE(walkuptothewall(play)) << "the walk up met no wall";
                    words = wordsafter(play, 13, blank);
                    EXPECT_LE(blank, kFewFrames) << "blank while he stands after the walk up";
                }
                EXPECT_EQ(words, "hold D: hang");
                play.press(platform::key_d);
                EXPECT_TRUE(play.until(2.0, [&] { return onledge(hero); })) << "D took hold of nothing";
                EXPECT_NEAR(hero.edgehangdata.edgepoints[0].y, kBrickTop, 1.0f) << "hangs from the block's rim";
                play.releaseall();
                play.until(4.0, [&] { return !onledge(hero) && legsmotion(play) == ST_STAND; });
            }
    // Taps named from against the face and a stride off, some after a tap back, some with a walk
    // up after them.
    EXPECT_GE(cases, 30);
    EXPECT_GE(tapsback, 1);
    EXPECT_GE(walksup, 5);
    std::printf("%d cases, %d with a tap back first, %d with a walk up\n", cases, tapsback, walksup);
    play.expectnoboxes();
}

// Walked up to the brick block's east face, where its top is too high for the jump and D takes
// its rim only farther along (a player stood there under words that named no way along the wall),
// the words name the turn square to it, the taps along it and then D; pressed as they say, each
// tap held 5, 8 or 11 frames, D hangs him from the block's rim.
TEST(PlayHoldWords, BeforeTheBlocksFaceTheWordsNameTheTapsAlongItToWhereDHolds)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    int cases = 0, taps = 0;
    // Up to the low wall's east end beside it, whose top is too low to hang from.
    for (float z = -150.0f; z <= 20.0f; z += 17.5f)
        for (const float turn : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f}) {
            testsupport::standat(play, {-740.0f, 0.0f, z}, -kPi / 2 + turn);
            testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
            const std::string words = movehintlabel(play.scene());
            if (words.rfind("too high here", 0) != 0)
                continue;
            SCOPED_TRACE(testing::Message() << "from " << z << " turned " << turn << ": \"" << words << "\"");
            EXPECT_TRUE(words.ends_with(", then hold D") || words.ends_with("till square to the wall"))
                << "the words end in D, or in the turn after which they are asked afresh";
            taps += words.find("tap Shift+") != std::string::npos ? 1 : 0;
            EXPECT_TRUE(followholdwords(play, 5 + 3 * (cases++ % 3)));
            EXPECT_NEAR(hero.edgehangdata.edgepoints[0].y, kBrickTop, 1.0f) << "hangs from the block's rim";
            play.releaseall();
            play.until(4.0, [&] { return !onledge(hero) && legsmotion(play) == ST_STAND; });
        }
    // The walk-ups meet the face where the rim is taps away, square and turned.
    EXPECT_GE(cases, 15);
    EXPECT_GE(taps, 10);
    play.expectnoboxes();
}

// On the brick block's top, wherever he stands and whichever way he faces, the words name the
// way to a rim the back crawl lowers him over (by the block's steps and its corners, the taps
// along it first, and the way to turn); pressed as they say, each tap held 5, 8 or 11 frames, S,
// Down and D hang him from the block's rim.
TEST(PlayHoldWords, OnTheBlocksTopTheWordsLowerHimIntoAHangFromEverySpot)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    int cases = 0;
    for (const float x : {-985.0f, -935.0f, -885.0f, -835.0f})
        for (const float z : {-150.0f, -112.0f, -74.0f, -55.0f})
            for (const float heading : {0.0f, kPi / 2, kPi, -kPi / 2}) {
                testsupport::standat(play, {x, kBrickTop, z}, heading);
                SCOPED_TRACE(testing::Message() << "at " << x << ", " << z << " facing " << heading << ": \""
                                                << movehintlabel(play.scene()) << "\"");
                ASSERT_NEAR(feetheight(play.hero()), kBrickTop, 3.0f);
                EXPECT_TRUE(followhangdownwords(play, 5 + 3 * (cases++ % 3)));
                play.releaseall();
                play.until(4.0, [&] { return !onledge(play.hero()) && legsmotion(play) == ST_STAND; });
            }
    play.expectnoboxes();
}

// Into the shed's corners, where the cladding slants round under the roof's rim and D takes
// nothing: the words turn him square to the wall and then name the tap back, the taps along it
// and the walk up to it; pressed as they say, D hangs him from the roof's rim and Up with D pulls
// him onto the roof.
TEST(PlayHoldWords, AtTheShedsCornersTheWordsNameTheWayAlongTheWallToTheHold)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    int frames = 5;
    for (const auto& [from, heading] : {std::pair{CVector3f{380, 0, 280}, kPi / 4}, std::pair{CVector3f{1120, 0, 920}, -3 * kPi / 4},
                                        std::pair{CVector3f{1120, 0, 280}, -kPi / 4}}) {
        testsupport::standat(play, from, heading);
        testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
        const std::string words = movehintlabel(play.scene());
        SCOPED_TRACE(testing::Message() << "from " << from.x << ", " << from.z << ": \"" << words << "\"");
        EXPECT_EQ(words.rfind("too high here: ", 0), 0u);
        ASSERT_TRUE(followholdwords(play, frames));
        frames += 3;
        play.press(platform::key_up);
        ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == SQ_SQUOTED; }));
        play.releaseall();
        ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; }));
        EXPECT_NEAR(feetheight(hero), 300.0f, 2.0f) << "on the roof";
    }
    play.expectnoboxes();
}

// On the tower's top by the seam where two ledges meet in one straight rim, the crawl takes
// neither with his back across it: the words name the tap along the rim first, standing, and
// squatting the standing up before it; pressed as they say, S, Down and D hang him.
TEST(PlayHoldWords, ByASeamInTheRimTheWordsNameTheTapAlongItFirst)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    for (const bool squat : {false, true}) {
        SCOPED_TRACE(squat ? "squatting" : "standing");
        testsupport::standat(play, {1335, 350, -1045}, kPi);
        ASSERT_NEAR(feetheight(play.hero()), 350.0f, 3.0f);
        if (squat) {
            play.press(platform::key_s);
            play.play(1.0);
            EXPECT_EQ(movehintlabel(play.scene()).rfind("let go of S, then tap Shift+", 0), 0u) << movehintlabel(play.scene());
        } else {
            EXPECT_EQ(movehintlabel(play.scene()).rfind("tap Shift+", 0), 0u) << movehintlabel(play.scene());
        }
        EXPECT_TRUE(followhangdownwords(play, squat ? 11 : 5));
        play.releaseall();
        play.until(4.0, [&] { return !onledge(play.hero()) && legsmotion(play) == ST_STAND; });
    }
}

// From Begin to the brick block's east face, where the block's steps end against it: the words
// name the taps along it to where D hangs him, Up with D pulls him onto the top, and there the
// words turn him and lower him into a hang again.
TEST(PlayHoldWords, FromBeginHeTapsAlongTheBlocksFaceHangsPullsUpAndHangsDownAgain)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    ASSERT_TRUE(testsupport::walkto(play, {-740.0f, 0.0f, -20.0f}, {platform::key_up, platform::key_shift}))
        << hero.position.x << ", " << hero.position.z;
    ASSERT_TRUE(testsupport::faceto(play, -kPi / 2));
    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    const std::string words = movehintlabel(play.scene());
    EXPECT_EQ(words.rfind("too high here: tap Shift+Right", 0), 0u) << words;
    ASSERT_TRUE(followholdwords(play, 8)) << words;
    play.press(platform::key_up);
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == SQ_SQUOTED; }));
    play.releaseall();
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; }));
    ASSERT_NEAR(feetheight(hero), kBrickTop, 3.0f) << "on the block's top";
    EXPECT_NE(movehintlabel(play.scene()), "") << "words on the top";
    EXPECT_TRUE(followhangdownwords(play, 11));
    play.expectnoboxes();
}

} // namespace GAME_TEST_FILE
