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

using testsupport::kPi;
constexpr float kPelvisHeight = samplehero::pelvisheight;

// The course lies beyond the walls at the far end of the path: he is put where the path
// leads round to it, facing back up the path (-z).
void putat(PlayTest& play, const CVector3f& feet, float angle)
{
    play.placehero(feet, angle);
    play.frame();
}

struct Trace {
    std::vector<std::int32_t> legs, arms;
    float highest = -1e9f;
};

Trace coursehold(PlayTest& play, std::initializer_list<platform::Key> keys, double seconds)
{
    for (platform::Key k : keys)
        play.press(k);
    Trace t;
    play.play(seconds, [&](int) {
        const CAnimModel& hero = play.hero();
        const std::int32_t legs = hero.bones_vec[0].currid;
        const std::int32_t arms = hero.bones_vec[static_cast<std::size_t>(hero.armbonesids_vec.front())].currid;
        if (t.legs.empty() || t.legs.back() != legs)
            t.legs.push_back(legs);
        if (t.arms.empty() || t.arms.back() != arms)
            t.arms.push_back(arms);
        t.highest = std::max(t.highest, hero.position.y);
    });
    play.releaseall();
    play.expectnoboxes();
    return t;
}

bool played(const std::vector<std::int32_t>& ids, std::int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(PlayHeroCourse, WalkingUpTheStepsRaisesHimOntoThePlatformAndTheRampBringsHimDown)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    putat(play, {0, 0, 1250}, kPi);
    const Trace t = coursehold(play, {platform::key_up, platform::key_shift}, 6.0);
    // Three steps of 12 up to the platform at 36.
    EXPECT_NEAR(t.highest, 36.0f + kPelvisHeight, 3.0f);
    // Down the ramp and on past its foot.
    EXPECT_LT(play.hero().position.z, 861.0f);
    EXPECT_GT(play.hero().position.z, 400.0f);
    EXPECT_FALSE(played(t.legs, ST_FALLING));
}

TEST(PlayHeroCourse, RunningFastIntoTheWallStopsHimShieldingHisFaceAndHurtsHim)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    // On the path beside the course, turned west: the head-on wall on the grass 250 ahead.
    putat(play, {10, 0, 310}, -kPi / 2);
    const float health = play.hero().animmodelaccess.health;
    play.press(platform::key_up);
    play.press(platform::key_f);
    bool sprinted = false, shielded = false;
    // He lets go once he has hit the wall.
    for (int i = 0; i < 4 * PlayTest::framespersecond && !shielded; ++i) {
        play.frame();
        const CAnimModel& hero = play.hero();
        sprinted = sprinted || hero.bones_vec[0].currid == ST_FF_RIGHTFOOT_FASTRUN_START;
        shielded = hero.bones_vec[static_cast<std::size_t>(hero.armbonesids_vec.front())].currid == SHIELDFACEANDHEAD;
    }
    // The screen flashes as he hits the wall: the cost is the wall's.
    const CScene::CHUDflash& flash = play.scene().hudflash;
    EXPECT_TRUE(flash.requested != 0 && flash.texindex == 1 && play.tick() - flash.onstart <= 1u)
        << "flash " << flash.requested << " from " << flash.onstart << " at " << play.tick();
    play.releaseall();
    EXPECT_TRUE(sprinted);
    EXPECT_TRUE(shielded);
    EXPECT_EQ(play.hero().bones_vec[0].currid, ST_STAND);
    // Stopped at the wall's face, x -240, not through it.
    EXPECT_LT(play.hero().position.x, -240.0f + 80.0f);
    EXPECT_GT(play.hero().position.x, -240.0f);
    play.play(2.0);
    EXPECT_EQ(play.hero().bones_vec[0].currid, ST_STAND);
    // Besides the slow wear of his vitals.
    EXPECT_NEAR(play.hero().animmodelaccess.health, health - 2.0f, 0.05f);
    play.expectnoboxes();
}

TEST(PlayHeroCourse, OnASteepSlopeHeSlidesDownAndStopsAtItsFoot)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    // Half way down the 40 degree slope west of the path, which falls towards +x to its foot at
    // x -145 from 48 up: short enough that a slide's first frame may reach its foot, so no frame
    // runs before the trace.
    const float t40 = std::tan(40.0f * kPi / 180.0f), foot = -145.0f;
    const float x = foot - 24.0f / t40;
    play.placehero({x, (x - foot) * -t40 + 1.0f, 760}, kPi / 2);
    const Trace t = coursehold(play, {}, 4.0);
    EXPECT_TRUE(played(t.legs, ST_FRONT_SLIDE) || played(t.legs, ST_BACK_SLIDE));
    EXPECT_EQ(play.hero().bones_vec[0].currid, ST_STAND);
    EXPECT_NEAR(play.hero().position.y, kPelvisHeight, 2.0f);
    EXPECT_GT(play.hero().position.x, foot - 5.0f);
    EXPECT_LT(play.hero().position.x, foot + 80.0f);
}

} // namespace

} // namespace GAME_TEST_FILE
