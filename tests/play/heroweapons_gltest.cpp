#include <gtest/gtest.h>

#include <cmath>

#include "anim/animotions.h"
#include "platform/headless/headless.h"
#include "scene/levelreaders_items.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/npc/support/populationworld.h"
#include "tests/play/support/playsteps.h"
#include "tools/gamefolder.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::drawandraise;
using testsupport::PlayTest;
using testsupport::standat;
using testsupport::walkandtake;

using testsupport::kPi;
constexpr int kCentreX = 400;
constexpr int kCentreY = 300;

CAnimModelAccess::CWeapon& heldweapon(PlayTest& play)
{
    CAnimModelAccess& carried = play.hero().animmodelaccess;
    return carried.weapons_vec.at(static_cast<std::size_t>(carried.curweapon_index));
}

// From the start he walks up to the Berettas ahead of him and takes them, then the magazine.
// He steps off the mission letter first, or the use key would take that.
void takestartberettas(PlayTest& play, bool magazine)
{
    play.press(platform::key_up);
    play.press(platform::key_shift);
    play.play(0.8);
    ASSERT_GT(play.hero().position.z, gamefolder::yardherostartz + 40.0f);
    const auto weaponslying = [&] { return play.scene().worldaccess.weapons_vec.size(); };
    const std::size_t before = weaponslying();
    ASSERT_TRUE(walkandtake(play, [&] { return weaponslying() < before; }, 6.0));
    if (!magazine)
        return;
    const CVector3f ammo = gamefolder::startammospot;
    standat(play, {ammo.x, 0.0f, ammo.z - 150.0f}, 0.0f);
    const std::size_t packs = play.scene().worldaccess.ammunitionpacks_vec.size();
    ASSERT_TRUE(walkandtake(play, [&] { return play.scene().worldaccess.ammunitionpacks_vec.size() < packs; }, 6.0));
}

// A left click draws the current weapon; once ready, a second click raises it to the aim.
void drawandaim(PlayTest& play)
{
    ASSERT_TRUE(drawandraise(play)) << heldweapon(play).state;
    play.frames(2);
}

std::size_t decalcount(const CModelEx& model) { return model.decalsmanager_model.decals_vec.size(); }

std::size_t worlddecals(const CScene& scene)
{
    std::size_t n = 0;
    for (const CModelEx& m : scene.models_vec)
        n += decalcount(m);
    return n;
}

const CDecal* firstworlddecal(const CScene& scene)
{
    for (const CModelEx& m : scene.models_vec)
        if (!m.decalsmanager_model.decals_vec.empty())
            return &m.decalsmanager_model.decals_vec.front();
    return nullptr;
}

