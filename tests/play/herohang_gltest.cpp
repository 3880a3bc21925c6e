#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "shell/hud.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::heldledge;
using testsupport::Ledge;
using testsupport::onledge;
using testsupport::wrappedangle;
using testsupport::PlayTest;

using testsupport::kPi;
constexpr float kRim = 250.0f;

// The hanging course in the west of the yard: the L-shaped block's rims run along x = -1210
// (z 570..680, its east face), z = 680 (x -1310..-1210), x = -1310 (z 680..800) and z = 570
// (x -1410..-1210, split at x = -1310); the overhang's underside is at 250 over x -1250..-1150,
// z 880..950; the cornice's rim runs along x = -1100, z 600..750.
// How far the hands reach above the pelvis while hanging.
float reach(const CAnimModel& hero) { return hero.animposehelpers[posture_hanging].points[0].y; }

// D against the block's east face springs up, catches the rim and hangs from it with his
// hands on it, as long as D is held; letting go drops him to the ground below.
TEST(PlayHeroHang, DAtTheRimCatchesItAndLettingGoDropsHim)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.placehero({-1194, 0, 620}, -kPi / 2);
    play.frame();
    play.press({platform::key_d});
    bool jumped = false;
    for (int i = 0; i < 20 && !onledge(play.hero()); ++i) {
        play.frame();
        jumped = jumped || play.hero().bones_vec[0].currid == HA_UP_HANGJUMP;
    }
    EXPECT_TRUE(jumped);
    ASSERT_TRUE(onledge(play.hero()));
    play.play(1.5);
    const CAnimModel& hero = play.hero();
    EXPECT_TRUE(onledge(hero));
    EXPECT_EQ(hero.bones_vec[0].currid, HA_HANG);
    EXPECT_EQ(hero.posture, posture_hanging);
    EXPECT_EQ(heldledge(hero), (Ledge{-1210, 570, -1210, 680}));
    EXPECT_NEAR(hero.position.y + reach(hero), kRim, 1.0f);
    // Square to the face, his front a little off it.
    EXPECT_NEAR(wrappedangle(hero.globalrot.angle), -kPi / 2, 0.001f);
    EXPECT_GT(hero.position.x, -1210.0f + 15.0f);
    EXPECT_LT(hero.position.x, -1210.0f + 20.0f);

    play.releaseall();
    play.play(1.5);
    EXPECT_FALSE(onledge(play.hero()));
    EXPECT_EQ(play.hero().bones_vec[0].currid, ST_STAND);
    EXPECT_NEAR(play.hero().position.y, samplehero::pelvisheight, 2.0f);
    EXPECT_NEAR(play.hero().position.x, -1194.0f, 2.0f);
    play.expectnoboxes();
}

// Facing into the block's inner corner, with both rims before him askew, D catches neither:
// the hint asks him to turn, left or right, till square to one rim. Turned that way square to
// it, it says D, and D takes the rim. Turned either way from square to the west rim farther
// from the corner, it names the turn back.
TEST(PlayHeroHang, IntoTheInnerCornerTheHintAsksForATurnFirst)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    testsupport::standat(play, {-1280, 0, 710}, -3.0f * kPi / 4.0f);
    const std::string askew = movehintlabel(scene);
    const bool left = askew == "turn left till square to the ledge, then hold D";
    EXPECT_TRUE(left || askew == "turn right till square to the ledge, then hold D") << askew;
    play.press({platform::key_d});
    play.play(1.0);
    EXPECT_FALSE(onledge(hero)) << "askew, D catches nothing";
    play.releaseall();
    ASSERT_TRUE(play.until(3.0, [&] { return testsupport::legsmotion(play) == ST_STAND; }));

    // Turned the way it says: to the west rim to his left, to the north one to his right.
    ASSERT_TRUE(testsupport::faceto(play, left ? -kPi / 2 : -kPi));
    EXPECT_EQ(movehintlabel(scene), "hold D: hang");
    play.press({platform::key_d});
    EXPECT_TRUE(play.until(1.5, [&] { return onledge(hero); }));
    play.releaseall();
    play.play(1.5);

    for (const auto& [heading, label] : {std::pair{-kPi / 2 + 0.6f, "turn right till square to the ledge, then hold D"},
                                         std::pair{-kPi / 2 - 0.6f, "turn left till square to the ledge, then hold D"}}) {
        testsupport::standat(play, {-1280, 0, 760}, heading);
        EXPECT_EQ(movehintlabel(scene), label) << "facing " << heading;
    }
    play.expectnoboxes();
}

