#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "anim/animotions.h"
#include "platform/headless/headless.h"
#include "player/pickups.h"
#include "scene/levelreaders_items.h"
#include "player/movehints.h"
#include "shell/hud.h"
#include "shell/ogl.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/gamefolder.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::faceto;
using testsupport::followline;
using testsupport::heldledge;
using testsupport::Ledge;
using testsupport::onledge;
using testsupport::PlayTest;
using testsupport::readletter;
using testsupport::standat;
using testsupport::walkto;
using testsupport::walkupandtake;

using testsupport::kPi;

// Keys held together for `seconds`, then let go.
void routehold(PlayTest& play, std::initializer_list<platform::Key> keys, double seconds)
{
    for (platform::Key key : keys)
        play.press(key);
    play.play(seconds);
    play.releaseall();
}

using testsupport::legsmotion;


// Runs frames until `done` holds; false when `seconds` pass first.
template <class Done>
bool routeuntil(PlayTest& play, double seconds, Done done)
{
    const int count = static_cast<int>(seconds * PlayTest::framespersecond);
    for (int i = 0; i < count; ++i) {
        if (done())
            return true;
        play.frame();
    }
    return done();
}

// From `feet`, facing `angle`, up to the ivy ahead until it stops him; D there takes hold of it,
// and Up with D climbs him up it and over its rim (at `rim`) onto the top, where he stands up
// once the keys are let go. True once he stands there.
bool climbivy(PlayTest& play, const CVector3f& feet, float angle, float rim)
{
    const CAnimModel& hero = play.hero();
    if (!walkto(play, feet, {platform::key_up, platform::key_shift}, 15.0f) || !faceto(play, angle))
        return false;
    const CVector3f ahead{std::sin(angle), 0.0f, std::cos(angle)};
    CVector3f last = hero.position;
    int still = 0;
    followline(play, feet, feet + ahead * 400.0f, {platform::key_up, platform::key_shift}, [&] {
        still = std::hypot(hero.position.x - last.x, hero.position.z - last.z) < 0.5f ? still + 1 : 0;
        last = hero.position;
        return still > 5;
    }, 6.0);
    play.releaseall();
    if (!routeuntil(play, 2.0, [&] { return legsmotion(play) == ST_STAND; }) || !faceto(play, angle))
        return false;
    play.press(platform::key_d);
    if (!routeuntil(play, 2.5, [&] { return legsmotion(play) == HA_CLIMB_HANG; }))
        return false;
    play.press(platform::key_up);
    if (!routeuntil(play, 10.0, [&] { return legsmotion(play) == HA_HANG_TOSQUOTED; }))
        return false;
    play.releaseall();
    return routeuntil(play, 6.0, [&] { return legsmotion(play) == ST_STAND; }) &&
           std::fabs(feetheight(hero) - (rim + 1.0f)) < 3.0f;
}

const CScene::CItemPicked* routenotice(const CScene& scene, std::int32_t code)
{
    for (const CScene::CItemPicked& n : scene.itemspicked_vec)
        if (n.itemcode == code)
            return &n;
    return nullptr;
}

CAnimModelAccess::CWeapon& routeweapon(PlayTest& play)
{
    CAnimModelAccess& carried = play.hero().animmodelaccess;
    return carried.weapons_vec.at(static_cast<std::size_t>(carried.curweapon_index));
}

std::size_t routedecals(const CScene& scene)
{
    std::size_t n = 0;
    for (const CModelEx& m : scene.models_vec)
        n += m.decalsmanager_model.decals_vec.size();
    return n;
}

