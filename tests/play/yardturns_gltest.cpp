#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "anim/animotions.h"
#include "render/cameraupdate.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tests/play/support/viewwatch.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;
using testsupport::ViewWatch;
using testsupport::wrappedangle;

constexpr float kYardTurnsDegree = 0.017453292f;

// The way his body faces (0 is +z, pi/2 +x): his root's turn about the vertical, which a turn on
// the spot carries round before his heading follows at its end.
float yardturnsfacing(const CAnimModel& hero)
{
    const CQuaternion& q = hero.bones_vec[CAnimModel::bone_root].rotation;
    return 2.0f * std::atan2(q.y, q.w);
}

// The way the follow view looks at him on the ground plan, from the eye to his head.
float yardturnsviewheading(PlayTest& play)
{
    const CVector3f sight = testsupport::headposition(play.hero()) - play.scene().camera.eye;
    return std::atan2(sight.x, sight.z);
}

// Every frame in the open: the view looks at him from behind as his body faces, and it moves
// by no more than a turn on the spot moves him in a frame, so it never jumps to and fro.
struct YardTurnsWatch {
    PlayTest& play;
    ViewWatch view;
    float last = 0.0f;
    bool started = false;
    float worstbehind = 0.0f;   // the widest angle between the view's heading and his facing
    float worststep = 0.0f;     // the most the view's heading moved in one frame
    int followframes = 0;
    int frontframes = 0;        // backward-walk frames seen from before him
    bool lastbackward = false;

    explicit YardTurnsWatch(PlayTest& p) : play(p), view(p) {}
    void operator()(int = 0)
    {
        view();
        if (play.scene().camera.mode != 0)
            return;
        ++followframes;
        const float heading = yardturnsviewheading(play);
        // Walking backwards the view looks at his face: from before him, his facing turned round.
        const bool backward = isbackwardmotion(play.hero().bones_vec[CAnimModel::bone_root].currid);
        const float from = yardturnsfacing(play.hero()) + (backward ? testsupport::kPi : 0.0f);
        const float off = std::fabs(wrappedangle(heading - from));
        worstbehind = std::max(worstbehind, off);
        if (backward && off < 3.0f * kYardTurnsDegree)
            ++frontframes;
        if (started && backward == lastbackward)
            worststep = std::max(worststep, std::fabs(wrappedangle(heading - last)));
        last = heading;
        lastbackward = backward;
        started = true;
    }
};

// A tap of `key` held `seconds`, then a second to let the turn play out; his heading's change.
float yardturnstap(PlayTest& play, YardTurnsWatch& watch, platform::Key key, double seconds)
{
    const float before = play.hero().globalrot.angle;
    play.press(key);
    play.play(seconds, std::ref(watch));
    play.release(key);
    play.play(1.0, std::ref(watch));
    EXPECT_EQ(testsupport::legsmotion(play), ST_STAND);
    return wrappedangle(play.hero().globalrot.angle - before);
}

}  // namespace

// From Begin, out on the open path of the yard, a player taps Left and Right in turn, then Left
// four times over, and holds Down. Each tap shorter than the turn's own length turns him by the
// same eighth of a turn; the view turns with his body as he turns, always from behind him, never
// jumping between two directions on alternate taps; walking backwards it looks at his face from
// before him, and comes back behind him once he stands.
TEST(PlayYardTurns, FromBeginArrowTapsTurnTheViewWithHimAndABackWalkTurnsItToHisFace)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    YardTurnsWatch watch(play);
    play.play(0.5, std::ref(watch));

    const double holds[] = {0.25, 0.3, 0.4, 0.35, 0.25, 0.4};
    for (int i = 0; i < 6; ++i) {
        const bool left = i % 2 == 0;
        const float turned = yardturnstap(play, watch, left ? platform::key_left : platform::key_right, holds[i]);
        EXPECT_NEAR(turned, (left ? 45.0f : -45.0f) * kYardTurnsDegree, 1e-3f) << "tap " << i;
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(yardturnstap(play, watch, platform::key_left, 0.3), 45.0f * kYardTurnsDegree, 1e-3f)
            << "left tap " << i;
    // Settled after the taps: looking the way he faces, from behind.
    EXPECT_NEAR(wrappedangle(yardturnsviewheading(play) - play.hero().globalrot.angle), 0.0f, 0.01f);

    const CVector3f start = play.hero().position;
    play.press(platform::key_down);
    bool backwards = false;
    play.play(3.0, [&](int) {
        watch();
        backwards = backwards || testsupport::legsmotion(play) == ST_BW_LEFTFOOT_WALK_CONTINUE ||
                    testsupport::legsmotion(play) == ST_BW_RIGHTFOOT_WALK_CONTINUE;
    });
    play.release(platform::key_down);
    play.play(1.5, std::ref(watch));
    EXPECT_TRUE(backwards) << "he did not walk backwards";
    EXPECT_GT(watch.frontframes, 26) << "walking backwards the view stayed behind him";
    EXPECT_NEAR(wrappedangle(yardturnsviewheading(play) - play.hero().globalrot.angle), 0.0f, 0.01f)
        << "standing again, the view is behind him";
    EXPECT_GT(length(play.hero().position - start), 60.0f);

    EXPECT_GT(watch.followframes, 300);
    EXPECT_LT(watch.worstbehind, 3.0f * kYardTurnsDegree) << "the view looked at him from aside";
    // A turn on the spot carries him an eighth of a turn in 0.6 s: under 3 degrees a frame.
    EXPECT_LT(watch.worststep, 4.0f * kYardTurnsDegree) << "the view jumped";
    EXPECT_EQ(watch.view.flips, 0);
    EXPECT_EQ(watch.view.fault, "");
    play.expectnoboxes();
}

} // namespace GAME_TEST_FILE