// He takes the Berettas by the start, draws, aims at the yard's north wall and fires: one
// round less, the shot's sound, the muzzle's burst and light, and a bullet hole on the wall
// where the aim pointed; letting go of the aim brings the arms back over a second, and the
// right button then holsters the weapon.
TEST(PlayHeroWeapons, TakeDrawAimFireAtAWallAndHolster)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    takestartberettas(play, false);
    CAnimModelAccess& carried = play.hero().animmodelaccess;
    ASSERT_EQ(carried.curweapon_index, 0);
    EXPECT_EQ(heldweapon(play).state, -1);
    EXPECT_EQ(heldweapon(play).weapontype, 0);
    const std::int32_t rounds = heldweapon(play).ammunition;
    EXPECT_EQ(rounds, play.scene().worldweapons[0].maxammunition);

    // Facing the north wall 200 ahead.
    standat(play, {0.0f, 0.0f, -1300.0f}, kPi);
    play.type(platform::key_1);
    drawandaim(play);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(play.scene().camera.mode, 2);
    EXPECT_FLOAT_EQ(play.hero().alpha, 0.2f);
    EXPECT_EQ(play.hero().bones_vec[12].currid, weaponanimoid(0, 5));
    // The cursor a little above the centre tips the aim up.
    play.cursor(kCentreX, kCentreY - 50);
    play.frame();
    EXPECT_NEAR(heldweapon(play).pitch, 0.1f, 1e-4f);

    const std::size_t sounds = platform::headless::playedsounds().size();
    const std::size_t billboards = play.scene().billboardsmanager.billboards_vec.size();
    ASSERT_EQ(worlddecals(play.scene()), 0u);
    play.press(platform::key_mouseleft);
    play.frame();
    EXPECT_EQ(heldweapon(play).ammunition, rounds - 1);
    ASSERT_EQ(platform::headless::playedsounds().size(), sounds + 1);
    EXPECT_EQ(platform::headless::playedsounds().back().path, weaponshotsound(0));
    // The muzzle's burst and its light, at the hand.
    EXPECT_GT(play.scene().billboardsmanager.billboards_vec.size(), billboards);
    EXPECT_FALSE(play.scene().dynlights_vec.empty());
    play.release(platform::key_mouseleft);
    play.play(0.25);
    EXPECT_EQ(heldweapon(play).ammunition, rounds - 1);
    ASSERT_EQ(worlddecals(play.scene()), 1u);
    const CDecal& hole = *firstworlddecal(play.scene());
    // On the wall's face at z -1500, straight ahead of his right shoulder and a little above
    // it by the tipped aim.
    const CVector3f shoulder = play.hero().position + play.hero().bones_vec[12].position;
    EXPECT_NEAR(hole.worldcentre.z, -1500.0f, 1.0f);
    EXPECT_NEAR(hole.worldcentre.x, shoulder.x, 15.0f);
    EXPECT_GT(hole.worldcentre.y, shoulder.y);
    EXPECT_LT(hole.worldcentre.y, shoulder.y + 60.0f);

    // Letting go of the aim: the arms blend back over a second, then he holds it ready.
    play.click(platform::key_mouseright, 1.0 / PlayTest::framespersecond);
    EXPECT_EQ(heldweapon(play).busy, 1);
    EXPECT_NE(play.scene().camera.mode, 2);
    play.play(0.4);
    const CQuaternion half = play.hero().bones_vec[13].aimrot;
    EXPECT_GT(std::fabs(half.x), 0.005f);
    EXPECT_LT(std::fabs(half.x), 0.045f);
    ASSERT_TRUE(play.until(2.0, [&] { return heldweapon(play).state == 2; })) << heldweapon(play).state;
    EXPECT_EQ(play.hero().bones_vec[13].aimrot, CQuaternion{});
    EXPECT_EQ(heldweapon(play).pitch, 0.0f);

    play.click(platform::key_mouseright);
    ASSERT_TRUE(play.until(3.0, [&] { return heldweapon(play).state == -1; })) << heldweapon(play).state;
    // Holstered, the upper body walks with the legs again.
    play.frames(2);
    EXPECT_EQ(play.hero().bones_vec[12].currid, play.hero().bones_vec[1].currid);
    EXPECT_EQ(heldweapon(play).ammunition, rounds - 1);
    play.expectnoboxes();
}

// With the magazine taken too, firing the weapon empty reloads it from the magazine.
TEST(PlayHeroWeapons, FiringTheWeaponEmptyReloadsFromTheMagazine)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    takestartberettas(play, true);
    ASSERT_EQ(heldweapon(play).ammunitionpacks_vec.size(), 1u);
    const std::int32_t packrounds = heldweapon(play).ammunitionpacks_vec.front().ammunition;
    standat(play, {0.0f, 0.0f, -1300.0f}, kPi);
    drawandaim(play);
    if (HasFatalFailure())
        return;
    const std::size_t sounds = platform::headless::playedsounds().size();
    const std::int32_t rounds = heldweapon(play).ammunition;
    play.press(platform::key_mouseleft);
    ASSERT_TRUE(play.until(10.0, [&] { return heldweapon(play).ammunition == 0; }));
    play.release(platform::key_mouseleft);
    EXPECT_EQ(platform::headless::playedsounds().size(), sounds + static_cast<std::size_t>(rounds));
    bool reloading = false;
    ASSERT_TRUE(play.until(3.0, [&] {
        reloading = reloading || play.hero().bones_vec[12].currid == weaponanimoid(0, 3);
        return heldweapon(play).ammunition == packrounds;
    }));
    EXPECT_TRUE(reloading);
    EXPECT_TRUE(heldweapon(play).ammunitionpacks_vec.empty());
    play.frames(2);
    EXPECT_EQ(play.hero().bones_vec[12].currid, weaponanimoid(0, 5));
    EXPECT_EQ(heldweapon(play).state, 4);
    play.expectnoboxes();
}

