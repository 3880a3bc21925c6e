#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tests/play/support/viewwatch.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::kPi;
using testsupport::PlayTest;
using testsupport::Triangle;
using testsupport::ViewWatch;

// The way behind him counts as open when it is clear for the nearest follow distance the zoom
// allows; the eye then stands at least this far back from his head.
constexpr float kOpenBehind = 150.0f;
constexpr float kStandsBack = 100.0f;

struct TightSpot {
    const char* name;
    CVector3f from;   // where he sets off, walking to the spot
    CVector3f spot;
};

// How far straight behind his head, level, an eye could stand clear of every solid triangle by
// the near plane's distance, up to `reach`.
float freebehind(const std::vector<Triangle>& solid, const CVector3f& head, float heading, float reach)
{
    const CVector3f back{-std::sin(heading), 0.0f, -std::cos(heading)};
    float run = 0.0f;
    for (; run < reach; run += 5.0f) {
        const CVector3f p = head + back * (run + 5.0f);
        for (const Triangle& t : solid)
            if (testsupport::triangledistance(p, t) < nearplane || testsupport::segmentcrosses(head, p, t))
                return run;
    }
    return run;
}

// In the strip of the terrace between the deck's steps, the yard's wall and the terrace's edge,
// by the crates and before the shed's doorway he walks up to a spot and turns on it by four
// quarter turns of the mouse: the eye keeps clear of every wall and sees him on every frame, and
// after each turn it stands behind him wherever there is room, not up against his head.
TEST(PlayTightCamera, QuarterTurnsInTightSpotsKeepTheViewOnHimAndBringItRoundBehindHim)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CCamera& camera = play.scene().camera;
    const TightSpot spots[] = {
        {"terrace strip by the wall", {-900.0f, 150.0f, -1300.0f}, {-900.0f, 150.0f, -1440.0f}},
        {"terrace strip by the edge", {-850.0f, 150.0f, -1100.0f}, {-850.0f, 150.0f, -1250.0f}},
        {"terrace strip by the deck's steps", {-960.0f, 150.0f, -1150.0f}, {-980.0f, 150.0f, -1300.0f}},
        {"terrace strip's corner", {-940.0f, 150.0f, -1300.0f}, {-960.0f, 150.0f, -1450.0f}},
        {"by the crates' east face", {-420.0f, 0.0f, 400.0f}, {-440.0f, 0.0f, 520.0f}},
        {"between the crates and the low wall", {-560.0f, 0.0f, -160.0f}, {-650.0f, 0.0f, -40.0f}},
        {"before the shed's doorway", {760.0f, 0.0f, 220.0f}, {760.0f, 0.0f, 360.0f}},
    };
    // The first frame takes the camera's look from him as the level left him.
    play.frame();
    for (const TightSpot& s : spots) {
        SCOPED_TRACE(s.name);
        testsupport::standat(play, s.from, testsupport::headingto(s.from, s.spot));
        ViewWatch watch{play};
        testsupport::walkalong(play, watch, s.from, s.spot);
        for (int quarter = 1; quarter <= 4; ++quarter) {
            testsupport::turnto(play, watch, testsupport::wrappedangle(hero.globalrot.angle + kPi / 2));
            const CVector3f head = testsupport::headposition(hero);
            const CVector3f seen = camera.center - camera.eye;
            const float view = std::atan2(seen.x, seen.z);
            const float off = std::fabs(testsupport::wrappedangle(view - hero.globalrot.angle));
            const float free = freebehind(watch.solid(), head, hero.globalrot.angle, 400.0f);
            // Where the way straight behind him is open, the eye comes round there, not up
            // against his head; elsewhere the watch holds it clear of the walls.
            if (free >= kOpenBehind) {
                EXPECT_LT(off, kPi / 6) << "quarter turn " << quarter << ", facing " << hero.globalrot.angle;
                EXPECT_GE(length(camera.eye - head), kStandsBack) << "quarter turn " << quarter;
            }
        }
        EXPECT_EQ(watch.fault, "");
    }
}

} // namespace

} // namespace GAME_TEST_FILE
