#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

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
using testsupport::PlayTest;

using testsupport::kPi;

// The climbable block stands over x 1110..1410, z 210..330, 350 high; the crawl tunnel south of
// it runs from its open end at z 990 north to its end wall at z 610, between x 1150 and 1350.
using testsupport::legsmotion;

// Runs frames until `done` or `limit` frames; true when done.
template <class Done>
bool until(PlayTest& play, int limit, Done done)
{
    for (int i = 0; i < limit; ++i) {
        if (done())
            return true;
        play.frame();
    }
    return done();
}

// Facing a climbable face from `feet`, heading `angle`, D springs up and takes hold of the wall;
// true once he holds it. By default the block's south face.
bool jumpontowall(PlayTest& play, const CVector3f& feet = {1250, 0, 360}, float angle = kPi)
{
    play.placehero(feet, angle);
    play.frame();
    play.press({platform::key_d});
    return until(play, 60, [&] { return legsmotion(play) == HA_CLIMB_HANG; });
}

// Up with D from the wall; true once he has climbed to the rim and holds it.
bool climbtorim(PlayTest& play, bool& climbed)
{
    play.press({platform::key_up});
    return until(play, 200, [&] {
        climbed = climbed || legsmotion(play) == HA_UC_LEFTFOOT_CONTINUE;
        return play.hero().flags[CAnimModel::flag_onledge] != 0;
    });
}

// On the wall one unit off its face, Up with D climbs to its top, takes the rim and climbs
// onto it.
TEST(PlayHeroClimb, JumpsOntoTheBlockAndClimbsOntoItsTop)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    ASSERT_TRUE(jumpontowall(play));
    const float start = play.hero().position.y;
    const CAnimModel& h = play.hero();
    EXPECT_NEAR(h.position.z + h.centreoffset.z - h.collsphere.semiaxislengths[2], 331.0f, 2.0f);
    bool climbed = false;
    ASSERT_TRUE(climbtorim(play, climbed));
    EXPECT_TRUE(climbed);
    EXPECT_GT(play.hero().position.y, start + 50.0f);
    EXPECT_EQ(play.hero().edgehangdata.edgepoints[0].y, 350.0f);
    EXPECT_EQ(play.hero().edgehangdata.edgepoints[0].z, 330.0f);
    // Still Up and D: up onto the top, where he stands up once the keys are let go.
    ASSERT_TRUE(until(play, 20, [&] { return legsmotion(play) == HA_HANG_TOSQUOTED; }));
    play.releaseall();
    ASSERT_TRUE(until(play, 150, [&] { return legsmotion(play) == ST_STAND; }));
    EXPECT_NEAR(feetheight(play.hero()), 351.0f, 2.0f);
    EXPECT_LT(play.hero().position.z, 330.0f);
    play.expectnoboxes();
}

// The ivy on the tower's west face (x 970, z -1400..-1100, 350 high, 120 deep): Up with D climbs
// it to its top, takes its rim and climbs up onto it, wherever along the face he took hold of
// it, its middle included.
TEST(PlayHeroClimb, ClimbsTheIvyWallAndUpOntoItsTop)
{
    for (const float z : {-1330.0f, -1250.0f, -1235.0f, -1175.0f}) {
        SCOPED_TRACE(z);
        PlayTest play;
        ASSERT_TRUE(play.loaded());
        ASSERT_TRUE(jumpontowall(play, {940, 0, z}, kPi / 2));
        const CAnimModel& h = play.hero();
        EXPECT_NEAR(h.position.x + h.centreoffset.x + h.collsphere.semiaxislengths[2], 969.0f, 2.0f);
        bool climbed = false;
        ASSERT_TRUE(climbtorim(play, climbed));
        EXPECT_TRUE(climbed);
        EXPECT_EQ(h.edgehangdata.edgepoints[0].y, 350.0f);
        EXPECT_EQ(h.edgehangdata.edgepoints[0].x, 970.0f);
        ASSERT_TRUE(until(play, 20, [&] { return legsmotion(play) == HA_HANG_TOSQUOTED; }));
        play.releaseall();
        ASSERT_TRUE(until(play, 150, [&] { return legsmotion(play) == ST_STAND; }));
        EXPECT_NEAR(feetheight(h), 351.0f, 2.0f);
        // On the ivy's own top, short of the tower behind it.
        EXPECT_GT(h.position.x, 970.0f);
        EXPECT_LT(h.position.x, 1090.0f);
        play.expectnoboxes();
    }
}

