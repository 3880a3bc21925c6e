#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace {

using testsupport::PlayTest;
using testsupport::followline;
using testsupport::standat;

using testsupport::kPi;

using Triangle = std::array<CVector3f, 3>;

// The distance from p to the segment ab.
float segmentdistance(const CVector3f& p, const CVector3f& a, const CVector3f& b)
{
    const CVector3f ab = b - a;
    const float along = std::clamp(dot(p - a, ab) / std::max(dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return length(p - (a + ab * along));
}

// The distance from p to the triangle: to its plane when p stands over it, else to its
// nearest side.
float triangledistance(const CVector3f& p, const Triangle& t)
{
    const CVector3f n = cross(t[1] - t[0], t[2] - t[0]);
    const float area = length(n);
    if (area > 1e-6f) {
        const CVector3f u = n * (1.0f / area);
        const CVector3f foot = p - u * dot(p - t[0], u);
        bool over = true;
        for (int k = 0; k < 3; ++k)
            over = over && dot(cross(t[(k + 1) % 3] - t[k], foot - t[k]), n) >= 0.0f;
        if (over)
            return std::fabs(dot(p - t[0], u));
    }
    return std::min({segmentdistance(p, t[0], t[1]), segmentdistance(p, t[1], t[2]), segmentdistance(p, t[2], t[0])});
}

// Whether the segment from `p` to `q` passes through the triangle.
bool segmentcrosses(const CVector3f& p, const CVector3f& q, const Triangle& t)
{
    const CVector3f d = q - p, e1 = t[1] - t[0], e2 = t[2] - t[0];
    const CVector3f h = cross(d, e2);
    const float det = dot(e1, h);
    if (std::fabs(det) < 1e-6f)
        return false;
    const CVector3f s = p - t[0];
    const float u = dot(s, h) / det;
    const CVector3f k = cross(s, e1);
    const float v = dot(d, k) / det;
    const float w = dot(e2, k) / det;
    return u >= 0.0f && v >= 0.0f && u + v <= 1.0f && w >= 0.0f && w <= 1.0f;
}

// The triangles of a door where it stands now.
void appendtriangles(const CModel& mesh, std::vector<Triangle>& out)
{
    for (const CTriangle& tri : mesh.trifaces_vec)
        out.push_back({mesh.verts_vec[tri.vertindices[0]], mesh.verts_vec[tri.vertindices[1]],
                       mesh.verts_vec[tri.vertindices[2]]});
}

// Watches the view frame by frame: the eye keeps at least the near plane's distance from every
// solid triangle, so no wall fills or cuts the picture, and nothing solid stands between the
// eye and his head. Keeps the first frame that breaks either.
struct ViewWatch {
    // The world models a body collides with stand still; the doors are read every frame.
    explicit ViewWatch(PlayTest& watched) : play(watched)
    {
        for (const CModelEx& model : play.scene().models_vec)
            if (model.colltest)
                for (const CTriangle& tri : model.model.trifaces_vec)
                    world.push_back(tri.cornerpoints);
    }

    PlayTest& play;
    std::vector<Triangle> world;
    std::string fault;
    int frames = 0;

    void operator()(int = 0)
    {
        ++frames;
        if (!fault.empty())
            return;
        const CScene& scene = play.scene();
        const CAnimModel& hero = scene.hero;
        const CVector3f eye = scene.camera.eye;
        const CVector3f head = hero.bones_vec[hero.headbonesids_vec[1]].position + hero.position;
        std::vector<Triangle> solid = world;
        for (const CPhyscAnimModel_Door& door : scene.scenedoors)
            appendtriangles(door.modelex.model, solid);
        float nearest = std::numeric_limits<float>::max();
        bool hidden = false;
        for (const Triangle& t : solid) {
            nearest = std::min(nearest, triangledistance(eye, t));
            hidden = hidden || segmentcrosses(eye, head, t);
        }
        // A hair under the near plane's distance is the rounding of an eye placed right at it.
        if (nearest >= nearplane - 0.01f && !hidden)
            return;
        std::ostringstream s;
        s << (hidden ? "a wall hides him" : "the eye is against a wall") << ": " << nearest << " from the nearest, eye ("
          << eye.x << ", " << eye.y << ", " << eye.z << "), he at (" << hero.position.x << ", " << hero.position.z
          << ") facing " << hero.globalrot.angle << ", motion " << hero.bones_vec[0].currid << ", frame " << frames;
        fault = s.str();
    }
};

// Walks along the line with Up (and Shift) held, the view watched on every frame, and lets him
// come to a stand at its end.
void walkalong(PlayTest& play, ViewWatch& watch, const CVector3f& from, const CVector3f& to, double seconds = 12.0)
{
    ASSERT_TRUE(followline(play, from, to, {platform::key_up, platform::key_shift}, [&] {
        watch();
        return false;
    }, seconds)) << "he did not come to (" << to.x << ", " << to.z << ") from (" << play.hero().position.x << ", "
                 << play.hero().position.z << ")";
    play.releaseall();
    play.play(1.0, watch);
}

// Turns him on the spot with the mouse, watching the view as the camera swings round.
void turnto(PlayTest& play, ViewWatch& watch, float angle)
{
    bool facing = false;
    for (int i = 0; i < 4 * PlayTest::framespersecond && !facing; ++i) {
        const float turn = testsupport::wrappedangle(angle - play.hero().globalrot.angle);
        facing = std::fabs(turn) < 0.005f && testsupport::legsmotion(play) == ST_STAND;
        testsupport::steer(play, facing ? 0.0f : turn);
        play.frame();
        watch();
    }
    play.cursor(400, 300);
    ASSERT_TRUE(facing) << "he did not come round to " << angle;
    play.play(1.0, watch);
}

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
    play.play(1.0, watch);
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
    play.play(0.3, watch);
    play.release(platform::key_control);
    play.play(1.5, watch);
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
    play.play(0.3, watch);
    play.release(platform::key_control);
    play.play(1.5, watch);
    walkalong(play, watch, {760.0f, 0.0f, play.hero().position.z}, {760.0f, 0.0f, 600.0f});
    turnto(play, watch, kPi);
    ASSERT_EQ(scene.camera.mode, 0);

    scene.fixedcamdelay = 0;
    play.play(2.0, watch);
    EXPECT_EQ(scene.camera.mode, 0);
    EXPECT_EQ(watch.fault, "");
}

} // namespace
