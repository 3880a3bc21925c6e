#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "shell/hud.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::legsmotion;
using testsupport::PlayTest;

// How far the nearest valuable still lying is from him on the ground plan.
float valuablewaynearest(PlayTest& play)
{
    float best = -1.0f;
    for (const auto& v : play.scene().worldaccess.valuables_vec) {
        const float d = std::hypot(v.position.x - play.hero().position.x, v.position.z - play.hero().position.z);
        if (best < 0.0f || d < best)
            best = d;
    }
    return best;
}

// The metres the count names, after the way: -1 without them.
int valuablewaymetres(const std::string& label)
{
    const std::size_t comma = label.find(", ", label.find("nearest: "));
    return comma == std::string::npos ? -1 : std::atoi(label.c_str() + comma + 2);
}

// A new player who has no idea where the gold lies reads the count under the gauges: he turns
// with the arrow keys until it says "ahead" (and "up high": the nearest lies on the tower) and
// runs that way, and the nearest bar comes nearer, by the metres the count names.
TEST(PlayValuableWay, FromBeginTheCountSaysWhichWayTheNearestGoldLies)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    play.frames(2);
    const std::string first = valuablesleftlabel(play.scene());
    EXPECT_EQ(first.rfind("6 left (nearest: ", 0), 0u) << first;
    int taps = 0;
    // The nearest from the start lies on the tower's top.
    const auto ahead = [&] {
        const std::string label = valuablesleftlabel(play.scene());
        return label.rfind("6 left (nearest: ahead, ", 0) == 0 && label.ends_with(" m, up high)");
    };
    while (!ahead() && taps < 8) {
        const platform::Key key = valuablesleftlabel(play.scene()).find("right") != std::string::npos
                                      ? platform::key_right
                                      : platform::key_left;
        play.press(key);
        play.play(0.3);
        play.release(key);
        play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
        ++taps;
    }
    ASSERT_TRUE(ahead()) << valuablesleftlabel(play.scene()) << " after " << taps << " taps";
    const float before = valuablewaynearest(play);
    const int metres = valuablewaymetres(valuablesleftlabel(play.scene()));
    EXPECT_GT(metres, 5);
    play.press(platform::key_up);
    play.play(2.0);
    play.releaseall();
    EXPECT_LT(valuablewaynearest(play), before - 150.0f) << "from " << before;
    const int nearer = valuablewaymetres(valuablesleftlabel(play.scene()));
    EXPECT_GT(nearer, 0);
    EXPECT_LE(nearer, metres - 1) << valuablesleftlabel(play.scene());
    play.expectnoboxes();
}

// Every item lying in the yard but the gold, the way the level lays them out.
std::size_t valuablewayotheritems(const CScene& scene)
{
    const CScene::CWorldAccess& w = scene.worldaccess;
    return w.weapons_vec.size() + w.backpacks_vec.size() + w.ammunitionpacks_vec.size() +
           w.smallhealthpacks_vec.size() + w.letters_vec.size();
}

// Under the gold's count, the other items: from Begin it counts every one lying in the yard
// (nothing there refuses him) and says which way the nearest lies; the letter at his feet
// taken, one fewer.
TEST(PlayValuableWay, FromBeginTheItemsLineCountsWhatIsLeftToTake)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    play.frames(2);
    const std::size_t lying = valuablewayotheritems(play.scene());
    ASSERT_GT(lying, 10u);
    const std::string first = itemsleftlabel(play.scene());
    EXPECT_EQ(first.rfind("items: " + std::to_string(lying) + " left (nearest: ", 0), 0u) << first;
    testsupport::readletter(play);
    play.frames(2);
    ASSERT_EQ(valuablewayotheritems(play.scene()), lying - 1);
    const std::string after = itemsleftlabel(play.scene());
    EXPECT_EQ(after.rfind("items: " + std::to_string(lying - 1) + " left (nearest: ", 0), 0u) << after;
    play.expectnoboxes();
}

// Taking the last gold bar ends the level: with other items still lying, the count says so,
// and so do the words under the solid icon over the last bar; the level ends as he takes it.
TEST(PlayValuableWay, WhileItemsLieTheLastGoldBarSaysItEndsTheLevel)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const CScene& scene = play.scene();
    const std::vector<CScene::CWorldAccess::CValuable>& gold = scene.worldaccess.valuables_vec;
    const auto takeover = [&](const CVector3f& at) {
        testsupport::standat(play, {at.x, at.y - 1.0f, at.z}, 0.3f);
        const std::size_t before = gold.size();
        const std::string hint = reachhintlabel(scene);
        play.press(platform::key_control);
        const bool taken = play.until(3.0, [&] { return gold.size() < before; });
        play.releaseall();
        play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
        EXPECT_TRUE(taken) << at.x << ", " << at.z;
        return hint;
    };
    while (gold.size() > 1) {
        EXPECT_EQ(valuablesleftlabel(scene).find("ends the level"), std::string::npos) << valuablesleftlabel(scene);
        EXPECT_EQ(takeover(gold.back().position), "Ctrl");
    }
    ASSERT_GT(valuablewayotheritems(scene), 0u);
    const std::string count = valuablesleftlabel(scene);
    EXPECT_EQ(count.rfind("1 left, it ends the level (nearest: ", 0), 0u) << count;
    EXPECT_EQ(takeover(gold.back().position), "Ctrl: the last one, it ends the level");
    testsupport::expectlevelfinishes(play, "Tolvan2");
}

} // namespace

} // namespace GAME_TEST_FILE
