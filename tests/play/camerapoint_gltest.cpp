#include <gtest/gtest.h>

#include <cmath>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::faceto;
using testsupport::PlayTest;
using testsupport::walkto;

// He takes the mission letter at the start and goes over to the shed; there the player opens
// the letter again (Home, then Return) and reads it for ten minutes. Back in the game, the
// idle camera takes the fixed point over the shed's corner and looks from there at where he
// stands; the right button held keeps that view (and starts the idle time afresh), and walking
// off gives the follow camera back, which the fixed point does not take again at once.
TEST(PlayCameraPoint, AfterTenIdleMinutesByTheShedTheViewMovesToItsCameraPoint)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const CScene& scene = play.scene();
    const CCamera& camera = scene.camera;
    ASSERT_FALSE(scene.auxcams_vec.empty());
    const CAnimModelAccess::CLetterDisplayEngine& reader = play.hero().animmodelaccess.letterdisplayengine;
    testsupport::readletter(play);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(play.until(3.0, [&] { return play.hero().bones_vec[0].currid == ST_STAND; }));
    ASSERT_TRUE(walkto(play, {200.0f, 0.0f, 0.0f}, {platform::key_up}, 30.0f));
    ASSERT_TRUE(walkto(play, {760.0f, 0.0f, 250.0f}, {platform::key_up, platform::key_shift}, 20.0f));
    ASSERT_TRUE(faceto(play, 0.0f));
    play.play(1.0);
    EXPECT_EQ(camera.mode, 0);
    // The one camera point within reach (1000) is the one over the shed.
    const CVector3f* point = nullptr;
    for (const CVector3f& p : scene.auxcams_vec)
        if (length(p - play.hero().position) < 1000.0f)
            point = &p;
    ASSERT_NE(point, nullptr);

    play.press(platform::key_home);
    play.frame();
    play.release(platform::key_home);
    play.press(platform::key_return);
    ASSERT_TRUE(play.until(1.0, [&] { return reader.readeropen == 1; }));
    play.release(platform::key_return);
    play.away(600.0);
    testsupport::closereader(play);
    ASSERT_EQ(reader.readeropen, 0);
    ASSERT_TRUE(play.until(1.0, [&] { return camera.mode == 3; }));
    EXPECT_EQ(camera.eye, *point);
    const CVector3f looked = camera.center;
    EXPECT_LT(length(looked - play.hero().position), 120.0f) << "at his torso";

    play.press(platform::key_mouseright);
    play.play(1.0, [&](int) {
        EXPECT_EQ(camera.mode, 3);
        EXPECT_EQ(camera.eye, *point);
        EXPECT_EQ(camera.center, looked);
    });
    play.releaseall();

    ASSERT_TRUE(walkto(play, {760.0f, 0.0f, -150.0f}, {platform::key_up, platform::key_shift}, 30.0f));
    EXPECT_EQ(camera.mode, 0) << "the follow camera is back";
    EXPECT_GT(length(camera.eye - *point), 100.0f);
    ASSERT_TRUE(walkto(play, {760.0f, 0.0f, 250.0f}, {platform::key_up, platform::key_shift}, 20.0f));
    play.play(3.0, [&](int) { EXPECT_EQ(camera.mode, 0) << "not again before another idle spell"; });
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