// From Begin, as a player comes to the ivy on the tower's west face: he walks over from the
// start, stops a little short of it and a little turned, and presses Up and D as the controls
// help gives them for the upward climb, the way fingers press two keys, Up a frame before D.
// He jumps at the ivy, takes hold of it, climbs to its top and up onto it.
TEST(PlayHeroClimb, FromBeginUpAndDClimbTheIvyFromWhereAPlayerStops)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& h = play.hero();
    ASSERT_TRUE(testsupport::walkto(play, {900.0f, 0.0f, -1240.0f}, {platform::key_up}, 20.0f, 40.0f));
    ASSERT_TRUE(testsupport::faceto(play, kPi / 2 + 0.25f));
    play.press(platform::key_up);
    play.frame();
    play.press(platform::key_d);
    bool held = false, climbed = false;
    ASSERT_TRUE(until(play, 8 * PlayTest::framespersecond, [&] {
        held = held || legsmotion(play) == HA_TOCLIMB_HANG || legsmotion(play) == HA_CLIMB_HANG;
        climbed = climbed || legsmotion(play) == HA_UC_LEFTFOOT_CONTINUE;
        return legsmotion(play) == HA_HANG_TOSQUOTED;
    }));
    EXPECT_TRUE(held);
    EXPECT_TRUE(climbed);
    play.releaseall();
    ASSERT_TRUE(until(play, 150, [&] { return legsmotion(play) == ST_STAND; }));
    EXPECT_NEAR(feetheight(h), 351.0f, 2.0f);
    EXPECT_GT(h.position.x, 970.0f);
    play.expectnoboxes();
}

// Walked up to the tower's ivy: in its middle the hint says D climbs and D takes hold of the
// ivy; a step from its north end, where the tower's corner stands back from it, D only springs
// him up, and the hint names the taps along the wall to where D takes hold. Turned some 35 degrees from square to it, D only springs him up
// too, and the hint asks him to turn first; a stride off it, to walk up to it.
TEST(PlayHeroClimb, TheClimbHintStandsOnlyWhereDTakesHoldOfTheIvy)
{
    struct Case {
        float z, turn;
        const char* label;
    };
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    for (const Case& c : {Case{-1300.0f, 0.0f, "hold D, then Up+D: climb"}, Case{-1390.0f, 0.0f, "tap Shift+Right, then hold D"},
                          Case{-1250.0f, 0.6f, "turn right till square to the wall, then hold D"},
                          Case{-1250.0f, -0.6f, "turn left till square to the wall, then hold D"}}) {
        SCOPED_TRACE(testing::Message() << "at z " << c.z << ", turned " << c.turn);
        testsupport::standat(play, {900.0f, 0.0f, c.z}, kPi / 2);
        testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
        if (c.turn != 0.0f) {
            ASSERT_TRUE(testsupport::faceto(play, kPi / 2 + c.turn));
        }
        EXPECT_EQ(movehintlabel(play.scene()), c.label);
        const bool climbs = std::string(c.label) == "hold D, then Up+D: climb";
        play.press(platform::key_d);
        EXPECT_EQ(play.until(2.5, [&] { return legsmotion(play) == HA_CLIMB_HANG; }), climbs)
            << "the hint says what D does";
        play.releaseall();
        play.play(2.0);
    }
    // Whether D, held a while, takes hold of the ivy; let go again after.
    const auto dclimbs = [&] {
        play.press(platform::key_d);
        const bool held = play.until(2.5, [&] { return legsmotion(play) == HA_CLIMB_HANG; });
        play.releaseall();
        play.play(2.0);
        return held;
    };
    // A stride off it D springs him up into nothing: the hint sends him up to it first.
    testsupport::standat(play, {920.0f, 0.0f, -1250.0f}, kPi / 2);
    EXPECT_EQ(movehintlabel(play.scene()), "walk up to the wall, then hold D");
    EXPECT_FALSE(dclimbs());
    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    EXPECT_EQ(movehintlabel(play.scene()), "hold D, then Up+D: climb");
    EXPECT_TRUE(dclimbs());
    // At the edge of the grab's reach, a few degrees either side of square, the grab falls
    // short: the words send him a step in, not into a turn that swaps sides with every nudge,
    // and there D takes hold.
    for (const float turn : {-0.1f, -0.05f, 0.05f, 0.1f}) {
        SCOPED_TRACE(testing::Message() << "30 off, turned " << turn);
        testsupport::standat(play, {940.0f, 0.0f, -1190.0f}, kPi / 2 + turn);
        EXPECT_EQ(movehintlabel(play.scene()), "walk up to the wall, then hold D");
        testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
        EXPECT_EQ(movehintlabel(play.scene()), "hold D, then Up+D: climb");
        EXPECT_TRUE(dclimbs());
    }
}

