#include "tests/play/support/viewwatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "anim/animotions.h"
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
    if (follow && following && dot(awayunit, lastaway) < std::cos(kPi / 4.0f) - 0.01f)
        ++flips;
    following = follow;
    lastaway = awayunit;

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
    // A hair under the near plane's distance is the rounding of an eye placed right at it.
    if (nearest >= nearplane - 0.01f && !hidden && !rolled && !tilted)
        return;
    std::ostringstream s;
    s << (rolled ? "the view rolled" : tilted ? "the view's up tilted" : hidden ? "a wall hides him" : "the eye is against a wall")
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
    play.play(1.0, watch);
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
    play.play(1.0, watch);
}

} // namespace testsupport
