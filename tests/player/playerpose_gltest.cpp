/*
 * Runs whole frames of updateplayerposeandcamera on a small built level and checks what they leave
 * in the scene: the camera, the lists of visible things, the hero's skin and light, and the axes
 * of what he carries. The camera's mode picks the path: 0 follows him, 2 aims along his weapon and
 * 3 is a fixed viewpoint. Each frame also depends on state outside the scene, namely the
 * projection matrix, the screen size, the held buttons and the cursor, so the fixture sets up a
 * window first. One frame's visible lights are the input of the next frame's lighting.
 */
#include "player/playerpose.h"

#include "platform/headless/headless.h"
#include "render/cameraupdate.h"
#include "scene/scene.h"
#include "shell/ogl.h"
#include "tests/render/support/camerafixtures.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

namespace GAME_TEST_FILE {

using namespace camerafixtures;

namespace {

// The level starts its idle time at kTick - 1000, so a fixedcamstart equal to kTick afterwards
// proves that the frame restarted it.
constexpr std::uint32_t kTick = 4000000;

// Gives each test a current GL context with a known projection, and puts the global screen size
// back afterwards so that other tests don't inherit 800 x 600.
class PoseAndCamera : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // The GL calls below need the context this window brings, so a failure here must end the
        // setup.
        ASSERT_TRUE(platform::createwindow("pose", 64, 64, 24));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, 1.0, 10.0, 20000.0);
        savedwidth = screenwidth;
        savedheight = screenheight;
        screenwidth = 800;
        screenheight = 600;
    }
    void TearDown() override
    {
        screenwidth = savedwidth;
        screenheight = savedheight;
        platform::destroywindow();
    }

    // The hero at the origin looking along +z; leaves 0 and 1 lie ahead of the follow
    // camera, leaf 2 behind it. Leaves 0 and 1 share a weapon and door 0.
    static CScene level()
    {
        CScene scene = makescene();
        scene.models_vec = {wallbehind(130.0f)};
        scene.scenedoors = {makedoor(wallfront(3000.0f))};
        COctreeNode near = makeleaf(scene, makebox({0.0f, 100.0f, 100.0f}, {100.0f, 100.0f, 100.0f}), {0}, {0});
        // The indices differ from kind to kind (light 2, valuable 3, letter 4), so a list filled
        // from the wrong kind shows up. Weapon 5 lies only in the leaf behind and must never be
        // listed.
        near.worldaccess_weapons_index_vec = {0, 1};
        near.worldlights_index_vec = {2};
        near.worldaccess_letters_index_vec = {4};
        COctreeNode far = makeleaf(scene, makebox({0.0f, 100.0f, 600.0f}, {100.0f, 100.0f, 100.0f}), {}, {0});
        far.worldaccess_weapons_index_vec = {1};
        far.worldaccess_valuables_index_vec = {3};
        COctreeNode behind = makeleaf(scene, makebox({0.0f, 100.0f, -2000.0f}, {100.0f, 100.0f, 100.0f}), {}, {});
        behind.worldaccess_weapons_index_vec = {5};
        scene.octreenodes_vec = {near, far, behind};
        scene.fixedcamstart = kTick - 1000;
        return scene;
    }

    // The leaves offered to each frame, as indices into octreenodes_vec; the frame itself has to
    // drop number 2.
    const std::vector<std::uint32_t> nodes{0, 1, 2};
    std::int32_t savedwidth = 0;
    std::int32_t savedheight = 0;
};