// Holding the ivy on the east wall (x 1480, z 1310..1490, 500 high) near its foot, D with Space
// jumps back off it: he rises, leaves the wall and comes down on the ground behind him, still
// facing it.
TEST(PlayHeroClimb, DAndSpaceOnTheWallJumpBackOffIt)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    ASSERT_TRUE(jumpontowall(play, {1450, 0, 1400}, kPi / 2));
    ASSERT_TRUE(until(play, 10, [&] { return legsmotion(play) == HA_CLIMB_HANG; }));
    const CAnimModel& h = play.hero();
    const CVector3f onwall = h.position;
    const float heading = h.globalrot.angle;
    play.press({platform::key_space});
    ASSERT_TRUE(until(play, 5, [&] { return legsmotion(play) == HA_CLIMB_HANG_BACKSPIN_JUMP; }));
    play.releaseall();
    float highest = onwall.y;
    bool bumped = false;
    ASSERT_TRUE(until(play, 4 * PlayTest::framespersecond, [&] {
        highest = std::fmax(highest, h.position.y);
        bumped = bumped || legsmotion(play) == ST_BUMPONJUMP;
        return legsmotion(play) != HA_CLIMB_HANG_BACKSPIN_JUMP && legsmotion(play) != ST_FALLING;
    }));
    EXPECT_FALSE(bumped);
    EXPECT_EQ(legsmotion(play), ST_STAND);
    EXPECT_NEAR(h.position.y, samplehero::pelvisheight, 2.0f);
    // Up off the wall, then back from it, the way he faced away from.
    EXPECT_GT(highest, onwall.y + 50.0f);
    EXPECT_LT(h.position.x, onwall.x - 150.0f);
    EXPECT_NEAR(h.position.z, onwall.z, 2.0f);
    EXPECT_NEAR(h.globalrot.angle, heading, 0.01f);
    EXPECT_EQ(h.posture, posture_standing);
    play.expectnoboxes();
}

// Hanging from the rim he climbed to, Down with D lets him down onto the face below it.
TEST(PlayHeroClimb, DownAndDAtTheRimDropOntoTheFaceBelow)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    ASSERT_TRUE(jumpontowall(play));
    bool climbed = false;
    ASSERT_TRUE(climbtorim(play, climbed));
    play.release(platform::key_up);
    ASSERT_TRUE(until(play, 60, [&] { return legsmotion(play) == HA_HANG; }));
    const float hanging = play.hero().position.y;
    play.press({platform::key_down});
    ASSERT_TRUE(until(play, 10, [&] { return legsmotion(play) == HA_TOCLIMB_HANG; }));
    EXPECT_EQ(play.hero().flags[CAnimModel::flag_onledge], 0);
    EXPECT_LT(play.hero().position.y, hanging);
    play.release(platform::key_down);
    ASSERT_TRUE(until(play, 60, [&] { return legsmotion(play) == HA_CLIMB_HANG; }));
    play.expectnoboxes();
}

// Facing -z at `feet`, S squats him; true once he squats.
bool squatat(PlayTest& play, const CVector3f& feet)
{
    play.placehero(feet, kPi);
    play.frame();
    play.press({platform::key_s});
    return until(play, 40, [&] { return legsmotion(play) == SQ_SQUOTED; });
}

// S squats at the tunnel's mouth, Up with S crawls in and up its ramp, and he stops at its end
// wall. Letting S go there, under the roof, he stays down (he once stood up through the roof).
// Down with S crawls him back the way he came, down the ramp and out of the mouth onto the
// grass (down the ramp a crawl backwards once went on for ever on the spot).
TEST(PlayHeroClimb, CrawlsThroughTheTunnelToItsEndWallAndBackOut)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    ASSERT_TRUE(squatat(play, {1280, 0, 1020}));
    testsupport::expectcrawlsthroughthetunnel(play);
    play.releaseall();
    play.play(2.0);
    EXPECT_NEAR(feetheight(play.hero()), 31.0f, 2.0f) << "no room to stand under the tunnel's roof";
    EXPECT_EQ(play.hero().posture, posture_squatting);
    play.press({platform::key_s, platform::key_down});
    EXPECT_TRUE(play.until(20.0, [&] { return play.hero().position.z > 1000.0f; })) << "at z " << play.hero().position.z;
    EXPECT_NEAR(feetheight(play.hero()), 0.0f, 2.0f);
    play.expectnoboxes();
}

