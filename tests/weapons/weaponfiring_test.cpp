// The carried weapon's frame: placement at the holster or the hand, the hero's shot with its
// sound and gun blast, and the aim release.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/oncebox.h"
#include "platform/headless/headless.h"
#include "render/billboard.h"
#include "scene/worldrecords.h"
#include "shell/ogl.h"
#include "support/armedhero.h"
#include "tests/common/scratchfolder.h"
#include "weapons/weaponhandling.h"

namespace GAME_TEST_FILE {

using namespace weapontest;

namespace {

constexpr std::int32_t kPressed = 0x8000;

// Gives each test a fresh armed hero, a pistol and empty lists for the effects of a shot. Tests
// set the weapon's fields directly, call frame() once per simulated tick, then read the weapon,
// the hero, the billboards and the headless platform's records of sounds and message boxes.
class WeaponFiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // The record of boxes already shown outlives a test, so it is cleared here; otherwise the
        // missing-sound test could depend on which tests ran before it.
        forgetshownboxes();
        screenwidth = 640;
        screenheight = 480;
        // The file has to exist, since a path without a file leads to a message box instead of a
        // played sound.
        sound = folder.write("shot.wav", {'R', 'I', 'F', 'F'});
        properties = pistol(sound);
    }

    // One frame of the hero's weapon at `tick` with the buttons as the handling stored them.
    void frame(std::uint32_t tick, std::int32_t left, std::int32_t right, std::int32_t sequence = -2,
               bool player = true)
    {
        // Looked up on each call because a test may have assigned a new hero since the last frame.
        CAnimModelAccess::CWeapon& weapon = heldweapon(hero);
        weapon.leftbutton = left;
        weapon.rightbutton = right;
        weapon.update(hero, tick, properties, lights, ambient, player, blocking, hero, sequence, billboards,
                      textures);
    }

    CVector3f weaponorigin() const
    {
        // Elements 12 to 14 hold the matrix's translation, which is where the weapon was placed.
        const float* m = hero.animmodelaccess.weapons_vec.front().weaponmatrix.m;
        return {m[12], m[13], m[14]};
    }

    testsupport::ScratchFolder folder{"weapons"};
    std::string sound;
    CWeaponProperties properties;
    CAnimModel hero = armedhero();
    std::vector<CLightObject> lights;
    CVector3f ambient{0.2f, 0.2f, 0.2f};
    std::vector<const CModelEx*> blocking;
    CBillBoardsManager billboards;
    std::vector<std::uint32_t> textures{11, 22, 33};
};

TEST_F(WeaponFiring, HolsterOrHandByState)
{
    // With the helper's numbers the holster point is (105, 10, 51.5) and the hand point (116, 30,
    // 50.5), so the two cannot be confused.
    const CVector3f holster = hero.position + hero.bones_vec[kHolsterBone].position + CVector3f{0.0f, 0.0f, 1.0f};
    const CVector3f hand = hero.position + hero.bones_vec[kHandBone].position + CVector3f{1.0f, 0.0f, 0.0f};
    struct Row {
        std::int32_t state;
        std::int32_t sequence;
        bool player;
        bool inhand;
    };
    // The first seven rows are the hero: the state decides when the sequence is -2, and sequence 0
    // gives the holster even in state 4. The last four are civilians, where the sequence decides:
    // 3 and -2 give the hand and 7 and -1 the holster, with states chosen so that the hero's rule
    // would give the opposite answer.
    const Row rows[] = {
        {-1, -2, true, false}, {0, -2, true, false}, {7, -2, true, false}, {1, -2, true, true},
        {4, -2, true, true},   {6, -2, true, true},  {4, 0, true, false},  {-1, 3, false, true},
        {4, 7, false, false},  {4, -1, false, false}, {-1, -2, false, true},
    };
    for (const Row& row : rows) {
        // A new hero for each row keeps the previous row's placement from passing as this row's
        // result.
        hero = armedhero();
        heldweapon(hero).state = row.state;
        frame(5000, 0, 0, row.sequence, row.player);
        const CVector3f at = weaponorigin();
        const CVector3f& expected = row.inhand ? hand : holster;
        EXPECT_EQ(at, expected) << "state " << row.state << " sequence " << row.sequence << " hero " << row.player;
    }
}

