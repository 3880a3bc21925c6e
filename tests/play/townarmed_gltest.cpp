#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "base/random.h"
#include "gui/menulayout.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/gamefolder.h"
#include "tools/sampletownarmed.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;
using testsupport::walkto;
using testsupport::walkupandtake;

float armedflat(const CVector3f& a, const CVector3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool alive(const CNPC& n) { return !n.animmodel.flags[CAnimModel::flag_isdead]; }

// The living armed townsman nearest the hero.
CNPC* nearestarmed(PlayTest& play)
{
    CNPC* best = nullptr;
    for (CNPC& n : play.scene().NPCs_vec)
        if (n.isarmed != 0 && alive(n) &&
            (best == nullptr ||
             armedflat(n.animmodel.position, play.hero().position) < armedflat(best->animmodel.position, play.hero().position)))
            best = &n;
    return best;
}

// The one followed from frame to frame: the civilian, dead or alive, that stands nearest
// where he stood last (the list closes up when others leave).
CNPC* follow(PlayTest& play, CVector3f& last)
{
    CNPC* best = nullptr;
    for (CNPC& n : play.scene().NPCs_vec)
        if (n.isarmed != 0 && armedflat(n.animmodel.position, last) < 150.0f &&
            (best == nullptr || armedflat(n.animmodel.position, last) < armedflat(best->animmodel.position, last)))
            best = &n;
    if (best != nullptr)
        last = best->animmodel.position;
    return best;
}

CVector3f chest(const CNPC& n)
{
    const CAnimModel& body = n.animmodel;
    return body.position + body.bones_vec[static_cast<std::size_t>(body.torsobonesids_vec.at(1))].position;
}

std::int32_t npclegs(const CNPC& n) { return n.animmodel.bones_vec[n.animmodel.legbonesids_vec.at(0)].currid; }
std::int32_t arms(const CNPC& n) { return n.animmodel.bones_vec[n.animmodel.armbonesids_vec.at(0)].currid; }

const CAnimModelAccess::CWeapon& armedweapon(PlayTest& play)
{
    const CAnimModelAccess& carried = play.hero().animmodelaccess;
    return carried.weapons_vec.at(static_cast<std::size_t>(carried.curweapon_index));
}

// The hero's record of weapon type `type`, null when he has none.
const CAnimModelAccess::CWeapon* carriedtype(PlayTest& play, std::int32_t type)
{
    for (const CAnimModelAccess::CWeapon& w : play.hero().animmodelaccess.weapons_vec)
        if (w.weapontype == type)
            return &w;
    return nullptr;
}

// Runs towards the nearest armed townsman, whoever that is from frame to frame, until one is
// `within` units off; then stands. False when none comes that near within `seconds`.
bool closein(PlayTest& play, float within, double seconds = 30.0)
{
    bool there = false;
    for (int i = 0; i < static_cast<int>(seconds * PlayTest::framespersecond) && !there; ++i) {
        const CNPC* n = nearestarmed(play);
        const CVector3f at = play.hero().position;
        there = n != nullptr && armedflat(n->animmodel.position, at) < within;
        float turn = 0.0f;
        if (n != nullptr && !there)
            turn = testsupport::wrappedangle(testsupport::headingto(at, n->animmodel.position) - play.hero().globalrot.angle);
        if (n != nullptr && !there && std::fabs(turn) < 0.6f)
            play.press(platform::key_up);
        else
            play.release(platform::key_up);
        testsupport::steer(play, turn);
        play.frame();
    }
    play.releaseall();
    play.cursor(screenwidth / 2, screenheight / 2);
    play.until(2.0, [&] { return testsupport::legsmotion(play) == ST_STAND; });
    return there;
}

// The current weapon drawn with a press of the left button and, once ready, raised to the
// aim by another; true once it aims.
bool raise(PlayTest& play)
{
    play.cursor(screenwidth / 2, screenheight / 2);
    for (int press = 0; press < 2 && armedweapon(play).state != 4; ++press) {
        play.press(platform::key_mouseleft);
        play.frame();
        play.release(platform::key_mouseleft);
        play.until(3.0, [&] { return armedweapon(play).state == 2 || armedweapon(play).state == 4; });
    }
    return armedweapon(play).state == 4;
}

// A left click on the middle of a menu quad, its corners in window pixels counted up.
void clickquad(PlayTest& play, const CGuiQuad& quad)
{
    const int x = static_cast<int>((quad.corners[0].x + quad.corners[2].x) * 0.5f);
    const int y = static_cast<int>((quad.corners[0].y + quad.corners[2].y) * 0.5f);
    play.cursor(x, screenheight - y);
    play.frame();
    play.click(platform::key_mouseleft);
}

// From the running game as a player goes to another level: Esc brings up the in-game menu,
// Load its list of levels, a click picks the town's row and OK loads it.
bool loadtownfromthemenu(PlayTest& play)
{
    CGuiEngine& gui = play.app().guiengine;
    play.type(platform::key_escape);
    if (gui.menushown == 0)
        return false;
    // The buttons slide in while the cursor rests away from them.
    play.cursor(screenwidth - 1, screenheight - 1);
    play.play(2.0);
    clickquad(play, gui.ingamebutton_quads[2]);
    play.cursor(screenwidth - 1, screenheight - 1);
    play.play(2.0);
    const auto row = std::find(gui.levelnames_vec.begin(), gui.levelnames_vec.end(), "Town");
    if (row == gui.levelnames_vec.end())
        return false;
    const float H = fscreenheight;
    const int step = menulayout::px(menulayout::rowstep, H);
    const int top = menulayout::px(menulayout::panelheight, H) + menulayout::px(menulayout::panelbottom, H);
    const int y = top - static_cast<int>(row - gui.levelnames_vec.begin()) * step - step / 2;
    play.cursor(static_cast<int>(0.5f * fscreenwidth), screenheight - y);
    play.frame();
    play.click(platform::key_mouseleft);
    clickquad(play, gui.ingameloadbutton_quads[0]);
    return play.until(5.0, [&] { return gui.menushown == 0; }) && play.app().runninglevel == "Town";
}

// Begun as a player begins, and on to the town from the in-game menu: the hero walks up the
// main street towards an armed townsman and shoots him dead with his Berettas. Where he fell
// lie his gun, with the rounds he had left in it, and its three magazines in a ring 100 units
// round it; the hero holsters, walks up to them with the use key held and takes the gun and
// then each magazine.
TEST(PlayTownArmed, AKilledArmedOneLeavesHisGunAndMagazinesWhichTheHeroTakes)
{
    PlayTest play{"Tolvan2", PlayTest::Start::begin};
    ASSERT_TRUE(play.loaded());
    ASSERT_TRUE(loadtownfromthemenu(play));
    ASSERT_NEAR(play.hero().position.z, gamefolder::townherostartz, 1.0f);
    CScene& scene = play.scene();
    const std::size_t weaponsbefore = scene.worldaccess.weapons_vec.size();
    const std::size_t packsbefore = scene.worldaccess.ammunitionpacks_vec.size();

    ASSERT_TRUE(play.until(20.0, [&] { return nearestarmed(play) != nullptr; }));
    ASSERT_TRUE(closein(play, 1500.0f));
    CNPC* him = nearestarmed(play);
    ASSERT_NE(him, nullptr);
    CVector3f last = him->animmodel.position;
    const std::int32_t type = him->animmodel.animmodelaccess.weapons_vec.at(0).weapontype;
    const CAmmunitionPackProperties& magazine = scene.worldammunitionpacks_vec.at(static_cast<std::size_t>(type));

    play.type(platform::key_1);
    ASSERT_EQ(armedweapon(play).weapontype, 0);
    ASSERT_TRUE(raise(play)) << armedweapon(play).state;
    std::int32_t rounds = -1;
    for (int k = 0; k < 15; ++k) {
        him = follow(play, last);
        ASSERT_NE(him, nullptr);
        if (!alive(*him))
            break;
        rounds = him->animmodel.animmodelaccess.weapons_vec.at(0).ammunition;
        ASSERT_TRUE(play.aimat(chest(*him), 10.0f)) << k << " legs " << npclegs(*him) << " at " << armedflat(him->animmodel.position, play.hero().position) << " seq " << him->weaponseqstate;
        play.click(platform::key_mouseleft);
        play.frames(8);
    }
    him = follow(play, last);
    ASSERT_NE(him, nullptr);
    ASSERT_FALSE(alive(*him));
    EXPECT_TRUE(him->animmodel.animmodelaccess.weapons_vec.empty());
    EXPECT_EQ(him->animmodel.animmodelaccess.curweapon_index, -1);

    // His gun, and its magazines round it.
    ASSERT_EQ(scene.worldaccess.weapons_vec.size(), weaponsbefore + 1);
    const CScene::CWorldAccess::CWorldWeapon dropped = scene.worldaccess.weapons_vec.back();
    EXPECT_EQ(dropped.weapontype, type);
    EXPECT_EQ(dropped.ammunition, rounds);
    EXPECT_LT(armedflat(dropped.position, him->animmodel.position), 5.0f);
    EXPECT_LT(dropped.position.y, him->animmodel.position.y);
    ASSERT_EQ(scene.worldaccess.ammunitionpacks_vec.size(), packsbefore + 3);
    std::vector<CVector3f> packs;
    for (std::size_t p = packsbefore; p < packsbefore + 3; ++p) {
        const CScene::CWorldAccess::CAmmunitionPack& pack = scene.worldaccess.ammunitionpacks_vec[p];
        EXPECT_EQ(pack.weapontype, type);
        EXPECT_EQ(pack.amount, magazine.fullstock);
        EXPECT_NEAR(armedflat(pack.position, dropped.position), 100.0f, 0.5f);
        packs.push_back(pack.position);
    }

    // Lowered and holstered with the right button, so that the use key takes things.
    play.click(platform::key_mouseright, 1.0 / PlayTest::framespersecond);
    ASSERT_TRUE(play.until(3.0, [&] { return armedweapon(play).state == 2; })) << armedweapon(play).state;
    play.click(platform::key_mouseright);
    ASSERT_TRUE(play.until(3.0, [&] { return armedweapon(play).state == -1; })) << armedweapon(play).state;

    const auto lyingweapons = [&] { return scene.worldaccess.weapons_vec.size(); };
    const auto lyingpacks = [&] { return scene.worldaccess.ammunitionpacks_vec.size(); };
    const CAnimModelAccess::CWeapon* before = carriedtype(play, type);
    const std::size_t sparesbefore = before != nullptr ? before->ammunitionpacks_vec.size() : 0;
    const bool hadit = before != nullptr && before->owned != 0;
    // Over to where he fell at a run, then up to the gun at a walk.
    ASSERT_TRUE(walkto(play, dropped.position, {platform::key_up}, 250.0f));
    ASSERT_TRUE(walkupandtake(play, dropped.position, [&] {
        const CAnimModelAccess::CWeapon* w = carriedtype(play, type);
        return w != nullptr && w->owned != 0 && (!hadit || w->ammunitionpacks_vec.size() > sparesbefore);
    }));
    const CAnimModelAccess::CWeapon* gun = carriedtype(play, type);
    ASSERT_NE(gun, nullptr);
    if (!hadit) {
        // A gun of a new type: his, with the dropped rounds loaded, and in his hand next.
        EXPECT_EQ(gun->ammunition, rounds);
        EXPECT_EQ(&armedweapon(play), gun);
        EXPECT_EQ(lyingweapons(), weaponsbefore);
    }
    const std::size_t spares = gun->ammunitionpacks_vec.size();
    for (const CVector3f& at : packs) {
        const std::size_t lying = lyingpacks();
        ASSERT_TRUE(walkupandtake(play, at, [&] { return lyingpacks() < lying; })) << at.x << ", " << at.z;
    }
    gun = carriedtype(play, type);
    ASSERT_EQ(gun->ammunitionpacks_vec.size(), spares + 3);
    for (std::size_t p = spares; p < spares + 3; ++p)
        EXPECT_EQ(gun->ammunitionpacks_vec[p].ammunition, magazine.fullstock);
    EXPECT_EQ(lyingpacks(), packsbefore);
    play.expectnoboxes();
}

class PlayTownArmedFolk : public testing::Test {
protected:
    void SetUp() override
    {
        gamesrand(35);
        ASSERT_TRUE(play.loaded());
    }
    void TearDown() override { play.expectnoboxes(); }

    PlayTest play{"Town"};
};

// The reaction a hit on bone `b` asks for, by the body part the bone belongs to.
std::int32_t reactionof(std::int32_t b)
{
    return b <= 3 ? ST_RIGHTLEG_SHOT : b <= 7 ? ST_LEFTLEG_SHOT : b <= 10 ? ST_TORSO_SHOT : b <= 20 ? ST_RIGHTARM_SHOT
           : b <= 30 ? ST_LEFTARM_SHOT : ST_HEAD_SHOT;
}

// The hero takes the Uzi and its magazine ahead of the start with the use key, runs up the
// street to an armed townsman and puts a short burst into his knee. The first round makes him
// stagger on the leg it struck; the second, while he staggers, knocks him out: he falls, lies
// still for ten seconds, gets up and stands on his guard, wounded but alive. His gun waits
// while he is down and goes on from where it stood once he is up.
TEST_F(PlayTownArmedFolk, AWoundedArmedOneStaggersPassesOutAndGetsUpOnHisGuard)
{
    const CScene& scene = play.scene();
    const auto lyingweapons = [&] { return scene.worldaccess.weapons_vec.size(); };
    const std::size_t weapons = lyingweapons();
    ASSERT_TRUE(walkupandtake(play, gamefolder::townuzispot, [&] { return lyingweapons() < weapons; }, 15.0));
    ASSERT_EQ(armedweapon(play).weapontype, 3);
    ASSERT_EQ(armedweapon(play).owned, 1);
    const auto lyingpacks = [&] { return scene.worldaccess.ammunitionpacks_vec.size(); };
    const std::size_t packs = lyingpacks();
    ASSERT_TRUE(walkupandtake(play, gamefolder::townuzimagazinespot, [&] { return lyingpacks() < packs; }, 15.0));
    EXPECT_EQ(armedweapon(play).ammunitionpacks_vec.size(), 1u);
    const CWeaponProperties& uzi = scene.worldweapons.at(3);
    ASSERT_GE(uzi.weapongrade, 2) << "a grade that wounds";

    ASSERT_TRUE(play.until(20.0, [&] { return nearestarmed(play) != nullptr; }));
    ASSERT_TRUE(closein(play, 1200.0f));
    CNPC* him = nearestarmed(play);
    ASSERT_NE(him, nullptr);
    CVector3f last = him->animmodel.position;
    ASSERT_TRUE(raise(play)) << armedweapon(play).state;
    him = follow(play, last);
    ASSERT_NE(him, nullptr);
    const CAnimModel& body = him->animmodel;
    ASSERT_TRUE(play.aimat(body.position + body.bones_vec[2].position, 6.0f));

    // Two rounds: the button held over the Uzi's interval and a little more.
    const std::int32_t rounds = armedweapon(play).ammunition;
    std::vector<std::int32_t> seen;
    std::int32_t struck = -1;
    std::int32_t sequence = -2;
    const auto watch = [&] {
        him = follow(play, last);
        if (him == nullptr)
            return;
        const std::int32_t l = npclegs(*him);
        if (seen.empty() || seen.back() != l) {
            seen.push_back(l);
            if (l >= ST_RIGHTLEG_SHOT && l <= ST_HEAD_SHOT && struck < 0)
                struck = him->animmodel.hitbone;
            if (l == ST_PASSINGOUT)
                sequence = him->weaponseqstate;
        }
        // While he staggers or is down his gun does nothing.
        if (l >= ST_RIGHTLEG_SHOT && l <= SQ_PASSOUT_POSTURE && sequence != -2) {
            EXPECT_EQ(him->weaponseqstate, sequence);
        }
    };
    play.press(platform::key_mouseleft);
    for (int f = 0; f < 4; ++f) {
        play.frame();
        watch();
    }
    play.release(platform::key_mouseleft);
    EXPECT_EQ(armedweapon(play).ammunition, rounds - 2);
    play.play(3.0, [&](int) { watch(); });
    ASSERT_NE(him, nullptr);
    ASSERT_GE(seen.size(), 3u) << testing::PrintToString(seen);
    ASSERT_GE(struck, 0) << testing::PrintToString(seen);
    const auto reaction = std::find(seen.begin(), seen.end(), reactionof(struck));
    ASSERT_NE(reaction, seen.end()) << "bone " << struck << ": " << testing::PrintToString(seen);
    ASSERT_NE(reaction + 1, seen.end());
    EXPECT_EQ(*(reaction + 1), ST_PASSINGOUT) << testing::PrintToString(seen);
    EXPECT_EQ(seen.back(), ST_PASSOUT_POSTURE) << testing::PrintToString(seen);
    EXPECT_TRUE(alive(*him));
    EXPECT_LT(him->animmodel.animmodelaccess.health, 100.0f);
    EXPECT_EQ(him->hitbyhero, 1);

    // Lying for ten seconds from his fall; then up, and on his guard.
    const std::uint32_t fell = him->posetime;
    EXPECT_GT(fell, 0u);
    ASSERT_TRUE(play.until(15.0, [&] {
        watch();
        return him == nullptr || npclegs(*him) == ST_FROM_PASSINGOUT;
    }));
    ASSERT_NE(him, nullptr);
    EXPECT_GT(play.tick() - fell, 10000u);
    EXPECT_EQ(him->posetime, 0u);
    ASSERT_TRUE(play.until(4.0, [&] {
        watch();
        return him == nullptr || npclegs(*him) == ST_LEGS_ONGUARD_POSTURE_1 || npclegs(*him) == ST_LEGS_ONGUARD_POSTURE_2;
    })) << testing::PrintToString(seen);
    ASSERT_NE(him, nullptr);
    EXPECT_TRUE(alive(*him));
    EXPECT_TRUE(him->animmodel.flags[CAnimModel::flag_isalerted]);
}

// An armed townsman the hero comes up to goes on his guard, draws and aims at him. The hero
// turns and runs back down the street, well out of his earshot, and turns round to watch him:
// ten quiet seconds after the last alarm the townsman leaves his guard, lowers his gun and
// puts it away (or, one who keeps it drawn, holds it ready again).
TEST_F(PlayTownArmedFolk, AnArmedOneLeftAloneLowersAndHolstersHisGun)
{
    ASSERT_TRUE(play.until(20.0, [&] { return nearestarmed(play) != nullptr; }));
    ASSERT_TRUE(closein(play, 1500.0f));
    CNPC* him = nearestarmed(play);
    ASSERT_NE(him, nullptr);
    CVector3f last = him->animmodel.position;
    ASSERT_TRUE(play.until(10.0, [&] {
        him = follow(play, last);
        return him == nullptr || him->weaponseqstate == 4;
    }));
    ASSERT_NE(him, nullptr);
    const CAnimModelAccess::CWeapon& gun = him->animmodel.animmodelaccess.weapons_vec.at(0);
    const std::int32_t fromtarget = gun.animoids[CAnimModelAccess::CWeapon::animo_fromtarget];
    const std::int32_t pose = gun.animoids[CAnimModelAccess::CWeapon::animo_unholsterpose];
    const std::int32_t holster = gun.animoids[CAnimModelAccess::CWeapon::animo_holster2];
    const bool keepsitdrawn = him->repeatweaponseq != 0;

    // Away down the street at a run, to 3500 units off, and round to face him again.
    const CVector3f there = last;
    ASSERT_TRUE(testsupport::faceto(play, testsupport::headingto(there, play.hero().position)));
    const CVector3f away = play.hero().position + normalised(play.hero().position - there) * 2000.0f;
    ASSERT_TRUE(walkto(play, {away.x, 0.0f, away.z}, {platform::key_up}, 100.0f));
    him = follow(play, last);
    ASSERT_NE(him, nullptr);
    ASSERT_GT(armedflat(him->animmodel.position, play.hero().position), 2000.0f);
    ASSERT_TRUE(testsupport::faceto(play, testsupport::headingto(play.hero().position, him->animmodel.position)));

    // The states his gun goes through and the motions his arms play.
    std::vector<std::int32_t> states, armsmotions;
    ASSERT_TRUE(play.until(30.0, [&] {
        him = follow(play, last);
        if (him == nullptr)
            return true;
        if (states.empty() || states.back() != him->weaponseqstate)
            states.push_back(him->weaponseqstate);
        if (armsmotions.empty() || armsmotions.back() != arms(*him))
            armsmotions.push_back(arms(*him));
        return states.size() > 1 && (him->weaponseqstate == -1 || (keepsitdrawn && him->weaponseqstate == 1));
    })) << testing::PrintToString(states);
    ASSERT_NE(him, nullptr);
    EXPECT_FALSE(him->animmodel.flags[CAnimModel::flag_isalerted]);
    EXPECT_NE(npclegs(*him), ST_LEGS_ONGUARD_POSTURE_1);
    EXPECT_NE(npclegs(*him), ST_LEGS_ONGUARD_POSTURE_2);
    const auto played = [&](std::int32_t m) { return std::find(armsmotions.begin(), armsmotions.end(), m) != armsmotions.end(); };
    EXPECT_TRUE(played(fromtarget)) << testing::PrintToString(armsmotions);
    EXPECT_TRUE(played(pose)) << testing::PrintToString(armsmotions);
    if (keepsitdrawn) {
        EXPECT_EQ(states, (std::vector<std::int32_t>{4, 5, 1})) << "lowered, and ready again";
    } else {
        EXPECT_EQ(states, (std::vector<std::int32_t>{4, 5, 6, 7, -1}));
        EXPECT_TRUE(played(holster)) << testing::PrintToString(armsmotions);
        // Holstered, his upper body goes with his legs again.
        play.frames(2);
        him = follow(play, last);
        ASSERT_NE(him, nullptr);
        EXPECT_EQ(arms(*him), npclegs(*him));
    }
}

} // namespace

} // namespace GAME_TEST_FILE
