#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "anim/animotions.h"
#include "player/pickups.h"
#include "shell/hud.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/gamefolder.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;
using testsupport::standat;
using testsupport::walkandtake;

using testsupport::kPi;

const CScene::CItemPicked* notice(const CScene& scene, std::int32_t code)
{
    for (const CScene::CItemPicked& n : scene.itemspicked_vec)
        if (n.itemcode == code)
            return &n;
    return nullptr;
}

TEST(PlayHeroItems, CtrlAtTheStartTakesTheMissionLetterAndOpensTheReader)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const CAnimModelAccess& carried = play.hero().animmodelaccess;
    ASSERT_EQ(play.scene().worldaccess.letters_vec.size(), 1u);
    play.press(platform::key_control);
    std::vector<std::int32_t> motions;
    play.play(3.0, [&](int) {
        if (motions.empty() || motions.back() != play.hero().bones_vec[0].currid)
            motions.push_back(play.hero().bones_vec[0].currid);
    });
    play.releaseall();
    // The letter lies at his soles: he squats for it.
    EXPECT_NE(std::find(motions.begin(), motions.end(), ST_SQUOTING_TOPICK), motions.end());
    EXPECT_TRUE(play.scene().worldaccess.letters_vec.empty());
    ASSERT_EQ(carried.letters_vec.size(), 1u);
    EXPECT_EQ(carried.curletter_index, 0);
    EXPECT_EQ(carried.letterdisplayengine.readeropen, 1);
    EXPECT_NE(notice(play.scene(), noticecode_letter), nullptr);
    play.expectnoboxes();
}

TEST(PlayHeroItems, CtrlBesideAHealthPackSquatsAndTakesIt)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    // The pack on the grass in the south-west, a stride ahead of him.
    const CVector3f pack{-900, 0, 1100};
    standat(play, pack - CVector3f{0, 0, 150}, 0.0f);
    const std::size_t before = play.scene().worldaccess.smallhealthpacks_vec.size();
    const CAnimModelAccess& carried = play.hero().animmodelaccess;
    std::vector<std::int32_t> motions;
    ASSERT_TRUE(walkandtake(
        play, [&] { return play.scene().worldaccess.smallhealthpacks_vec.size() < before; }, 6.0, &motions));
    EXPECT_NE(std::find(motions.begin(), motions.end(), ST_SQUOTING_TOPICK), motions.end());
    EXPECT_EQ(carried.smallhealthpacks.count, 1u);
    const CScene::CItemPicked* n = notice(play.scene(), noticecode_smallhealthpacks);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->count, 1);
    // He stands up again.
    play.play(3.0);
    EXPECT_EQ(play.hero().bones_vec[0].currid, ST_STAND);
    play.expectnoboxes();
}

struct ItemCase {
    const char* name;
    CVector3f item;   // where it lies
    float angle;      // his heading as he walks up to it
    std::function<std::size_t(const CScene&)> lying;
    std::int32_t notice;
};

class PlayHeroPickup : public testing::TestWithParam<ItemCase> {};

// Walking up to an item with Ctrl held takes it with its notice in the heads-up display.
TEST_P(PlayHeroPickup, WalkingUpWithCtrlTakesItWithItsNotice)
{
    const ItemCase& c = GetParam();
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CVector3f facing{std::sin(c.angle), 0.0f, std::cos(c.angle)};
    standat(play, CVector3f{c.item.x, 0.0f, c.item.z} - facing * 150.0f, c.angle);
    const std::size_t before = c.lying(play.scene());
    ASSERT_TRUE(walkandtake(play, [&] { return c.lying(play.scene()) < before; }, 6.0));
    const CScene::CItemPicked* n = notice(play.scene(), c.notice);
    ASSERT_NE(n, nullptr);
    EXPECT_GT(n->count, 0);
    play.expectnoboxes();
}