// On top of the block, facing its north rim 40 ahead, Up with S crawls him to the rim, where the
// floor under his front ends above the 350 drop: he stops squatting on the top, his front at
// the rim.
TEST(PlayHeroClimb, CrawlsToTheBlocksRimAndStopsThere)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    ASSERT_TRUE(squatat(play, {1250, 351, 250}));
    play.press({platform::key_up});
    bool crawled = false;
    play.play(3.0, [&](int) {
        crawled = crawled || (legsmotion(play) >= SQ_FC_RIGHTFOOT_CRAWL_START && legsmotion(play) <= SQ_FC_LEFTFOOT_CRAWL_STOP);
    });
    EXPECT_TRUE(crawled);
    const CAnimModel& h = play.hero();
    const CVector3f stopped = h.position;
    // Up and S still held: he stays where the floor ended.
    play.play(1.0);
    EXPECT_EQ(legsmotion(play), SQ_SQUOTED);
    EXPECT_EQ(h.position.z, stopped.z);
    EXPECT_NEAR(feetheight(h), 351.0f, 0.5f);
    // His front reaches past the rim by less than a frame's crawl; his body is over the top.
    EXPECT_LT(h.mainbox.corners[4].z, 210.0f);
    EXPECT_GT(h.mainbox.corners[4].z, 210.0f - 5.0f);
    EXPECT_GT(h.position.z, 210.0f);
    play.expectnoboxes();
}

// Squatting on top of the block with his back to its south rim, S with D and Down crawls him
// backwards over the rim and he hangs from it.
TEST(PlayHeroClimb, BackCrawlsOverTheRimIntoAHang)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    ASSERT_TRUE(squatat(play, {1250, 351, 250}));
    play.press({platform::key_d, platform::key_down});
    bool crawled = false;
    ASSERT_TRUE(until(play, 150, [&] {
        crawled = crawled || (legsmotion(play) >= SQ_BC_RIGHTFOOT_CRAWL_START && legsmotion(play) <= SQ_BC_LEFTFOOT_CRAWL_STOP);
        return legsmotion(play) == HA_SQ_TOHANG;
    }));
    EXPECT_TRUE(crawled);
    const CAnimModel& h = play.hero();
    EXPECT_NE(h.flags[CAnimModel::flag_onledge], 0);
    EXPECT_EQ(h.edgehangdata.edgepoints[0].y, 350.0f);
    EXPECT_EQ(h.edgehangdata.edgepoints[0].z, 330.0f);
    play.releaseall();
    play.press({platform::key_d});
    ASSERT_TRUE(until(play, 100, [&] { return legsmotion(play) == HA_HANG; }));
    EXPECT_NE(h.flags[CAnimModel::flag_onledge], 0);
    play.expectnoboxes();
}

// The shed's roof, 300 up over x 480..1020, z 380..820, with a health pack on it. Squatting
// with his back to its south rim anywhere along it, S with D and Down crawls him backwards over
// the rim into a hang from it, and letting go drops him onto the grass.
class PlayShedRoofRim : public testing::TestWithParam<float> {};

TEST_P(PlayShedRoofRim, BackCrawlsOverItIntoAHangAndDropsOffIt)
{
    const float x = GetParam();
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    ASSERT_TRUE(squatat(play, {x, 301, 760}));
    const CAnimModel& h = play.hero();
    const float health = h.animmodelaccess.health;
    play.press({platform::key_d, platform::key_down});
    ASSERT_TRUE(until(play, 150, [&] { return legsmotion(play) == HA_SQ_TOHANG; }))
        << "stopped squatting at " << h.position.x << ", " << h.position.z;
    EXPECT_NE(h.flags[CAnimModel::flag_onledge], 0);
    EXPECT_EQ(h.edgehangdata.edgepoints[0].y, 300.0f);
    EXPECT_EQ(h.edgehangdata.edgepoints[0].z, 820.0f);
    play.releaseall();
    play.press({platform::key_d});
    ASSERT_TRUE(until(play, 100, [&] { return legsmotion(play) == HA_HANG; }));
    play.releaseall();
    ASSERT_TRUE(until(play, 100, [&] { return legsmotion(play) == ST_STAND; }));
    EXPECT_NEAR(h.position.y, samplehero::pelvisheight, 2.0f) << "down on the grass";
    EXPECT_GT(h.position.z, 820.0f);
    EXPECT_NEAR(h.animmodelaccess.health, health, 1.0f) << "a drop from the hang does not hurt";
    play.expectnoboxes();
}

// Along the rim, past each place where a rim cut into pieces would join.
INSTANTIATE_TEST_SUITE_P(Tolvan2, PlayShedRoofRim, testing::Values(520.0f, 600.0f, 682.0f, 760.0f, 885.0f, 980.0f));

}  // namespace

} // namespace GAME_TEST_FILE
