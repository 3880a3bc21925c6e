#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "anim/animotions.h"
#include "player/airborne.h"
#include "player/movehints.h"
#include "tests/common/edgewalks.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::kPi;
using testsupport::PlayTest;

using testsupport::EdgeWalk;
using testsupport::kEdgeWalks;

// Turned this far from the way he walked, on the spot at the stop, with the mouse.
constexpr float kTurns[] = {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f};

// What the front jump did as a player presses it (Up and Space together for 0.3 s): whether it
// was knocked back off a face, how far his feet came down, and what it cost.
struct Jumped {
    bool knocked = false;
    float down = 0.0f, cost = 0.0f;
};

Jumped jumpfromhere(PlayTest& play)
{
    const CAnimModel& hero = play.hero();
    const float feet = feetheight(hero), health = hero.animmodelaccess.health;
    Jumped jumped;
    play.press({platform::key_up, platform::key_space});
    for (int i = 0; i < 4 * PlayTest::framespersecond; ++i) {
        if (i == 8)
            play.releaseall();
        play.frame();
        jumped.knocked = jumped.knocked || testsupport::legsmotion(play) == ST_BUMPONJUMP;
        if (i > 8 && testsupport::legsmotion(play) == ST_STAND)
            break;
    }
    play.releaseall();
    // A knock back takes its health once its motion ends, and a fall after it on landing.
    play.until(3.0, [&] { return testsupport::legsmotion(play) == ST_STAND; });
    play.frames(4);
    jumped.down = feet - feetheight(hero);
    jumped.cost = health - hero.animmodelaccess.health;
    return jumped;
}

// The taps the words count of `keys` before ", then ": "tap Shift+Left" once, "... twice",
// "... 3 times"; 0 when the words are no such taps.
int countedtaps(const std::string& words, const std::string& keys)
{
    const std::string head = "tap " + keys;
    const std::size_t then = words.find(", then ");
    if (words.rfind(head, 0) != 0 || then == std::string::npos)
        return 0;
    const std::string count = words.substr(head.size(), then - head.size());
    if (count.empty())
        return 1;
    if (count == " twice")
        return 2;
    return std::atoi(count.c_str());
}

// A short tap of `key` with Shift held `frames` frames, and he stands again.
void tap(PlayTest& play, platform::Key key, int frames)
{
    play.press({key, platform::key_shift});
    play.frames(frames);
    play.releaseall();
    play.until(3.0, [&] { return testsupport::legsmotion(play) == ST_STAND; });
    play.frames(2);
}

// The front jump asked ahead from where he stands (or moved by `by` and turned by `turn`), flown
// whole on a scratch body over the world the hints gathered this frame.
AskedFlight askedjump(PlayTest& play, CAnimModel& body, const CVector3f& by = {}, float turn = 0.0f)
{
    AskedFlight flight;
    startaskedjump(play.hero(), ST_FRONT_NORMALJUMP, body, flight, by, turn);
    flyasked(play.scene(), play.scene().movehints.nodes, body, flight, kMaxAskedFlightFrames);
    return flight;
}

// A jump asked that landed against the pressed one that did: down where he then stands, at the
// cost the landing then took.
void expectlandedas(const AskedFlight& asked, const CAnimModel& hero, const Jumped& jumped)
{
    ASSERT_EQ(asked.end, FlightEnd::landed);
    EXPECT_NEAR(asked.at.y, hero.position.y, 3.0f);
    EXPECT_NEAR(asked.at.x, hero.position.x, 8.0f);
    EXPECT_NEAR(asked.at.z, hero.position.z, 8.0f);
    EXPECT_NEAR(asked.cost, jumped.cost, 0.5f);
}

} // namespace

// The jump asked ahead against the jump pressed: from the jump platforms' tops square to the next
// face at several distances (knocked back off it, or up on its top), on the grass, and at edges
// a walk stops at (down onto a lower top or the ground, hurt or not), the flight asked ahead ends
// as the jump then does: knocked back exactly where it is, and else down where he then stands,
// at the cost the landing then takes.
TEST(PlayEdgeJump, TheJumpAskedAheadEndsAsThePressedJumpDoes)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    CAnimModel body;
    int knocked = 0, hurt = 0, landed = 0;
    const auto compare = [&](const char* where) {
        SCOPED_TRACE(where);
        play.frame();
        const AskedFlight asked = askedjump(play, body);
        const Jumped jumped = jumpfromhere(play);
        ASSERT_NE(asked.end, FlightEnd::flying);
        ASSERT_NE(asked.end, FlightEnd::gaveup);
        EXPECT_EQ(asked.end == FlightEnd::knockedback, jumped.knocked);
        if (jumped.knocked) {
            ++knocked;
            return;
        }
        if (asked.end == FlightEnd::fallpastsafe) {
            EXPECT_GT(jumped.cost, 0.5f);
            ++hurt;
            return;
        }
        expectlandedas(asked, hero, jumped);
        ++landed;
        hurt += asked.cost > 0.0f ? 1 : 0;
    };
    for (const float x : {430.0f, 450.0f, 465.0f, 480.0f, 495.0f}) {
        testsupport::standat(play, {x, 71.0f, 1200.0f}, 0.5f * kPi);
        compare("before the 150");
    }
    for (const float x : {560.0f, 590.0f, 615.0f, 630.0f}) {
        testsupport::standat(play, {x, 151.0f, 1200.0f}, 0.5f * kPi);
        compare("before the 225");
    }
    for (const float x : {250.0f, 300.0f}) {
        testsupport::standat(play, {x, 0.0f, 1000.0f}, 0.5f * kPi);
        compare("on the grass");
    }
    for (const EdgeWalk& walk : kEdgeWalks) {
        testsupport::standat(play, walk.feet, walk.heading);
        testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
        compare("at an edge");
    }
    EXPECT_GE(knocked, 3);
    EXPECT_GE(landed, 8);
    EXPECT_GE(hurt, 2);
}

