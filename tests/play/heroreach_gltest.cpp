#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "anim/animotions.h"
#include "shell/hud.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/gamefolder.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::legsmotion;
using testsupport::PlayTest;

// How far ahead of his middle along his heading `item` lies.
float ahead(const CAnimModel& hero, const CVector3f& item)
{
    const CVector3f heading{std::sin(hero.globalrot.angle), 0.0f, std::cos(hero.globalrot.angle)};
    return dot(item - hero.position, heading);
}

// The use key's hint shows the magazine's gold icon: a fifth of its square is gold, which
// neither the path's grey stone nor the grass is.
bool magazinehint(const PlayTest& play)
{
    const HudRect r = reachhintrect(800, 600);
    int gold = 0, all = 0;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2) {
            const auto p = play.pixel(x, y);
            gold += p[0] > 150 && p[0] > p[2] + 80 && p[0] >= p[1] ? 1 : 0;
            ++all;
        }
    return gold * 5 >= all;
}

// A key held as a player taps it, then let go until he stands again.
void tap(PlayTest& play, platform::Key key)
{
    play.press(key);
    play.frames(7);
    play.releaseall();
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; }));
}

// The magazine on the open path ahead of the start, walked up to from standing as a player does:
// Up and Shift held until he is on it or past it, then taps of Up or Down until it lies at his
// feet, then one press of the use key. Every distance and side takes at most three taps. The
// hint beside him shows the magazine once it is within his reach, and not before or after.
TEST(PlayHeroReach, TapsBringAnItemWithinReachAndOnePressTakesIt)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const CVector3f item = gamefolder::startammospot;
    const std::vector<CScene::CWorldAccess::CAmmunitionPack>& packs = scene.worldaccess.ammunitionpacks_vec;
    const std::size_t lying = packs.size();
    // The magazine goes back to its place before each walk, and out of his pockets, which
    // hold only so many.
    const CScene::CWorldAccess items = scene.worldaccess;
    const std::vector<COctreeNode> nodes = scene.octreenodes_vec;
    CAnimModel& hero = play.hero();
    const CAnimModelAccess carried = hero.animmodelaccess;

    for (float side : {-30.0f, 0.0f, 30.0f})
        for (float distance = 40.0f; distance <= 200.0f; distance += 20.0f) {
            SCOPED_TRACE(testing::Message() << "item " << distance << " ahead, " << side << " to the side");
            scene.worldaccess = items;
            scene.octreenodes_vec = nodes;
            hero.animmodelaccess.weapons_vec = carried.weapons_vec;
            hero.animmodelaccess.curweapon_index = carried.curweapon_index;
            testsupport::standat(play, {item.x - side, 0.0f, item.z - distance}, 0.0f);
            ASSERT_EQ(legsmotion(play), ST_STAND);
            play.frame();
            EXPECT_FALSE(magazinehint(play)) << "out of reach";

            play.press(platform::key_up);
            play.press(platform::key_shift);
            ASSERT_TRUE(play.until(5.0, [&] { return ahead(hero, item) <= 0.0f; }));
            play.releaseall();
            ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; }));

            int taps = 0;
            while (std::fabs(ahead(hero, item)) > 15.0f && taps <= 3) {
                tap(play, ahead(hero, item) > 0.0f ? platform::key_up : platform::key_down);
                if (HasFatalFailure())
                    return;
                ++taps;
            }
            EXPECT_LE(taps, 3) << "stopped " << ahead(hero, item) << " from it";
            EXPECT_TRUE(magazinehint(play)) << ahead(hero, item) << " ahead of him";

            play.press(platform::key_control);
            play.frames(7);
            play.releaseall();
            EXPECT_TRUE(play.until(3.0, [&] { return packs.size() < lying; }))
                << "one press, " << ahead(hero, item) << " ahead of him";
            EXPECT_FALSE(magazinehint(play)) << "taken";
        }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
