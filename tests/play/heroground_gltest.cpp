#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tools/gamefolder.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;

const samplehero::MotionSpec& spec(std::int32_t id)
{
    for (const samplehero::MotionSpec& m : samplehero::motions())
        if (m.id == id)
            return m;
    ADD_FAILURE() << "no motion " << id;
    return samplehero::motions().front();
}

// One motion the pelvis played from start to end, and the ground it covered.
struct Played {
    std::int32_t id;
    CVector3f moved;
};

// Plays `seconds` with the keys held, recording every whole motion of the pelvis and
// checking that he stays on the floor and that no box comes up.
std::vector<Played> playheld(PlayTest& play, std::initializer_list<platform::Key> keys, double seconds)
{
    for (platform::Key k : keys)
        play.press(k);
    std::vector<Played> played;
    // A motion starts when the pelvis's motion or its start time changes.
    auto startof = [&play] {
        const CBone& root = play.hero().bones_vec[0];
        return std::pair{root.currid,
                         root.animotions_vec[static_cast<std::size_t>(root.currindex)].transforms.animrot.starttime};
    };
    auto started = startof();
    std::int32_t current = started.first;
    CVector3f from = play.hero().position;
    bool whole = false;  // the first motion may have started before the keys
    play.play(seconds, [&](int) {
        const CAnimModel& hero = play.hero();
        EXPECT_NEAR(hero.position.y, samplehero::pelvisheight, 2.0f) << "off the floor in motion " << current;
        if (startof() != started) {
            started = startof();
            // The new motion's first frame already moved him by its first sample.
            const CVector3f at = hero.position - hero.rootdisplacement;
            if (whole)
                played.push_back({current, at - from});
            whole = true;
            current = hero.bones_vec[0].currid;
            from = at;
        }
    });
    play.releaseall();
    play.expectnoboxes();
    return played;
}

TEST(PlayHeroGround, StartsOnThePathFacingDownItLitByHisLamp)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    // The lights seen in one frame light him in the next.
    play.frames(2);
    const CAnimModel& hero = play.hero();
    EXPECT_NEAR(hero.position.x, 0.0f, 0.01f);
    EXPECT_NEAR(hero.position.y, samplehero::pelvisheight, 2.0f);
    EXPECT_NEAR(hero.position.z, gamefolder::yardherostartz, 0.01f);
    // He looks down the path, +z.
    EXPECT_GT(play.scene().camera.look.z, 0.9f);
    ASSERT_GE(hero.nearestlight_index, 0);
    play.expectnoboxes();
}

TEST(PlayHeroGround, StandingFiveSecondsKeepsHimInPlace)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const CVector3f start = play.hero().position;
    const std::vector<Played> played = playheld(play, {}, 5.0);
    EXPECT_NEAR(play.hero().position.x, start.x, 0.01f);
    EXPECT_NEAR(play.hero().position.z, start.z, 0.01f);
    EXPECT_EQ(play.hero().bones_vec[0].currid, ST_STAND);
    EXPECT_EQ(play.framesrun(), 1 + 5 * PlayTest::framespersecond);
    EXPECT_FALSE(played.empty()) << "the idle motion repeats";
}

// Every whole motion moved him by its root motion, turned by his heading (which is 0 here).
void expectrootmotion(const std::vector<Played>& played)
{
    for (const Played& p : played) {
        const CVector3f travel = spec(p.id).travel;
        const float tolerance = 0.1f * length(travel) + 1.0f;
        EXPECT_NEAR(p.moved.x, travel.x, tolerance) << "motion " << p.id;
        EXPECT_NEAR(p.moved.z, travel.z, tolerance) << "motion " << p.id;
    }
}

TEST(PlayHeroGround, HoldingUpWalksThenRunsHimDownThePath)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const CVector3f start = play.hero().position;
    const std::vector<Played> played = playheld(play, {platform::key_up}, 4.0);
    ASSERT_GE(played.size(), 5u);
    EXPECT_EQ(played[0].id, ST_FW_RIGHTFOOT_WALK_START);
    EXPECT_EQ(played[1].id, ST_FW_RIGHTFOOT_WALK_CONTINUE);
    EXPECT_EQ(played[2].id, ST_FW_LEFTFOOT_WALK_CONTINUE);
    EXPECT_EQ(played[3].id, ST_FS_RIGHTFOOT_SLOWRUN_START);
    EXPECT_EQ(played[4].id, ST_FS_LEFTFOOT_SLOWRUN_CONTINUE);
    expectrootmotion(played);
    EXPECT_NEAR(play.hero().position.x, start.x, 0.5f);
    EXPECT_GT(play.hero().position.z - start.z, 15.0f + 55.0f + 55.0f + 90.0f + 210.0f);

    // Let go: he stops within a step and stands.
    const CVector3f stopping = play.hero().position;
    playheld(play, {}, 2.0);
    EXPECT_EQ(play.hero().bones_vec[0].currid, ST_STAND);
    EXPECT_LT(play.hero().position.z - stopping.z, 300.0f);
}

TEST(PlayHeroGround, HoldingDownWalksHimBack)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const CVector3f start = play.hero().position;
    const std::vector<Played> played = playheld(play, {platform::key_down}, 3.0);
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[0].id, ST_BW_RIGHTFOOT_WALK_START);
    EXPECT_EQ(played[1].id, ST_BW_LEFTFOOT_WALK_CONTINUE);
    expectrootmotion(played);
    EXPECT_LT(play.hero().position.z - start.z, -(30.0f + 90.0f));
}

struct TurnCase {
    const char* name;
    platform::Key key;
    std::int32_t motion;
    float sign;
};

class PlayHeroTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(PlayHeroTurn, AnArrowAloneTurnsHimAnEighthATurnPerTurnMotion)
{
    const TurnCase& c = GetParam();
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const CVector3f start = play.hero().position;
    const std::vector<Played> played = playheld(play, {c.key}, 2.0);
    // Let the last turn end.
    playheld(play, {}, 1.0);
    ASSERT_GE(played.size(), 2u);
    for (const Played& p : played)
        EXPECT_EQ(p.id, c.motion);
    const float turns = std::round(play.hero().globalrot.angle / (0.7853982f * c.sign));
    EXPECT_GE(turns, static_cast<float>(played.size()));
    EXPECT_NEAR(play.hero().globalrot.angle, turns * 0.7853982f * c.sign, 1e-3f);
    EXPECT_NEAR(play.hero().position.x, start.x, 0.01f);
    EXPECT_NEAR(play.hero().position.z, start.z, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Arrows, PlayHeroTurn,
                         testing::Values(TurnCase{"right", platform::key_right, ST_RIGHT_TURN, -1.0f},
                                         TurnCase{"left", platform::key_left, ST_LEFT_TURN, 1.0f}),
                         [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace GAME_TEST_FILE