// The jump asked from where a step would put him, or turned: from the jump platforms' tops before
// the next face, asked a tap or two back or aside or turned up to half a radian, the flight ends
// as the jump pressed there does once he stands there so: knocked back exactly where it is, and
// else down where he then stands, at its cost.
TEST(PlayEdgeJump, TheJumpAskedFromAStepAwayOrTurnedEndsAsThePressedJumpThere)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    CAnimModel body;
    struct Ask {
        CVector3f feet;
        float back, aside, turn;
    };
    int knocked = 0, landed = 0;
    for (const Ask ask : {Ask{{480.0f, 71.0f, 1200.0f}, 26.0f, 0.0f, 0.0f}, Ask{{495.0f, 71.0f, 1200.0f}, 52.0f, 0.0f, 0.0f},
                          Ask{{440.0f, 71.0f, 1150.0f}, 0.0f, 26.0f, 0.0f}, Ask{{440.0f, 71.0f, 1250.0f}, 26.0f, -26.0f, 0.0f},
                          Ask{{450.0f, 71.0f, 1200.0f}, 0.0f, 0.0f, 0.5f}, Ask{{430.0f, 71.0f, 1180.0f}, 0.0f, 0.0f, -0.3f},
                          Ask{{600.0f, 151.0f, 1200.0f}, 26.0f, 0.0f, 0.25f}}) {
        SCOPED_TRACE(testing::Message() << "from " << ask.feet.x << ", " << ask.feet.z << " back " << ask.back << " aside "
                                        << ask.aside << " turned " << ask.turn);
        testsupport::standat(play, ask.feet, 0.5f * kPi);
        play.frame();
        const CVector3f by{-ask.back, 0.0f, -ask.aside};  // facing +x his left is -z
        const AskedFlight asked = askedjump(play, body, by, ask.turn);
        ASSERT_NE(asked.end, FlightEnd::flying);
        testsupport::standat(play, ask.feet + by, 0.5f * kPi + ask.turn);
        play.frame();
        const Jumped jumped = jumpfromhere(play);
        EXPECT_EQ(asked.end == FlightEnd::knockedback, jumped.knocked);
        if (jumped.knocked) {
            ++knocked;
            continue;
        }
        expectlandedas(asked, hero, jumped);
        ++landed;
    }
    EXPECT_GE(knocked, 1);
    EXPECT_GE(landed, 3);
}

