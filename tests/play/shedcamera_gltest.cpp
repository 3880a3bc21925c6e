#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tests/play/support/viewwatch.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;
using testsupport::faceto;
using testsupport::followline;
using testsupport::standat;
using testsupport::walkto;
using testsupport::walkupandtake;

using testsupport::legsmotion;

bool shedwait(PlayTest& play, double seconds, const std::function<bool()>& done) { return play.until(seconds, done); }

using testsupport::kPi;

// What stands between his head and the eye: a world triangle the camera gathered, or a door
// where it is drawn (its mesh's own corners). Empty when the view is clear.
std::string sightline(const CScene& scene, const CAnimModel& hero)
{
    const CVector3f head = testsupport::headposition(hero);
    const CVector3f eye = scene.camera.eye;
    for (const CCamera::CCollFace& face : scene.camera.collfaces_vec) {
        if (face.owner != CCamera::CCollFace::worldmodel)
            continue;
        const CModel& mesh = scene.models_vec[face.ownerindex].model;
        const CTriangle& tri = mesh.trifaces_vec[face.triangleindex];
        if (testsupport::segmentcrosses(head, eye, tri.cornerpoints))
            return mesh.name;
    }
    for (const CPhyscAnimModel_Door& door : scene.scenedoors) {
        const CModel& mesh = door.modelex.model;
        for (const CTriangle& tri : mesh.trifaces_vec)
            if (testsupport::segmentcrosses(head, eye, {mesh.verts_vec[tri.vertindices[0]], mesh.verts_vec[tri.vertindices[1]],
                                                        mesh.verts_vec[tri.vertindices[2]]}))
                return "a door";
    }
    return {};
}

const CPhyscAnimModel_Door& doorat(const CScene& scene, float z)
{
    for (const CPhyscAnimModel_Door& door : scene.scenedoors)
        if (std::fabs(door.modelex.model.nodeposition.z - z) < 1.0f)
            return door;
    throw std::logic_error("no door there");
}

