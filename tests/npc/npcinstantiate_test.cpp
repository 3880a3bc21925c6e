/*
 * Checks the civilian that instantiatenpc adds to a scene: its template, weapon, heading, activity
 * and motions, and the spawn counters. The generator is seeded before each call, and the next draw
 * afterwards is compared with drawafter for the same seed, which proves how many draws the call
 * used. Expected random choices are found by replaying the same draws in the same order, so a
 * change in the order or number of draws inside the call breaks these tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/random.h"
#include "npc/npcspawn.h"
#include "scene/scene.h"
#include "support/populationworld.h"

namespace GAME_TEST_FILE {

namespace {

using popworld::civilian;

constexpr std::uint32_t kSpawnTick = 70000;
// Cell (30, 30) in a grid 60 cells wide, at index 30 + 30 * 60 = 1830.
constexpr std::uint32_t kCell = 30 + 30 * 60;

CWeaponProperties weapontemplate(std::int32_t type)
{
    CWeaponProperties w;
    w.weapontype = type;
    w.holsterbone_id = 3;
    w.unholsterbone_id = 25;
    // This value and the next are picked for the conversion to whole numbers: 300.7 must become a
    // shot interval of 300, and a damage that is not a number must become 0.
    w.regeneratetime = 300.7f;
    w.healthimpact = std::numeric_limits<float>::quiet_NaN();
    w.holsterbone_offset_hel = {1.0f, 2.0f, 3.0f};
    w.unholsterbone_offset_hel = {4.0f, 5.0f, 6.0f};
    w.billboardeffxpoint = {7.0f, 8.0f, 9.0f};
    w.unholster1_animo = 101;
    w.firing_animo = 110;
    // Two axes here and four below, although a spawned weapon holds three: the short list is
    // filled up with a default vector and the long one loses its last entry.
    w.holsterbone_xyzaxes_hel_vec = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    w.unholsterbone_xyzaxes_hel_vec = {{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}};
    return w;
}

CScene armedlevel()
{
    CScene scene = popworld::spawnlevel();
    // The templates at 1 and 3, of kinds 0 and 2, are the ones an armed spawn may choose from;
    // kinds 1 and 3 must be passed over.
    scene.NPC_templates_vec = {civilian(1), civilian(0), civilian(3), civilian(2)};
    scene.NPC_templates_vec[3].animmodel.animmodelaccess.weapons_vec.emplace_back().weapontype = 4;
    scene.worldweapons = {weapontemplate(2), weapontemplate(1)};
    // 5e9 is more than 32 bits can hold (about 4.29e9), so the interval falls back to 0; the
    // damage of -12.9 below is cut to -12, not rounded to -13.
    scene.worldweapons[1].regeneratetime = 5e9f;
    scene.worldweapons[1].healthimpact = -12.9f;
    // Indices into worldweapons, which may repeat. The spawn shuffles this list in place and uses
    // the entry that ends up first.
    scene.weaponpicks_vec = {0, 1, 1, 0, 1};
    // One pack template of type 0 and two of type 1. A type 1 weapon must take 30 from the earlier
    // one and not 99, while a type 2 weapon finds no match and gets no ammunition.
    CAmmunitionPackProperties a;
    a.weapontype = 0;
    a.fullstock = 11;
    scene.worldammunitionpacks_vec.push_back(a);
    a.weapontype = 1;
    a.fullstock = 30;
    scene.worldammunitionpacks_vec.push_back(a);
    a.fullstock = 99;
    scene.worldammunitionpacks_vec.push_back(a);
    return scene;
}

// The draw after `draws` draws from seed `seed`.
int drawafter(std::uint32_t seed, int draws)
{
    gamesrand(seed);
    for (int k = 0; k < draws; ++k)
        gamerand();
    return gamerand();
}

TEST(Instantiation, ArmedCivilianFromTheShuffledMenWithAWeaponFromTheShuffledPicks)
{
    CScene scene = armedlevel();
    std::vector<std::uint32_t> men{1, 3};
    std::vector<std::uint32_t> picks = scene.weaponpicks_vec;
    // A dry run of the spawn's draws: shuffle the men, shuffle the picks, then test for an odd
    // draw. The order matters, since each step starts from the generator state the last one left.
    gamesrand(21);
    gameshuffle(men);
    gameshuffle(picks);
    const bool odd = (gamerand() & 1) != 0;

    gamesrand(21);
    const std::size_t at = instantiatenpc(scene, kSpawnTick, kCell, 0.0f, true, true);
    // Read into a local first, because drawafter reseeds the generator that this draw must come
    // from.
    const int next = gamerand();
    // Shuffling n entries takes n - 1 draws: 1 for two men and 4 for five picks. With the odd test
    // and the activity that makes 7, so the next draw must be the eighth.
    EXPECT_EQ(next, drawafter(21, 1 + 4 + 1 + 1)) << "men, picks, odd test, activity";
    ASSERT_EQ(at, 0u);
    const CNPC& npc = scene.NPCs_vec[at];
    EXPECT_EQ(npc.npctype, scene.NPC_templates_vec[men.front()].npctype);
    EXPECT_EQ(scene.weaponpicks_vec, picks) << "the new order stays";
    EXPECT_EQ(npc.isarmed, 1);
    EXPECT_EQ(npc.weaponseqstate, odd ? 1 : -1);
    EXPECT_EQ(npc.repeatweaponseq, odd ? 1 : 0);
    // An armed spawn raises this counter alone; when it falls back to a plain civilian,
    // plainspawned goes up instead.
    EXPECT_EQ(scene.npcspawndata.armedspawned, 2.0f);
    EXPECT_EQ(scene.npcspawndata.plainspawned, 1.0f);

    const CAnimModelAccess& access = npc.animmodel.animmodelaccess;
    EXPECT_EQ(access.curweapon_index, 0);
    const CAnimModelAccess::CWeapon& w = access.weapons_vec.back();
    const CWeaponProperties& p = scene.worldweapons[picks.front()];
    EXPECT_EQ(w.owned, 1);
    EXPECT_EQ(w.template_index, static_cast<std::int32_t>(picks.front()));
    EXPECT_EQ(w.holsterbone, 3);
    EXPECT_EQ(w.handbone, 25);
    EXPECT_EQ(w.weapontype, p.weapontype);
    EXPECT_EQ(w.holsteroffset, p.holsterbone_offset_hel);
    EXPECT_EQ(w.handoffset, p.unholsterbone_offset_hel);
    EXPECT_EQ(w.effectpoint, p.billboardeffxpoint);
    EXPECT_EQ(w.animoids[0], 101);
    EXPECT_EQ(w.animoids[9], 110);
    EXPECT_EQ(w.meshtexture, 0u) << "a mesh without a texture frame";
    EXPECT_EQ(w.holsteraxes_vec, (std::vector<CVector3f>{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {}}));
    EXPECT_EQ(w.handaxes_vec, (std::vector<CVector3f>{{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}));
    // The shuffle decides which of the two weapon templates is used, so the expected numbers
    // depend on the type that came up.
    if (p.weapontype == 1) {
        EXPECT_EQ(w.shotinterval, 0) << "beyond 32 bits";
        EXPECT_EQ(w.damage, -12) << "toward zero";
        EXPECT_EQ(w.ammunition, 30) << "the first of two ammunition templates of the type";
        EXPECT_EQ(w.ammunitionpacks_vec,
                  (std::vector<CAnimModelAccess::CWeapon::CAmmunitionPack>(3, {1, 30, 1})));
    } else {
        EXPECT_EQ(w.shotinterval, 300);
        EXPECT_EQ(w.damage, 0) << "not a number";
        EXPECT_EQ(w.ammunition, 0);
        EXPECT_TRUE(w.ammunitionpacks_vec.empty());
    }
}

// Kinds of the templates in the level, and whether it keeps its weapon templates. One case lacks
// men and the other lacks weapons, so either shortage alone must lead to the fallback.
struct FallbackCase {
    const char* name;
    std::vector<std::int32_t> kinds;
    bool weapons;
};

class ArmedFallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(ArmedFallback, PlainCivilianWithoutMenOrWeapons)
{
    const FallbackCase& c = GetParam();
    CScene scene = armedlevel();
    scene.NPC_templates_vec.clear();
    for (std::int32_t kind : c.kinds)
        scene.NPC_templates_vec.push_back(civilian(kind));
    if (!c.weapons)
        scene.worldweapons.clear();
    gamesrand(5);
    instantiatenpc(scene, kSpawnTick, kCell, 0.0f, true, true);
    const int next = gamerand();
    // Neither shuffle nor the odd test may cost a draw when the spawn falls back.
    EXPECT_EQ(next, drawafter(5, 2)) << "template and activity";
    EXPECT_EQ(scene.NPCs_vec.back().isarmed, 0);
    EXPECT_TRUE(scene.NPCs_vec.back().animmodel.animmodelaccess.weapons_vec.empty());
    EXPECT_EQ(scene.npcspawndata.plainspawned, 2.0f);
    EXPECT_EQ(scene.npcspawndata.armedspawned, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, ArmedFallback,
                         testing::Values(FallbackCase{"womenAndChildren", {1, 3, 4}, true},
                                         FallbackCase{"noWeaponTemplates", {2}, false}),
                         [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

TEST(Instantiation, CommonStateAndHeadingTurnedByTheFacing)
{
    CScene scene = popworld::spawnlevel();
    // The template's lifetime must not carry over: the spawned civilian gets 10000 instead.
    scene.NPC_templates_vec.front().lifetime = 0xFFFFFFFFu;
    scene.NPC_templates_vec.front().walkwaittime = 777;
    gamesrand(3);
    // The second draw after the seed, which decides the activity; the first one chooses the
    // template. Since drawafter moves the generator on, the seed is set again before the spawn.
    const int draw = drawafter(3, 1);
    gamesrand(3);
    const CNPC& npc = scene.NPCs_vec[instantiatenpc(scene, kSpawnTick, kCell, 1.5707964f, false, true)];
    EXPECT_EQ(npc.path_vec, (std::vector<CVector2ui>{{30, 30}}));
    EXPECT_EQ(npc.currentcell, (CVector2ui{30, 30}));
    EXPECT_EQ(npc.lastseentime, kSpawnTick);
    EXPECT_EQ(npc.waitstarttime, kSpawnTick);
    EXPECT_EQ(npc.lifetime, 10000u);
    EXPECT_EQ(npc.walkwaittime, 777u) << "a walker keeps its template's";
    EXPECT_EQ(npc.properties.iswalker, 1);
    const bool slow = (draw & 1) != 0;
    EXPECT_EQ(npc.activity, slow ? NPC_SLOWRUN : NPC_WALK);
    EXPECT_EQ(npc.animmodel.legsmotion, slow ? 9 : 3);
    EXPECT_EQ(npc.animmodel.headmotion, slow ? 9 : 3);
    EXPECT_TRUE(npc.autoanimchange.animchangedata_vec.empty());
    const CQuaternion& q = npc.animmodel.globalrot.rotation;
    // A quarter turn about y: the quaternion holds cos and sin of half the angle, and both are
    // 0.7071 for pi / 4.
    EXPECT_NEAR(q.w, 0.70710677f, 1e-7f);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_NEAR(q.y, 0.70710677f, 1e-7f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(npc.animmodel.globalrot.angle, 0.0f);
}

// With `rules` animation change rules in the template, a draw that leaves remainder k must give
// this activity, posture and motion, and leave `rulesleft` rules on the civilian.
struct ActivityCase {
    const char* name;
    std::size_t rules;
    std::size_t k;
    std::int32_t activity;
    std::int32_t posture;
    std::int32_t slots;
    std::size_t rulesleft;
};

class StationaryActivity : public testing::TestWithParam<ActivityCase> {};

// Rules based on 189, 190, 191, 176, 189 (as many as the case has). The draw past the three
// standing activities, and a template without rules, keep the template's motions.
TEST_P(StationaryActivity, ByTheDrawModuloTheRules)
{
    const ActivityCase& c = GetParam();
    const std::vector<std::int32_t> bases{189, 190, 191, NONE, 189};
    CScene scene = popworld::spawnlevel();
    scene.NPC_templates_vec = {civilian(1, std::vector<std::int32_t>(bases.begin(), bases.begin() + c.rules))};
    std::uint32_t seed = 1;
    // Finds the first seed whose second draw, the activity one, leaves remainder k. The test for
    // zero rules comes first, since the modulo would otherwise divide by zero.
    while (c.rules != 0 && static_cast<std::size_t>(drawafter(seed, 1)) % c.rules != c.k)
        ++seed;
    gamesrand(seed);
    const CNPC& npc = scene.NPCs_vec[instantiatenpc(scene, kSpawnTick, kCell, 0.0f, false, false)];
    const int next = gamerand();
    // Two draws are used in each case, even by a template without rules.
    EXPECT_EQ(next, drawafter(seed, 2));
    EXPECT_EQ(npc.properties.iswalker, 0);
    EXPECT_EQ(npc.walkwaittime, 10000u);
    EXPECT_EQ(npc.activity, c.activity);
    EXPECT_EQ(npc.animmodel.posture, c.posture);
    EXPECT_EQ(npc.animmodel.legsmotion, c.slots);
    EXPECT_EQ(npc.animmodel.armsmotion, c.slots);
    const CAnimModel& body = npc.animmodel;
    // The motion has to reach the bones as well as the model's group fields; a leg bone and a head
    // bone stand for the rest.
    EXPECT_EQ(body.bones_vec[body.legbonesids_vec.front()].currid, c.slots);
    EXPECT_EQ(body.bones_vec[body.headbonesids_vec.back()].currid, c.slots);
    EXPECT_EQ(npc.autoanimchange.animchangedata_vec.size(), c.rulesleft);
}

// Base 189 occurs twice among the five rules, so drawing it leaves two of them, while 190 and 191
// leave one each.
INSTANTIATE_TEST_SUITE_P(
    Table, StationaryActivity,
    testing::Values(ActivityCase{"first", 5, 0, 189, 0, 189, 2}, ActivityCase{"second", 5, 1, 190, 2, 190, 1},
                    ActivityCase{"third", 5, 2, 191, 2, 191, 1}, ActivityCase{"past", 5, 3, 188, 0, ST_STAND, 1},
                    ActivityCase{"oneRule", 1, 0, 189, 0, 189, 1}, ActivityCase{"noRules", 0, 0, 188, 0, ST_STAND, 0}),
    [](const testing::TestParamInfo<ActivityCase>& info) { return std::string(info.param.name); });

}  // namespace

} // namespace GAME_TEST_FILE
