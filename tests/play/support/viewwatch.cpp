#include "tests/play/support/viewwatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "anim/animotions.h"
#include "render/cameraupdate.h"
#include "shell/ogl.h"
#include "tests/play/support/playsteps.h"

namespace testsupport {

namespace {

// The triangles of a door where it stands now.
void appendtriangles(const CModel& mesh, std::vector<Triangle>& out)
{
    for (const CTriangle& tri : mesh.trifaces_vec)
        out.push_back({mesh.verts_vec[tri.vertindices[0]], mesh.verts_vec[tri.vertindices[1]],
                       mesh.verts_vec[tri.vertindices[2]]});
}

} // namespace

CVector3f headposition(const CAnimModel& hero)
{
    return hero.bones_vec[hero.headbonesids_vec[1]].position + hero.position;
}

ViewWatch::ViewWatch(PlayTest& watched) : play(watched)
{
    for (const CModelEx& model : play.scene().models_vec)
        if (model.colltest)
            for (const CTriangle& tri : model.model.trifaces_vec)
                world.push_back(tri.cornerpoints);
}

namespace {

// Whether a solid triangle crosses the near plane's rectangle of the camera looking along `ahead`.
bool nearplanecut(const CCamera& camera, const CVector3f& ahead, const std::vector<Triangle>& solid)
{
    const CVector3f right = cameraunit(cross(ahead, camera.up));
    const CVector3f up = cross(right, ahead);
    const float halfheight = nearplane * std::tan(kPi / 6.0f);
    const float halfwidth = halfheight * fscreenwidth / fscreenheight;
    const CVector3f mid = camera.eye + ahead * nearplane;
    const std::array<CVector3f, 4> c = {mid - right * halfwidth - up * halfheight, mid + right * halfwidth - up * halfheight,
                                        mid + right * halfwidth + up * halfheight, mid - right * halfwidth + up * halfheight};
    const std::array<Triangle, 2> halves = {Triangle{c[0], c[1], c[2]}, Triangle{c[0], c[2], c[3]}};
    for (const Triangle& t : solid) {
        for (std::size_t i = 0; i < 4; ++i)
            if (segmentcrosses(c[i], c[(i + 1) % 4], t))
                return true;
        for (std::size_t i = 0; i < 3; ++i)
            for (const Triangle& h : halves)
                if (segmentcrosses(t[i], t[(i + 1) % 3], h))
                    return true;
    }
    return false;
}

} // namespace

std::vector<Triangle> ViewWatch::solid() const
{
    std::vector<Triangle> all = world;
    for (const CPhyscAnimModel_Door& door : play.scene().scenedoors)
        appendtriangles(door.modelex.model, all);
    return all;
}

void ViewWatch::operator()(int)
{
    ++frames;
    if (!fault.empty())
        return;
    const CScene& scene = play.scene();
    const CAnimModel& hero = scene.hero;
    const CVector3f eye = scene.camera.eye;
    const CVector3f head = headposition(hero);
    const CCamera& camera = scene.camera;
    const bool follow = camera.mode == 0;
    const CVector3f away = eye - head;
    const float awaylength = length(away);
    const CVector3f awayunit = awaylength > 0.001f ? away * (1.0f / awaylength) : away;
    // Walking backwards the view looks at him from before him: turning round to there, and back
    // once he stands, is meant.
    const bool backward = isbackwardmotion(hero.bones_vec[CAnimModel::bone_root].currid);
    if (follow && following && backward == lastbackward && dot(awayunit, lastaway) < std::cos(kPi / 4.0f) - 0.01f)
        ++flips;
    following = follow;
    lastaway = awayunit;
    lastbackward = backward;

    float nearest = std::numeric_limits<float>::max();
    bool hidden = false;
    for (const Triangle& t : solid()) {
        nearest = std::min(nearest, triangledistance(eye, t));
        hidden = hidden || segmentcrosses(eye, head, t);
    }
    const CVector3f sight = camera.center - camera.eye;
    const float sightlength = length(sight);
    const float roll = sightlength > 0.001f ? cross(sight * (1.0f / sightlength), camera.up).y : 0.0f;
    const bool rolled = follow && std::fabs(roll) > 0.001f;
    const bool tilted = follow && !camera.overhead && length(camera.up - CVector3f{0.0f, 1.0f, 0.0f}) > 0.001f;
    // The near plane's rectangle, 10 ahead at a 60 degree view on this screen: where a wall
    // crosses it the picture shows the wall cut open, its bricks smeared across the screen.
    const bool cut = sightlength > 0.001f && nearplanecut(camera, sight * (1.0f / sightlength), solid());
    // The eye may come nearer a face than the near plane's distance where it looks past it (his
    // head 9 under the crawl tunnel's ceiling): what the picture shows is the near plane's
    // rectangle; an eye within a hair of a face is against it, whichever way it looks.
    if (nearest >= 1.0f && !hidden && !rolled && !tilted && !cut)
        return;
    std::ostringstream s;
    s << (rolled ? "the view rolled" : tilted ? "the view's up tilted" : hidden ? "a wall hides him"
          : cut ? "a wall cuts the near plane" : "the eye is against a wall")
      << ": up (" << camera.up.x << ", " << camera.up.y << ", " << camera.up.z << "), " << nearest << " from the nearest, eye ("
      << eye.x << ", " << eye.y << ", " << eye.z << "), he at (" << hero.position.x << ", " << hero.position.z
      << ") facing " << hero.globalrot.angle << ", motion " << hero.bones_vec[0].currid << ", frame " << frames;
    fault = s.str();
}

void walkalong(PlayTest& play, ViewWatch& watch, const CVector3f& from, const CVector3f& to, double seconds)
{
    ASSERT_TRUE(followline(play, from, to, {platform::key_up, platform::key_shift}, [&] {
        watch();
        return false;
    }, seconds)) << "he did not come to (" << to.x << ", " << to.z << ") from (" << play.hero().position.x << ", "
                 << play.hero().position.z << ")";
    play.releaseall();
    play.play(1.0, std::ref(watch));
}

void turnto(PlayTest& play, ViewWatch& watch, float angle)
{
    bool facing = false;
    for (int i = 0; i < 4 * PlayTest::framespersecond && !facing; ++i) {
        const float turn = wrappedangle(angle - play.hero().globalrot.angle);
        facing = std::fabs(turn) < 0.005f && legsmotion(play) == ST_STAND;
        steer(play, facing ? 0.0f : turn);
        play.frame();
        watch();
    }
    play.cursor(400, 300);
    ASSERT_TRUE(facing) << "he did not come round to " << angle;
    play.play(1.0, std::ref(watch));
}

} // namespace testsupport
