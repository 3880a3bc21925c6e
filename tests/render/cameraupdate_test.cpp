#include "render/camera.h"

#include "anim/animmodel.h"
#include "render/cameraupdate.h"
#include "scene/scene.h"
#include "support/camerafixtures.h"
#include "tests/common/allocationcount.h"
#include "tests/common/triangletests.h"
#include "tests/common/unitdraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

using namespace camerafixtures;

namespace {

constexpr float kTol = 0.01f;
constexpr float kRise = camerariseperframe;
const CVector3f kHead = kHeadBone;  // the fixture hero stands at the origin

// A camera looking along the fixture hero's +z with every triangle of `models` listed.
CCamera followcamera(const std::vector<CModelEx>& models)
{
    CCamera camera;
    camera.look = {0.0f, 0.0f, 1.0f};
    for (std::uint32_t m = 0; m < models.size(); ++m)
        for (std::uint32_t t = 0; t < models[m].model.trifaces_vec.size(); ++t)
            camera.collfaces_vec.push_back({CCamera::CCollFace::worldmodel, m, t});
    return camera;
}

void expectquat(const CQuaternion& actual, const CQuaternion& expected, const std::string& what)
{
    EXPECT_NEAR(actual.w, expected.w, 1e-5f) << what;
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

const std::vector<CPhyscAnimModel_Door> kNoDoors;

}  // namespace

TEST(CameraFollow, EyeSitsBehindTheHeadAtTheZoomedFollowDistance)
{
    // The zoom offset moves within -125 .. 125: the follow distance 275 + distance spans 150 .. 400.
    const CAnimModel hero = makehero();
    for (float distance : {-125.0f, 0.0f, 125.0f}) {
        CCamera camera = followcamera({});
        camera.distance = distance;
        camera.update(hero, nullptr, {}, kNoDoors);
        const std::string what = "distance " + std::to_string(distance);
        expectnear(camera.center, kHead, 0.0f, what.c_str());
        expectnear(camera.eye, kHead - CVector3f{0.0f, 0.0f, 275.0f + distance}, kTol, what.c_str());
        expectnear(camera.up, {0.0f, 1.0f, 0.0f}, 0.0f, what.c_str());
        EXPECT_EQ(camera.orbitrotation, CQuaternion{}) << what;
    }
}

TEST(CameraFollow, WallsAroundTheHeadPullInOrSwingTheCamera)
{
    const float s = std::sqrt(0.5f);
    const CQuaternion none{};
    const CQuaternion toleft{s, 0.0f, -s, 0.0f};   // -pi/2 about up: eye on the hero's left (+x)
    const CQuaternion toright{s, 0.0f, s, 0.0f};   // +pi/2 about up
    const CQuaternion tofront{0.0f, 0.0f, 1.0f, 0.0f};
    struct Case {
        const char* what;
        std::vector<CModelEx> walls;
        CQuaternion orbit;
        CVector3f eye;
        bool above = false;   // looking down from straight above, the orbit left as it was
    };
    // Contacts of the radius-10 sphere: a wall d away stops it at (d - 10) / 400. Nearer
    // than 100 to his head (d < 110) the eye is not kept there and a swung direction is tried.
    // An eye pulled in short of the follow distance rises its first frame's step.
    const std::vector<Case> cases = {
        {"wall 130 behind: kept at 0.3", {wallbehind(130.0f)}, none, kHead + CVector3f{0.0f, kRise, -120.0f}},
        {"wall 90 behind: too near his back, trial 1 swings to the left", {wallbehind(90.0f)}, toleft,
         kHead + CVector3f{400.0f, 0.0f, 0.0f}},
        // The edge test's wider sphere reaches the edges of a wall the eye runs beside; the
        // camera's own sphere never comes near that wall, so it does not pull the eye in.
        {"wall alongside, 25 to the left: passed at the full distance", {wallleft(25.0f)}, none,
         kHead + CVector3f{0.0f, 0.0f, -400.0f}},
        {"wall 40 behind: trial 1 swings to the left", {wallbehind(40.0f)}, toleft, kHead + CVector3f{400.0f, 0.0f, 0.0f}},
        // nearest stays at trial 0's 0.075, so trial 1's contact at 0.6 is not kept.
        {"left wall far: a later trial's farther contact does not count", {wallbehind(40.0f), wallleft(250.0f)},
         toright, kHead + CVector3f{-400.0f, 0.0f, 0.0f}},
        {"left blocked too: trial 2", {wallbehind(40.0f), wallleft(40.0f)}, toright,
         kHead + CVector3f{-400.0f, 0.0f, 0.0f}},
        {"both sides blocked: trial 3 in front", {wallbehind(40.0f), wallleft(40.0f), wallright(40.0f)}, tofront,
         kHead + CVector3f{0.0f, 0.0f, 400.0f}},
        {"walled in on four sides: trial 4 above",
         {wallbehind(40.0f), wallleft(40.0f), wallright(40.0f), wallfront(40.0f)}, none,
         kHead + CVector3f{0.0f, 400.0f, 0.0f}, true},
        // Trial 1 meets a wall sooner (20 / 400); no way runs farther than the unswung one, free
        // to 30 / 400: the camera stays unturned, as far out as that, not at the smallest
        // fraction of all trials, which would press the eye against his head.
        {"every trial blocked: unturned, as far out as the unswung way is free",
         {wallbehind(40.0f), wallleft(30.0f), wallright(40.0f), wallfront(40.0f), ceiling(40.0f)}, none,
         kHead + CVector3f{0.0f, kRise, -30.0f}},
        // No trial taken, but the left runs free to 90 / 400, farther than any other way: the
        // eye goes there rather than into his head.
        {"every trial blocked: the farthest free way",
         {wallbehind(40.0f), wallleft(100.0f), wallright(40.0f), wallfront(40.0f), ceiling(40.0f)}, toleft,
         kHead + CVector3f{90.0f, kRise, 0.0f}},
        // The plane, met at 0.35 by the radius-10 sphere, is met below the triangle; the
        // radius-30 sphere touches its lower edge, 20 above the path, at 22.36 short of it.
        {"lower edge of a wall 20 above the path",
         {makepanel(kHead + CVector3f{0.0f, 120.0f, -150.0f}, {kWallReach, 0.0f, 0.0f}, {0.0f, kWallReach, 0.0f})},
         none, kHead + CVector3f{0.0f, kRise, -(150.0f - std::sqrt(500.0f))}},
        // Lower edge 29 above the path: the radius-30 sphere would touch it only 7.68 short
        // of the wall, after the plane contact below the triangle, which bounds the edge test.
        {"edge met after the plane contact is no hit",
         {makepanel(kHead + CVector3f{0.0f, 129.0f, -90.0f}, {kWallReach, 0.0f, 0.0f}, {0.0f, kWallReach, 0.0f})}, none,
         kHead + CVector3f{0.0f, 0.0f, -400.0f}},
        // Out of the sweep, yet the eye does not go through it: trial 1 swings to the left.
        {"wall touching the head sphere is dropped", {wallbehind(5.0f)}, toleft, kHead + CVector3f{400.0f, 0.0f, 0.0f}},
    };
    const CAnimModel hero = makehero();
    for (const Case& c : cases) {
        CCamera camera = followcamera(c.walls);
        camera.update(hero, nullptr, c.walls, kNoDoors);
        expectquat(camera.orbitrotation, c.orbit, c.what);
        expectnear(camera.eye, c.eye, kTol, c.what);
        EXPECT_EQ(camera.overhead, c.above) << c.what;
        // From above, the top of the picture is the way he faces, where the view looked before.
        expectnear(camera.up, c.above ? CVector3f{0.0f, 0.0f, 1.0f} : rotatebyquaternion(c.orbit, {0.0f, 1.0f, 0.0f}),
                   1e-5f, c.what);
    }
}

TEST(CameraFollow, SwungCameraComesBackOnceTheWallIsGoneAndPrunedFacesLeaveTheList)
{
    const std::vector<CModelEx> walls = {wallbehind(40.0f), wallbehind(5.0f)};
    const CAnimModel hero = makehero();
    CCamera camera = followcamera(walls);
    camera.update(hero, nullptr, walls, kNoDoors);
    // The wall 5 units away touches the head sphere: only the far wall's face remains.
    const std::vector<CCamera::CCollFace> kept = {{CCamera::CCollFace::worldmodel, 0, 0}};
    EXPECT_EQ(camera.collfaces_vec, kept);
    expectnear(camera.eye, kHead + CVector3f{400.0f, 0.0f, 0.0f}, kTol, "swung");

    // While the wall stands behind him the swing holds.
    camera.update(hero, nullptr, walls, kNoDoors);
    expectnear(camera.eye, kHead + CVector3f{400.0f, 0.0f, 0.0f}, kTol, "next frame, the wall still there");

    // Meanwhile he turns an eighth to his right at once (an arrow turn's end also composes the
    // opposite turn onto the orbit, which the view leaves aside) and the wall is gone: the view
    // turns with him, then glides back round behind him as he now faces, a few degrees a frame.
    CAnimModel turned = hero;
    turned.globalrot.angle = -0.785398f;
    turned.globalrot.rotation = axisrotation({0.0f, 1.0f, 0.0f}, turned.globalrot.angle);
    camera.orbitrotation = camera.orbitrotation * axisrotation({0.0f, 1.0f, 0.0f}, 0.785398f);
    camera.collfaces_vec.clear();
    const CVector3f behind = kHead + rotatebyquaternion(turned.globalrot.rotation, {0.0f, 0.0f, -400.0f});
    CVector3f last = camera.eye;
    int frames = 0;
    while (length(camera.eye - behind) > kTol && frames < 40) {
        camera.update(turned, nullptr, walls, kNoDoors);
        const float step = std::acos(std::clamp(dot(cameraunit(camera.eye - kHead), cameraunit(last - kHead)), -1.0f, 1.0f));
        // The first frame follows his turn itself; then it glides.
        if (frames > 0) {
            EXPECT_LT(step, 0.2f) << "frame " << frames;
        }
        last = camera.eye;
        ++frames;
    }
    EXPECT_LT(frames, 40) << "the view did not come back behind him";
    expectquat(camera.orbitrotation, CQuaternion{}, "behind him");
}

TEST(CameraFollow, ContactAtTheFullDistanceIsNoNearHit)
{
    // A wall 410 behind is met exactly at t = 1: a hit, but not a near one, so trial 0 is
    // not taken; trial 1 then keeps its own contact at 0.6 and turns the camera.
    const std::vector<CModelEx> walls = {wallbehind(410.0f), wallleft(250.0f)};
    CCamera camera = followcamera(walls);
    camera.update(makehero(), nullptr, walls, kNoDoors);
    const float s = std::sqrt(0.5f);
    expectquat(camera.orbitrotation, {s, 0.0f, -s, 0.0f}, "trial 1");
    expectnear(camera.eye, kHead + CVector3f{240.0f, kRise, 0.0f}, kTol, "turned, at 0.6 of the distance");
}

// A wall close behind him pulls the eye in, and frame by frame it rises by half of what the wall
// took, looking down past him: no nearer a ceiling than the clearance, no higher than keeps his
// head in sight under an overhang, and back down a step a frame once the wall is gone.
TEST(CameraFollow, APulledInEyeRisesFrameByFrameUnderWhatIsAboveAndSinksOnceTheWallIsGone)
{
    // Level, 30 over his head, from 80 behind him forward: not over the eye, 120 behind.
    const CModelEx overhang = makepanel(kHead + CVector3f{0.0f, 30.0f, 20.0f}, {kWallReach, 0.0f, 0.0f},
                                        {0.0f, 0.0f, kWallReach});
    const CAnimModel hero = makehero();
    CCamera camera = followcamera({});
    const auto frames = [&](const std::vector<CModelEx>& walls, int n) {
        for (int f = 0; f < n; ++f) {
            camera.collfaces_vec.clear();
            for (std::uint32_t m = 0; m < walls.size(); ++m)
                camera.collfaces_vec.push_back({CCamera::CCollFace::worldmodel, m, 0});
            camera.update(hero, nullptr, walls, kNoDoors);
        }
    };
    frames({wallbehind(130.0f)}, 1);
    expectnear(camera.eye, kHead + CVector3f{0.0f, kRise, -120.0f}, kTol, "first frame");
    // Half of the 280 the wall took.
    frames({wallbehind(130.0f)}, 20);
    expectnear(camera.eye, kHead + CVector3f{0.0f, 140.0f, -120.0f}, kTol, "risen");
    expectnear(camera.center, kHead, 0.0f, "looking at his head");
    expectnear(camera.up, {0.0f, 1.0f, 0.0f}, 0.0f, "not rolled");

    // Under a ceiling 60 over his head it comes down at once, to the clearance below it.
    const CModelEx low = makepanel(kHead + CVector3f{0.0f, 60.0f, -50.0f}, {kWallReach, 0.0f, 0.0f},
                                   {0.0f, 0.0f, kWallReach});
    frames({wallbehind(130.0f), low}, 1);
    expectnear(camera.eye, kHead + CVector3f{0.0f, 50.0f, -120.0f}, kTol, "under the ceiling");

    // Under the overhang the sight line from 120 back passes its edge at a rise of 45.
    frames({wallbehind(130.0f), overhang}, 10);
    EXPECT_NEAR(camera.eye.y - kHead.y, 45.0f, 1.0f) << "under the overhang";
    EXPECT_LE(camera.eye.y - kHead.y, 45.0f);
    const float held = camera.eye.y;
    frames({wallbehind(130.0f), overhang}, 1);
    EXPECT_NEAR(camera.eye.y, held, 0.5f) << "steady from frame to frame";

    // The wall gone, the eye goes out to the full distance and sinks a step a frame.
    frames({}, 1);
    EXPECT_NEAR(camera.eye.z, kHead.z - 400.0f, kTol);
    EXPECT_NEAR(camera.eye.y - kHead.y, held - kHead.y - kRise, 0.5f) << "a step down";
    frames({}, 4);
    expectnear(camera.eye, kHead + CVector3f{0.0f, 0.0f, -400.0f}, kTol, "level again");
    EXPECT_EQ(camera.lift, 0.0f);
}

TEST(CameraFollow, EyeRunsUnderACeilingTheHeadTouchesAndStaysOnHisSideOfAFaceHisHeadIsThrough)
{
    // Ceilings face down; the second piece of the first one starts 50 behind his head.
    const auto slab = [](float above, float back) {
        return makepanel(kHead + CVector3f{0.0f, above, -back}, {kWallReach, 0.0f, 0.0f}, {0.0f, 0.0f, kWallReach});
    };
    struct Case {
        const char* what;
        std::vector<CModelEx> faces;
        CVector3f eye;
    };
    const std::vector<Case> cases = {
        // Crawling with his head 9 under a ceiling of several triangles: the eye goes the whole
        // way back, 10.5 under it, and is not stopped by the next triangle of the same ceiling.
        {"a ceiling 9 above", {slab(9.0f, 0.0f), slab(9.0f, 250.0f)}, kHead + CVector3f{0.0f, -1.5f, -400.0f}},
        // A slab 40 under his head, 40 over his root: the eye keeps 10.5 under it, where his body is.
        {"his head through a slab", {slab(-40.0f, 0.0f)}, kRootBone + CVector3f{0.0f, 29.5f, -400.0f}},
    };
    for (const Case& c : cases) {
        CCamera camera = followcamera(c.faces);
        camera.update(makehero(), nullptr, c.faces, kNoDoors);
        expectnear(camera.eye, c.eye, kTol, c.what);
        expectnear(camera.center, kHead, 0.0f, c.what);
        EXPECT_EQ(camera.orbitrotation, CQuaternion{}) << c.what;
    }
}

TEST(CameraFollow, TheSweepAllocatesNothing)
{
    // His head through a ceiling and a wall behind him: faces are set aside as touched, and
    // every trial is swept.
    const std::vector<CModelEx> faces = {
        makepanel(kHead + CVector3f{0.0f, 5.0f, 0.0f}, {kWallReach, 0.0f, 0.0f}, {0.0f, 0.0f, kWallReach}),
        makepanel(kHead + CVector3f{0.0f, 0.0f, -60.0f}, {kWallReach, 0.0f, 0.0f}, {0.0f, kWallReach, 0.0f}),
    };
    const CAnimModel hero = makehero();
    CCamera camera = followcamera(faces);
    camera.update(hero, nullptr, faces, kNoDoors);
    for (int frame = 0; frame < 3; ++frame) {
        camera.collfaces_vec.clear();
        for (std::uint32_t m = 0; m < faces.size(); ++m)
            for (std::uint32_t t = 0; t < faces[m].model.trifaces_vec.size(); ++t)
                camera.collfaces_vec.push_back({CCamera::CCollFace::worldmodel, m, t});
        testsupport::resetallocationpeak();
        camera.update(hero, nullptr, faces, kNoDoors);
        EXPECT_EQ(testsupport::allocationsmade(), 0u) << "frame " << frame;
        EXPECT_FALSE(camera.touchedfaces_vec.empty()) << "frame " << frame;
    }
}

TEST(CameraFollow, MotionsTurnTheLookDirection)
{
    const float a = 0.61948f;   // net turn of the 120-radian swing
    struct Case {
        const char* what;
        std::int32_t motion;
        CVector3f eye;     // relative to the head
    };
    const std::vector<Case> cases = {
        {"standing", ST_STAND, {0.0f, 0.0f, -400.0f}},
        // Walking or crawling backwards the eye stands before him, looking at his face; the
        // step's start still looks from behind.
        {"backward walk start", ST_BW_RIGHTFOOT_WALK_START, {0.0f, 0.0f, -400.0f}},
        {"backward walk", ST_BW_RIGHTFOOT_WALK_CONTINUE, {0.0f, 0.0f, 400.0f}},
        {"backward walk stop", ST_BW_LEFTFOOT_WALK_STOP, {0.0f, 0.0f, 400.0f}},
        {"back crawl", SQ_BC_RIGHTFOOT_CRAWL_CONTINUE, {0.0f, 0.0f, 400.0f}},
        {"back crawl stop", SQ_BC_LEFTFOOT_CRAWL_STOP, {0.0f, 0.0f, 400.0f}},
        {"right strafe", ST_RIGHT_STRAFE_CONTINUE, {400.0f * std::sin(a), 0.0f, -400.0f * std::cos(a)}},
        {"left hang strafe", HA_LEFT_HANGSTRAFE, {-400.0f * std::sin(a), 0.0f, -400.0f * std::cos(a)}},
    };
    for (const Case& c : cases) {
        CAnimModel hero = makehero();
        hero.bones_vec[0].currid = c.motion;
        CCamera camera = followcamera({});
        camera.update(hero, nullptr, {}, kNoDoors);
        expectnear(camera.eye, kHead + c.eye, 0.05f, c.what);
    }
}

TEST(CameraFollow, ATurnOnTheSpotTurnsTheViewWithHisBodyAsItPlays)
{
    // A left turn a third played: his heading is still 0, his root turned 15 degrees (and
    // leaning a little, which the view leaves out). The view looks the way his body does.
    const float played = 15.0f * 0.017453292f;
    for (std::int32_t motion : {ST_LEFT_TURN, HA_LEFT_HANGTURN, SQ_LEFT_CRAWLTURN}) {
        CAnimModel hero = makehero();
        hero.bones_vec[0].currid = motion;
        hero.bones_vec[0].rotation =
            axisrotation({0.0f, 1.0f, 0.0f}, played) * axisrotation({1.0f, 0.0f, 0.0f}, 0.1f);
        CCamera camera = followcamera({});
        camera.update(hero, nullptr, {}, kNoDoors);
        const std::string what = "motion " + std::to_string(motion);
        expectnear(camera.eye, kHead - CVector3f{400.0f * std::sin(played), 0.0f, 400.0f * std::cos(played)}, kTol,
                   what.c_str());
        expectnear(camera.up, {0.0f, 1.0f, 0.0f}, 1e-5f, what.c_str());
    }
    // Standing, his root's rotation is not read: the heading alone places the view.
    CAnimModel standing = makehero();
    standing.bones_vec[0].rotation = axisrotation({0.0f, 1.0f, 0.0f}, played);
    CCamera camera = followcamera({});
    camera.update(standing, nullptr, {}, kNoDoors);
    expectnear(camera.eye, kHead - CVector3f{0.0f, 0.0f, 400.0f}, kTol, "standing");
}

TEST(CameraFollow, HeadingTurnsTheFollowDirection)
{
    CAnimModel hero = makehero({100.0f, 0.0f, 50.0f});
    hero.globalrot.angle = 1.5707964f;
    hero.globalrot.rotation = axisrotation({0.0f, 1.0f, 0.0f}, hero.globalrot.angle);
    CCamera camera = followcamera({});
    camera.update(hero, nullptr, {}, kNoDoors);
    // Facing +x now: the eye sits 400 towards -x from the head.
    const CVector3f head = hero.position + kHead;
    expectnear(camera.center, head, 0.0f, "center");
    expectnear(camera.eye, head + CVector3f{-400.0f, 0.0f, 0.0f}, kTol, "eye");
}

TEST(CameraModes, DeathFollowsTheRootFromAboveEvenWhileAiming)
{
    CAnimModel hero = makehero();
    hero.bones_vec[0].currid = DEATH_UPRIGHT + 3;
    CCamera camera = followcamera({});
    camera.mode = 2;
    camera.update(hero, nullptr, {}, kNoDoors);
    EXPECT_EQ(camera.mode, 0);
    expectnear(camera.center, kRootBone, 0.0f, "center on the root");
    // Look direction turned by +0.61948 rad about the hero's across axis: the eye rises.
    const float a = 0.61948f;
    expectnear(camera.eye, kRootBone + CVector3f{0.0f, 400.0f * std::sin(a), -400.0f * std::cos(a)}, 0.05f, "eye");
}

TEST(CameraModes, FixedPointIsLeftAloneEvenForADeath)
{
    CAnimModel hero = makehero();
    hero.bones_vec[0].currid = DEATH_FALL_POSE;
    CCamera camera = followcamera({});
    camera.mode = 3;
    camera.eye = {1.0f, 2.0f, 3.0f};
    camera.center = {4.0f, 5.0f, 6.0f};
    camera.orbitrotation = {0.0f, 1.0f, 0.0f, 0.0f};
    const CCamera before = camera;
    camera.update(hero, nullptr, {}, kNoDoors);
    EXPECT_EQ(camera, before);
}

TEST(CameraModes, HeadLookUsesTheLookRotationAtFiftyUnitsShortOfWalls)
{
    CAnimModel hero = makehero();
    hero.headmousecontrol.lookrot = axisrotation({0.0f, 1.0f, 0.0f}, 0.5f);
    const CVector3f back{std::sin(0.5f), 0.0f, std::cos(0.5f)};
    // The eye comes in along its line until it is 10 short of the wall 20 behind the head.
    const float inside = 10.0f / std::cos(0.5f);
    for (const bool wall : {false, true}) {
        const std::vector<CModelEx> walls = wall ? std::vector<CModelEx>{wallbehind(20.0f)} : std::vector<CModelEx>{};
        CCamera camera = followcamera(walls);
        camera.mode = 1;
        camera.update(hero, nullptr, walls, kNoDoors);
        EXPECT_EQ(camera.orbitrotation, hero.headmousecontrol.lookrot);
        expectnear(camera.eye, kHead - back * (wall ? inside : 50.0f), kTol, wall ? "wall behind" : "open");
    }
}

TEST(CameraModes, AimingLooksAlongTheWeaponFromBehindItsMuzzle)
{
    CAnimModel hero = makehero({10.0f, 0.0f, 0.0f});
    CBone& hand = hero.bones_vec[20];
    hand.position = {15.0f, 140.0f, 10.0f};
    hand.rotation = axisrotation({0.0f, 1.0f, 0.0f}, 1.5707964f);   // turns +z to +x
    CAnimModelAccess::CWeapon weapon;
    weapon.handbone = 20;
    weapon.handoffset = {0.0f, 0.0f, 5.0f};
    weapon.curhandaxes_vec[2] = {0.0f, 0.0f, 2.0f};
    weapon.weaponmatrix.at(0, 0) = 0.0f;   // weapon axes: x -> y, y -> -x
    weapon.weaponmatrix.at(1, 0) = 1.0f;
    weapon.weaponmatrix.at(0, 1) = -1.0f;
    weapon.weaponmatrix.at(1, 1) = 0.0f;
    weapon.weaponmatrix.at(0, 3) = 1000.0f;  // the translation is not used
    hero.animmodelaccess.weapons_vec.push_back(weapon);
    hero.animmodelaccess.curweapon_index = 0;
    CWeaponProperties properties;
    properties.ammuorigpoint = {30.0f, 0.0f, 0.0f};

    CCamera camera = followcamera({});
    camera.mode = 2;
    camera.orbitrotation = axisrotation({1.0f, 0.0f, 0.0f}, 0.3f);
    camera.update(hero, &properties, {}, kNoDoors);
    EXPECT_EQ(camera.orbitrotation, CQuaternion{});
    // hand 15,140,10 + offset turned to +x 5 + muzzle 30 along the weapon's y + hero 10.
    const CVector3f centre{30.0f, 170.0f, 10.0f};
    expectnear(camera.center, centre, 1e-3f, "center");
    expectnear(camera.eye, centre - CVector3f{0.0f, 0.0f, 200.0f}, 1e-3f, "eye");

    // A wall 100 behind the muzzle: the eye stays 10 short of it.
    const std::vector<CModelEx> walls = {makepanel(centre - CVector3f{0.0f, 0.0f, 100.0f}, {kWallReach, 0.0f, 0.0f},
                                                   {0.0f, kWallReach, 0.0f})};
    CCamera walled = followcamera(walls);
    walled.mode = 2;
    walled.update(hero, &properties, walls, kNoDoors);
    expectnear(walled.eye, centre - CVector3f{0.0f, 0.0f, 90.0f}, 1e-3f, "eye short of the wall");
}

namespace {

// The corners of a fixture panel's one triangle.
const testsupport::Triangle& followseqcorners(const CModelEx& panel) { return panel.model.trifaces_vec[0].cornerpoints; }

// One frame of a sequence: the walls standing then, how far he turns on the spot before the frame
// (a turn plays over several frames), and whether only the view from above is free.
struct FollowSeqFrame {
    std::vector<CModelEx> walls;
    float turn = 0.0f;
    bool above = false;
};

struct FollowSequence {
    const char* what;
    std::vector<FollowSeqFrame> frames;
    int flips;   // the most frames on which the view may swing round
};

std::vector<FollowSeqFrame> followseqrepeat(int count, const std::function<FollowSeqFrame(int)>& frame)
{
    std::vector<FollowSeqFrame> out;
    for (int i = 0; i < count; ++i)
        out.push_back(frame(i));
    return out;
}

std::vector<FollowSeqFrame> followseqjoin(std::initializer_list<std::vector<FollowSeqFrame>> parts)
{
    std::vector<FollowSeqFrame> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace

// Frame after frame, whatever the walls about him, the swings and his turns on the spot do: the
// view never rolls about its line of sight, its up is the world's up except while only the view
// from straight above is free, a wall at the distance a swing is taken at does not swing it to and
// fro, and the eye stays clear of every wall with none between it and his head.
TEST(CameraFollow, SequencesKeepTheHorizonLevelTheSwingSteadyAndTheEyeOutOfWalls)
{
    const float quarter = 0.785398f;
    const float turnstep = 0.2f;   // a frame of a turn on the spot
    const auto walledin = [] {
        return std::vector<CModelEx>{wallbehind(40.0f), wallleft(40.0f), wallright(40.0f), wallfront(40.0f)};
    };
    const auto alternate = [](float nearer, float farther) {
        return followseqrepeat(20, [=](int i) { return FollowSeqFrame{{wallbehind(i % 2 ? farther : nearer)}}; });
    };
    const std::vector<FollowSequence> sequences = {
        // Walled in the view rises overhead; two turns on the spot meanwhile; then the wall
        // ahead goes (the view turns round to the front), then all of them (back behind him),
        // with one more turn.
        {"walled in, turns on the spot, then out",
         followseqjoin({followseqrepeat(10, [&](int i) { return FollowSeqFrame{walledin(), i >= 3 && i < 7 ? turnstep : 0.0f, true}; }),
                        followseqrepeat(10, [](int) {
                            return FollowSeqFrame{{wallbehind(40.0f), wallleft(40.0f), wallright(40.0f)}};
                        }),
                        followseqrepeat(10, [&](int i) { return FollowSeqFrame{{}, i >= 2 && i < 6 ? -turnstep : 0.0f}; })}),
         2},
        // Swung to his left for a wall close behind, turned on the spot, the wall gone.
        {"swung, turned on the spot, swung back",
         followseqjoin({followseqrepeat(6, [&](int i) { return FollowSeqFrame{{wallbehind(40.0f)}, i >= 2 && i < 5 ? turnstep : 0.0f}; }),
                        followseqrepeat(6, [](int) { return FollowSeqFrame{}; })}),
         1},
        {"a wall 59.5 and 60.5 behind on alternate frames", alternate(59.5f, 60.5f), 1},
        {"a wall 109.5 and 110.5 behind on alternate frames", alternate(109.5f, 110.5f), 1},
        {"a wall 149.5 and 150.5 behind on alternate frames", alternate(149.5f, 150.5f), 1},
        // Walled in but for the wall behind, which stands at the distance where the way behind
        // would do and the view from above gives way to it.
        {"the way behind at the threshold on alternate frames, above the only other way",
         followseqrepeat(20, [](int i) {
             return FollowSeqFrame{{wallbehind(i % 2 ? 110.5f : 109.5f), wallleft(40.0f), wallright(40.0f), wallfront(40.0f)},
                                   0.0f, true};
         }),
         1},
    };
    for (const FollowSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.what);
        CAnimModel hero = makehero();
        CCamera camera = followcamera({});
        int flips = 0;
        CVector3f last{};
        for (std::size_t f = 0; f < sequence.frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const FollowSeqFrame& frame = sequence.frames[f];
            if (frame.turn != 0.0f) {
                hero.globalrot.angle += frame.turn;
                hero.globalrot.rotation = axisrotation({0.0f, 1.0f, 0.0f}, hero.globalrot.angle);
            }
            camera.collfaces_vec.clear();
            for (std::uint32_t m = 0; m < frame.walls.size(); ++m)
                camera.collfaces_vec.push_back({CCamera::CCollFace::worldmodel, m, 0});
            camera.update(hero, nullptr, frame.walls, kNoDoors);

            const CVector3f sight = cameraunit(camera.center - camera.eye);
            EXPECT_NEAR(length(camera.up), 1.0f, 1e-4f);
            // Level, or looking down past him from an eye a wall pulled in and raised.
            if (camera.lift == 0.0f)
                EXPECT_NEAR(dot(camera.up, sight), 0.0f, 1e-4f) << "up across the line of sight";
            else
                EXPECT_LT(dot(camera.up, sight), 0.0f) << "a raised eye looks down";
            EXPECT_NEAR(cross(sight, camera.up).y, 0.0f, 1e-4f) << "rolled about the line of sight";
            EXPECT_EQ(camera.overhead, frame.above);
            if (!frame.above)
                expectnear(camera.up, {0.0f, 1.0f, 0.0f}, 1e-4f, "upright");
            for (const CModelEx& wall : frame.walls) {
                EXPECT_GE(testsupport::triangledistance(camera.eye, followseqcorners(wall)), cameraclearance - 0.01f)
                    << "eye against a wall";
                EXPECT_FALSE(testsupport::segmentcrosses(kHead, camera.eye, followseqcorners(wall)))
                    << "a wall between the eye and his head";
            }
            const CVector3f away = cameraunit(camera.eye - kHead);
            if (f > 0 && dot(away, last) < std::cos(quarter) - 0.01f)
                ++flips;
            last = away;
        }
        EXPECT_LE(flips, sequence.flips);
    }
}

// The sweeps and sight tests pass over faces whose boxes lie beyond their reach: over walls of
// every size and slant strewn round him, near and far, through frames of turns and zooms, the
// boxed camera ends every frame exactly as the one that tests every face.
TEST(CameraFollow, PassingOverFacesOutOfReachChangesNothing)
{
    testsupport::UnitDraw draw{83};
    const auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * draw(); };
    const auto direction = [&] {
        return cameraunit({uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f)});
    };
    constexpr int scenes = 300;
    int pulled = 0;
    for (int scene = 0; scene < scenes; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        std::vector<CModelEx> walls;
        const int count = 1 + scene % 12;
        for (int k = 0; k < count; ++k) {
            const float reach = uniform(20.0f, 450.0f);
            const CVector3f centre = kHead + direction() * reach;
            walls.push_back(makepanel(centre, direction() * uniform(5.0f, 250.0f), direction() * uniform(5.0f, 250.0f)));
        }
        CAnimModel hero = makehero();
        CCamera boxed = followcamera(walls);
        boxed.distance = uniform(-125.0f, 125.0f);
        CCamera plain = boxed;
        for (int frame = 0; frame < 4; ++frame) {
            hero.globalrot.angle += uniform(-0.4f, 0.4f);
            hero.globalrot.rotation = axisrotation({0.0f, 1.0f, 0.0f}, hero.globalrot.angle);
            CCamera::faceboxes = true;
            boxed.update(hero, nullptr, walls, kNoDoors);
            CCamera::faceboxes = false;
            plain.update(hero, nullptr, walls, kNoDoors);
            CCamera::faceboxes = true;
            ASSERT_TRUE(boxed == plain) << "frame " << frame << ": eye (" << boxed.eye.x << ", " << boxed.eye.y
                                        << ", " << boxed.eye.z << ") against (" << plain.eye.x << ", " << plain.eye.y
                                        << ", " << plain.eye.z << ")";
        }
        pulled += length(boxed.eye - boxed.center) < 275.0f + boxed.distance - 1.0f || boxed.lift > 0.0f;
    }
    // Walls stood in the way in some scenes, for the sweeps to matter, and left the eye where it
    // was in others, for the faces passed over to matter.
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, scenes);
}

} // namespace GAME_TEST_FILE
