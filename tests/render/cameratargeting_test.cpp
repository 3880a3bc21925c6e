#include "render/targeting.h"

#include "render/cameraupdate.h"
#include "scene/scene.h"
#include "support/camerafixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace GAME_TEST_FILE {

using namespace camerafixtures;

namespace {

constexpr std::uint32_t kTick = 3600000;

// The fixture hero aiming its one weapon with the mouse at pitch 0.4. With the arm bone at
// (20, 140, 0) the aiming box spans x 20..60, y 125..145 and z 0..80.
CScene aimingscene()
{
    CScene scene = makescene();
    CAnimModelAccess::CWeapon weapon;
    weapon.owned = 1;
    weapon.state = 4;
    weapon.mouseaim = 1;
    weapon.pitch = 0.4f;
    scene.hero.animmodelaccess.weapons_vec.push_back(weapon);
    scene.hero.animmodelaccess.curweapon_index = 0;
    return scene;
}

// A wall facing -z at depth z in front of the aiming arm, and a ceiling at height y.
CModelEx wallacrossz(float z) { return makepanel({40.0f, 135.0f, z}, {0.0f, 200.0f, 0.0f}, {200.0f, 0.0f, 0.0f}); }
CModelEx ceilingat(float y) { return makepanel({40.0f, y, 0.0f}, {200.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 200.0f}); }

const CBox kEverywhere = makebox({}, {100000.0f, 100000.0f, 100000.0f});

}  // namespace

TEST(AimingBox, AWorldTriangleInTheArmBoxCancelsTheAim)
{
    struct Case {
        const char* what;
        std::optional<CModelEx> wall;
        std::optional<CModelEx> door;
        std::int32_t state;
        std::uint8_t mouseaim;
        CQuaternion aimrot;
        bool cancelled;
    };
    const CQuaternion straight{};
    // Aiming straight up: forward turns to up, and the box runs y 140..220.
    const CQuaternion raised = axisrotation({1.0f, 0.0f, 0.0f}, -1.5707964f);
    const std::vector<Case> cases = {
        {"wall 70 ahead of the shoulder", wallacrossz(70.0f), std::nullopt, 4, 1, straight, true},
        {"wall 100 ahead", wallacrossz(100.0f), std::nullopt, 4, 1, straight, false},
        {"door 70 ahead does not count", std::nullopt, wallacrossz(70.0f), 4, 1, straight, false},
        {"weapon raised but not aiming", wallacrossz(70.0f), std::nullopt, 2, 1, straight, false},
        {"aim blend running (mouse aim off)", wallacrossz(70.0f), std::nullopt, 4, 0, straight, false},
        {"ceiling at 200, arm level", ceilingat(200.0f), std::nullopt, 4, 1, straight, false},
        {"ceiling at 200, arm raised", ceilingat(200.0f), std::nullopt, 4, 1, raised, true},
    };
    for (const Case& c : cases) {
        CScene scene = aimingscene();
        CAnimModelAccess::CWeapon& weapon = scene.hero.animmodelaccess.weapons_vec[0];
        weapon.state = c.state;
        weapon.mouseaim = c.mouseaim;
        scene.hero.bones_vec[12].aimrot = c.aimrot;
        if (c.wall)
            scene.models_vec.push_back(*c.wall);
        if (c.door)
            scene.scenedoors.push_back(makedoor(*c.door));
        scene.octreenodes_vec.push_back(makeleaf(scene, kEverywhere, c.wall ? std::initializer_list<std::uint32_t>{0}
                                                                             : std::initializer_list<std::uint32_t>{},
                                                 c.door ? std::initializer_list<std::uint32_t>{0}
                                                        : std::initializer_list<std::uint32_t>{}));
        const CAnimModelAccess::CWeapon before = weapon;

        updatetargetingcamera(scene, kTick, {0});

        if (c.cancelled) {
            EXPECT_EQ(weapon.busy, 1) << c.what;
            EXPECT_EQ(weapon.mouseaim, 0) << c.what;
            EXPECT_EQ(weapon.aimreturnstart, kTick) << c.what;
            EXPECT_EQ(weapon.aimrots[0], axisrotation({1.0f, 0.0f, 0.0f}, 0.4f)) << c.what;
            EXPECT_EQ(weapon.aimrots[1], CQuaternion{}) << c.what;
        } else {
            EXPECT_EQ(weapon, before) << c.what;
        }
    }
}

