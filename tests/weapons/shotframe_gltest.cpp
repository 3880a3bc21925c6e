// A shot from firing to its bullet hole: the hero's weapon fires, the shot is resolved and
// the render pass builds the hole on the wall.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/oncebox.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "shell/ogl.h"
#include "support/armedhero.h"
#include "tests/common/scratchfolder.h"
#include "tests/geometry/support/collisionworld.h"
#include "weapons/shots.h"

namespace GAME_TEST_FILE {

using namespace weapontest;

namespace {

constexpr std::int32_t kPressed = 0x8000;
constexpr std::uint32_t kTick = 500000;

class ShotFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        forgetshownboxes();
        screenwidth = 64;
        screenheight = 48;
        fscreenwidth = 64.0f;
        fscreenheight = 48.0f;
        ASSERT_TRUE(platform::createwindow("shots", 64, 48, 24));
        app = std::make_unique<COGL>();
    }
    void TearDown() override
    {
        app.reset();
        platform::destroywindow();
        screenwidth = screenheight = 0;
        fscreenwidth = fscreenheight = 0.0f;
    }

    testsupport::ScratchFolder folder{"shotframe"};
    std::unique_ptr<COGL> app;
};

TEST_F(ShotFrame, AHeroFiringAtAWallLeavesOneHoleAfterTheFrame)
{
    CScene& s = app->gameworld;
    // A valuable still lies about, so the heads-up display does not finish the level.
    s.worldaccess.valuables_vec.resize(1);
    s.camera.eye = {0.0f, 100.0f, 400.0f};
    s.camera.projectionmatrix = CMatrix4x4f{};
    CWeaponProperties pistolprops = pistol(folder.write("shot.wav", {'R', 'I', 'F', 'F'}));
    // Texture 3, 8 by 8, fading after 5 s, gone after 10 s.
    pistolprops.decaldata_vec = {CWeaponProperties::CDecalData{3, 8.0f, 8.0f, 5000, 10000}};
    s.worldweapons = {pistolprops};
    s.hero = armedhero();
    CAnimModelAccess::CWeapon& weapon = heldweapon(s.hero);
    weapon.template_index = 0;
    weapon.state = 4;
    weapon.ammunition = 5;
    weapon.leftbutton = kPressed;
    weapon.rightbutton = 0;
    weapon.curhandaxes_vec = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    // The hero's weapon step of the frame fires.
    const std::vector<CLightObject> lights;
    const std::vector<const CModelEx*> blocking;
    const std::vector<std::uint32_t> textures{11};
    weapon.update(s.hero, kTick, s.worldweapons[0], lights, {0.2f, 0.2f, 0.2f}, true, blocking, s.hero, -2,
                  s.billboardsmanager, textures);
    ASSERT_EQ(s.hero.fired, 1);

    // A wall square across the aim 500 units ahead, seen this frame.
    const CVector3f d = s.hero.shotdirection;
    const CVector3f side = normalised(cross(d, std::abs(d.y) < 0.9f ? CVector3f{0, 1, 0} : CVector3f{1, 0, 0}));
    const CVector3f up = cross(side, d);
    const CVector3f c = s.hero.shotorigin + d * 500.0f;
    CModelEx square = collisionworld::makequad(c - side * 100.0f - up * 100.0f, c + side * 100.0f - up * 100.0f,
                                               c + side * 100.0f + up * 100.0f, c - side * 100.0f + up * 100.0f);
    // One normal and one colour that every corner names.
    square.model.vertnormals_vec = {-d};
    square.model.vertcolors_vec = {{1.0f, 1.0f, 1.0f}};
    const std::uint32_t wall = collisionworld::addmodel(s, std::move(square));
    collisionworld::addleaf(s, collisionworld::makecube(c, 1000.0f), {wall});
    s.camera.visibleleaves_vec = {0};
    s.visiblemodels_vec = {static_cast<std::int32_t>(wall)};

    dispatchshots(s, kTick);
    app->renderscene(kTick);

    EXPECT_EQ(s.hero.fired, 0);
    EXPECT_TRUE(s.models_vec[wall].assulted_vec.empty());
    ASSERT_EQ(s.models_vec[wall].decalsmanager_model.decals_vec.size(), 1u);
    EXPECT_EQ(s.models_vec[wall].decalsmanager_model.decals_vec[0].texid, 3u);
    EXPECT_EQ(weapon.ammunition, 4);
    EXPECT_EQ(platform::headless::playedsounds().size(), 1u);
}

}  // namespace

} // namespace GAME_TEST_FILE
