#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "anim/animotions.h"
#include "player/itemkinds.h"
#include "player/pickups.h"
#include "player/playercontrol.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/gamefolder.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;
using testsupport::walkupandtake;

using testsupport::kPi;

bool noticed(const CScene& scene, std::int32_t code)
{
    for (const CScene::CItemPicked& n : scene.itemspicked_vec)
        if (n.itemcode == code)
            return true;
    return false;
}

// In the dusk yard, the one with spares: the mission letter, the Berettas ahead of the start and
// the magazine past them taken, he walks on to the second pair lying by the path: the use key
// takes only its rounds, as a spare magazine for the pair he has, and the empty gun stays where
// it lay.
TEST(PlaySecondPickups, ASecondPairOfBerettasGivesASpareMagazine)
{
    PlayTest play("Courtyard");
    ASSERT_TRUE(play.loaded());
    play.frame();
    // The letter at his feet comes first.
    testsupport::readletter(play);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(play.until(3.0, [&] { return testsupport::legsmotion(play) == ST_STAND; }));
    const CScene& scene = play.scene();
    const CAnimModelAccess& carried = play.hero().animmodelaccess;
    const auto& lying = scene.worldaccess.weapons_vec;
    const std::size_t before = lying.size();
    ASSERT_TRUE(walkupandtake(play, gamefolder::startweaponspot, [&] { return lying.size() < before; }));
    ASSERT_EQ(carried.weapons_vec.size(), 1u);
    const CAnimModelAccess::CWeapon& berettas = carried.weapons_vec[0];
    ASSERT_EQ(berettas.weapontype, 0);
    // The magazine further down the path, on his way to the second pair.
    const std::size_t start = berettas.ammunitionpacks_vec.size();
    ASSERT_TRUE(walkupandtake(play, gamefolder::startammospot,
                              [&] { return berettas.ammunitionpacks_vec.size() > start; }));
    const std::size_t packs = berettas.ammunitionpacks_vec.size();

    // The second pair, on the path beside the way down it (the yard turned over).
    const CVector3f spare{-120.0f, 1.0f, 300.0f};
    const auto second = [&]() -> const CScene::CWorldAccess::CWorldWeapon* {
        for (const auto& w : lying)
            if (std::hypot(w.position.x - spare.x, w.position.z - spare.z) < 1.0f)
                return &w;
        return nullptr;
    };
    ASSERT_NE(second(), nullptr);
    const std::int32_t rounds = second()->ammunition;
    ASSERT_GT(rounds, 0);
    ASSERT_TRUE(walkupandtake(play, spare, [&] { return berettas.ammunitionpacks_vec.size() > packs; }, 20.0));
    EXPECT_EQ(carried.weapons_vec.size(), 1u) << "no second record of the type";
    EXPECT_EQ(berettas.ammunitionpacks_vec.back().ammunition, rounds);
    EXPECT_TRUE(noticed(scene, noticecode_ammunition + 0));
    ASSERT_NE(second(), nullptr) << "the empty gun stays";
    EXPECT_EQ(second()->ammunition, 0);
    // Standing over it, he has it within reach, but a press gives nothing now: no hint shows.
    testsupport::standat(play, {spare.x, 0.0f, spare.z}, 0.0f);
    const std::optional<ItemInReach> inreach = itemwithinreach(scene, play.hero());
    ASSERT_TRUE(inreach);
    EXPECT_EQ(inreach->kind, itemkind_weapon);
    EXPECT_FALSE(itemtotake(scene, play.hero()));
    play.expectnoboxes();
}

// The backpack by the west wall taken, he carries it on his back: it hangs at his chest bone,
// behind him, and goes along with him as he walks and turns.
TEST(PlaySecondPickups, TheBackpackTakenHangsOnHisBack)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CVector3f pack = gamefolder::westbackpackspot;
    testsupport::standat(play, {pack.x + 150.0f, 0.0f, pack.z}, -kPi / 2);
    const CAnimModel& hero = play.hero();
    const CAnimModelAccess& carried = hero.animmodelaccess;
    ASSERT_TRUE(testsupport::walkandtake(play, [&] { return !carried.backpacks_vec.empty(); }, 6.0));
    const auto onhisback = [&] {
        const CAnimModelAccess::CBackPack& bag = carried.backpacks_vec.front();
        EXPECT_EQ(bag.linkbone, samplelevel::kChest);
        ASSERT_FALSE(bag.renderverts_vec.empty());
        CVector3f middle;
        for (const CToRenderVertData& v : bag.renderverts_vec)
            middle += v.position * (1.0f / static_cast<float>(bag.renderverts_vec.size()));
        const CVector3f chest = hero.position + hero.bones_vec[samplelevel::kChest].position;
        const CVector3f forward{std::sin(hero.globalrot.angle), 0.0f, std::cos(hero.globalrot.angle)};
        EXPECT_LT(length(middle - chest), 45.0f) << "at his chest";
        EXPECT_LT(dot(middle - chest, forward), -5.0f) << "behind him";
    };
    play.play(2.0);
    onhisback();
    ASSERT_TRUE(testsupport::walkto(play, {-900.0f, 0.0f, 300.0f}, {platform::key_up, platform::key_shift}, 30.0f));
    onhisback();
    ASSERT_TRUE(testsupport::faceto(play, 0.0f));
    onhisback();
    EXPECT_TRUE(noticed(play.scene(), noticecode_backpack));
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