// Round the block's inner corner, standing and facing every which way: wherever the hint says
// D, D takes hold of a rim; wherever it sends him up to the wall first (a stride off it, D
// springs him up into nothing), a walk on takes him there and D then takes hold.
TEST(PlayHeroHang, WhereverTheHintSaysDHeTakesHoldAndAStrideOffItSendsHimUpFirst)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    int caught = 0, walked = 0;
    const auto catches = [&] {
        play.press({platform::key_d});
        const bool held = play.until(1.5, [&] { return onledge(hero); });
        play.releaseall();
        play.play(1.5);
        return held;
    };
    for (const float x : {-1290.0f, -1260.0f, -1230.0f})
        for (const float z : {700.0f, 740.0f, 780.0f})
            for (const float heading : {-kPi / 2, -3.0f * kPi / 4, -kPi}) {
                SCOPED_TRACE(testing::Message() << "at " << x << ", " << z << " facing " << heading);
                testsupport::standat(play, {x, 0.0f, z}, heading);
                const std::string label = movehintlabel(scene);
                if (label == "walk up to the wall, then hold D") {
                    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
                    ++walked;
                    // Slid into the corner he may stand where no rim is taken: then no hint.
                    if (movehintlabel(scene) != "hold D: hang") {
                        EXPECT_FALSE(catches()) << movehintlabel(scene);
                        continue;
                    }
                } else if (label != "hold D: hang") {
                    continue;
                }
                EXPECT_TRUE(catches());
                ++caught;
            }
    EXPECT_GE(caught, 6);
    EXPECT_GE(walked, 3);
    play.expectnoboxes();
}

// With Shift and an arrow he moves along the rim, hand over hand, and round its corners: a
// corner he comes to on the outside turns him a quarter towards the arrow's side away, one
// inside a quarter the other way; where the rim goes on straight he keeps his heading.
TEST(PlayHeroHang, StrafesAlongTheRimTurnAtItsCorners)
{
    struct Route {
        CVector3f feet;
        float heading;
        platform::Key arrow;
        std::vector<Ledge> ledges;      // in the order he holds them
        std::vector<float> headings;    // on each
    };
    const Ledge west{-1310, 680, -1310, 800}, inner{-1310, 680, -1210, 680}, east{-1210, 570, -1210, 680};
    const Ledge southeast{-1310, 570, -1210, 570}, southwest{-1410, 570, -1310, 570};
    const Route routes[] = {
        // Right: into the inner corner, then round the outer one.
        {{-1294, 0, 760}, -kPi / 2, platform::key_right, {west, inner, east}, {-kPi / 2, kPi, -kPi / 2}},
        // Left: round the outer corner, then into the inner one.
        {{-1194, 0, 620}, -kPi / 2, platform::key_left, {east, inner, west}, {-kPi / 2, kPi, -kPi / 2}},
        // Right along the split rim: the same heading on both halves.
        {{-1260, 0, 554}, 0.0f, platform::key_right, {southeast, southwest}, {0.0f, 0.0f}},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.feet.x);
        PlayTest play;
        ASSERT_TRUE(play.loaded());
        play.placehero(r.feet, r.heading);
        play.frame();
        play.press({platform::key_d});
        play.play(1.0);
        ASSERT_TRUE(onledge(play.hero()));
        play.press({r.arrow, platform::key_shift});
        std::vector<Ledge> ledges{heldledge(play.hero())};
        std::vector<float> headings{play.hero().globalrot.angle};
        bool kepthold = true;
        for (int i = 0; i < 8 * PlayTest::framespersecond && ledges.size() < r.ledges.size(); ++i) {
            play.frame();
            const CAnimModel& hero = play.hero();
            kepthold = kepthold && onledge(hero) && std::fabs(hero.position.y + reach(hero) - kRim) < 1.0f;
            if (!(heldledge(hero) == ledges.back())) {
                ledges.push_back(heldledge(hero));
                headings.push_back(hero.globalrot.angle);
            }
        }
        EXPECT_TRUE(kepthold);
        EXPECT_EQ(ledges, r.ledges);
        ASSERT_EQ(headings.size(), r.headings.size());
        for (std::size_t k = 0; k < headings.size(); ++k)
            EXPECT_NEAR(wrappedangle(headings[k] - r.headings[k]), 0.0f, 0.001f) << headings[k] << " against " << r.headings[k];
        const std::int32_t legs = play.hero().bones_vec[0].currid;
        EXPECT_TRUE(legs == HA_RIGHT_HANGSTRAFE || legs == HA_LEFT_HANGSTRAFE) << legs;
        play.expectnoboxes();
    }
}