// A second weapon becomes the current one when taken; the number keys choose between the
// two while both are holstered, not while one is drawn.
TEST(PlayHeroWeapons, NumberKeysSwitchHolsteredWeapons)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    takestartberettas(play, false);
    // The shotgun lies in the shed, east of the doorways' line.
    standat(play, {760.0f, 0.0f, 600.0f}, kPi / 2);
    const std::size_t before = play.scene().worldaccess.weapons_vec.size();
    ASSERT_TRUE(walkandtake(play, [&] { return play.scene().worldaccess.weapons_vec.size() < before; }, 6.0));
    EXPECT_EQ(heldweapon(play).weapontype, 2);
    // He stands up from the squat it took.
    play.play(2.0);
    play.type(platform::key_1);
    EXPECT_EQ(heldweapon(play).weapontype, 0);
    play.type(platform::key_3);
    EXPECT_EQ(heldweapon(play).weapontype, 2);
    // Drawn, the number keys leave it in his hand.
    play.click(platform::key_mouseleft);
    ASSERT_TRUE(play.until(3.0, [&] { return heldweapon(play).state == 2; }));
    play.type(platform::key_1);
    EXPECT_EQ(heldweapon(play).weapontype, 2);
    EXPECT_EQ(play.hero().bones_vec[12].currid, weaponanimoid(2, 2));
    play.expectnoboxes();
}

// With the Berettas taken he goes back for the letter by the start; the click that closes the
// reader is still held as the game goes on, and draws nothing. Once let go, a click draws them.
TEST(PlayHeroWeapons, TheClickThatClosesTheReaderDrawsNoWeapon)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    takestartberettas(play, false);
    const auto& letters = play.scene().worldaccess.letters_vec;
    ASSERT_EQ(letters.size(), 1u);
    standat(play, {letters.front().position.x, 0.0f, letters.front().position.z}, kPi);
    play.press(platform::key_control);
    play.play(1.0);
    play.releaseall();
    play.play(1.5);
    const CAnimModelAccess::CLetterDisplayEngine& reader = play.hero().animmodelaccess.letterdisplayengine;
    ASSERT_EQ(reader.readeropen, 1);
    play.cursor(460, 575);
    play.click(platform::key_mouseleft, 0.6);
    EXPECT_EQ(reader.readeropen, 0);
    play.cursor(kCentreX, kCentreY);
    play.play(1.5);
    EXPECT_EQ(heldweapon(play).state, -1) << "still holstered";
    play.click(platform::key_mouseleft);
    EXPECT_TRUE(play.until(3.0, [&] { return heldweapon(play).state == 2; })) << heldweapon(play).state;
}