// Coming from the yard, as from the start, he walks up to the shed's north door until it stops
// him; the door words followed there (the taps back that put its hinge before him, then Ctrl)
// swing it open, away from him into the shed, and he walks in past it. Standing in the shed facing east, with the open door behind him, the camera stays on his
// side of the door, and it does so on every frame of the walk, as he turns and as he backs out.
// Back in, he walks up to the shell box and takes it.
TEST(PlayShed, CtrlAtTheNorthDoorOpensItAwayFromHimAndHeWalksIn)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    standat(play, {760.0f, 0.0f, 150.0f}, 0.0f);
    CScene& scene = play.scene();
    const CAnimModel& hero = play.hero();
    const CPhyscAnimModel_Door& door = doorat(scene, 455.0f);
    std::string blocked;
    const auto watch = [&](int) {
        if (blocked.empty())
            blocked = sightline(scene, hero);
    };

    play.press(platform::key_up);
    play.press(platform::key_shift);
    float last = hero.position.z;
    int still = 0;
    ASSERT_TRUE(shedwait(play, 6.0, [&] {
        still = hero.position.z - last < 0.01f ? still + 1 : 0;
        last = hero.position.z;
        return still > 5;
    }));
    play.releaseall();
    ASSERT_TRUE(shedwait(play, 2.0, [&] { return legsmotion(play) == ST_STAND; }));
    EXPECT_GT(hero.position.z, 370.0f) << "the door stopped him, right in front of it";
    EXPECT_EQ(door.angle, 0.0f);

    std::string words;
    ASSERT_TRUE(testsupport::followthedoorwords(play, door, words))
        << "after \"" << words << "\": " << door.state << " " << door.angle;
    float free = -1.0e9f;
    for (const CVector3f& v : door.modelex.model.verts_vec)
        free = std::max(free, v.z);
    EXPECT_GT(free, 540.0f) << "swung into the shed";

    // In past it, along the doorway's middle.
    ASSERT_TRUE(followline(play, {760.0f, 0.0f, hero.position.z}, {760.0f, 0.0f, 700.0f},
                           {platform::key_up, platform::key_shift}, [&] { return hero.position.z > 520.0f; }, 6.0));
    play.releaseall();
    ASSERT_TRUE(shedwait(play, 2.0, [&] { return legsmotion(play) == ST_STAND; }));
    EXPECT_NEAR(hero.position.x, 760.0f, 10.0f);
    EXPECT_GT(hero.position.z, 510.0f) << "in the shed";

    // East, level with the open door, which stands between him and where the camera would sit
    // behind him.
    ASSERT_TRUE(walkto(play, {770.0f, 0.0f, 520.0f}, {platform::key_up, platform::key_shift}, 15.0f));
    ASSERT_TRUE(faceto(play, kPi / 2));
    play.play(1.0, watch);
    EXPECT_EQ(blocked, "") << "eye " << scene.camera.eye.x << ", " << scene.camera.eye.y << ", " << scene.camera.eye.z;
    // His side of the door: east of its leaf, or north past its free edge, where the view may
    // hold the heading it had as he turned.
    EXPECT_TRUE(scene.camera.eye.x > 713.0f || scene.camera.eye.z > free)
        << "the eye stays on his side of the door: eye " << scene.camera.eye.x << ", " << scene.camera.eye.z
        << ", the door's free edge at " << free;


    // And back out of the shed.
    ASSERT_TRUE(faceto(play, 0.0f));
    play.press(platform::key_down);
    play.press(platform::key_shift);
    ASSERT_TRUE(shedwait(play, 8.0, [&] {
        watch(0);
        return hero.position.z < 300.0f;
    }));
    play.releaseall();
    EXPECT_EQ(blocked, "") << "the eye went behind " << blocked;

    // Back in for the shell box in the shed's east half.
    const auto shells = [&] {
        const auto& packs = scene.worldaccess.ammunitionpacks_vec;
        return std::count_if(packs.begin(), packs.end(), [](const auto& p) { return p.weapontype == 2; });
    };
    ASSERT_EQ(shells(), 1);
    ASSERT_TRUE(followline(play, {760.0f, 0.0f, hero.position.z}, {760.0f, 0.0f, 700.0f},
                           {platform::key_up, platform::key_shift}, [&] { return hero.position.z > 570.0f; }, 8.0));
    play.releaseall();
    EXPECT_TRUE(walkupandtake(play, {900.0f, 1.0f, 500.0f}, [&] { return shells() == 0; }))
        << hero.position.x << ", " << hero.position.z;
}

// Along the foot of the stairs up the terrace's east face and its south face, walking with
// them beside and behind him, and along the yard's north wall: the eye is never behind the
// stone from his head.
TEST(PlayCamera, TheEyeStaysOnHisSideOfTheTerraceAndTheWalls)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const CAnimModel& hero = play.hero();
    std::string blocked;
    CVector3f where;
    const auto watch = [&](int) {
        if (!blocked.empty())
            return;
        blocked = sightline(scene, hero);
        where = hero.position;
    };
    // North along the east steps' foot with them beside him, short of the ramp, then turned to have them
    // behind him.
    standat(play, {-585.0f, 0.0f, -600.0f}, kPi);
    ASSERT_TRUE(followline(play, {-585.0f, 0.0f, -600.0f}, {-585.0f, 0.0f, -1220.0f},
                           {platform::key_up, platform::key_shift}, [&] {
                               watch(0);
                               return hero.position.z < -1200.0f;
                           }));
    play.releaseall();
    ASSERT_TRUE(faceto(play, kPi / 2));
    play.play(1.5, watch);
    // Along the foot of the stairs up its south face, then turned to have them behind him.
    standat(play, {-760.0f, 0.0f, -590.0f}, -kPi / 2);
    ASSERT_TRUE(followline(play, {-760.0f, 0.0f, -590.0f}, {-980.0f, 0.0f, -590.0f},
                           {platform::key_up, platform::key_shift}, [&] {
                               watch(0);
                               return hero.position.x < -940.0f;
                           }));
    play.releaseall();
    ASSERT_TRUE(faceto(play, 0.0f));
    play.play(1.5, watch);
    EXPECT_EQ(blocked, "") << "at " << where.x << ", " << where.z;
}
} // namespace

} // namespace GAME_TEST_FILE
