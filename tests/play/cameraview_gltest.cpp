#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tests/play/support/viewwatch.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;
using testsupport::followline;
using testsupport::standat;

using testsupport::kPi;
using testsupport::turnto;
using testsupport::ViewWatch;
using testsupport::walkalong;

// As a player comes into the level: from Begin he backs up to the yard's south wall behind him,
// turns and walks along it into the corner by the tower, faces into that corner, then goes back
// along the wall to the foot of the slide's ramp. The view shows him on every frame.
TEST(PlayCameraView, FromBeginAlongTheSouthWallAndIntoItsCornerTheViewShowsHim)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    ViewWatch watch{play};
    const CAnimModel& hero = play.hero();

    play.press(platform::key_down);
    float last = hero.position.z;
    int still = 0;
    ASSERT_TRUE(play.until(10.0, [&] {
        watch();
        still = std::fabs(hero.position.z - last) < 0.01f ? still + 1 : 0;
        last = hero.position.z;
        return still > 10;
    }));
    play.releaseall();
    play.play(1.0, std::ref(watch));
    EXPECT_LT(hero.position.z, -1400.0f) << "backed up to the wall";

    const float z = hero.position.z;
    turnto(play, watch, kPi / 2);
    walkalong(play, watch, {hero.position.x, 0.0f, z}, {960.0f, 0.0f, z});
    turnto(play, watch, 3.0f * kPi / 4);
    turnto(play, watch, -kPi / 2);
    walkalong(play, watch, {hero.position.x, 0.0f, z}, {-330.0f, 0.0f, z}, 20.0);
    turnto(play, watch, kPi);
    EXPECT_EQ(watch.fault, "");
}

// Along the shed's north wall past its doorway, in through the door, round the inside of the
// shed along each of its walls, back out, and along the yard's north and west walls, under the
// ledge jutting from the west wall: the view shows him on every frame.
TEST(PlayCameraView, AlongTheShedThroughItAndAlongTheYardWallsTheViewShowsHim)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    ViewWatch watch{play};
    const CAnimModel& hero = play.hero();

    // Past the doorway and back, close along the wall.
    standat(play, {480.0f, 0.0f, 370.0f}, kPi / 2);
    walkalong(play, watch, {480.0f, 0.0f, 370.0f}, {1040.0f, 0.0f, 370.0f});
    turnto(play, watch, -kPi / 2);
    walkalong(play, watch, {1040.0f, 0.0f, 370.0f}, {760.0f, 0.0f, 370.0f});

    // The north door opened with Ctrl, and in.
    turnto(play, watch, 0.0f);
    play.press(platform::key_control);
    play.play(0.3, std::ref(watch));
    play.release(platform::key_control);
    play.play(1.5, std::ref(watch));
    walkalong(play, watch, {760.0f, 0.0f, hero.position.z}, {760.0f, 0.0f, 600.0f});

    // Round the inside, along each wall, turning in the corners.
    turnto(play, watch, kPi / 2);
    walkalong(play, watch, {760.0f, 0.0f, 600.0f}, {950.0f, 0.0f, 600.0f});
    turnto(play, watch, 0.0f);
    walkalong(play, watch, {950.0f, 0.0f, 600.0f}, {950.0f, 0.0f, 700.0f});
    turnto(play, watch, -kPi / 2);
    walkalong(play, watch, {950.0f, 0.0f, 700.0f}, {550.0f, 0.0f, 700.0f});
    turnto(play, watch, kPi);
    walkalong(play, watch, {550.0f, 0.0f, 700.0f}, {550.0f, 0.0f, 600.0f});
    turnto(play, watch, kPi / 2);
    walkalong(play, watch, {550.0f, 0.0f, 600.0f}, {760.0f, 0.0f, 600.0f});

    // Out through the doorway the way he came.
    turnto(play, watch, kPi);
    walkalong(play, watch, {760.0f, 0.0f, 600.0f}, {760.0f, 0.0f, 300.0f});
    EXPECT_EQ(watch.fault, "") << "at the shed";

    // The yard's north wall westwards into its corner, then down the west wall under the ledge.
    standat(play, {1440.0f, 0.0f, 1460.0f}, -kPi / 2);
    walkalong(play, watch, {1440.0f, 0.0f, 1460.0f}, {-1460.0f, 0.0f, 1460.0f}, 30.0);
    turnto(play, watch, kPi);
    walkalong(play, watch, {-1460.0f, 0.0f, 1460.0f}, {-1460.0f, 0.0f, 1000.0f});
    standat(play, {-1460.0f, 0.0f, 700.0f}, kPi);
    walkalong(play, watch, {-1460.0f, 0.0f, 700.0f}, {-1460.0f, 0.0f, -700.0f}, 20.0);
    EXPECT_EQ(watch.fault, "");
}

// In the shed, facing the doorway he came in by, he stands still until the idle camera may take
// a fixed point (its wait cut short here): the one over the shed's corner is within reach, yet
// its walls and roof stand between it and him, so the view stays on him.
TEST(PlayCameraView, TheIdleCameraTakesNoFixedPointTheShedHidesHimFrom)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    ViewWatch watch{play};
    CScene& scene = play.scene();
    standat(play, {760.0f, 0.0f, 330.0f}, 0.0f);
    play.press(platform::key_control);
    play.play(0.3, std::ref(watch));
    play.release(platform::key_control);
    play.play(1.5, std::ref(watch));
    walkalong(play, watch, {760.0f, 0.0f, play.hero().position.z}, {760.0f, 0.0f, 600.0f});
    turnto(play, watch, kPi);
    ASSERT_EQ(scene.camera.mode, 0);

    scene.fixedcamdelay = 0;
    play.play(2.0, std::ref(watch));
    EXPECT_EQ(scene.camera.mode, 0);
    EXPECT_EQ(watch.fault, "");
}

} // namespace

} // namespace GAME_TEST_FILE
