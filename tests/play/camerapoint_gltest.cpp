#include <gtest/gtest.h>

#include <cmath>

#include "anim/animotions.h"
#include "render/targeting.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::followline;
using testsupport::PlayTest;
using testsupport::walkto;

constexpr float kDegreesPerRadian = 57.29578f;

CVector3f lookof(const CCamera& camera) { return normalised(camera.center - camera.eye); }

// How far the view turns from `before` to `after` (unit lines of sight): about the vertical,
// and in all.
struct PointViewTurn {
    float heading, whole;
};
PointViewTurn pointviewturn(const CVector3f& before, const CVector3f& after)
{
    const float heading = testsupport::wrappedangle(std::atan2(after.x, after.z) - std::atan2(before.x, before.z));
    return {std::fabs(heading) * kDegreesPerRadian, std::acos(std::clamp(dot(before, after), -1.0f, 1.0f)) * kDegreesPerRadian};
}

// The player opens the letter again where he stands (Home, then Return) and reads it for ten
// minutes: the idle camera may take a fixed point from the next frame on. The line of sight
// of the follow view he left is returned.
CVector3f readfortenminutes(PlayTest& play)
{
    const CAnimModelAccess::CLetterDisplayEngine& reader = play.hero().animmodelaccess.letterdisplayengine;
    const CVector3f before = lookof(play.scene().camera);
    play.press(platform::key_home);
    play.frame();
    play.release(platform::key_home);
    play.press(platform::key_return);
    EXPECT_TRUE(play.until(1.0, [&] { return reader.readeropen == 1; }));
    play.release(platform::key_return);
    play.away(600.0);
    testsupport::closereader(play);
    EXPECT_EQ(reader.readeropen, 0);
    return before;
}

// The fixed view has just been taken: it is `point`, the view turned no more than a glance
// from the follow view's line of sight `before`, and nothing stands between it and his head.
void expectswitchkeepsheading(PlayTest& play, const CVector3f& point, const CVector3f& before)
{
    const CScene& scene = play.scene();
    const CAnimModel& hero = play.hero();
    EXPECT_EQ(scene.camera.eye, point);
    const PointViewTurn turn = pointviewturn(before, lookof(scene.camera));
    EXPECT_LT(turn.heading, 35.0f) << "the view turned round";
    EXPECT_LT(turn.whole, 50.0f);
    const CVector3f head = hero.position + hero.bones_vec[hero.headbonesids_vec[1]].position;
    EXPECT_FALSE(sightblocked(scene, scene.camera.eye, head)) << "he is hidden";
    EXPECT_LT(length(scene.camera.center - hero.position), 120.0f) << "at his torso";
}

// Once Begin has loaded the level he takes the mission letter at his feet and reads it;
// `point` is the level's camera point `index`.
void beginwiththeletter(PlayTest& play, std::size_t index, CVector3f& point)
{
    ASSERT_TRUE(play.loaded());
    ASSERT_EQ(play.scene().auxcams_vec.size(), 2u);
    point = play.scene().auxcams_vec[index];
    testsupport::readletter(play);
}

// From Begin he takes the mission letter and reads it again for ten minutes where he stands.
// Back in the game, the idle camera takes the point behind him over the path and looks down
// it at him as the follow view did; the right button held keeps that view (and starts the idle
// time afresh), and walking on down the path gives the follow camera back, which the point
// does not take again at once.
TEST(PlayCameraPoint, AfterTenIdleMinutesAtTheStartTheViewMovesToThePointBehindHim)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    CVector3f point;
    beginwiththeletter(play, 0, point);
    if (HasFatalFailure())
        return;
    const CCamera& camera = play.scene().camera;
    ASSERT_TRUE(play.until(3.0, [&] { return play.hero().bones_vec[0].currid == ST_STAND; }));
    EXPECT_EQ(camera.mode, 0);

    const CVector3f before = readfortenminutes(play);
    ASSERT_TRUE(play.until(1.0, [&] { return camera.mode == 3; }));
    expectswitchkeepsheading(play, point, before);
    const CVector3f looked = camera.center;

    play.press(platform::key_mouseright);
    play.play(1.0, [&](int) {
        EXPECT_EQ(camera.mode, 3);
        EXPECT_EQ(camera.eye, point);
        EXPECT_EQ(camera.center, looked);
    });
    play.releaseall();

    ASSERT_TRUE(walkto(play, {0.0f, 0.0f, -900.0f}, {platform::key_up}, 30.0f));
    EXPECT_EQ(camera.mode, 0) << "the follow camera is back";
    EXPECT_GT(length(camera.eye - point), 100.0f);
    play.play(3.0, [&](int) { EXPECT_EQ(camera.mode, 0) << "not again before another idle spell"; });
    play.expectnoboxes();
}

// From Begin he goes down the path, across the yard's north side and, after ten minutes over
// the letter at the head of the corridor east of the shed, down it towards the crawl tunnel.
// Near its end the point over the shed's roof, behind him, comes into sight over the roof's
// edge and the idle camera takes it without turning the view round; he stays in sight of it.
TEST(PlayCameraPoint, DownTheCorridorToTheTunnelTheViewMovesToThePointOverTheShedBehindHim)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    CVector3f point;
    beginwiththeletter(play, 1, point);
    if (HasFatalFailure())
        return;
    const CCamera& camera = play.scene().camera;
    ASSERT_TRUE(walkto(play, {0.0f, 0.0f, -100.0f}, {platform::key_up}, 30.0f));
    ASSERT_TRUE(walkto(play, {1060.0f, 0.0f, -100.0f}, {platform::key_up}, 30.0f));
    ASSERT_TRUE(testsupport::faceto(play, 0.0f));
    readfortenminutes(play);
    play.frames(2);
    ASSERT_EQ(camera.mode, 0) << "no point in sight at the corridor's head";

    CVector3f before = lookof(camera);
    bool switched = false;
    ASSERT_TRUE(followline(play, play.hero().position, {1060.0f, 0.0f, 1075.0f}, {platform::key_up}, [&] {
        switched = camera.mode == 3;
        if (!switched)
            before = lookof(camera);
        return switched;
    }));
    play.releaseall();
    ASSERT_TRUE(switched) << "at " << play.hero().position.x << ", " << play.hero().position.z;
    EXPECT_GT(play.hero().position.z, 800.0f) << "past the shed's corner";
    expectswitchkeepsheading(play, point, before);
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
