#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;

// Inside the sniper's zone on the ground plan.
bool inzone(PlayTest& play, const CVector3f& p)
{
    const CBox& box = play.scene().sniperboxes_vec.at(0).box;
    return std::fabs(p.x - box.centre.x) < box.sizes[0] / 2 && std::fabs(p.z - box.centre.z) < box.sizes[2] / 2;
}

TEST(PlayHeroDanger, StandingInTheSnipersCornerWearsHimDownUntilHeDiesAndTheMenuComes)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    ASSERT_EQ(play.scene().sniperboxes_vec.size(), 1u);
    // North-east of the corner, facing into it, he runs there.
    testsupport::standat(play, {-1100.0f, 0.0f, 1100.0f}, -0.25f * 3.14159265f);
    play.press(platform::key_up);
    for (int i = 0; i < 20 * PlayTest::framespersecond && !inzone(play, play.hero().position); ++i)
        play.frame();
    play.play(0.5);
    play.releaseall();
    ASSERT_TRUE(inzone(play, play.hero().position)) << play.hero().position.x << " " << play.hero().position.z;
    play.play(2.0);
    ASSERT_TRUE(inzone(play, play.hero().position));

    // A hero already hurt elsewhere: three more hits kill him.
    const CSniper& sniper = play.scene().sniperboxes_vec[0].sniper;
    const float damage = static_cast<float>(sniper.damage);
    CAnimModelAccess& vitals = play.hero().animmodelaccess;
    vitals.health = 2.0f * damage + 1.5f;
    std::vector<std::pair<std::uint32_t, float>> drops;  // tick, health lost
    int flashed = 0;  // hits the heads-up flash of a shot showed in their own frame
    float last = vitals.health;
    const int seconds = static_cast<int>(4 * sniper.interval / 1000 + 4);
    for (int i = 0; i < seconds * PlayTest::framespersecond && !play.hero().flags[CAnimModel::flag_isdead]; ++i) {
        play.frame();
        if (last - vitals.health > 0.1f) {
            drops.push_back({play.tick(), last - vitals.health});
            const CScene::CHUDflash& flash = play.scene().hudflash;
            flashed += flash.onstart == play.tick() && flash.texindex == 1 ? 1 : 0;
        }
        last = vitals.health;
    }
    EXPECT_EQ(flashed, static_cast<int>(drops.size())) << "the unseen sniper's hits flash";
    // Two hits leave him a point and a half, then the last hit takes him below 1 and he dies with
    // health 0.
    ASSERT_EQ(drops.size(), 3u);
    for (std::size_t k = 0; k < drops.size(); ++k) {
        if (k + 1 < drops.size()) {
            EXPECT_NEAR(drops[k].second, damage, 0.01f) << k;
        }
        if (k > 0) {
            EXPECT_GT(drops[k].first - drops[k - 1].first, sniper.interval) << k;
            EXPECT_LE(drops[k].first - drops[k - 1].first, sniper.interval + 1000u / PlayTest::framespersecond + 1) << k;
        }
    }
    ASSERT_TRUE(play.hero().flags[CAnimModel::flag_isdead]);
    EXPECT_EQ(vitals.health, 0.0f);

    // He falls in the standing death and lies in its pose; the screen fades to the menu.
    std::vector<std::int32_t> legs;
    for (int i = 0; i < 15 * PlayTest::framespersecond && !play.app().guiengine.menushown; ++i) {
        play.frame();
        if (legs.empty() || legs.back() != play.hero().bones_vec[0].currid)
            legs.push_back(play.hero().bones_vec[0].currid);
    }
    ASSERT_FALSE(legs.empty());
    EXPECT_EQ(legs.front(), DEATH_UPRIGHT);
    EXPECT_NE(std::find(legs.begin(), legs.end(), DEATH_UPRIGHT_POSE), legs.end());
    EXPECT_EQ(play.app().guiengine.menushown, 1);
    EXPECT_GE(play.app().fadecolor.w, 0.7f - 1e-4f);
    play.expectnoboxes();
}

TEST(PlayHeroDanger, AnExhaustedSprintDropsToARun)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    // Nearly out of breath already, so that he tires before the end of the path.
    play.hero().animmodelaccess.stamina = 1.3f;
    play.press(platform::key_up);
    play.press(platform::key_f);
    std::vector<std::int32_t> legs;  // the motions since he tired
    bool sprinted = false;
    // Sprinting spends his breath; once it is gone the sprint gives way to a run.
    play.play(4.0, [&](int) {
        const std::int32_t id = play.hero().bones_vec[0].currid;
        sprinted = sprinted || (id >= ST_FF_RIGHTFOOT_FASTRUN_START && id <= 18);
        if (play.hero().flags[CAnimModel::flag_isexhausted] && (legs.empty() || legs.back() != id))
            legs.push_back(id);
    });
    play.releaseall();
    EXPECT_TRUE(sprinted);
    ASSERT_FALSE(legs.empty()) << "never tired";
    const auto slow = std::find_if(legs.begin(), legs.end(), [](std::int32_t id) {
        return id == ST_FS_LEFTFOOT_SLOWRUN_CONTINUE || id == ST_FS_RIGHTFOOT_SLOWRUN_CONTINUE;
    });
    ASSERT_NE(slow, legs.end());
    // Only the sprint he was in plays out before the run.
    for (auto it = legs.begin(); it != slow; ++it)
        EXPECT_TRUE(*it >= ST_FF_RIGHTFOOT_FASTRUN_START && *it <= 18) << *it;
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