TEST(AimingBox, BoxRunsAlongTheArm)
{
    CScene scene = aimingscene();
    scene.hero.position = {100.0f, 0.0f, 0.0f};
    updatetargetingcamera(scene, kTick, {});
    const CBox& box = scene.targetingbox;
    expectnear(box.centre, {140.0f, 135.0f, 40.0f}, 1e-4f, "centre");
    expectnear(box.corners[0], {120.0f, 125.0f, 0.0f}, 1e-4f, "first corner");
    expectnear(box.axes[2], {0.0f, 0.0f, 80.0f}, 1e-4f, "forward edge");
    EXPECT_EQ(scene.hero.animmodelaccess.weapons_vec[0].busy, 0) << "no leaves: nothing in the way";
}

namespace {

// Two visible leaves of the last frame, each with one camera point: 1000 and 999.9 units
// from the hero.
// A world model, listed with all its faces in the root leaf as the level build lists them.
void addwall(CScene& scene, const CModelEx& wall)
{
    COctreeNode::CModel_Octree_Rep rep;
    rep.modelindex = static_cast<std::int32_t>(scene.models_vec.size());
    for (std::uint32_t f = 0; f < wall.model.trifaces_vec.size(); ++f)
        rep.face_indices_vec.push_back(f);
    scene.models_vec.push_back(wall);
    scene.octreenodes_vec.at(0).model_octree_rep_vec.push_back(rep);
}

CScene fixedpointscene()
{
    CScene scene = makescene();
    scene.auxcams_vec = {{1000.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 999.9f}};
    // The root, a leaf round the whole world, and a second leaf: each holds one camera point.
    for (std::uint32_t k = 0; k < 2; ++k) {
        COctreeNode leaf;
        leaf.auxcams_index_vec = {k};
        leaf.box.axes = {CVector3f{8000.0f, 0.0f, 0.0f}, CVector3f{0.0f, 8000.0f, 0.0f}, CVector3f{0.0f, 0.0f, 8000.0f}};
        leaf.box.computecorners();
        scene.octreenodes_vec.push_back(leaf);
    }
    scene.camera.visibleleaves_vec = {0, 1};
    scene.fixedcamstart = 5000;
    return scene;
}

}  // namespace

TEST(FixedCamera, IdleFollowCameraTakesTheFirstPointInReach)
{
    struct Case {
        const char* what;
        std::int32_t mode;
        bool rightbutton;
        std::uint32_t tick;
        std::int32_t modeafter;
    };
    const std::uint32_t due = 5000 + 600000 + 1;
    const std::vector<Case> cases = {
        {"delay passed, button up", 0, false, due, 3},
        {"exactly the delay", 0, false, due - 1, 0},
        {"right button held", 0, true, due + 100000, 0},
        {"head look", 1, false, due, 1},
        {"aiming", 2, false, due, 2},
    };
    for (const Case& c : cases) {
        CScene scene = fixedpointscene();
        scene.camera.mode = c.mode;
        const CCamera before = scene.camera;
        updatefixedcamera(scene, c.rightbutton, c.tick);
        EXPECT_EQ(scene.camera.mode, c.modeafter) << c.what;
        EXPECT_EQ(scene.fixedcamstart, 5000u) << c.what;
        if (c.modeafter == 3) {
            EXPECT_EQ(scene.camera.eye, (CVector3f{0.0f, 0.0f, 999.9f})) << c.what;
            EXPECT_EQ(scene.camera.center, kTorsoBone) << c.what;
        } else {
            EXPECT_EQ(scene.camera, before) << c.what;
        }
    }
}

TEST(FixedCamera, IdleTimeStartsWithTheLevelNotWithTheMachine)
{
    // A fresh level (start 0) on a machine up for an hour: no fixed view on the first frame.
    CScene scene = fixedpointscene();
    scene.fixedcamstart = 0;
    updatefixedcamera(scene, false, kTick);
    EXPECT_EQ(scene.camera.mode, 0);
    EXPECT_EQ(scene.fixedcamstart, kTick);
    updatefixedcamera(scene, false, kTick + 600000);
    EXPECT_EQ(scene.camera.mode, 0);
    updatefixedcamera(scene, false, kTick + 600001);
    EXPECT_EQ(scene.camera.mode, 3);
}

