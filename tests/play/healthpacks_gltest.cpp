#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/gamefolder.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;

// The yard's small health pack on open ground.
constexpr CVector3f groundpack{-900.0f, 1.0f, 1100.0f};

// A tap of `key` as a player makes it (8 frames), then a frame let go.
void tap(PlayTest& play, platform::Key key)
{
    play.press(key);
    play.frames(8);
    play.releaseall();
    play.frame();
}

// From a step short of `item`, a walk onto it with Ctrl held; true once `taken` holds.
bool walkupandtakefrom(PlayTest& play, const CVector3f& item, const std::function<bool()>& taken)
{
    testsupport::standat(play, item + CVector3f{0.0f, -1.0f, -120.0f}, 0.0f);
    return testsupport::walkupandtake(play, item, taken);
}

// The letter at the start read, then the ground pack and the backpack taken in the order asked,
// each walked onto with Ctrl held; his health set to `health` once he stands.
void takepackandbackpack(PlayTest& play, bool packfirst, float health)
{
    ASSERT_TRUE(play.loaded());
    play.frame();
    testsupport::readletter(play);
    if (testing::Test::HasFatalFailure())
        return;
    const auto& packs = play.scene().worldaccess.smallhealthpacks_vec;
    const auto& backpacks = play.scene().worldaccess.backpacks_vec;
    const std::size_t packsbefore = packs.size();
    const std::size_t backpacksbefore = backpacks.size();
    for (const bool pack : {packfirst, !packfirst}) {
        if (pack)
            ASSERT_TRUE(walkupandtakefrom(play, groundpack, [&] { return packs.size() < packsbefore; }));
        else
            ASSERT_TRUE(walkupandtakefrom(play, gamefolder::westbackpackspot,
                                          [&] { return backpacks.size() < backpacksbefore; }));
    }
    ASSERT_TRUE(play.until(4.0, [&] { return testsupport::legsmotion(play) == ST_STAND; }));
    play.hero().animmodelaccess.health = health;
}

// Home shows the packs taken while no backpack was carried, and Enter uses one: its health comes
// back though the backpack counts that pack as well.
TEST(PlayHealthPacks, APackTakenBeforeTheBackpackIsUsedFromHome)
{
    PlayTest play("Tolvan2");
    takepackandbackpack(play, true, 60.0f);
    if (HasFatalFailure())
        return;
    const CAnimModelAccess& carried = play.hero().animmodelaccess;
    ASSERT_EQ(carried.smallhealthpacks.count, 1u);
    ASSERT_EQ(carried.backpacks_vec.size(), 1u);
    const float gives = play.scene().worldsmallhealthpacks_vec.at(0).healthrestored;
    ASSERT_GT(gives, 0.0f);

    tap(play, platform::key_home);
    EXPECT_EQ(play.app().selectionstuff.shown, 1);
    EXPECT_EQ(play.app().selectionstuff.kind, 0) << "the packs";
    tap(play, platform::key_return);
    EXPECT_NEAR(carried.health, 60.0f + gives, 0.05f);
    EXPECT_EQ(carried.smallhealthpacks.count, 0u);
}

// A pack taken once the backpack is carried stays in it: Home offers only the letter, and Enter
// opens it and gives no health.
TEST(PlayHealthPacks, APackTakenAfterTheBackpackStaysInIt)
{
    PlayTest play("Tolvan2");
    takepackandbackpack(play, false, 60.0f);
    if (HasFatalFailure())
        return;
    const CAnimModelAccess& carried = play.hero().animmodelaccess;
    ASSERT_EQ(carried.backpacks_vec.size(), 1u);
    const std::int32_t inbackpack = carried.backpacks_vec[0].smallhealthpacks;
    EXPECT_EQ(carried.smallhealthpacks.count, 0u);
    EXPECT_GE(inbackpack, 1);

    tap(play, platform::key_home);
    EXPECT_EQ(play.app().selectionstuff.shown, 1);
    EXPECT_EQ(play.app().selectionstuff.kind, 1) << "the letter, no packs";
    tap(play, platform::key_return);
    EXPECT_EQ(carried.letterdisplayengine.readeropen, 1);
    EXPECT_NEAR(carried.health, 60.0f, 0.05f);
    EXPECT_EQ(carried.backpacks_vec[0].smallhealthpacks, inbackpack);
}

} // namespace

} // namespace GAME_TEST_FILE
