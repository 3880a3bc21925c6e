#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "anim/animotions.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::faceto;
using testsupport::headingto;
using testsupport::holdupuntil;
using testsupport::kPi;
using testsupport::legsmotion;
using testsupport::PlayTest;
using testsupport::walkto;

// The course's slope blocks beside the path. The west one, 90 high, falls east to its foot at
// x -145 across z 730..790; the east one, 165 high, falls west to a drop of 89 at x 150 across
// z 425..545. Each top, 60 deep, stands 42 above its slope's high end.
constexpr float kWestFoot = -145.0f, kWestTopX = -232.0f, kWestTop = 90.0f;
constexpr float kEastDrop = 150.0f, kEastTopX = 220.0f, kEastTop = 165.0f;

bool sliding(PlayTest& play) { return legsmotion(play) == ST_FRONT_SLIDE || legsmotion(play) == ST_BACK_SLIDE; }

// From Begin, as a player goes to the blocks: steered with the mouse, he walks down the path to
// the north-east of the east block. Turned towards its slope, Up held runs him up its steps, over
// its top and off its front onto the slope, never left standing on the way. On the slope Up held
// keeps him standing (the walk it starts is stopped by the steep face under him); let go, he
// slides down and over the drop to the ground. Then round to the grass west of the west block,
// and the same over its top and down its slope to the ground.
TEST(PlaySlopeBlocks, FromBeginHeGoesUpEachBlocksStepsAndDownItsSlope)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const auto where = [&] {
        return testing::Message() << "at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
    };
    // Up held until he has gone up onto the top and off its front onto the slope; then let go.
    const auto overthetop = [&](float top, bool drop) {
        bool ontop = false, onslope = false;
        int still = 0, longest = 0;
        play.press(platform::key_up);
        play.until(12.0, [&] {
            still = legsmotion(play) == ST_STAND ? still + 1 : 0;
            longest = std::max(longest, still);
            ontop = ontop || feetheight(hero) > top - 5.0f;
            onslope = ontop && feetheight(hero) < top - 10.0f && still > 0;
            return onslope;
        });
        play.release(platform::key_up);
        EXPECT_LT(longest, 3) << where();
        EXPECT_TRUE(ontop) << where();
        ASSERT_TRUE(onslope) << where();
        bool slid = false, fell = false;
        play.until(4.0, [&] {
            slid = slid || sliding(play);
            fell = fell || (slid && legsmotion(play) == ST_FALLING);
            return slid && feetheight(hero) < 3.0f && legsmotion(play) == ST_STAND;
        });
        EXPECT_TRUE(slid) << where();
        EXPECT_EQ(fell, drop) << where();
        EXPECT_NEAR(feetheight(hero), 1.0f, 2.0f) << where();
    };

    for (const CVector3f& spot : {CVector3f{200, 0, 0}, CVector3f{520, 0, 200}})
        ASSERT_TRUE(walkto(play, spot, {platform::key_up, platform::key_shift}, 20.0f)) << where();
    ASSERT_TRUE(faceto(play, headingto(hero.position, {200, 0, 485})));
    overthetop(kEastTop, true);
    EXPECT_LT(hero.position.x, kEastDrop) << "beyond the drop " << where();

    // Round the north end of the walls to run into, on the grass west of the path.
    for (const CVector3f& spot : {CVector3f{-190, 0, 100}, CVector3f{-420, 0, 100}, CVector3f{-440, 0, 570},
                                  CVector3f{-440, 0, 760}})
        ASSERT_TRUE(walkto(play, spot, {platform::key_up, platform::key_shift}, 20.0f)) << where();
    ASSERT_TRUE(faceto(play, kPi / 2));
    overthetop(kWestTop, false);
    EXPECT_GT(hero.position.x, kWestFoot) << "beyond the foot " << where();
    play.expectnoboxes();
}

// Walkers coming to the blocks from every side a player comes from, Up held: from the path's
// ends onto the tops, from the grass beyond, from the path's middle onto the steps beside a
// slope, and along the path between the east block and the course's walls, also turned a little
// towards the block. Each goes on, up the steps, onto the slope or past, and is never left
// standing.
TEST(PlaySlopeBlocks, FromEverySideUpHeldTakesHimOnUpTheSteps)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    struct Case {
        const char* name;
        CVector3f feet;
        float heading;
        float height;   // he gets at least this high, or
        float beyondz;  // past this z the way he faces (when not zero)
    };
    const Case cases[] = {
        {"west block from the north", {kWestTopX, 0, 600}, 0.0f, kWestTop - 5.0f, 0.0f},
        {"west block from the south", {kWestTopX, 0, 930}, kPi, kWestTop - 5.0f, 0.0f},
        {"west block from the grass west of it", {-420, 0, 760}, kPi / 2, kWestTop - 5.0f, 0.0f},
        {"west block from the path's middle, north of its slope", {10, 0, 680}, -kPi / 2, 40.0f, 0.0f},
        {"west block from the north beside its slope", {-170, 0, 600}, 0.0f, 25.0f, 0.0f},
        {"east block from the north", {kEastTopX, 0, 180}, 0.0f, kEastTop - 5.0f, 0.0f},
        {"east block from the south", {kEastTopX, 0, 760}, kPi, kEastTop - 5.0f, 0.0f},
        {"east block from the grass east of it", {560, 0, 300}, -kPi / 2, 55.0f, 0.0f},
        {"east block from the north beside its slope", {185, 0, 180}, 0.0f, 90.0f, 0.0f},
        {"between the east block and the course's walls", {110, 0, 180}, 0.0f, 1e9f, 720.0f},
        // Along the east block's west side, turned a little towards it: he brushes it and goes on.
        {"along the east block from the north, turned towards it", {100, 0, 200}, 0.5f, 1e9f, 720.0f},
        {"along the east block from the south, turned towards it", {130, 0, 780}, kPi - 0.05f, 1e9f, 230.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::standat(play, c.feet, c.heading);
        const bool south = std::cos(c.heading) > 0.0f;
        bool there = false;
        EXPECT_LT(holdupuntil(play, 8.0,
                              [&] {
                                  there = c.beyondz == 0.0f  ? feetheight(hero) > c.height
                                          : south            ? hero.position.z > c.beyondz
                                                             : hero.position.z < c.beyondz;
                                  return there;
                              }),
                  3)
            << "left standing at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
        EXPECT_TRUE(there) << "at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
    }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