// The playthrough's opening as its script plays it, on the game's own clock, from the title
// menu's Begin with the hero where the load leaves him: the mission letter taken at the start
// and the reader closed with its button, a walk and a run down the path, a stand, a jump on
// the spot and a quarter turn each way.
TEST(PlayRoute, TheOpeningOfThePlaythroughGoesDownThePathJumpsAndTurns)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    EXPECT_EQ(platform::headless::sounddevice(), platform::headless::SoundDevice::open)
        << "the title menu's frames opened the sound device for the level";
    const CAnimModel& hero = play.hero();
    const CVector3f start = hero.position;

    readletter(play);
    if (HasFatalFailure())
        return;

    routehold(play, {platform::key_up, platform::key_shift}, 1.5);
    routehold(play, {platform::key_up}, 1.5);
    play.play(1.5);
    EXPECT_GT(hero.position.z, start.z + 400.0f) << "down the path";
    EXPECT_NEAR(hero.position.x, start.x, 1.0f) << "straight down it";

    const CVector3f stood = hero.position;
    float highest = stood.y;
    play.press(platform::key_space);
    play.play(0.3, [&](int) { highest = std::max(highest, hero.position.y); });
    play.releaseall();
    play.play(1.5, [&](int) { highest = std::max(highest, hero.position.y); });
    EXPECT_GT(highest, stood.y + 10.0f) << "off the ground";
    EXPECT_NEAR(hero.position.y, stood.y, 1.0f) << "and down again";

    routehold(play, {platform::key_left}, 1.2);
    play.play(1.5);
    routehold(play, {platform::key_right}, 1.2);
    play.play(1.5);
    const CVector3f facing = rotatebyquaternion(hero.globalrot.rotation, CVector3f{0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(facing.z, 1.0f, 0.01f) << "a quarter turn each way faces him down the path again";
    EXPECT_NEAR(hero.position.x, stood.x, 1.0f) << "turning on the spot";
    EXPECT_NEAR(hero.position.z, stood.z, 1.0f) << "turning on the spot";
    play.expectnoboxes();
}

// The rest of the route is played in legs, each from where the last one left him: he is put
// there afresh, so that a leg that fails does not hide the ones after it. Within a leg he goes
// by keys and mouse only.

// The pickups near the start and a shot at a wall: the Berettas straight ahead and their
// magazine beside them, taken with the use key as he walks up to them; turned round to the
// yard's north wall with the mouse, he draws, raises the aim and fires (one round less, the
// shot heard, a bullet hole on the wall), lowers the aim and holsters; then he walks over to the
// stairs of the terrace, up them, and takes the health pack lying on the terrace.
TEST(PlayRoute, AtTheStartHeTakesTheBerettasTheirMagazineFiresAtAWallAndTakesAHealthPack)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    readletter(play);
    if (HasFatalFailure())
        return;
    // He stands up from the squat the letter took.
    ASSERT_TRUE(routeuntil(play, 3.0, [&] { return legsmotion(play) == ST_STAND; }));
    CScene& scene = play.scene();
    const CAnimModelAccess& carried = play.hero().animmodelaccess;
    const CScene::CWorldAccess& lying = scene.worldaccess;

    const std::size_t weapons = lying.weapons_vec.size();
    ASSERT_TRUE(walkupandtake(play, gamefolder::startweaponspot, [&] { return lying.weapons_vec.size() < weapons; }));
    ASSERT_EQ(carried.weapons_vec.size(), 1u);
    EXPECT_EQ(routeweapon(play).weapontype, 0);
    EXPECT_NE(routenotice(scene, noticecode_weapon + 0), nullptr);
    const std::size_t packs = lying.ammunitionpacks_vec.size();
    ASSERT_TRUE(walkupandtake(play, gamefolder::startammospot, [&] { return lying.ammunitionpacks_vec.size() < packs; }));
    EXPECT_EQ(routeweapon(play).ammunitionpacks_vec.size(), 1u);
    EXPECT_NE(routenotice(scene, noticecode_ammunition + 0), nullptr);
    play.play(2.0);

    // Round to the north wall, drawn and aimed: the weapon's panel comes up at the top right.
    ASSERT_TRUE(faceto(play, kPi));
    // The panel's corner of the view, every fifth pixel.
    const auto panel = [&] {
        std::vector<std::array<std::uint8_t, 4>> shown;
        for (int y = 10; y < 60; y += 5)
            for (int x = 680; x < 790; x += 5)
                shown.push_back(play.pixel(x, y));
        return shown;
    };
    const auto nopanel = panel();
    play.click(platform::key_mouseleft);
    ASSERT_TRUE(routeuntil(play, 3.0, [&] { return routeweapon(play).state == 2; })) << routeweapon(play).state;
    const auto shown = panel();
    std::size_t changed = 0;
    for (std::size_t k = 0; k < shown.size(); ++k)
        changed += shown[k] != nopanel[k] ? 1 : 0;
    EXPECT_GT(changed, shown.size() / 5) << "the weapon's panel";
    // One frame's press raises it; a press held on into the aim would fire at once.
    routehold(play, {platform::key_mouseleft}, 1.0 / PlayTest::framespersecond);
    ASSERT_TRUE(routeuntil(play, 3.0, [&] { return routeweapon(play).state == 4; })) << routeweapon(play).state;
    play.frames(2);
    const std::int32_t rounds = routeweapon(play).ammunition;
    const std::size_t sounds = platform::headless::playedsounds().size();
    ASSERT_EQ(routedecals(scene), 0u);
    routehold(play, {platform::key_mouseleft}, 1.0 / PlayTest::framespersecond);
    play.play(0.25);
    EXPECT_EQ(routeweapon(play).ammunition, rounds - 1);
    ASSERT_EQ(platform::headless::playedsounds().size(), sounds + 1);
    EXPECT_EQ(platform::headless::playedsounds().back().path, weaponshotsound(0));
    ASSERT_EQ(routedecals(scene), 1u);
    for (const CModelEx& m : scene.models_vec)
        for (const CDecal& hole : m.decalsmanager_model.decals_vec)
            EXPECT_NEAR(hole.worldcentre.z, -1500.0f, 1.0f) << "on the north wall";
    // The right button lowers the aim, then holsters the weapon.
    play.click(platform::key_mouseright, 1.0 / PlayTest::framespersecond);
    ASSERT_TRUE(routeuntil(play, 3.0, [&] { return routeweapon(play).state == 2; })) << routeweapon(play).state;
    play.click(platform::key_mouseright);
    ASSERT_TRUE(routeuntil(play, 3.0, [&] { return routeweapon(play).state == -1; })) << routeweapon(play).state;

    // Over to the foot of the terrace's stairs at a run, round their east end, and up them at a
    // walk to the pack on the terrace.
    ASSERT_TRUE(walkto(play, {-700.0f, 0.0f, -540.0f}, {platform::key_up}, 30.0f));
    ASSERT_TRUE(walkto(play, {-1050.0f, 0.0f, -540.0f}, {platform::key_up}, 30.0f));
    const std::size_t kits = lying.smallhealthpacks_vec.size();
    ASSERT_TRUE(walkupandtake(play, {-1100.0f, 151.0f, -860.0f}, [&] { return lying.smallhealthpacks_vec.size() < kits; }));
    EXPECT_EQ(carried.smallhealthpacks.count, 1u);
    EXPECT_NE(routenotice(scene, noticecode_smallhealthpacks), nullptr);
    play.play(2.0);
    EXPECT_EQ(legsmotion(play), ST_STAND);
    EXPECT_GT(feetheight(play.hero()), 90.0f) << "up the stairs";
    play.expectnoboxes();
}

