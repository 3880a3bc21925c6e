#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "player/itemkinds.h"
#include "player/pickups.h"
#include "player/playercontrol.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/gamefolder.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::legsmotion;
using testsupport::PlayTest;

// An item of the yard by its kind and where it lies: its index in its kind's vector changes
// as the items before it are taken.
struct EveryItemSpot {
    std::int32_t kind;
    CVector3f at;
};

std::vector<EveryItemSpot> everyitemlying(const CScene& scene)
{
    std::vector<EveryItemSpot> items;
    for (std::int32_t kind = itemkind_weapon; kind <= itemkind_valuable; ++kind)
        visitplacements(scene.worldaccess, kind, [&](const auto& placements) {
            for (const auto& p : placements)
                items.push_back({kind, p.position});
        });
    return items;
}

std::optional<std::int32_t> everyitemplacement(const CScene& scene, const EveryItemSpot& item)
{
    return visitplacements(scene.worldaccess, item.kind, [&](const auto& placements) -> std::optional<std::int32_t> {
        for (std::size_t i = 0; i < placements.size(); ++i)
            if (length(placements[i].position - item.at) < 0.5f)
                return static_cast<std::int32_t>(i);
        return std::nullopt;
    });
}

// The latest tick a notice was made or renewed at: every pickup that gives anything renews one.
std::uint32_t everyitemlastnotice(const CScene& scene)
{
    std::uint32_t last = 0;
    for (const CScene::CItemPicked& n : scene.itemspicked_vec)
        last = std::max(last, n.starttime);
    return last;
}

enum class EveryItemOrder { nearestfirst, farthestfirst, packsfirst };

// The orders a player may find them in: walking on from the start to the nearest item each
// time, the same route backwards, and every pack (ammunition and health) before the guns
// and the backpack, the backpack last.
std::vector<EveryItemSpot> everyiteminorder(std::vector<EveryItemSpot> items, EveryItemOrder order)
{
    if (order == EveryItemOrder::packsfirst) {
        const auto rank = [](std::int32_t kind) {
            switch (kind) {
            case itemkind_ammunitionpack: return 0;
            case itemkind_smallhealthpack: return 1;
            case itemkind_weapon: return 3;
            case itemkind_backpack: return 4;
            default: return 2;
            }
        };
        std::stable_sort(items.begin(), items.end(),
                         [&](const EveryItemSpot& a, const EveryItemSpot& b) { return rank(a.kind) < rank(b.kind); });
        return items;
    }
    std::vector<EveryItemSpot> route;
    CVector3f at{0.0f, 0.0f, gamefolder::yardherostartz};
    while (!items.empty()) {
        const auto nearest = std::min_element(items.begin(), items.end(), [&](const EveryItemSpot& a, const EveryItemSpot& b) {
            return length(a.at - at) < length(b.at - at);
        });
        at = nearest->at;
        route.push_back(*nearest);
        items.erase(nearest);
    }
    if (order == EveryItemOrder::farthestfirst)
        std::reverse(route.begin(), route.end());
    return route;
}

// The last gold bar goes last: taking it finishes the level, and the menu comes up soon after.
std::vector<EveryItemSpot> everyitemlastbarlast(std::vector<EveryItemSpot> items)
{
    const auto last = std::find_if(items.rbegin(), items.rend(),
                                   [](const EveryItemSpot& i) { return i.kind == itemkind_valuable; });
    if (last != items.rend())
        std::rotate(std::prev(last.base()), last.base(), items.end());
    return items;
}

std::string everyitemordername(EveryItemOrder order)
{
    switch (order) {
    case EveryItemOrder::nearestfirst: return "NearestFirst";
    case EveryItemOrder::farthestfirst: return "FarthestFirst";
    default: return "PacksFirst";
    }
}

class PlayEveryItem : public testing::TestWithParam<EveryItemOrder> {};

// Every item of Tolvan2, taken in the order of the case: standing over each in turn, the use
// key gives him something every time (the item leaves, or a notice tells what he got), and
// at every step each item still lying would give him something too, so none that he sees
// refuses him whatever he took before.
TEST_P(PlayEveryItem, EachPressOfTheUseKeyGivesSomething)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const CScene& scene = play.scene();
    const std::vector<EveryItemSpot> items = everyitemlastbarlast(everyiteminorder(everyitemlying(scene), GetParam()));
    ASSERT_GE(items.size(), 20u);
    for (const EveryItemSpot& item : items) {
        SCOPED_TRACE(testing::Message() << "kind " << item.kind << " at " << item.at.x << ", " << item.at.y << ", "
                                        << item.at.z);
        for (const EveryItemSpot& other : everyitemlying(scene)) {
            const std::optional<std::int32_t> placement = everyitemplacement(scene, other);
            ASSERT_TRUE(placement);
            EXPECT_TRUE(itemwouldbetaken(scene, other.kind, *placement))
                << "kind " << other.kind << " at " << other.at.x << ", " << other.at.y << ", " << other.at.z;
        }
        // On his feet over it, turned a little off the way the yard's middle lies.
        testsupport::standat(play, {item.at.x, item.at.y - 1.0f, item.at.z}, 0.3f + std::atan2(-item.at.x, -item.at.z));
        const std::uint32_t before = everyitemlastnotice(scene);
        play.press(platform::key_control);
        const bool gave = play.until(3.0, [&] { return everyitemlastnotice(scene) > before; });
        play.releaseall();
        EXPECT_TRUE(gave);
        EXPECT_FALSE(everyitemplacement(scene, item)) << "it stays lying";
        if (play.hero().animmodelaccess.letterdisplayengine.readeropen != 0)
            testsupport::closereader(play);
        play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
        if (HasFatalFailure())
            return;
    }
    EXPECT_TRUE(everyitemlying(scene).empty());
    EXPECT_GT(play.hero().animmodelaccess.health, 0.0f);
    play.expectnoboxes();
}

INSTANTIATE_TEST_SUITE_P(Tolvan2, PlayEveryItem,
                         testing::Values(EveryItemOrder::nearestfirst, EveryItemOrder::farthestfirst,
                                         EveryItemOrder::packsfirst),
                         [](const testing::TestParamInfo<EveryItemOrder>& info) { return everyitemordername(info.param); });

} // namespace

} // namespace GAME_TEST_FILE
