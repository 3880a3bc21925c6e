#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "anim/animotions.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::PlayTest;
using testsupport::standat;

using testsupport::kPi;

// The flights up to the terrace (150 up, its face at z -800) and up the low wall (steps to 195,
// the wall's face at z 40) are walked up wherever a player walks at them: at their east ends,
// where he comes to them from the path, straight at the face and turned a little either way,
// walking or running; and the terrace's flight from the yard east of it, west or north-west at
// the corner or anywhere along its east face. He goes up without once being stopped.
TEST(PlayHeroStairs, AtTheirEastEndsTheFlightsTakeHimUpWhicheverWayHeWalksAtThem)
{
    struct Case {
        const char* name;
        CVector3f feet;
        float heading;
        bool run;
        float top;  // how high his feet come
    };
    const Case cases[] = {
        {"terrace, straight at it", {-880.0f, 0.0f, -560.0f}, kPi, false, 150.0f},
        {"terrace, turned west", {-880.0f, 0.0f, -560.0f}, kPi + 0.4f, false, 150.0f},
        {"terrace, turned east", {-950.0f, 0.0f, -560.0f}, kPi - 0.4f, false, 150.0f},
        {"terrace, at a run", {-850.0f, 0.0f, -520.0f}, kPi, true, 150.0f},
        {"terrace's end, heading west", {-560.0f, 0.0f, -710.0f}, -kPi / 2, false, 75.0f},
        {"terrace's end, north-west at a run", {-560.0f, 0.0f, -560.0f}, kPi * 5 / 4, true, 150.0f},
        {"east of the terrace, heading west", {-450.0f, 0.0f, -1150.0f}, -kPi / 2, false, 150.0f},
        {"east of the terrace, turned north-west", {-450.0f, 0.0f, -1150.0f}, -kPi / 2 - 0.4f, false, 150.0f},
        {"low wall, straight at it", {-910.0f, 0.0f, 360.0f}, kPi, false, 190.0f},
        {"low wall, turned west", {-840.0f, 0.0f, 360.0f}, kPi + 0.4f, false, 190.0f},
        {"low wall, turned east", {-940.0f, 0.0f, 360.0f}, kPi - 0.3f, false, 190.0f},
    };
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standat(play, c.feet, c.heading);
        play.press(platform::key_up);
        if (!c.run)
            play.press(platform::key_shift);
        bool stopped = false;
        const bool up = play.until(10.0, [&] {
            // Once on his way, a stand with the keys held is a walker turned back.
            stopped = stopped || (testsupport::legsmotion(play) == ST_STAND && play.framesrun() > 0 &&
                                  std::hypot(hero.position.x - c.feet.x, hero.position.z - c.feet.z) > 20.0f);
            return feetheight(hero) >= c.top;
        });
        play.releaseall();
        EXPECT_TRUE(up) << "at " << hero.position.x << ", " << feetheight(hero) << ", "
                        << hero.position.z;
        EXPECT_FALSE(stopped);
        play.play(1.5);
    }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