// From the foot of the stairs to the crates: a run at them and a jump lands him on the low
// ones; a second jump lands him on the crates behind them, and a third takes him off their side. Then over to the ledge block in the west; D at its east face hangs him
// from the rim, Shift and Left move him along it round the corner, Up with D climbs him onto the
// top. There he crawls back over the rim into a hang (S, D and Down) and lets go: a drop to the
// ground without a hurt.
TEST(PlayRoute, HeJumpsOntoTheCratesHangsFromALedgeMovesAlongItClimbsUpAndDrops)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    standat(play, {-1050.0f, 0.0f, -540.0f}, 0.0f);
    const CAnimModel& hero = play.hero();
    const float health = hero.animmodelaccess.health;

    // Lined up with the east crates, clear of the one stacked on them: off at a run down that
    // line, Space at -100, short of the kerb before the low crates.
    ASSERT_TRUE(walkto(play, {-522.0f, 0.0f, -520.0f}, {platform::key_up, platform::key_shift}, 20.0f));
    ASSERT_TRUE(followline(play, {-522.0f, 0.0f, -520.0f}, {-522.0f, 0.0f, -100.0f}, {platform::key_up}));
    play.press(platform::key_space);
    bool jumped = false;
    ASSERT_TRUE(routeuntil(play, 4.0, [&] {
        jumped = jumped || legsmotion(play) == ST_FRONT_NORMALJUMP;
        if (jumped && legsmotion(play) != ST_FRONT_NORMALJUMP)
            play.releaseall();
        return jumped && legsmotion(play) == ST_STAND;
    }));
    EXPECT_NEAR(feetheight(hero), 41.0f, 3.0f) << "on the low crates";
    EXPECT_GT(hero.position.z, 80.0f);
    EXPECT_LT(hero.position.z, 300.0f);

    // A jump onto the crates behind, a jump west off their side down onto the grass, and round
    // to the ledge block's east face, walking up to it.
    play.press(platform::key_up);
    play.press(platform::key_space);
    ASSERT_TRUE(routeuntil(play, 2.0, [&] { return legsmotion(play) == ST_FRONT_NORMALJUMP || legsmotion(play) == ST_UP_NORMALJUMP; }));
    play.releaseall();
    ASSERT_TRUE(routeuntil(play, 4.0, [&] { return legsmotion(play) == ST_STAND; }));
    EXPECT_GT(hero.position.z, 300.0f);
    EXPECT_NEAR(feetheight(hero), 86.0f, 3.0f) << "on the crates behind";
    ASSERT_TRUE(faceto(play, -kPi / 2));
    play.press(platform::key_up);
    play.press(platform::key_space);
    ASSERT_TRUE(routeuntil(play, 4.0, [&] {
        if (legsmotion(play) != ST_STAND)
            play.releaseall();
        return hero.position.y < samplehero::pelvisheight + 15.0f;
    }))
        << hero.position.x << ", " << hero.position.y << ", " << hero.position.z;
    play.releaseall();
    ASSERT_TRUE(routeuntil(play, 3.0, [&] { return legsmotion(play) == ST_STAND; }));
    ASSERT_TRUE(walkto(play, {-1140.0f, 0.0f, 470.0f}, {platform::key_up, platform::key_shift}, 20.0f));
    EXPECT_NEAR(hero.position.y, samplehero::pelvisheight, 2.0f) << "down on the grass";
    ASSERT_TRUE(followline(play, {-1140.0f, 0.0f, 470.0f}, {-1140.0f, 0.0f, 600.0f}, {platform::key_up, platform::key_shift}));
    play.releaseall();
    ASSERT_TRUE(faceto(play, -kPi / 2));
    // Up to the face, which stops him.
    followline(play, {-1140.0f, 0.0f, 625.0f}, {-1300.0f, 0.0f, 625.0f}, {platform::key_up, platform::key_shift},
                           [&] { return hero.position.x < -1192.0f; }, 4.0);
    play.releaseall();
    ASSERT_TRUE(routeuntil(play, 2.0, [&] { return legsmotion(play) == ST_STAND; }));
    ASSERT_TRUE(faceto(play, -kPi / 2));

    const Ledge east{-1210, 570, -1210, 680}, inner{-1310, 680, -1210, 680};
    play.press(platform::key_d);
    ASSERT_TRUE(routeuntil(play, 1.5, [&] { return onledge(play.hero()) && legsmotion(play) == HA_HANG; }))
        << hero.position.x << ", " << hero.position.z << " " << legsmotion(play);
    EXPECT_EQ(heldledge(hero), east);
    play.press(platform::key_left);
    play.press(platform::key_shift);
    ASSERT_TRUE(routeuntil(play, 8.0, [&] { return !(heldledge(hero) == east); }));
    EXPECT_EQ(heldledge(hero), inner);
    play.release(platform::key_left);
    play.release(platform::key_shift);
    ASSERT_TRUE(routeuntil(play, 2.0, [&] { return legsmotion(play) == HA_HANG; }));

    bool climbed = false;
    play.press(platform::key_up);
    ASSERT_TRUE(routeuntil(play, 4.0, [&] {
        climbed = climbed || legsmotion(play) == HA_HANG_TOSQUOTED;
        return legsmotion(play) == SQ_SQUOTED;
    }));
    EXPECT_TRUE(climbed);
    EXPECT_NEAR(feetheight(hero), 250.0f, 60.0f) << "up on the block";
    EXPECT_FALSE(onledge(play.hero()));

    // Squatting with his back to the notch he climbed from: back over its rim into a hang, and
    // down into it.
    play.release(platform::key_up);
    play.press(platform::key_s);
    play.press(platform::key_down);
    ASSERT_TRUE(routeuntil(play, 6.0, [&] { return legsmotion(play) == HA_SQ_TOHANG; }));
    play.releaseall();
    play.press(platform::key_d);
    ASSERT_TRUE(routeuntil(play, 4.0, [&] { return legsmotion(play) == HA_HANG; }));
    EXPECT_EQ(heldledge(hero).x0, -1310.0f) << "a rim of the notch";
    play.releaseall();
    ASSERT_TRUE(routeuntil(play, 4.0, [&] { return legsmotion(play) == ST_STAND; }));
    EXPECT_NEAR(hero.position.y, samplehero::pelvisheight, 2.0f) << "down on the ground";
    EXPECT_GT(hero.position.z, 680.0f);
    EXPECT_NEAR(hero.animmodelaccess.health, health, 1.0f);
    play.expectnoboxes();
}