TEST_F(WeaponFiring, ShotInItsOrderAndInterval)
{
    CAnimModelAccess::CWeapon& weapon = heldweapon(hero);
    weapon.state = 4;
    // The interval is 100 ms, so 1099 is one tick short of the next shot and 1100 is the first
    // tick that allows it.
    weapon.lastshottick = 1000;
    hero.bones_vec[kHandBone].rotation = {std::cos(0.25f), 0.0f, std::sin(0.25f), 0.0f};
    // The axes have lengths 2, 3 and 4, so a missing normalisation shows. The forward axis is the
    // third: (4, 0, 0) becomes (1, 0, 0), the muzzle lies 10 and not 40 units ahead, and the range
    // of 1000 gives the vector (1000, 0, 0).
    weapon.curhandaxes_vec = {{0.0f, 0.0f, -2.0f}, {0.0f, 3.0f, 0.0f}, {4.0f, 0.0f, 0.0f}};

    frame(1099, kPressed, 0);
    EXPECT_EQ(weapon.ammunition, 10) << "99 ms is too soon";
    EXPECT_EQ(hero.fired, 0);
    EXPECT_TRUE(platform::headless::playedsounds().empty());

    frame(1100, kPressed, 0);
    EXPECT_EQ(weapon.ammunition, 9);
    EXPECT_EQ(hero.fired, 1);
    EXPECT_EQ(weapon.lastshottick, 1100u);
    const CVector3f p = weaponorigin();
    EXPECT_EQ(hero.shotorigin, (CVector3f{p.x + 10.0f, p.y, p.z}));
    EXPECT_EQ(hero.shotdirection, (CVector3f{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(hero.shotvector, (CVector3f{1000.0f, 0.0f, 0.0f}));
    ASSERT_EQ(platform::headless::playedsounds().size(), 1u);
    EXPECT_EQ(platform::headless::playedsounds()[0].path, sound);
    EXPECT_EQ(hero.armsmotion, properties.firing_animo);
    EXPECT_EQ(hero.torsomotion, properties.firing_animo);
    EXPECT_EQ(hero.headmotion, properties.firing_animo);
    EXPECT_EQ(hero.legsmotion, ST_STAND);
    // Bone 12 is an arm and bone 1 a leg. Firing ends the current motion of the upper body so the
    // firing motion can follow, and the legs carry on undisturbed.
    EXPECT_EQ(hero.bones_vec[12].animotions_vec[0].finished, 1);
    EXPECT_EQ(hero.bones_vec[1].animotions_vec[0].finished, 0);
    EXPECT_EQ(weapon.state, 4);
}

TEST_F(WeaponFiring, EmptyWeaponIsSilentAndIgnoresTheRightButton)
{
    CAnimModelAccess::CWeapon& weapon = heldweapon(hero);
    weapon.state = 4;
    weapon.ammunition = 0;
    // Both buttons are held, so an unchanged busy and mouseaim show that an empty weapon does not
    // start the aim's release either.
    frame(9000, kPressed, kPressed);
    EXPECT_EQ(hero.fired, 0);
    EXPECT_TRUE(platform::headless::playedsounds().empty());
    EXPECT_EQ(weapon.busy, 0);
    EXPECT_EQ(weapon.mouseaim, 1);

    weapon.ammunition = 1;
    frame(9000, kPressed, 0);
    // 200 ms have passed since the last shot, so only the empty magazine can stop this one; the
    // sound count stays at one.
    frame(9200, kPressed, 0);
    EXPECT_EQ(weapon.ammunition, 0);
    EXPECT_EQ(platform::headless::playedsounds().size(), 1u);
}

TEST_F(WeaponFiring, FiresOnlyWhenAimingAndNotBusy)
{
    CAnimModelAccess::CWeapon& weapon = heldweapon(hero);
    // These states have the weapon out but are not the aiming state 4, so the pressed button must
    // not cost ammunition.
    for (std::int32_t state : {2, 3, 5}) {
        weapon.state = state;
        frame(9000, kPressed, 0);
    }
    weapon.state = 4;
    weapon.busy = 1;
    // The right button is pressed too: while busy, the weapon neither fires nor begins another
    // release, so mouseaim stays 1.
    frame(9000, kPressed, kPressed);
    EXPECT_EQ(weapon.ammunition, 10);
    EXPECT_EQ(weapon.mouseaim, 1);
    frame(9000, kPressed, 0, 3, false);
    EXPECT_EQ(weapon.ammunition, 10) << "a civilian does not fire the hero's way";
}

TEST_F(WeaponFiring, RightButtonReleasesTheAimOnce)
{
    CAnimModelAccess::CWeapon& weapon = heldweapon(hero);
    weapon.state = 4;
    weapon.pitch = 0.4f;
    frame(7000, 0, kPressed);
    EXPECT_EQ(weapon.busy, 1);
    EXPECT_EQ(weapon.mouseaim, 0);
    EXPECT_EQ(weapon.aimreturnstart, 7000u);
    // The blend runs from aimrots[0], the current pitch, to aimrots[1], no rotation. A quaternion
    // holds half the angle, so pitch 0.4 appears as the cosine and sine of 0.2, with the sine in x
    // because the side axis is x here.
    EXPECT_EQ(weapon.aimrots[1], CQuaternion{});
    EXPECT_FLOAT_EQ(weapon.aimrots[0].w, std::cos(0.2f));
    EXPECT_FLOAT_EQ(weapon.aimrots[0].x, std::sin(0.2f));

    // A restart here would move the start to 7100 and lengthen the return for as long as the
    // button is held.
    frame(7100, 0, kPressed);
    EXPECT_EQ(weapon.aimreturnstart, 7000u) << "busy: a second press does nothing";
}

TEST_F(WeaponFiring, MissingSoundIsBoxedOnceAndTheShotsCount)
{
    properties.shotsound = "sounds/nothere.wav";
    CAnimModelAccess::CWeapon& weapon = heldweapon(hero);
    weapon.state = 4;
    frame(10000, kPressed, 0);
    // Exactly one interval after the first shot, so both count: 10 rounds become 8 although no
    // sound could be played.
    frame(10100, kPressed, 0);
    EXPECT_EQ(weapon.ammunition, 8);
    ASSERT_EQ(platform::headless::messageboxes().size(), 1u);
    EXPECT_EQ(platform::headless::messageboxes()[0].caption, "ERROR");
    EXPECT_FALSE(platform::headless::messageboxes()[0].text.empty());

    properties.shotsound.clear();
    frame(10200, kPressed, 0);
    EXPECT_EQ(weapon.ammunition, 7);
    EXPECT_EQ(platform::headless::messageboxes().size(), 1u) << "no path: nothing played or shown";
    EXPECT_TRUE(platform::headless::playedsounds().empty());
}

TEST_F(WeaponFiring, ZeroForwardAxisGivesZeroShot)
{
    CAnimModelAccess::CWeapon& weapon = heldweapon(hero);
    weapon.state = 4;
    // A zero vector has no direction, and dividing by its length would give NaN. The shot is still
    // fired, with zero direction and zero vector.
    weapon.curhandaxes_vec[2] = {};
    frame(9000, kPressed, 0);
    EXPECT_EQ(hero.fired, 1);
    EXPECT_EQ(hero.shotdirection, CVector3f{});
    EXPECT_EQ(hero.shotvector, CVector3f{});
}

// Muzzle depth z decides the flash (odd first draw under |trunc z| + 1), x its texture.
TEST(GunBlast, SeedsFromTheMuzzle)
{
    struct Row {
        CVector3f muzzle;
        bool flash;
        std::uint32_t texture;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the first row z = 1.5 truncates to 1 and gives seed 2, whose draw 45 is odd, so there is
    // a flash; x = 0.5 gives seed 1, draw 41 and remainder 2, the third texture. NaN and 1e30 fit
    // no integer type, and converting them is undefined in C++, so those rows expect no flash on
    // either axis.
    const Row rows[] = {
        {{0.5f, 0.0f, 1.5f}, true, 33},   // seed 2 draws 45; seed 1 draws 41, 41 mod 3 = 2
        {{2.9f, 0.0f, -0.3f}, true, 11},  // seed 1 draws 41; seed 3 draws 48
        {{0.5f, 0.0f, 2.0f}, false, 0},   // seed 3 draws 48: even
        {{0.5f, 0.0f, -2.7f}, false, 0},
        {{0.5f, 0.0f, 3e9f}, false, 0},   // seed 3000000001 draws 23216
        {{0.5f, 0.0f, 3.1e9f}, true, 33}, // seed 3100000001 draws 15251
        {{0.5f, 0.0f, -6e9f}, true, 33},  // low 32 bits 1705032704: draws 13623
        {{0.5f, 0.0f, nan}, false, 0},
        {{nan, 0.0f, 1.5f}, false, 0},
        {{1e30f, 0.0f, 1.5f}, false, 0},
        {{0.5f, 0.0f, -1e30f}, false, 0},
    };
    for (const Row& row : rows) {
        CBillBoardsManager list;
        // The numbers 777, 40 and 30 differ so that a mix-up of start tick, lifetime and fade time
        // shows in the checks below.
        addgunblast(row.muzzle, 777, 40, 30, list, {11, 22, 33});
        SCOPED_TRACE(testing::Message() << row.muzzle.x << " " << row.muzzle.z);
        ASSERT_EQ(list.billboards_vec.size(), row.flash ? 1u : 0u);
        if (!row.flash)
            continue;
        const CBillBoard& b = list.billboards_vec[0];
        EXPECT_EQ(b.texture_ids_vec, std::vector<std::uint32_t>{row.texture});
        EXPECT_EQ(b.fade, 1);
        EXPECT_EQ(b.width, 64.0f);
        EXPECT_EQ(b.length, 64.0f);
        EXPECT_EQ(b.starttick, 777u);
        EXPECT_EQ(b.timetolive, 40u);
        EXPECT_EQ(b.fadetime, 30u);
        EXPECT_EQ(b.basepos, row.muzzle);
        EXPECT_EQ(b.scale, 1.0f);
        EXPECT_EQ(b.haspath, 0);
    }
    CBillBoardsManager list;
    // This muzzle flashes in the first row above, so only the empty texture list can account for
    // the missing billboard; a remainder by its size would divide by zero.
    addgunblast({0.5f, 0.0f, 1.5f}, 777, 40, 30, list, {});
    EXPECT_TRUE(list.billboards_vec.empty()) << "no textures: no flash";
}

// The seeds come from the muzzle alone, so two shots from an unmoved weapon must draw the same
// flash and texture, whatever the tick.
TEST_F(WeaponFiring, SameMuzzleSameFlash)
{
    CAnimModelAccess::CWeapon& weapon = heldweapon(hero);
    weapon.state = 4;
    frame(20000, kPressed, 0);
    // One interval later, so the second shot is allowed and adds its own billboard.
    frame(20100, kPressed, 0);
    ASSERT_EQ(hero.fired, 1);
    // Muzzle (116, 30, 60.5): seed 61 draws 237, odd; seed 117 draws 420, texture 0.
    ASSERT_EQ(billboards.billboards_vec.size(), 2u);
    EXPECT_EQ(billboards.billboards_vec[0].texture_ids_vec, std::vector<std::uint32_t>{11});
    EXPECT_EQ(billboards.billboards_vec[1].texture_ids_vec, billboards.billboards_vec[0].texture_ids_vec);
    EXPECT_EQ(billboards.billboards_vec[1].basepos, hero.shotorigin);
}

} // namespace

} // namespace GAME_TEST_FILE