TEST_F(PoseAndCamera, FollowCameraViewCullsTheLeavesAndListsWhatTheyHold)
{
    CScene scene = level();
    updateplayerposeandcamera(scene, kTick, nodes, {});

    // The wall 130 behind pulls the eye in to 0.3 of the 400-unit follow distance, and it
    // starts to rise.
    EXPECT_EQ(scene.camera.collfaces_vec, (std::vector<CCamera::CCollFace>{{CCamera::CCollFace::worldmodel, 0, 0}}));
    // 0.3 of 400 is 120 units back along z, and the first frame adds one step of
    // camerariseperframe to the height.
    const CVector3f back{0.0f, camerariseperframe, -120.0f};
    expectnear(scene.camera.eye, kHeadBone + back, 0.01f, "eye");
    // The view loaded: the head lies straight ahead of the eye.
    expectnear(transformpoint(scene.camera.modelviewmatrix, kHeadBone), {0.0f, 0.0f, -length(back)}, 0.01f, "head in view");

    EXPECT_EQ(scene.camera.visibleleaves_vec, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(scene.visibleweapons_vec, (std::vector<std::uint32_t>{0, 1, 1})) << "repeats are kept";
    // Both visible leaves hold door 0, so it is listed twice, as weapon 1 is.
    EXPECT_EQ(scene.visibledoors_vec, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(scene.visiblelights_vec, (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(scene.visibleletters_vec, (std::vector<std::uint32_t>{4}));
    EXPECT_EQ(scene.visiblevaluables_vec, (std::vector<std::uint32_t>{3}));
    EXPECT_TRUE(scene.visiblebackpacks_vec.empty());
    EXPECT_EQ(scene.hero.nearestlight_index, -1);
}

TEST_F(PoseAndCamera, HeroIsLitByLastFramesVisibleLightsSkinnedAndHisItemsTurned)
{
    CScene scene = level();
    // Leaf 0 lists light 2, so three lights are needed for that index to exist.
    scene.lightobjects_vec.resize(3);
    scene.lightobjects_vec[2].position = {0.0f, 100.0f, 100.0f};
    scene.lightobjects_vec[2].range = 1000.0f;
    CAnimModel& hero = scene.hero;
    hero.modelpos0.verts_vec.resize(2);
    // Both vertices start from leftover values. Vertex 0 belongs to no bone and must come out as
    // zero, which shows that the skin is cleared before the bones add to it.
    hero.skinnedverts_vec.resize(2, {{5.0f, 5.0f, 5.0f}, {1.0f, 1.0f, 1.0f}});
    hero.bones_vec[9].scale = {1.0f, 1.0f, 1.0f};
    hero.bones_vec[9].influencedverts_vec = {{1, 1.0f, {0.0f, 10.0f, 0.0f}, {}}};
    // A half turn about x flips y and z. It is given to bone 12 alone, so the holster axis and the
    // backpack axis come out negated while the axis on hand bone 32 stays as it was.
    const CQuaternion halfturnx{0.0f, 1.0f, 0.0f, 0.0f};
    hero.bones_vec[12].rotation = halfturnx;
    CAnimModelAccess::CWeapon weapon;
    weapon.template_index = 0;
    weapon.holsterbone = 12;
    weapon.handbone = 32;
    weapon.holsteraxes_vec[1] = {0.0f, 1.0f, 0.0f};
    weapon.handaxes_vec[1] = {0.0f, 1.0f, 0.0f};
    hero.animmodelaccess.weapons_vec = {weapon};
    CAnimModelAccess::CBackPack pack;
    pack.linkbone = 12;
    pack.linkbone_xyzaxes_hel_vec[2] = {0.0f, 0.0f, 1.0f};
    hero.animmodelaccess.backpacks_vec = {pack};
    scene.worldweapons.resize(1);

    updateplayerposeandcamera(scene, kTick, nodes, {});
    EXPECT_EQ(hero.nearestlight_index, -1) << "no light listed before the first frame";
    EXPECT_EQ(hero.skinnedverts_vec[0].position, CVector3f{}) << "moved by no bone";
    EXPECT_EQ(hero.skinnedverts_vec[0].normal, CVector3f{});
    EXPECT_EQ(hero.skinnedverts_vec[1].position, kTorsoBone + CVector3f(0.0f, 10.0f, 0.0f));
    const CAnimModelAccess::CWeapon& turned = hero.animmodelaccess.weapons_vec[0];
    EXPECT_EQ(turned.curholsteraxes_vec[1], CVector3f(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(turned.curhandaxes_vec[1], CVector3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(hero.animmodelaccess.backpacks_vec[0].axes_vec[2], CVector3f(0.0f, 0.0f, -1.0f));

    // The first frame chose a light before it had listed any; its list, holding light 2, is there
    // for this one.
    updateplayerposeandcamera(scene, kTick + 40, nodes, {});
    EXPECT_EQ(hero.nearestlight_index, 2) << "chosen from the lights the first frame listed";
}

TEST_F(PoseAndCamera, FixedViewpointKeepsItsEyeAndItsFaceList)
{
    CScene scene = level();
    // The wall stands farther behind him than the point, so it does not hide him.
    scene.models_vec = {wallbehind(600.0f)};
    scene.camera.mode = 3;
    scene.camera.eye = {0.0f, 300.0f, -500.0f};
    scene.camera.center = kTorsoBone;
    // A marker rather than a real hit: finding it unchanged after the frame shows that nothing was
    // gathered.
    const std::vector<CCamera::CCollFace> stale = {{CCamera::CCollFace::door, 0, 5}};
    scene.camera.collfaces_vec = stale;
    platform::headless::setkey(platform::key_mouseright, true);

    updateplayerposeandcamera(scene, kTick, nodes, {});

    EXPECT_EQ(scene.camera.mode, 3);
    EXPECT_EQ(scene.fixedcamstart, kTick) << "the held right button restarts the idle time";
    EXPECT_EQ(scene.camera.collfaces_vec, stale) << "no faces gathered on a fixed viewpoint";
    EXPECT_EQ(scene.camera.eye, (CVector3f{0.0f, 300.0f, -500.0f}));
    // Seen from z = -500 towards the hero, the leaf at z = -2000 is still behind the eye.
    EXPECT_EQ(scene.camera.visibleleaves_vec, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(PoseAndCamera, FixedViewpointAWallHidesHimFromGivesWayToTheFollowCameraInTheSameFrame)
{
    // The point lies beyond the wall 130 behind him. The face list left from the fixed view
    // names a triangle the door does not have: the follow camera must sweep this frame's
    // faces, never that list.
    CScene scene = level();
    scene.camera.mode = 3;
    scene.camera.eye = {0.0f, 300.0f, -500.0f};
    scene.camera.center = kTorsoBone;
    scene.camera.collfaces_vec = {{CCamera::CCollFace::door, 0, 5}};

    updateplayerposeandcamera(scene, kTick, nodes, {});

    // Mode 0 is the follow camera, so the eye checked below is the one the follow test expects:
    // 120 back and one rise step up.
    EXPECT_EQ(scene.camera.mode, 0);
    EXPECT_EQ(scene.fixedcamstart, kTick) << "the idle time starts afresh";
    EXPECT_EQ(scene.camera.collfaces_vec, (std::vector<CCamera::CCollFace>{{CCamera::CCollFace::worldmodel, 0, 0}}));
    const CVector3f back{0.0f, camerariseperframe, -120.0f};
    expectnear(scene.camera.eye, kHeadBone + back, 0.01f, "follow eye, this side of the wall");
    expectnear(transformpoint(scene.camera.modelviewmatrix, kHeadBone), {0.0f, 0.0f, -length(back)}, 0.01f, "head in view");
}

TEST_F(PoseAndCamera, AimingCameraGetsTheWeaponAndAWallCancelsTheAim)
{
    // Each pass builds its own scene, since the frame changes the weapon and the camera. The two
    // differ only in the wall ahead.
    for (const bool wallahead : {false, true}) {
        CScene scene = level();
        if (wallahead) {
            // Across the aiming box, 60 ahead of the shoulder.
            scene.models_vec.push_back(makepanel({40.0f, 135.0f, 60.0f}, {0.0f, 200.0f, 0.0f}, {200.0f, 0.0f, 0.0f}));
            // The panel was pushed after the wall behind him, so it is model 1; leaf 0 must list
            // its face 0 for the frame to find it.
            scene.octreenodes_vec[0].model_octree_rep_vec.push_back({1, {0}});
        }
        CWeaponProperties properties;
        // The muzzle point lies 30 along the weapon's z axis from the hand bone: z = 10 + 30 gives
        // the 40 expected below.
        properties.ammuorigpoint = {0.0f, 0.0f, 30.0f};
        scene.worldweapons.push_back(properties);
        CAnimModelAccess::CWeapon weapon;
        weapon.owned = 1;
        weapon.state = 4;
        weapon.template_index = 0;
        weapon.handbone = 20;
        weapon.curhandaxes_vec[2] = {0.0f, 0.0f, 1.0f};
        scene.hero.bones_vec[20].position = {25.0f, 140.0f, 10.0f};
        scene.hero.animmodelaccess.weapons_vec.push_back(weapon);
        scene.hero.animmodelaccess.curweapon_index = 0;
        scene.camera.mode = 2;

        updateplayerposeandcamera(scene, kTick, nodes, {});

        const CAnimModelAccess::CWeapon& after = scene.hero.animmodelaccess.weapons_vec[0];
        // A blocked aim leaves the weapon busy with mouse aiming off, and puts the cursor at the
        // screen centre, 400 x 300. A free aim leaves the cursor at 0, 0.
        EXPECT_EQ(after.busy, wallahead ? 1 : 0);
        EXPECT_EQ(after.mouseaim, wallahead ? 0 : 1);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(platform::cursorpos(x, y));
        EXPECT_EQ(x, wallahead ? 400 : 0);
        EXPECT_EQ(y, wallahead ? 300 : 0);
        // The camera looks along the weapon from behind its muzzle point either way: 200
        // behind would put the eye 30 beyond the wall 130 behind him, so it stops 10 short of
        // that wall.
        expectnear(scene.camera.center, {25.0f, 140.0f, 40.0f}, 1e-3f, "muzzle");
        // 200 behind the muzzle would be z = 40 - 200 = -160; stopping 10 short of the wall at
        // -130 gives -120.
        expectnear(scene.camera.eye, {25.0f, 140.0f, -120.0f}, 1e-3f, "eye");
        // The cursor belongs to the platform layer, not the scene, so it is put back by hand for
        // the next pass.
        platform::headless::setcursorpos(0, 0);
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