// From below the ledge block across the yard to the crawl tunnel's mouth: S squats him, Up with
// S crawls him in and up its ramp to its end wall.
TEST(PlayRoute, HeCrossesTheYardToTheTunnelAndCrawlsThrough)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    standat(play, {-1260.0f, 0.0f, 710.0f}, kPi);
    for (const CVector3f& waypoint : {CVector3f{-1180.0f, 0.0f, 830.0f}, CVector3f{1050.0f, 0.0f, 830.0f},
                                      CVector3f{1050.0f, 0.0f, 1070.0f}, CVector3f{1280.0f, 0.0f, 1070.0f}}) {
        SCOPED_TRACE(waypoint.x);
        ASSERT_TRUE(walkto(play, waypoint, {platform::key_up}, 30.0f));
    }
    ASSERT_TRUE(walkto(play, {1280.0f, 0.0f, 1030.0f}, {platform::key_up, platform::key_shift}, 5.0f));
    ASSERT_TRUE(faceto(play, kPi));
    play.press(platform::key_s);
    ASSERT_TRUE(routeuntil(play, 2.0, [&] { return legsmotion(play) == SQ_SQUOTED; }));
    testsupport::expectcrawlsthroughthetunnel(play);
    play.expectnoboxes();
}

// From the jump platforms' kerb: up them by two front jumps to the bar on the 150, and a front
// jump off its north edge; the shed's south door opened with the use key, the bar inside taken
// and out by the north door; the bar by the crates; then the
// bars up high, each walked or climbed to: the low wall's up the steps at its west end, the
// deck's up two flights of stairs, the tower's up its ivy. The last one finishes the level: "Level Finished" over the view, the record
// written to ldata.lbn at once, the title menu after ten seconds, and the Load panel's list,
// read again, marks the level finished.
TEST(PlayRoute, HeOpensTheShedAndCollectsEveryValuableTillTheLevelIsFinished)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    std::remove("ldata.lbn");
    standat(play, {220.0f, 0.0f, 1200.0f}, kPi / 2);
    CScene& scene = play.scene();
    const CAnimModel& hero = play.hero();
    const auto lying = [&] { return scene.worldaccess.valuables_vec.size(); };
    ASSERT_EQ(lying(), 6u);
    const auto take = [&](const CVector3f& bar) {
        const std::size_t before = lying();
        return walkupandtake(play, bar, [&] { return lying() < before; });
    };
    const auto via = [&](std::initializer_list<CVector3f> waypoints) {
        for (const CVector3f& w : waypoints)
            if (!walkto(play, w, {platform::key_up}, 30.0f))
                return false;
        return true;
    };
    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    testsupport::frontjumpandland(play);
    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    ASSERT_TRUE(testsupport::stepbackuntil(play, [&] { return movehintlabel(scene) == "Up+Space: jump up"; }));
    testsupport::frontjumpandland(play);
    ASSERT_NEAR(feetheight(hero), 150.0f, 2.0f) << "up on the 150 at " << hero.position.x;
    ASSERT_TRUE(take({590.0f, 151.0f, 1250.0f})) << "on the 150";
    ASSERT_TRUE(faceto(play, kPi));
    testsupport::frontjumpandland(play);
    ASSERT_LT(hero.position.z, 1100.0f) << "off the 150's north edge";

    // The shed's doors, hinged at x 700 on z 455 and 745. He walks down the middle of the
    // doorway's line until he is past `stopz`, stands facing north, out of the door's swing, and
    // opens it all the way with the use key.
    const auto doorat = [&](float z) {
        return std::find_if(scene.scenedoors.begin(), scene.scenedoors.end(),
                            [&](const CPhyscAnimModel_Door& d) { return std::fabs(d.modelex.model.nodeposition.z - z) < 1.0f; });
    };
    const auto opendoor = [&](const CPhyscAnimModel_Door& door, float x, float fromz, float stopz) {
        if (!followline(play, {x, 0.0f, fromz}, {x, 0.0f, stopz - 300.0f},
                        {platform::key_up, platform::key_shift}, [&] { return hero.position.z < stopz; }))
            return false;
        play.releaseall();
        if (!routeuntil(play, 2.0, [&] { return legsmotion(play) == ST_STAND; }) || !faceto(play, kPi))
            return false;
        routehold(play, {platform::key_control}, 0.5);
        return routeuntil(play, 3.0, [&] { return door.angle >= door.maxangle; });
    };
    const auto south = doorat(745.0f), north = doorat(455.0f);
    ASSERT_NE(south, scene.scenedoors.end());
    ASSERT_NE(north, scene.scenedoors.end());
    ASSERT_TRUE(via({{760.0f, 0.0f, 1000.0f}}));
    ASSERT_TRUE(opendoor(*south, 760.0f, 1000.0f, 860.0f)) << "the south door " << south->angle;
    ASSERT_TRUE(followline(play, {760.0f, 0.0f, 900.0f}, {760.0f, 0.0f, 620.0f}, {platform::key_up, platform::key_shift}));
    play.releaseall();
    // Ctrl with no item in reach works a door: he walks up to the bar before he reaches for it.
    ASSERT_TRUE(walkto(play, {870.0f, 0.0f, 690.0f}, {platform::key_up, platform::key_shift}, 15.0f));
    ASSERT_TRUE(take({900.0f, 1.0f, 700.0f})) << "in the shed";
    // He leaves by the north door, which Ctrl swings away from him, out into the yard. He uses
    // it from east of the doorways' middle, where the use key reaches no further than the north
    // door, not the open south one behind him, which it would shut.
    ASSERT_TRUE(walkto(play, {790.0f, 0.0f, 700.0f}, {platform::key_up, platform::key_shift}, 30.0f))
        << hero.position.x << ", " << hero.position.z << ", the south door " << south->angle;
    ASSERT_TRUE(opendoor(*north, 790.0f, 700.0f, 600.0f)) << "the north door " << north->angle << " state " << north->state << " at " << hero.position.x << ", " << hero.position.z;
    ASSERT_TRUE(followline(play, {760.0f, 0.0f, 500.0f}, {760.0f, 0.0f, 250.0f}, {platform::key_up, platform::key_shift}))
        << hero.position.x << ", " << hero.position.z;
    play.releaseall();

    ASSERT_TRUE(via({{760.0f, 0.0f, 100.0f}, {-300.0f, 0.0f, 100.0f}, {-300.0f, 0.0f, 450.0f}}));
    ASSERT_TRUE(take({-450.0f, 1.0f, 450.0f})) << "by the crates, at " << hero.position.x << ", " << hero.position.z;

    // Turned towards each spot in turn with the mouse, he walks to it: up and down stairs.
    const auto steps = [&](std::initializer_list<CVector3f> spots) {
        for (const CVector3f& spot : spots)
            if (!faceto(play, testsupport::headingto(hero.position, spot)) ||
                !walkto(play, spot, {platform::key_up, platform::key_shift}, 20.0f))
                return false;
        return true;
    };
    // The bars up high. The low wall: south round the crates and west along the grass beyond
    // them, to a spot in line with the steps at its west end; up them from their foot and along its
    // top to the bar, then back down them.
    ASSERT_TRUE(steps({{-450.0f, 0.0f, 860.0f}, {-930.0f, 0.0f, 860.0f}, {-930.0f, 0.0f, 470.0f}, {-930.0f, 0.0f, 360.0f},
                       {-930.0f, 200.0f, 20.0f}}))
        << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
    EXPECT_NEAR(feetheight(hero), 201.0f, 2.0f) << "up on the low wall";
    ASSERT_TRUE(take({-850.0f, 201.0f, 20.0f})) << "on the low wall";
    ASSERT_TRUE(steps({{-930.0f, 200.0f, 20.0f}, {-930.0f, 0.0f, 360.0f}}))
        << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;

    // The deck: round the crates by their south side and north between the course's walls and
    // the path, up the terrace's stairs from the yard, across the terrace and up the deck's
    // steps along its south face to the bar.
    ASSERT_TRUE(via({{-930.0f, 0.0f, 470.0f}, {-930.0f, 0.0f, 860.0f}, {-150.0f, 0.0f, 860.0f}, {-150.0f, 0.0f, 0.0f},
                     {-1050.0f, 0.0f, -540.0f}}))
        << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
    ASSERT_TRUE(steps({{-1050.0f, 150.0f, -880.0f}, {-1250.0f, 150.0f, -880.0f}, {-1250.0f, 300.0f, -1250.0f}}))
        << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;
    EXPECT_NEAR(feetheight(hero), 301.0f, 2.0f) << "up on the deck";
    ASSERT_TRUE(take({-1350.0f, 301.0f, -1300.0f})) << "on the deck";

    // Back down both flights to the yard.
    ASSERT_TRUE(steps({{-1250.0f, 300.0f, -1250.0f}, {-1250.0f, 150.0f, -880.0f}, {-1050.0f, 150.0f, -880.0f},
                       {-1050.0f, 0.0f, -540.0f}}))
        << hero.position.x << ", " << feetheight(hero) << ", " << hero.position.z;

    // The tower: across the yard to the ivy on its west face, D takes hold of the ivy, Up with
    // D climbs it and over its rim onto the top, and along it to the bar.
    ASSERT_TRUE(via({{-400.0f, 0.0f, -500.0f}, {700.0f, 0.0f, -900.0f}, {700.0f, 0.0f, -1175.0f}}));
    ASSERT_TRUE(climbivy(play, {900.0f, 0.0f, -1175.0f}, kPi / 2, 350.0f)) << "up the ivy";
    EXPECT_EQ(play.app().levelfinishedtime, 0u) << "not before the last bar";
    ASSERT_TRUE(take({1100.0f, 351.0f, -1400.0f})) << "on the tower";

    EXPECT_EQ(hero.animmodelaccess.valuables.worth, 6000u);
    testsupport::expectlevelfinishes(play, "Tolvan2");
    if (HasFatalFailure())
        return;
    CGuiEngine& gui = play.app().guiengine;
    gui.loadlevellist();
    const auto row = std::find(gui.levelnames_vec.begin(), gui.levelnames_vec.end(), "Tolvan2");
    ASSERT_NE(row, gui.levelnames_vec.end());
    EXPECT_EQ(gui.levelrowtext(static_cast<std::size_t>(row - gui.levelnames_vec.begin())), "Tolvan2-Finished");
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
