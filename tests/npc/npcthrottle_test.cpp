/*
 * Drives npcspawnallowed through its cycle: a pause of more than 30 seconds, a session opened with
 * a target and odds, and its close once the armed count reaches the target. The target is read
 * from the scene, while the odds are inferred from the global random generator, which the opening
 * call reseeds. Each test therefore resets the headless platform and fixes the clock before it
 * calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/random.h"
#include "npc/npcspawn.h"
#include "platform/headless/headless.h"
#include "scene/scene.h"

namespace GAME_TEST_FILE {

namespace {

constexpr std::uint32_t kClock = 777777;

// The draw that follows a throttle call that seeded with the clock plus odds `d` and drew once.
int drawafterodds(std::int32_t d)
{
    // The first draw is thrown away because the throttle call spent it on its answer. For odds 4
    // the seed is 777781.
    gamesrand(kClock + static_cast<std::uint32_t>(d));
    gamerand();
    return gamerand();
}

struct ScoreCase {
    const char* name;
    float health;
    float plainkilled;
    float armedkilled;
    float armedspawned;
    std::int32_t target;
    std::int32_t odds;
};

class ThrottleScore : public testing::TestWithParam<ScoreCase> {};

// The first call after the pause starts a session: its target and, through the reseed, its odds.
TEST_P(ThrottleScore, SessionTargetAndOdds)
{
    const ScoreCase& c = GetParam();
    platform::headless::reset();
    platform::headless::settick(kClock);
    CScene scene;
    scene.hero.animmodelaccess.health = c.health;
    scene.npcspawndata.plainkilled = c.plainkilled;
    scene.npcspawndata.armedkilled = c.armedkilled;
    scene.npcspawndata.armedspawned = c.armedspawned;

    const bool answer = npcspawnallowed(scene, 30001);

    EXPECT_EQ(scene.npcspawnsession.target, c.target);
    // Drawn before the helper runs, since that reseeds the same generator.
    const int next = gamerand();
    EXPECT_EQ(next, drawafterodds(c.odds)) << "seeded with the clock plus the odds";
    // Seeding again replays the call's own draw: odds 4 allow the spawn when it divides by 4, odds
    // 1 on every draw.
    gamesrand(kClock + static_cast<std::uint32_t>(c.odds));
    EXPECT_EQ(answer, gamerand() % c.odds == 0);
    EXPECT_EQ(scene.npcspawnsession.active, 1) << "the target lies above the armed count";
}

// Five armed kills at health 50 give the same target and odds as health 100 with no kills.
INSTANTIATE_TEST_SUITE_P(
    Table, ThrottleScore,
    testing::Values(ScoreCase{"levelStart", 100.0f, 0.0f, 0.0f, 1.0f, 6, 4},
                    ScoreCase{"healthFifty", 50.0f, 0.0f, 0.0f, 1.0f, 4, 9},
                    ScoreCase{"scoreFifty", 249.99f, 0.0f, 0.0f, 1.0f, 11, 2},
                    ScoreCase{"clampedToHundred", 600.0f, 0.0f, 0.0f, 3.0f, 24, 1},
                    ScoreCase{"plainKillsWeighEighty", 50.0f, 1.0f, 0.0f, 1.0f, 20, 1},
                    ScoreCase{"armedKillsWeighTwo", 50.0f, 0.0f, 5.0f, 1.0f, 6, 4}),
    [](const testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

struct PauseCase {
    const char* name;
    std::uint32_t lasttime;
    std::uint32_t tick;
    bool starts;
};

class ThrottlePause : public testing::TestWithParam<PauseCase> {};

TEST_P(ThrottlePause, SessionStartsOnlyWhenMoreThanThirtySecondsPassed)
{
    const PauseCase& c = GetParam();
    platform::headless::reset();
    platform::headless::settick(kClock);
    CScene scene;
    scene.npcspawnsession.lasttime = c.lasttime;
    gamesrand(5);
    const bool answer = npcspawnallowed(scene, c.tick);
    EXPECT_EQ(scene.npcspawnsession.active != 0 || scene.npcspawnsession.target != 0, c.starts);
    if (!c.starts) {
        EXPECT_FALSE(answer);
        EXPECT_EQ(scene.npcspawnsession, CScene::CA_NPC_spawnsession{.lasttime = c.lasttime});
        // Must equal the first draw after seed 5, so a refused call may not touch the generator.
        const int next = gamerand();
        gamesrand(5);
        EXPECT_EQ(next, gamerand()) << "no reseed, no draw";
    }
}

// The elapsed time is an unsigned difference, so it survives the tick wrapping: 0x100 - 0xFFFFFF00
// is 512 ms, and the last case wraps to tick 29745 yet is 30001 ms later.
INSTANTIATE_TEST_SUITE_P(
    Table, ThrottlePause,
    testing::Values(PauseCase{"exactlyThirtySeconds", 0, 30000, false}, PauseCase{"oneMore", 0, 30001, true},
                    PauseCase{"wrappedShort", 0xFFFFFF00u, 0x100u, false},
                    PauseCase{"wrappedLong", 0xFFFFFF00u, 0xFFFFFF00u + 30001u, true}),
    [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

// With odds of one every call answers true; the answer given once the armed count has
// reached the target closes the session at that tick.
TEST(ThrottleSession, ClosesAtTheAnswerThatReachesTheTarget)
{
    platform::headless::reset();
    platform::headless::settick(kClock);
    CScene scene;
    scene.hero.animmodelaccess.health = 600.0f;
    ASSERT_TRUE(npcspawnallowed(scene, 40000));
    // The target stays as the opening call set it while the armed count climbs; the table shows
    // that a session opened at a higher count gets 24.
    ASSERT_EQ(scene.npcspawnsession.target, 22);
    for (int spawned = 2; spawned <= 21; ++spawned) {
        scene.npcspawndata.armedspawned = static_cast<float>(spawned);
        ASSERT_TRUE(npcspawnallowed(scene, 40000 + spawned));
        ASSERT_EQ(scene.npcspawnsession.active, 1) << spawned;
    }
    scene.npcspawndata.armedspawned = 22.0f;
    EXPECT_TRUE(npcspawnallowed(scene, 50000));
    EXPECT_EQ(scene.npcspawnsession.active, 0);
    EXPECT_EQ(scene.npcspawnsession.lasttime, 50000u);
    // 80000 - 50000 is exactly 30000 ms, which is not yet more than the pause.
    EXPECT_FALSE(npcspawnallowed(scene, 80000)) << "the next pause has begun";
}

}  // namespace

} // namespace GAME_TEST_FILE