INSTANTIATE_TEST_SUITE_P(
    Tolvan2, PlayHeroPickup,
    testing::Values(
        ItemCase{"shotgun", {900, 1, 600}, kPi / 2, [](const CScene& s) { return s.worldaccess.weapons_vec.size(); },
                 noticecode_weapon + 2},
        ItemCase{"uzimagazine", {-250, 1, -600}, kPi, [](const CScene& s) { return s.worldaccess.ammunitionpacks_vec.size(); },
                 noticecode_ammunition + 3},
        ItemCase{"backpack", gamefolder::westbackpackspot, -kPi / 2, [](const CScene& s) { return s.worldaccess.backpacks_vec.size(); },
                 noticecode_backpack},
        ItemCase{"goldbar", {-450, 1, 450}, 0.0f, [](const CScene& s) { return s.worldaccess.valuables_vec.size(); },
                 noticecode_valuables}),
    [](const testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

// Every item lying in the yard is drawn when he stands a little way off looking at it: each
// is in the visible list of its kind once its leaf is in view.
TEST(PlayHeroItems, EveryItemOfTheYardIsSeenFromNearby)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    struct Seen {
        const char* kind;
        std::vector<CVector3f> spots;
        std::vector<std::uint32_t> CScene::*visible;
    };
    const auto spots = [](const auto& placements) {
        std::vector<CVector3f> at;
        for (const auto& p : placements)
            at.push_back(p.position);
        return at;
    };
    const CScene::CWorldAccess& w = play.scene().worldaccess;
    const std::vector<Seen> kinds = {
        {"weapon", spots(w.weapons_vec), &CScene::visibleweapons_vec},
        {"backpack", spots(w.backpacks_vec), &CScene::visiblebackpacks_vec},
        {"ammunition", spots(w.ammunitionpacks_vec), &CScene::visibleammunitionpacks_vec},
        {"health pack", spots(w.smallhealthpacks_vec), &CScene::visiblesmallhealthpacks_vec},
        {"valuable", spots(w.valuables_vec), &CScene::visiblevaluables_vec},
    };
    for (const Seen& kind : kinds) {
        for (std::uint32_t i = 0; i < kind.spots.size(); ++i) {
            // From the side of the yard's middle, on the ground.
            const CVector3f item = kind.spots[i];
            const CVector3f towardmiddle = normalised(CVector3f{-item.x, 0.0f, -item.z});
            const CVector3f feet = CVector3f{item.x, 0.0f, item.z} + towardmiddle * 450.0f;
            // A player walks to each spot, and setting off turns the camera back behind him;
            // placed there, he would keep the swing the camera took at an earlier spot where
            // something stood behind him (the low wall's steps) and look past the item.
            play.scene().camera.orbitrotation = CQuaternion{};
            standat(play, feet, std::atan2(-towardmiddle.x, -towardmiddle.z));
            const std::vector<std::uint32_t>& visible = play.scene().*kind.visible;
            EXPECT_NE(std::find(visible.begin(), visible.end(), i), visible.end())
                << kind.kind << " " << i << " at " << item.x << ", " << item.y << ", " << item.z;
        }
    }
}

// Every gold bar of the yard, each from where a player reaches it: on the terrace deck, on
// the low wall, in the shed (from its doorways' line), on the tower, on the grass, on the 150
// platform.
TEST(PlayHeroItems, TakingEveryGoldBarFinishesTheLevel)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    std::remove("ldata.lbn");
    struct Bar {
        CVector3f at;
        float angle;
    };
    const std::vector<Bar> bars = {{{-1350, 300, -1300}, kPi / 2}, {{-850, 200, 20}, kPi / 2}, {{900, 0, 700}, kPi / 2},
                                   {{1100, 350, -1400}, kPi / 2},  {{-450, 0, 450}, 0.0f},      {{590, 150, 1250}, 0.0f}};
    const auto lying = [&] { return play.scene().worldaccess.valuables_vec.size(); };
    ASSERT_EQ(lying(), bars.size());
    for (const Bar& bar : bars) {
        SCOPED_TRACE(bar.at.x);
        const CVector3f facing{std::sin(bar.angle), 0.0f, std::cos(bar.angle)};
        standat(play, bar.at - facing * 120.0f, bar.angle);
        const std::size_t before = lying();
        ASSERT_TRUE(walkandtake(play, [&] { return lying() < before; }, 6.0));
    }
    EXPECT_EQ(play.hero().animmodelaccess.valuables.worth, 6000u);
    const CScene::CItemPicked* n = notice(play.scene(), noticecode_valuables);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->count, 6000);

    testsupport::expectlevelfinishes(play, "Tolvan2");
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
