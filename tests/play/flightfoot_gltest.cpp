#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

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
using testsupport::holdupuntil;
using testsupport::legsmotion;
using testsupport::PlayTest;

// A quarter turn by the mouse as a player makes it: four moves of 100 pixels, one a frame
// (the view's whole width is half a turn), made once he has come to a stand.
void mousequarter(PlayTest& play, int direction)
{
    play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
    for (int i = 0; i < 4; ++i) {
        play.cursor(400 + 100 * direction, 300);
        play.frame();
    }
    play.cursor(400, 300);
    play.frames(2);
}

// Holds Up for `seconds`; the longest run of frames he stood still meanwhile.
int holdup(PlayTest& play, double seconds)
{
    int still = 0, longest = 0;
    play.press(platform::key_up);
    play.play(seconds, [&](int) {
        still = legsmotion(play) == ST_STAND ? still + 1 : 0;
        longest = std::max(longest, still);
    });
    play.release(platform::key_up);
    return longest;
}

// From Begin, as a player came to the low wall's flight: down the path, west, south past the
// wall's west end and round it, then a quarter left towards the flight beside him. Every leg
// goes on with Up held, never leaving him standing against a face: the steps go on round the
// flight's west side, so the last leg takes him onto the flight.
TEST(PlayFlightFoot, ComingRoundTheLowWallHeGoesUpItsFlightFromTheSide)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    EXPECT_LT(holdup(play, 2.6), 3) << "down the path";
    mousequarter(play, 1);
    EXPECT_LT(holdup(play, 3.6), 3) << "west";
    mousequarter(play, -1);
    EXPECT_LT(holdup(play, 2.7), 3) << "south past the wall's west end";
    mousequarter(play, -1);
    ASSERT_NEAR(hero.globalrot.angle, 3.14159265f / 2.0f, 0.1f) << "facing east";
    ASSERT_LT(hero.position.x, -1000.0f) << "west of the flight";
    ASSERT_GT(hero.position.z, 40.0f) << "south of the wall";

    const int stood = holdup(play, 2.0);
    EXPECT_LT(stood, 3) << "left standing with Up held at " << hero.position.x << ", " << hero.position.z;
    EXPECT_GT(hero.position.x, -900.0f) << "on over the flight";
    EXPECT_GT(feetheight(hero), 39.0f) << "up on the steps";
    play.expectnoboxes();
}

// Where a player came at the low wall's flight from beside it (on the ground west of its
// steps, or from the north past the wall's west end) walking towards it: Up held with Shift
// takes him up onto the steps beside the flight and on, never standing against a face. A ring
// of steps round the flight's middle once left a player against its higher steps 2 m from the
// gold; from there too the walk goes on up onto the flight, and on up it to the gold.
TEST(PlayFlightFoot, FromBesideTheFlightOrNorthOfItHeWalksUpItsSteps)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const float east = 3.14159265f / 2.0f;
    for (const auto& [from, heading] : {std::pair{CVector3f{-1300, 0, 70}, east}, std::pair{CVector3f{-1300, 0, 150}, east},
                                        std::pair{CVector3f{-1300, 0, 250}, east}, std::pair{CVector3f{-1050, 0, -250}, 0.0f},
                                        std::pair{CVector3f{-1170, 0, -250}, 0.0f}, std::pair{CVector3f{-1030, 105, 110}, east}}) {
        SCOPED_TRACE(testing::Message() << "from " << from.x << ", " << from.z);
        testsupport::standat(play, from, heading);
        int still = 0, longest = 0;
        float highest = feetheight(hero);
        play.press({platform::key_up, platform::key_shift});
        play.until(3.0, [&] {
            still = legsmotion(play) == ST_STAND ? still + 1 : 0;
            longest = std::max(longest, still);
            highest = std::max(highest, feetheight(hero));
            return hero.position.x > -900.0f;
        });
        play.releaseall();
        play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
        EXPECT_LT(longest, 3) << "stood with Up held at " << hero.position.x << ", " << hero.position.z;
        EXPECT_GT(highest, from.y + 40.0f) << "up the steps";
    }
    // On the steps beside the brick block's, whose lowest is a face of 25 over them, walked up
    // to it: where the walk holds him, the keys still down, the hint says no walk goes on there
    // (let go, he stands back off it, where a walk takes him up to it again); turned south, the
    // walk takes him on up onto the wall's top beside the gold.
    testsupport::standat(play, {-1030, 180, -10}, east);
    play.press({platform::key_up, platform::key_shift});
    int held = 0;
    play.until(4.0, [&] {
        held = legsmotion(play) == ST_STAND ? held + 1 : 0;
        return held > 4;
    });
    EXPECT_EQ(play.scene().movehints.move, "blocked here: turn or step aside")
        << "at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z << " legs " << legsmotion(play);
    play.releaseall();
    play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
    ASSERT_TRUE(testsupport::faceto(play, 0.0f));
    play.press({platform::key_up, platform::key_shift});
    play.until(1.0, [&] { return hero.position.z > 10.0f; });
    play.releaseall();
    ASSERT_TRUE(testsupport::faceto(play, east));
    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    EXPECT_GT(feetheight(hero), 195.0f) << "on the wall's top at " << hero.position.x << ", " << hero.position.z;
    // From the spot 2 m off the gold, up onto the flight, then north onto the wall's top.
    const std::size_t bars = play.scene().worldaccess.valuables_vec.size();
    testsupport::standat(play, {-1030, 105, 110}, east);
    play.press({platform::key_up, platform::key_shift});
    play.until(2.0, [&] { return hero.position.x > -960.0f; });
    play.releaseall();
    EXPECT_GT(feetheight(hero), 120.0f) << "on the flight";
    EXPECT_TRUE(testsupport::walkupandtake(play, {-850, 201, 20},
                                           [&] { return play.scene().worldaccess.valuables_vec.size() < bars; }))
        << "at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
    play.expectnoboxes();
}

