#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless/headless.h"
#include "anim/animotions.h"
#include "player/itemkinds.h"
#include "player/playercontrol.h"
#include "player/usekey.h"
#include "scene/scene.h"
#include "tests/geometry/support/collisionworld.h"
#include "tests/player/support/heroworld.h"
#include "tests/player/support/pickuplevel.h"

namespace GAME_TEST_FILE {

namespace {

using namespace pickuptest;
constexpr std::uint32_t kUseNow = 500000;

// The pickup level with a hero whose position is his centre (0, 90, 0): ellipsoid
// semi-axes 30, 90, 30, main box x and z -30..30, y 0..180, facing +z. Ctrl is held.
struct UseKey : ::testing::Test {
    CScene s = level();
    void SetUp() override
    {
        platform::headless::reset();
        s.hero = collisionworld::makecharacter({0, 90, 0}, {30, 90, 30});
        heroworld::addbones(s.hero);
        platform::headless::setkey(platform::key_control, true);
    }
    void TearDown() override { platform::headless::reset(); }

    // A visible placement of `kind` at `at`.
    std::size_t item(std::int32_t kind, const CVector3f& at, std::int32_t templ = 0)
    {
        const std::size_t p = kind == itemkind_weapon ? placeweapon(s, templ, 5) : place(s, kind, 0, templ);
        visitplacements(s.worldaccess, kind, [&](auto& v) { v[p].position = at; });
        (s.*itemkindlist(kind).visiblelist).push_back(static_cast<std::uint32_t>(p));
        return p;
    }
    // The visible list as the next frame's culling rebuilds it: every placement of the kind.
    void relist(std::int32_t kind)
    {
        std::vector<std::uint32_t>& visible = s.*itemkindlist(kind).visiblelist;
        visible.clear();
        for (std::uint32_t p = 0; p < count(kind); ++p)
            visible.push_back(p);
    }
    std::size_t count(std::int32_t kind)
    {
        return visitplacements(s.worldaccess, kind, [](auto& v) { return v.size(); });
    }
    void legs(std::int32_t motion, std::int32_t arms)
    {
        for (std::uint32_t b : s.hero.legbonesids_vec)
            s.hero.bones_vec[b].currid = motion;
        s.hero.bones_vec[s.hero.armbonesids_vec.front()].currid = arms;
    }
    CPhyscAnimModel_Door& door(const CVector3f& hinge, std::int32_t state = 0, std::int32_t nextdir = -1)
    {
        CPhyscAnimModel_Door& d = s.scenedoors.emplace_back();
        d.modelex.model.nodeposition = hinge;
        d.state = state;
        d.nextdir = nextdir;
        s.visibledoors_vec.push_back(static_cast<std::uint32_t>(s.scenedoors.size() - 1));
        return d;
    }
    void use() { pickupworlditems(s, s.hero, kUseNow); }
    // A fresh press of the use key: let go for a frame first.
    void press()
    {
        platform::headless::setkey(platform::key_control, false);
        use();
        platform::headless::setkey(platform::key_control, true);
        use();
    }
};

TEST_F(UseKey, GateNeedsCtrlTheUpperBodyInStepAndAnAllowedMotion)
{
    item(itemkind_valuable, {0, 90, 20});
    struct Case {
        bool ctrl;
        std::int32_t legs, arms;
        bool taken;
    };
    for (const Case c : {Case{false, 0, 0, false}, Case{true, 0, 5, false}, Case{true, 9, 9, false},
                         Case{true, 45, 45, false}, Case{true, 105, 105, false}, Case{true, 116, 116, false},
                         Case{true, 114, 114, true}}) {
        SCOPED_TRACE(c.legs);
        platform::headless::setkey(platform::key_control, c.ctrl);
        legs(c.legs, c.arms);
        use();
        EXPECT_EQ(count(itemkind_valuable), c.taken ? 0u : 1u);
    }
}

TEST_F(UseKey, KindOrderOutranksDistanceAndTheListOrderRulesWithinAKind)
{
    item(itemkind_valuable, {0, 90, 5});
    item(itemkind_smallhealthpack, {0, 90, 35});
    item(itemkind_smallhealthpack, {0, 90, 25});
    use();
    EXPECT_EQ(count(itemkind_valuable), 1u);
    ASSERT_EQ(count(itemkind_smallhealthpack), 1u);
    EXPECT_FLOAT_EQ(s.worldaccess.smallhealthpacks_vec[0].position.z, 25.0f);
    relist(itemkind_smallhealthpack);
    use();
    EXPECT_EQ(count(itemkind_smallhealthpack), 0u);
    use();
    EXPECT_EQ(count(itemkind_valuable), 0u);
}

TEST_F(UseKey, ReachSphereAndBoxMarginEdges)
{
    struct Case {
        CVector3f at;
        bool taken;
    };
    // r^2 + 441 = 8541; the box's faces at x = +-30, y = 0 and 180, z = +-30.
    for (const Case c : {Case{{0, 182.4f, 0}, true}, Case{{0, 182.5f, 0}, false}, Case{{39.9f, 90, 0}, true},
                         Case{{40.0f, 90, 0}, false}, Case{{0, 90, -39.9f}, true}}) {
        SCOPED_TRACE(c.at.x + c.at.y + c.at.z);
        s.worldaccess.valuables_vec.clear();
        s.visiblevaluables_vec.clear();
        s.octreenodes_vec[0].worldaccess_valuables_index_vec.clear();
        item(itemkind_valuable, c.at);
        use();
        EXPECT_EQ(count(itemkind_valuable), c.taken ? 0u : 1u);
    }
}

TEST_F(UseKey, AnIgnoredItemLetsTheSearchGoOn)
{
    item(itemkind_valuable, {40, 90, 0});
    item(itemkind_valuable, {0, 90, 20});
    use();
    ASSERT_EQ(count(itemkind_valuable), 1u);
    EXPECT_FLOAT_EQ(s.worldaccess.valuables_vec[0].position.x, 40.0f);
}

TEST_F(UseKey, FortyFiveBelowIsTakenAtOnceFortyFivePointZeroOneStartsTheSquat)
{
    item(itemkind_valuable, {0, 45, 0});
    use();
    EXPECT_EQ(count(itemkind_valuable), 0u);
    EXPECT_EQ(s.hero.legsmotion, ST_STAND);

    item(itemkind_valuable, {0, 44.99f, 0}, 1);
    s.hero.flags[CAnimModel::flag_collisiontest] = 1;
    use();
    EXPECT_EQ(count(itemkind_valuable), 1u);
    const CScene::CSt_Squoting_ToPick_Keeper& k = s.squotingtopick;
    EXPECT_EQ(k.done, 0);
    EXPECT_EQ(k.kind, itemkind_valuable);
    EXPECT_EQ(k.templateindex, 1);
    EXPECT_EQ(k.placementindex, 0);
    const CAnimModel& h = s.hero;
    EXPECT_EQ(h.flags[CAnimModel::flag_collisiontest], 0);
    EXPECT_EQ(h.bones_vec[0].switchrequest, 1);
    for (std::int32_t slot : {h.legsmotion, h.torsomotion, h.armsmotion, h.headmotion})
        EXPECT_EQ(slot, ST_SQUOTING_TOPICK);
    for (const CBone& b : h.bones_vec)
        EXPECT_EQ(b.animotions_vec[0].finished, 1);
}

TEST_F(UseKey, OnlyStandingMotionsSquatForALowItem)
{
    item(itemkind_valuable, {0, 10, 0});
    item(itemkind_valuable, {0, 10, 5});
    for (std::int32_t motion : {47, 92}) {
        legs(motion, motion);
        relist(itemkind_valuable);
        use();
        EXPECT_EQ(s.hero.legsmotion, ST_STAND);
    }
    EXPECT_EQ(count(itemkind_valuable), 0u);
}

TEST_F(UseKey, AnEmptiedWeaponOfAnOwnedTypeStaysAndKeepsTheDoorShut)
{
    CAnimModelAccess::CWeapon& carried = s.hero.animmodelaccess.weapons_vec.emplace_back();
    carried.owned = 1;
    carried.weapontype = 0;
    carried.template_index = 0;
    s.hero.animmodelaccess.curweapon_index = 0;
    const std::size_t p = item(itemkind_weapon, {0, 90, 20});
    s.worldaccess.weapons_vec[p].ammunition = 0;
    item(itemkind_valuable, {0, 90, 10});
    const CPhyscAnimModel_Door& d = door({0, 90, 100});
    use();
    EXPECT_EQ(count(itemkind_weapon), 1u);
    EXPECT_EQ(count(itemkind_valuable), 1u);
    EXPECT_EQ(d.state, 0);
}

// The item a step or two away that the hint names: the nearest on the ground plan within 150,
// from 150 below to 40 above his pelvis, whatever his motion; one the use key would refuse is
// passed over. The box reach (30 + 10 across) plays no part.
TEST_F(UseKey, TheNearestItemAStepOrTwoAwayIsNamedWhateverHisMotion)
{
    struct Case {
        CVector3f at;
        bool named;
    };
    legs(9, 9);  // running: the use key itself would not work
    for (const Case c : {Case{{0, 0, 149.9f}, true}, Case{{0, 0, 150.0f}, false}, Case{{-106, 0, -106}, true},
                         Case{{0, -60, 100}, true}, Case{{0, -60.1f, 100}, false}, Case{{80, 130, 0}, true},
                         Case{{80, 130.1f, 0}, false}, Case{{0, 500, 0}, false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << " " << c.at.y << " " << c.at.z);
        s.worldaccess.valuables_vec.clear();
        s.visiblevaluables_vec.clear();
        s.octreenodes_vec[0].worldaccess_valuables_index_vec.clear();
        item(itemkind_valuable, c.at);
        const std::optional<ItemInReach> near = itemnearby(s, s.hero);
        ASSERT_EQ(near.has_value(), c.named);
        if (near) {
            EXPECT_EQ(near->kind, itemkind_valuable);
            EXPECT_FLOAT_EQ(near->position.z, c.at.z);
        }
    }

    // Of several, the nearest, whatever its kind; an empty gun of a kind he has is no item to him.
    s.worldaccess.valuables_vec[0].position = {0, 0, 120};
    item(itemkind_smallhealthpack, {0, 0, -60});
    CAnimModelAccess::CWeapon& carried = s.hero.animmodelaccess.weapons_vec.emplace_back();
    carried.owned = 1;
    carried.weapontype = 0;
    // As a gun taken gets it: whether a spare's rounds fit is read off its template.
    carried.template_index = 0;
    s.hero.animmodelaccess.curweapon_index = 0;
    const std::size_t gun = item(itemkind_weapon, {0, 0, 50});
    s.worldaccess.weapons_vec[gun].ammunition = 0;
    std::optional<ItemInReach> near = itemnearby(s, s.hero);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->kind, itemkind_smallhealthpack);
    s.worldaccess.weapons_vec[gun].ammunition = 5;
    near = itemnearby(s, s.hero);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->kind, itemkind_weapon);
}

TEST_F(UseKey, DoorsInFrontNearAndAtRestChangeTheFirstOnly)
{
    struct Case {
        CVector3f hinge;
        std::int32_t state, nextdir, newstate;
    };
    // 30000 is about 173.2 units; the front face is z = 30.
    for (const Case c : {Case{{0, 90, 100}, 0, -1, 1}, Case{{0, 90, 173.0f}, 2, -1, 3}, Case{{0, 90, 100}, 2, 0, 1},
                         Case{{0, 90, 100}, 2, 1, 3}, Case{{0, 90, 174.0f}, 0, -1, 0}, Case{{0, 90, 29}, 0, -1, 0},
                         Case{{0, 90, -100}, 0, -1, 0}, Case{{0, 90, 100}, 1, -1, 1}, Case{{0, 90, 100}, 3, -1, 3}}) {
        SCOPED_TRACE(c.hinge.z);
        s.scenedoors.clear();
        s.visibledoors_vec.clear();
        CPhyscAnimModel_Door& d = door(c.hinge, c.state, c.nextdir);
        d.lasttick = 7;
        press();
        EXPECT_EQ(d.state, c.newstate);
        EXPECT_EQ(d.lasttick, c.newstate != c.state ? static_cast<std::int32_t>(kUseNow - 10) : 7);
    }
    s.scenedoors.clear();
    s.visibledoors_vec.clear();
    door({0, 90, 100}, 1);
    door({0, 90, 120});
    door({0, 90, 110});
    press();
    EXPECT_EQ(s.scenedoors[1].state, 1);
    EXPECT_EQ(s.scenedoors[2].state, 0);

    // Held on, the key works the door again each frame it is at rest: one that stopped open
    // while Ctrl is held closes, one that closed opens again. Walking makes no difference.
    s.scenedoors.clear();
    s.visibledoors_vec.clear();
    CPhyscAnimModel_Door& d = door({0, 90, 100});
    legs(ST_FW_RIGHTFOOT_WALK_CONTINUE, ST_FW_RIGHTFOOT_WALK_CONTINUE);
    use();
    EXPECT_EQ(d.state, 1);
    use();
    EXPECT_EQ(d.state, 1) << "a moving door ignores the key";
    d.state = 2;
    use();
    EXPECT_EQ(d.state, 3) << "stopped open while held";
    d.state = 0;
    use();
    EXPECT_EQ(d.state, 1) << "closed again while held";
}

// The squat under way: legs and root on ST_SQUOTING_TOPICK, the pickup armed for the
// first valuable; each frame gives the root's last rotation key passed.
struct SquatPick : UseKey {
    void SetUp() override
    {
        UseKey::SetUp();
        item(itemkind_valuable, {0, 10, 0});
        item(itemkind_valuable, {0, 10, 5});
        for (CBone& b : s.hero.bones_vec)
            b.currid = ST_SQUOTING_TOPICK;
        s.squotingtopick = {0, itemkind_valuable, 0, 0, 33};
    }
    void frame(std::int32_t rootkey, bool finished = false)
    {
        for (CBone& b : s.hero.bones_vec)
            b.animotions_vec[0].finished = finished ? 1 : 0;
        s.hero.bones_vec[0].animotions_vec[0].transforms.animrot.prevkey = rootkey;
        updateplayerstate(s, kUseNow);
    }
    void expectspent()
    {
        EXPECT_EQ(s.squotingtopick.done, 1);
        EXPECT_EQ(s.squotingtopick.kind, -1);
        EXPECT_EQ(s.squotingtopick.placementindex, -1);
    }
};

TEST_F(SquatPick, TakesOnceAtTheFirstKeyOfTheWindow)
{
    frame(29);
    EXPECT_EQ(count(itemkind_valuable), 2u);
    frame(30);
    EXPECT_EQ(count(itemkind_valuable), 1u);
    EXPECT_FLOAT_EQ(s.worldaccess.valuables_vec[0].position.z, 5.0f);
    expectspent();
    relist(itemkind_valuable);
    frame(31);
    frame(36);
    EXPECT_EQ(count(itemkind_valuable), 1u);
}

// The window is the pick key 33 and three keys either side: the first frame in it takes the
// item, a frame before or past it takes nothing and leaves the pickup armed.
TEST_F(SquatPick, OnlyAKeyWithinThreeOfThePickKeyTakes)
{
    struct Case {
        std::int32_t key;
        bool takes;
    };
    const auto lying = s.worldaccess.valuables_vec;
    for (const Case c : {Case{29, false}, Case{30, true}, Case{33, true}, Case{36, true}, Case{37, false},
                         Case{40, false}}) {
        SCOPED_TRACE(c.key);
        s.worldaccess.valuables_vec = lying;
        relist(itemkind_valuable);
        s.squotingtopick = {0, itemkind_valuable, 0, 0, 33};
        frame(c.key);
        EXPECT_EQ(count(itemkind_valuable), c.takes ? 1u : 2u);
        EXPECT_EQ(s.squotingtopick.kind, c.takes ? -1 : itemkind_valuable);
        EXPECT_EQ(s.squotingtopick.done, c.takes ? 1 : 0);
    }
}

// The frame that finds the squat ended takes nothing, whatever key it passed: a squat that ends
// before the window or lands past it leaves the item lying. He stands again, and the pickup
// waits for the next squat to overwrite it.
TEST_F(SquatPick, ASquatEndingOutsideTheWindowTakesNothing)
{
    for (const std::int32_t last : {20, 33, 40}) {
        SCOPED_TRACE(last);
        s.squotingtopick = {0, itemkind_valuable, 0, 0, 33};
        s.hero.legsmotion = ST_SQUOTING_TOPICK;
        frame(10);
        frame(last, true);
        EXPECT_EQ(count(itemkind_valuable), 2u);
        EXPECT_EQ(s.hero.legsmotion, ST_STAND);
        EXPECT_EQ(s.squotingtopick.done, 0);
        EXPECT_EQ(s.squotingtopick.kind, itemkind_valuable);
    }
}

TEST_F(SquatPick, APlacementIndexPastTheVectorIsIgnored)
{
    s.squotingtopick.placementindex = 2;
    frame(33);
    EXPECT_EQ(count(itemkind_valuable), 2u);
    expectspent();
}

}  // namespace

} // namespace GAME_TEST_FILE