// A shot down the shed's doorway line meets the nearer door, not the farther door or the
// wall behind it; the hole moves with the door as it swings open.
TEST(PlayHeroWeapons, AShotAtTheShedDoorHolesTheNearerDoorAndSwingsWithIt)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    takestartberettas(play, false);
    standat(play, {770.0f, 0.0f, 200.0f}, 0.0f);
    drawandaim(play);
    if (HasFatalFailure())
        return;
    CScene& scene = play.scene();
    ASSERT_EQ(scene.scenedoors.size(), 2u);
    play.click(platform::key_mouseleft);
    ASSERT_EQ(decalcount(scene.scenedoors[0].modelex), 1u);
    EXPECT_EQ(decalcount(scene.scenedoors[1].modelex), 0u);
    EXPECT_EQ(worlddecals(scene), 0u);
    const CVector3f closed = scene.scenedoors[0].modelex.decalsmanager_model.decals_vec.front().worldcentre;
    EXPECT_NEAR(closed.z, 455.0f, 1.0f);
    EXPECT_GT(closed.x, 700.0f);
    EXPECT_LT(closed.x, 820.0f);

    // He lowers and holsters the weapon, walks up to the door and opens it with the use key:
    // the hole swings with the door about its hinge post.
    play.click(platform::key_mouseright, 1.0 / PlayTest::framespersecond);
    ASSERT_TRUE(play.until(3.0, [&] { return heldweapon(play).state == 2; }));
    play.click(platform::key_mouseright);
    ASSERT_TRUE(play.until(3.0, [&] { return heldweapon(play).state == -1; }));
    ASSERT_TRUE(walkandtake(play, [&] { return scene.scenedoors[0].angle != 0.0f; }, 6.0));
    play.play(2.0);
    const CPhyscAnimModel_Door& door = scene.scenedoors[0];
    ASSERT_GT(std::fabs(door.angle), 0.5f);
    const CVector3f open = door.modelex.decalsmanager_model.decals_vec.at(0).worldcentre;
    const CVector3f hinge{700.0f, closed.y, 455.0f};
    EXPECT_GT(length(open - closed), 20.0f);
    EXPECT_NEAR(length(open - hinge), length(closed - hinge), 2.0f);
    EXPECT_NEAR(open.y, closed.y, 0.5f);
    play.expectnoboxes();
}

} // namespace

namespace {

// A standing civilian of the test population's kind, placed in the yard between the hero
// and the north wall: the shot stops at him, hurts him and sets off his reaction.
TEST(PlayHeroWeapons, AShotAtACivilianBeforeTheWallHitsHimNotTheWall)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    takestartberettas(play, false);
    standat(play, {0.0f, 0.0f, -1300.0f}, kPi);
    CScene& scene = play.scene();
    CNPC_Template templ = popworld::civilian();
    // Held poses for his reactions to the shot.
    for (std::int32_t id = ST_TO_TAKECOVER_SHOTSFIRED; id <= ST_HEAD_SHOT; ++id)
        for (CBone& bone : templ.animmodel.bones_vec)
            bone.animotions_vec.push_back(popworld::pose(id));
    CNPC civilian(templ);
    civilian.activity = NPC_STATIONARY_1;
    civilian.lifetime = 0xffffffffu;
    // The test body stands on its position.
    civilian.animmodel.position = {20.0f, 0.0f, -1420.0f};
    civilian.animmodel.globalrot.setangle(0.0f);
    civilian.animmodel.refreshrootpose(play.tick());
    scene.NPCs_vec.push_back(civilian);
    const float health = scene.NPCs_vec[0].animmodel.animmodelaccess.health;
    drawandaim(play);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(scene.NPCs_vec.size(), 1u);
    ASSERT_EQ(scene.visiblenpcs_vec, (std::vector<std::uint32_t>{0}));
    play.press(platform::key_mouseleft);
    play.frame();
    play.release(platform::key_mouseleft);
    const CNPC& hit = scene.NPCs_vec.at(0);
    // The Berettas' 20, doubled or fourfold by the part of him hit; his reaction by that part,
    // taken up by his next step.
    const float damage = health - hit.animmodel.animmodelaccess.health;
    EXPECT_TRUE(damage == 20.0f || damage == 40.0f || damage == 80.0f) << damage;
    EXPECT_EQ(hit.hitbyhero, 1);
    EXPECT_GE(hit.reaction, ST_RIGHTLEG_SHOT);
    EXPECT_LE(hit.reaction, ST_HEAD_SHOT);
    play.play(0.25);
    EXPECT_EQ(worlddecals(scene), 0u);
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