// Up with D pulls him up over the rim: he ends squatting on the block's top and stands up on it
// once the keys are let go.
TEST(PlayHeroHang, UpAndDClimbOntoTheTop)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.placehero({-1194, 0, 620}, -kPi / 2);
    play.frame();
    play.press({platform::key_d});
    play.play(1.0);
    ASSERT_TRUE(onledge(play.hero()));
    play.press({platform::key_up});
    bool climbed = false;
    for (int i = 0; i < 3 * PlayTest::framespersecond && play.hero().bones_vec[0].currid != SQ_SQUOTED; ++i) {
        play.frame();
        climbed = climbed || play.hero().bones_vec[0].currid == HA_HANG_TOSQUOTED;
    }
    EXPECT_TRUE(climbed);
    EXPECT_EQ(play.hero().bones_vec[0].currid, SQ_SQUOTED);
    EXPECT_FALSE(onledge(play.hero()));
    play.releaseall();
    play.play(2.0);
    const CAnimModel& hero = play.hero();
    EXPECT_EQ(hero.bones_vec[0].currid, ST_STAND);
    EXPECT_NEAR(feetheight(hero), kRim, 2.0f);
    // On the top, back from the rim he held.
    EXPECT_LT(hero.position.x, -1210.0f - 15.0f);
    EXPECT_GT(hero.position.x, -1310.0f);
    play.expectnoboxes();
}

// Under the overhang D springs up to it and he swings on; Up with D moves him along under it,
// the top of his body one unit below it.
TEST(PlayHeroHang, UnderTheOverhangDSwingsOnAndUpAndDMoveAlong)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.placehero({-1220, 0, 915}, kPi / 2);
    play.frame();
    play.press({platform::key_d});
    bool swung = false;
    play.play(1.5, [&](int) { swung = swung || play.hero().bones_vec[0].currid == HA_HANG_SWING; });
    EXPECT_TRUE(swung);
    EXPECT_EQ(play.hero().bones_vec[0].currid, HA_HANG);
    EXPECT_FALSE(onledge(play.hero()));
    const CVector3f start = play.hero().position;
    EXPECT_NEAR(start.y + reach(play.hero()), kRim - 1.0f, 0.5f);
    play.press({platform::key_up});
    bool moved = true;
    play.frames(20, [&](int) {
        const CAnimModel& hero = play.hero();
        const std::int32_t legs = hero.bones_vec[0].currid;
        moved = moved && (legs == HA_FH_RIGHTFOOT_HANGMOVE_START || legs == HA_FH_LEFTFOOT_HANGMOVE_CONTINUE) &&
                std::fabs(hero.position.y - start.y) < 0.5f;
    });
    EXPECT_TRUE(moved);
    EXPECT_GT(play.hero().position.x, start.x + 40.0f);
    EXPECT_NEAR(play.hero().position.z, start.z, 0.5f);
    play.expectnoboxes();
}