TEST(FixedCamera, FixedViewHoldsWhileTheHeroStaysAndEndsWhenItWalksOff)
{
    CScene scene = fixedpointscene();
    updatefixedcamera(scene, false, 700000);
    ASSERT_EQ(scene.camera.mode, 3);

    // Shifting on the spot keeps the view; the right button restarts the idle time.
    scene.hero.position = {30.0f, 0.0f, 20.0f};
    updatefixedcamera(scene, false, 700040);
    EXPECT_EQ(scene.camera.mode, 3);
    EXPECT_EQ(scene.fixedcamstart, 5000u);
    updatefixedcamera(scene, true, 700080);
    EXPECT_EQ(scene.camera.mode, 3);
    EXPECT_EQ(scene.fixedcamstart, 700080u);

    // Walking off: the follow camera is back, with a fresh idle time.
    scene.hero.position = {0.0f, 0.0f, 60.0f};
    updatefixedcamera(scene, false, 700120);
    EXPECT_EQ(scene.camera.mode, 0);
    EXPECT_EQ(scene.fixedcamstart, 700120u);
    updatefixedcamera(scene, false, 700160);
    EXPECT_EQ(scene.camera.mode, 0) << "not back to the fixed view at once";
}

TEST(FixedCamera, NoPointAWallHidesHisHeadFromAndAWallComingBetweenEndsTheView)
{
    // Across the line from the point 999.9 ahead to his head, halfway.
    const CModelEx between = makepanel({0.0f, 85.0f, 500.0f}, {200.0f, 0.0f, 0.0f}, {0.0f, 200.0f, 0.0f});
    struct Case {
        const char* what;
        std::optional<CModelEx> wall;
        std::optional<CModelEx> door;
        bool taken;
    };
    CModelEx passable = between;
    passable.colltest = 0;
    const CModelEx beside = makepanel({500.0f, 85.0f, 500.0f}, {200.0f, 0.0f, 0.0f}, {0.0f, 200.0f, 0.0f});
    const std::vector<Case> cases = {
        {"a wall between", between, std::nullopt, false},
        {"a door between", std::nullopt, between, false},
        {"a wall left out of collisions", passable, std::nullopt, true},
        {"a wall beside the line", beside, std::nullopt, true},
    };
    const std::uint32_t due = 5000 + 600000 + 1;
    for (const Case& c : cases) {
        CScene scene = fixedpointscene();
        if (c.wall)
            addwall(scene, *c.wall);
        if (c.door)
            scene.scenedoors.push_back(makedoor(*c.door));
        updatefixedcamera(scene, false, due);
        EXPECT_EQ(scene.camera.mode, c.taken ? 3 : 0) << c.what;
    }

    // Taken in the open; then a door swings into the line: the follow camera is back at once.
    CScene scene = fixedpointscene();
    updatefixedcamera(scene, false, due);
    ASSERT_EQ(scene.camera.mode, 3);
    updatefixedcamera(scene, false, due + 40);
    EXPECT_EQ(scene.camera.mode, 3) << "nothing between yet";
    scene.scenedoors.push_back(makedoor(between));
    updatefixedcamera(scene, true, due + 80);
    EXPECT_EQ(scene.camera.mode, 0);
    EXPECT_EQ(scene.fixedcamstart, due + 80);
}

TEST(CameraFaces, GathersNearCollisionFacesOnceEach)
{
    CScene scene = makescene();
    // The wall 405 behind lies beyond the longest follow reach, 400, yet within the eye's
    // clearance of its end.
    scene.models_vec = {wallbehind(100.0f), wallbehind(50.0f), wallbehind(2000.0f), wallbehind(405.0f)};
    scene.models_vec[1].colltest = 0;
    scene.scenedoors = {makedoor(wallfront(100.0f)), makedoor(wallfront(2000.0f))};
    scene.octreenodes_vec = {
        makeleaf(scene, kEverywhere, {0, 1, 2, 3}, {0, 1}),
        makeleaf(scene, kEverywhere, {0}, {0}),  // the same triangle and door again
        makeleaf(scene, makebox({0.0f, 0.0f, 5000.0f}, {100.0f, 100.0f, 100.0f}), {0}, {0}),  // a far leaf
    };
    scene.camera.collfaces_vec = {{CCamera::CCollFace::door, 7, 7}};

    collectcamerafaces(scene, {0, 1, 2});

    const std::vector<CCamera::CCollFace> expected = {{CCamera::CCollFace::worldmodel, 0, 0},
                                                      {CCamera::CCollFace::worldmodel, 3, 0},
                                                      {CCamera::CCollFace::door, 0, 0}};
    EXPECT_EQ(scene.camera.collfaces_vec, expected);
    expectnear(scene.camera.facesbox.centre, kHeadBone, 0.0f, "cube around the head");
    expectnear(scene.camera.facesbox.axes[1], {0.0f, 830.0f, 0.0f}, 0.0f, "cube edge");

    collectcamerafaces(scene, {2});
    EXPECT_TRUE(scene.camera.collfaces_vec.empty()) << "a leaf outside the cube adds nothing";
}

} // namespace GAME_TEST_FILE