// The deck's steps run along its south and east faces and round the corner between them, and
// the terrace's flight runs its south and east faces. From Begin, a quarter right and Up held
// takes him west up the terrace's east steps, across it and up the deck's steps until the
// yard's west wall stops him; a quarter right and Up held takes him on up onto the deck, never
// stopped. Then, from the terrace, walkers heading for the deck from its east, from the corner
// and beside the deck's east face go up it as well.
TEST(PlayFlightFoot, WhereverHeHeadsForTheDeckFromTheTerraceHeGoesUpItsSteps)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const auto ondeck = [&] {
        return feetheight(hero) > 299.0f && hero.position.x < -1220.0f && hero.position.z < -1120.0f;
    };
    mousequarter(play, 1);
    const auto atwestwall = [&] { return hero.position.x < -1400.0f; };
    EXPECT_LT(holdupuntil(play, 8.0, atwestwall), 3)
        << "left standing at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
    ASSERT_TRUE(atwestwall()) << "at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
    EXPECT_GT(feetheight(hero), 149.0f) << "up the terrace's steps";
    mousequarter(play, 1);
    ASSERT_NEAR(std::fabs(testsupport::wrappedangle(hero.globalrot.angle)), 3.14159265f, 0.1f) << "facing north";
    EXPECT_LT(holdupuntil(play, 8.0, ondeck), 3)
        << "left standing at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
    EXPECT_TRUE(ondeck()) << "at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;

    struct Case {
        const char* name;
        CVector3f feet;
        float heading;
    };
    const Case cases[] = {
        {"from the east", {-850.0f, 150.0f, -1300.0f}, -3.14159265f / 2},
        {"from the east, turned north", {-850.0f, 150.0f, -1200.0f}, -3.14159265f / 2 - 0.3f},
        {"at the corner", {-880.0f, 150.0f, -880.0f}, -3.14159265f * 3 / 4},
        {"from the south by the deck's east face", {-1150.0f, 150.0f, -860.0f}, 3.14159265f},
        {"from the south, turned east", {-1400.0f, 150.0f, -860.0f}, 3.14159265f - 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::standat(play, c.feet, c.heading);
        // Up the steps: 100 above the terrace is on the deck or high up its steps.
        const auto up = [&] { return feetheight(hero) > 250.0f; };
        EXPECT_LT(holdupuntil(play, 6.0, up), 3)
            << "left standing at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
        EXPECT_TRUE(up()) << "at " << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
    }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