// On the crate tiers' tops and the ground before them, walked up to the next tier's face or kerb
// near its ends, where a walk on does not move him: wherever the pressed jump would take him up
// onto the next tier the words name a way up, and nowhere are they silent there. Followed as a
// player follows them, the taps aside each held 5, 8 or 11 frames as many times as the words
// count them, the taps back likewise, then Up+Space: the jump lands him on the next tier, unhurt.
TEST(PlayEdgeJump, BeforeTheCrateTiersTheWordsNameTheJumpThatTakesHimUp)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    struct Tier {
        float feet, z, next;
    };
    int followed = 0, pressindex = 0;
    constexpr int presses[] = {5, 8, 11};
    for (const Tier tier : {Tier{0.0f, -20.0f, 40.0f}, Tier{41.0f, 230.0f, 85.0f}, Tier{86.0f, 500.0f, 170.0f}})
        for (const float x : {-690.0f, -675.0f, -660.0f, -540.0f, -525.0f, -510.0f}) {
            SCOPED_TRACE(testing::Message() << "from " << x << ", " << tier.feet << ", " << tier.z);
            testsupport::standat(play, {x, tier.feet + 1.0f, tier.z}, 0.0f);
            play.until(3.0, [&] { return testsupport::legsmotion(play) == ST_STAND; });
            testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
            const float feet = feetheight(hero);
            if (std::fabs(feet - tier.feet) > 3.0f)
                continue;
            std::string words = movehintlabel(scene);
            std::printf("(%6.1f, %5.1f, %6.1f): \"%s\"\n", hero.position.x, feet, hero.position.z, words.c_str());
            // Silent: whether only the jump would move him on.
            if (words.empty()) {
                const float health = hero.animmodelaccess.health;
                testsupport::frontjumpandland(play);
                EXPECT_FALSE(feetheight(hero) > feet + 20.0f && hero.animmodelaccess.health > health - 0.5f)
                    << "no words, and the jump takes him up to " << feetheight(hero);
                continue;
            }
            for (int step = 0; step < 6; ++step) {
                const int left = countedtaps(words, "Shift+Left"), right = countedtaps(words, "Shift+Right");
                const int back = countedtaps(words, "Shift+Down");
                if (left + right + back == 0)
                    break;
                const platform::Key key = left > 0 ? platform::key_left : right > 0 ? platform::key_right : platform::key_down;
                for (int t = 0; t < left + right + back; ++t)
                    tap(play, key, presses[pressindex++ % 3]);
                words = movehintlabel(scene);
            }
            if (words != "Up+Space: jump up")
                continue;
            const float health = hero.animmodelaccess.health;
            testsupport::frontjumpandland(play);
            EXPECT_NEAR(feetheight(hero), tier.next, 3.0f) << "landed at " << hero.position.x << ", " << hero.position.z;
            EXPECT_GT(hero.animmodelaccess.health, health - 0.5f) << "the jump cost nothing";
            ++followed;
        }
    EXPECT_GE(followed, 6);
    play.expectnoboxes();
}

// At the edges a walk stops at, turned on the spot up to half a radian either way: wherever the
// words name the jump, they say it hurts exactly where the front jump pressed from there costs
// health, whether by a fall or by a knock back off a face; and where they name a clean jump down,
// the jump takes him down and is not knocked back. The words the frame leaves for the screen are
// the same as worked out afresh once he has stood a moment.
TEST(PlayEdgeJump, AtEachEdgeStopAndHeadingTheJumpWordsAreWhatTheJumpDoes)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    int named = 0, hurts = 0, clean = 0, knocks = 0;
    for (const EdgeWalk& walk : kEdgeWalks)
        for (const float turn : kTurns) {
            SCOPED_TRACE(testing::Message() << "from " << walk.feet.x << ", " << walk.feet.y << ", " << walk.feet.z << " heading "
                                            << walk.heading << " turned " << turn);
            // Each jump from full health: the falls of sixty jumps would kill him.
            play.hero().animmodelaccess.health = 100.0f;
            testsupport::standat(play, walk.feet, walk.heading);
            play.until(3.0, [&] { return testsupport::legsmotion(play) == ST_STAND; });
            testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
            if (!scene.movehints.edgestop) {
                ADD_FAILURE() << "the walk stops at the edge, not at " << hero.position.x << ", " << hero.position.z << " legs "
                              << hero.legsmotion << " posture " << hero.posture << " health " << hero.animmodelaccess.health;
                continue;
            }
            ASSERT_TRUE(testsupport::faceto(play, walk.heading + turn));
            play.frames(10);
            const std::string words = movehintlabel(scene);
            EXPECT_EQ(scene.movehints.move, words) << "the words on the screen";
            const CVector3f at = hero.position;
            const Jumped jumped = jumpfromhere(play);
            char row[200];
            std::snprintf(row, sizeof row, "(%6.1f, %6.1f) %5.2f: %s, down %5.1f, cost %4.1f: \"%s\"\n", at.x, at.z,
                          hero.globalrot.angle, jumped.knocked ? "knocked back" : "no knock", jumped.down, jumped.cost,
                          words.c_str());
            std::fputs(row, stdout);
            if (words.find("Up+Space") == std::string::npos)
                continue;
            ++named;
            const bool sayshurts = words.find("hurts") != std::string::npos;
            EXPECT_EQ(sayshurts, jumped.cost > 0.5f) << "\"" << words << "\": cost " << jumped.cost;
            if (words == "edge: Up+Space jumps down") {
                EXPECT_FALSE(jumped.knocked) << "a clean jump down is knocked back";
                EXPECT_GT(jumped.down, 20.0f);
                ++clean;
            }
            hurts += sayshurts ? 1 : 0;
            knocks += jumped.knocked ? 1 : 0;
        }
    std::printf("%d of %zu name the jump: %d hurt, %d clean jumps down, %d knocked back\n", named,
                std::size(kEdgeWalks) * std::size(kTurns), hurts, clean, knocks);
    EXPECT_GE(named, 30);
    EXPECT_GE(hurts, 5);
    EXPECT_GE(clean, 5);
    play.expectnoboxes();
}

} // namespace GAME_TEST_FILE