// D with Space from standing jumps far forward. From 400 off the block's north face his hands
// catch its rim and D keeps him hanging there; off the block's top, with the keys let go, the
// jump drops past its limit, runs on as a plain fall and he comes down on the ground far out.
TEST(PlayHeroHang, DAndSpaceJumpFarToTheRimOrOffTheTop)
{
    struct Case {
        const char* name;
        CVector3f feet;
        float angle;
        bool catches;
    };
    const Case cases[] = {
        {"from the ground to the rim", {-1260, 0, 170}, 0.0f, true},
        {"off the top", {-1260, kRim + 1.0f, 620}, kPi, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayTest play;
        ASSERT_TRUE(play.loaded());
        play.placehero(c.feet, c.angle);
        play.frame();
        const CVector3f start = play.hero().position;
        play.press({platform::key_d, platform::key_space});
        bool jumped = false, fell = false, caught = false;
        for (int i = 0; i < 3 * PlayTest::framespersecond && !caught; ++i) {
            play.frame();
            const std::int32_t legs = play.hero().bones_vec[0].currid;
            if (legs == HA_FRONT_HANGLONGJUMP && !jumped) {
                jumped = true;
                // D alone holds on to what he catches; off the top nothing is held.
                play.release(platform::key_space);
                if (!c.catches)
                    play.releaseall();
            }
            fell = fell || legs == ST_FALLING;
            caught = onledge(play.hero());
        }
        EXPECT_TRUE(jumped);
        EXPECT_EQ(caught, c.catches);
        EXPECT_EQ(fell, !c.catches);
        play.play(1.5);
        const CAnimModel& hero = play.hero();
        if (c.catches) {
            EXPECT_TRUE(onledge(hero));
            EXPECT_EQ(hero.bones_vec[0].currid, HA_HANG);
            EXPECT_EQ(heldledge(hero), (Ledge{-1310, 570, -1210, 570}));
            EXPECT_NEAR(hero.position.y + reach(hero), kRim, 1.0f);
            EXPECT_LT(hero.position.z, 570.0f);
            // Farther than a front hang jump carries him before he is back down at his start.
            EXPECT_GT(hero.position.z - start.z, 350.0f);
        } else {
            EXPECT_FALSE(onledge(hero));
            EXPECT_EQ(hero.bones_vec[0].currid, ST_STAND);
            EXPECT_NEAR(hero.position.y, samplehero::pelvisheight, 2.0f);
            EXPECT_LT(hero.position.z, 570.0f - 300.0f);
            EXPECT_NEAR(hero.position.x, start.x, 1.0f);
        }
        play.expectnoboxes();
    }
}

// Up with D a little way off the cornice jumps at it, and his hands catch its rim.
TEST(PlayHeroHang, AJumpAtTheCorniceGrabsIt)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.placehero({-1150, 0, 680}, kPi / 2);
    play.frame();
    play.press({platform::key_up, platform::key_d});
    bool jumped = false;
    for (int i = 0; i < PlayTest::framespersecond && !onledge(play.hero()); ++i) {
        play.frame();
        jumped = jumped || play.hero().bones_vec[0].currid == HA_FRONT_HANGJUMP;
    }
    EXPECT_TRUE(jumped);
    ASSERT_TRUE(onledge(play.hero()));
    play.releaseall();
    play.press({platform::key_d});
    play.play(1.0);
    const CAnimModel& hero = play.hero();
    EXPECT_TRUE(onledge(hero));
    EXPECT_EQ(heldledge(hero), (Ledge{-1100, 600, -1100, 750}));
    EXPECT_NEAR(hero.position.y + reach(hero), kRim, 1.0f);
    EXPECT_LT(hero.position.x, -1100.0f);
    play.expectnoboxes();
}

}  // namespace

// The row of jump platforms up to the shed's roof, from the grass north of them: the 225 step
// over x 660..920 and the 300 platform over x 920..1120, their north faces at z 1100. Where a
// player stops before a face, a little off it and a little turned, D springs up and hangs him
// from the rim when he stands against it, and Up with D jumps at it when he stands off it;
// then Up with D held pulls him up, and he stands on the top once the keys are let go.
TEST(PlayHeroHang, OnThePlatformsSidesAHangTakenTurnedPullsHimUp)
{
    struct Case {
        const char* what;
        float x, off, turn, top;
        bool jumpat;  // Up with D from where he stands, not D alone
    };
    const Case cases[] = {
        {"the 300 platform, against it, turned left", 1020, 3, 0.2f, 300, false},
        {"the 300 platform, against it, turned right", 1020, 3, -0.35f, 300, false},
        {"the 225 step, a step off it, turned", 790, 15, 0.2f, 225, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayTest play;
        ASSERT_TRUE(play.loaded());
        // His front `off` short of the face.
        play.placehero({c.x, 0, 1100.0f - 15.0f - c.off}, c.turn);
        play.frames(10);
        if (c.jumpat) {
            play.press(platform::key_up);
            play.frame();
        }
        play.press(platform::key_d);
        ASSERT_TRUE(play.until(3.0, [&] { return onledge(play.hero()); }));
        EXPECT_EQ(play.hero().edgehangdata.edgepoints[0].y, c.top);
        EXPECT_NEAR(wrappedangle(play.hero().globalrot.angle), 0.0f, 0.01f) << "square to the rim";
        play.press(platform::key_up);
        bool climbed = false;
        ASSERT_TRUE(play.until(3.0, [&] {
            climbed = climbed || play.hero().bones_vec[0].currid == HA_HANG_TOSQUOTED;
            return play.hero().bones_vec[0].currid == SQ_SQUOTED;
        }));
        EXPECT_TRUE(climbed);
        play.releaseall();
        ASSERT_TRUE(play.until(3.0, [&] { return play.hero().bones_vec[0].currid == ST_STAND; }));
        EXPECT_NEAR(feetheight(play.hero()), c.top, 2.0f);
        EXPECT_GT(play.hero().position.z, 1100.0f);
        play.expectnoboxes();
    }
}



} // namespace GAME_TEST_FILE
