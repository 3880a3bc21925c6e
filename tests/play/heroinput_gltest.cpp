#include <gtest/gtest.h>

#include <vector>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tools/samplehero.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;

// The pelvis's motion after each frame of `seconds` with the keys held.
std::vector<std::int32_t> motionsheld(PlayTest& play, std::initializer_list<platform::Key> keys, double seconds)
{
    for (platform::Key k : keys)
        play.press(k);
    std::vector<std::int32_t> seen;
    play.play(seconds, [&](int) {
        const std::int32_t id = play.hero().bones_vec[0].currid;
        if (seen.empty() || seen.back() != id)
            seen.push_back(id);
    });
    play.releaseall();
    return seen;
}

struct PaceCase {
    const char* name;
    std::vector<platform::Key> keys;
    std::vector<std::int32_t> motions;  // the first motions he plays, in order
};

class PlayHeroPace : public testing::TestWithParam<PaceCase> {};

// Up with Shift keeps walking, Up alone walks two short steps and runs, Up with F sprints at once.
TEST_P(PlayHeroPace, TheKeysHeldWithUpChooseHisPace)
{
    const PaceCase& c = GetParam();
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    for (platform::Key k : c.keys)
        play.press(k);
    const std::vector<std::int32_t> seen = motionsheld(play, {}, 3.0);
    // Standing still, the first key rule starts his first motion at once.
    ASSERT_GE(seen.size(), c.motions.size());
    for (std::size_t i = 0; i < c.motions.size(); ++i)
        EXPECT_EQ(seen[i], c.motions[i]) << i;
    play.expectnoboxes();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PlayHeroPace,
    testing::Values(PaceCase{"walk",
                             {platform::key_up, platform::key_shift},
                             {ST_FW_RIGHTFOOT_WALK_START, ST_FW_LEFTFOOT_WALK_CONTINUE, ST_FW_RIGHTFOOT_WALK_CONTINUE,
                              ST_FW_LEFTFOOT_WALK_CONTINUE}},
                    PaceCase{"run",
                             {platform::key_up},
                             {ST_FW_RIGHTFOOT_WALK_START, ST_FW_RIGHTFOOT_WALK_CONTINUE, ST_FW_LEFTFOOT_WALK_CONTINUE,
                              ST_FS_RIGHTFOOT_SLOWRUN_START, ST_FS_LEFTFOOT_SLOWRUN_CONTINUE}},
                    PaceCase{"sprint",
                             {platform::key_up, platform::key_f},
                             {ST_FF_RIGHTFOOT_FASTRUN_START, ST_FF_LEFTFOOT_FASTRUN_CONTINUE,
                              ST_FF_RIGHTFOOT_FASTRUN_CONTINUE}},
                    PaceCase{"strafeRight",
                             {platform::key_right, platform::key_shift},
                             {ST_RIGHT_STRAFE_START, ST_RIGHT_STRAFE_CONTINUE}}),
    [](const testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

// Every key the hero reads, alone and with the others, held in turn while he moves: no
// combination finds his motion without a rule.
TEST(PlayHeroInput, NoKeyCombinationRaisesABox)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const std::vector<platform::Key> keys = {platform::key_up,    platform::key_down, platform::key_left,
                                             platform::key_right, platform::key_s,    platform::key_d,
                                             platform::key_space, platform::key_f,    platform::key_shift};
    // Walk through the combinations of the arrows with at most two other keys, a quarter
    // second each, so that every motion meets changing keys.
    for (std::size_t a = 0; a < 4; ++a)
        for (std::size_t k = 4; k < keys.size(); ++k)
            for (std::size_t l = k; l < keys.size(); ++l) {
                play.press(keys[a]);
                play.press(keys[k]);
                play.press(keys[l]);
                play.play(0.25);
                play.releaseall();
                for (platform::Key other : {platform::key_s, platform::key_d, platform::key_f})
                    play.release(other);
            }
    play.expectnoboxes();
    EXPECT_GT(play.hero().animmodelaccess.health, 0.0f);
}

// A drag of the mouse to the right turns him right, and the cursor comes back to the middle.
TEST(PlayHeroInput, AMouseDragTurnsHim)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const float before = play.hero().globalrot.angle;
    play.cursor(400 + 80, 300);
    play.frame();
    EXPECT_NEAR(play.hero().globalrot.angle - before, -80.0f / 800.0f * 3.1415927f, 1e-4f);
    int x = 0, y = 0;
    platform::cursorpos(x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
}

// Walked into the deck's north-west corner, where both walls stop him, a quarter turn of the
// mouse made as a hand makes it (four moves of 100 pixels, a frame or two apart) turns him a
// quarter, standing there or still pressing into the corner; the whole turn made as one jump
// of the cursor in a frame turns nothing. One level load for the table.
TEST(PlayHeroInput, AHandsQuarterTurnOfTheMouseTurnsHimInTheDecksCorner)
{
    struct Case {
        const char* name;
        std::vector<platform::Key> held;  // the keys he still holds while the mouse turns him
    };
    const Case cases[] = {{"standing", {}},
                          {"walking into it", {platform::key_up, platform::key_shift}},
                          {"running into it", {platform::key_up}}};
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CAnimModel& hero = play.hero();
    const auto turned = [&](float from) { return testsupport::wrappedangle(hero.globalrot.angle - from); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play.placehero({-1440, 300, -1440}, -0.75f * testsupport::kPi);
        play.frame();
        play.press(platform::key_up);
        play.press(platform::key_shift);
        play.play(2.0);
        play.releaseall();
        play.play(1.0);
        ASSERT_LT(hero.position.x, -1460.0f) << "against the west wall";
        ASSERT_LT(hero.position.z, -1460.0f) << "against the north wall";
        ASSERT_GT(hero.position.y, 290.0f) << "on the deck";
        for (platform::Key k : c.held)
            play.press(k);
        play.play(0.5);

        float from = hero.globalrot.angle;
        for (int move = 0; move < 4; ++move) {
            play.cursor(400 - 100, 300);
            play.frames(1 + move % 2);
        }
        EXPECT_NEAR(turned(from), testsupport::kPi / 2, 0.01f) << "a quarter to the left";

        from = hero.globalrot.angle;
        play.cursor(400 + 400, 300);
        play.frames(2);
        EXPECT_NEAR(turned(from), 0.0f, 0.01f) << "a cursor jump turns nothing";
        play.releaseall();
        play.play(0.5);
    }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
