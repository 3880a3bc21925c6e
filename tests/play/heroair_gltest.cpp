#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "anim/animotions.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;

constexpr float kHeight = samplehero::pelvisheight;

std::int32_t legsof(const CAnimModel& hero) { return hero.bones_vec[0].currid; }

bool inair(std::int32_t legs)
{
    return legs == ST_FRONT_NORMALJUMP || legs == ST_UP_NORMALJUMP || legs == ST_BACK_SPINJUMP ||
           legs == ST_FRONT_NORMALLONGJUMP || legs == ST_RIGHT_SPINJUMP || legs == ST_LEFT_SPINJUMP ||
           legs == ST_FALLING || legs == HA_HANG_WHENFALLING;
}

// Puts him standing at `feet`, his heading `angle` (0 faces +z, the way down the path).
void placeat(PlayTest& play, const CVector3f& feet, float angle)
{
    play.placehero(feet, angle);
    play.frame();
}

// What one flight showed, from the frame its first airborne motion began to the frame he
// stood again.
struct Flight {
    std::vector<std::int32_t> legs;  // every legs motion in the order played
    CVector3f takeoff;               // where the first airborne motion began
    CVector3f landing;               // the first frame out of the air
    float highest = -1e9f;
    float bumpedat = -1e9f;          // his height when he bumped, if he did
    bool landed = false;

    bool played(std::int32_t id) const { return std::find(legs.begin(), legs.end(), id) != legs.end(); }
};

// Runs frames until he has been in the air and has stood again (or `seconds` are up). The
// keys are let go the frame he comes down, so he does not run on from where he landed.
// `after` runs after every frame.
Flight fly(PlayTest& play, double seconds, const std::function<void()>& after = {})
{
    Flight f;
    bool up = false;
    const int count = static_cast<int>(seconds * PlayTest::framespersecond);
    for (int i = 0; i < count && !(f.landed && legsof(play.hero()) == ST_STAND); ++i) {
        play.frame();
        const CAnimModel& hero = play.hero();
        const std::int32_t legs = legsof(hero);
        if (f.legs.empty() || f.legs.back() != legs)
            f.legs.push_back(legs);
        if (!up && inair(legs)) {
            up = true;
            f.takeoff = hero.position;
        }
        if (up && !f.landed && !inair(legs)) {
            f.landed = true;
            f.landing = hero.position;
            play.releaseall();
        }
        if (legs == ST_BUMPONJUMP && f.bumpedat < -1e8f)
            f.bumpedat = hero.position.y;
        f.highest = std::max(f.highest, hero.position.y);
        if (after)
            after();
    }
    play.releaseall();
    play.expectnoboxes();
    return f;
}

// On the open path at the start: Space jumps straight up, and he comes down where he took off,
// standing, without a bump.
TEST(HeroAir, SpaceJumpsAndLandsWhereHeTookOff)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frames(10);
    const CVector3f start = play.hero().position;
    play.press(platform::key_space);
    play.frame();
    play.releaseall();
    float apex = start.y;
    bool jumped = false, bumped = false;
    play.play(2.0, [&](int) {
        const CAnimModel& hero = play.hero();
        apex = std::max(apex, hero.position.y);
        jumped = jumped || hero.legsmotion == ST_UP_NORMALJUMP;
        bumped = bumped || hero.legsmotion == ST_BUMPONJUMP;
    });
    EXPECT_TRUE(jumped);
    EXPECT_FALSE(bumped);
    EXPECT_GT(apex, start.y + 80.0f);
    EXPECT_EQ(play.hero().legsmotion, ST_STAND);
    EXPECT_NEAR(play.hero().position.y, start.y, 2.0f);
    EXPECT_NEAR(play.hero().position.x, start.x, 1.0f);
    EXPECT_NEAR(play.hero().position.z, start.z, 1.0f);
    EXPECT_TRUE(play.messageboxes().empty());
}

// Holds `keys` until he has come `distance` along his heading, then adds Space.
void runthenjump(PlayTest& play, std::initializer_list<platform::Key> keys, float distance)
{
    const CVector3f from = play.hero().position;
    const float a = play.hero().globalrot.angle;
    const CVector3f ahead{std::sin(a), 0.0f, std::cos(a)};
    play.press(keys);
    for (int i = 0; i < 6 * PlayTest::framespersecond && dot(play.hero().position - from, ahead) < distance; ++i)
        play.frame();
    ASSERT_GE(dot(play.hero().position - from, ahead), distance) << "he never got there";
    play.press(platform::key_space);
}

// Running at the crates and pressing Space jumps him forward onto them: he lands on the
// low crates' top, 40 up, without bumping into a face.
TEST(HeroAir, ARunAndSpaceJumpsHimOntoTheCrates)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    // Lined up with the east low crate (x -600 .. -500, its face at z 80 behind a kerb from
    // z 40), well back.
    placeat(play, {-522.0f, 0.0f, -450.0f}, 0.0f);
    runthenjump(play, {platform::key_up}, 290.0f);
    const std::int32_t running = legsof(play.hero());
    EXPECT_TRUE(running >= ST_FS_RIGHTFOOT_SLOWRUN_START && running <= ST_FS_LEFTFOOT_SLOWRUN_CONTINUE) << running;
    const Flight f = fly(play, 4.0);
    EXPECT_TRUE(f.played(ST_FRONT_NORMALJUMP));
    EXPECT_FALSE(f.played(ST_BUMPONJUMP));
    EXPECT_FALSE(f.played(ST_FALLING));
    ASSERT_TRUE(f.landed);
    const CVector3f at = play.hero().position;
    EXPECT_EQ(legsof(play.hero()), ST_STAND);
    EXPECT_NEAR(at.y, 40.0f + kHeight, 3.0f);
    EXPECT_GT(at.z, 80.0f);
    EXPECT_LT(at.z, 300.0f);
    EXPECT_NEAR(at.x, -522.0f, 1.0f);
}

// Up and Space on the move jump forward; from a sprint the jump is the long one. Measured
// from where the flight began to where he came down, on open ground down the path.
TEST(HeroAir, OnTheMoveSpaceJumpsForwardAndFromASprintTwiceAsFar)
{
    struct Case {
        const char* name;
        std::initializer_list<platform::Key> keys;
        std::int32_t firststep, laststep;  // what he is doing when Space goes down
        std::int32_t jump;
        float reach;  // launch speed forward x time in the air
    };
    const Case cases[] = {
        {"run", {platform::key_up}, ST_FS_RIGHTFOOT_SLOWRUN_START, ST_FS_LEFTFOOT_SLOWRUN_CONTINUE,
         ST_FRONT_NORMALJUMP, 300.0f * 2.0f * 460.0f / 980.0f},
        {"sprint", {platform::key_up, platform::key_f}, ST_FF_RIGHTFOOT_FASTRUN_START, ST_FF_LEFTFOOT_FASTRUN_CONTINUE,
         ST_FRONT_NORMALLONGJUMP, 600.0f * 2.0f * 480.0f / 980.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayTest play;
        ASSERT_TRUE(play.loaded());
        play.frame();
        // Into the stride before Space.
        runthenjump(play, c.keys, 250.0f);
        const std::int32_t stride = legsof(play.hero());
        EXPECT_TRUE(stride >= c.firststep && stride <= c.laststep) << stride;
        const Flight f = fly(play, 4.0);
        ASSERT_TRUE(f.landed);
        ASSERT_FALSE(f.legs.empty());
        EXPECT_TRUE(f.played(c.jump));
        EXPECT_FALSE(f.played(ST_BUMPONJUMP));
        EXPECT_FALSE(f.played(ST_FALLING));
        EXPECT_NEAR(f.landing.z - f.takeoff.z, c.reach, 30.0f);
        EXPECT_NEAR(f.landing.x, f.takeoff.x, 1.0f);
        EXPECT_NEAR(f.landing.y, kHeight, 2.0f);
        EXPECT_EQ(legsof(play.hero()), ST_STAND);
    }
}

// Running off the platforms east of the start (z 1100 .. 1300): a drop of more than 90 costs
// a twentieth of its height; holding D as he goes over raises his arms and the fall costs
// nothing, unless he lets go before he lands: then the whole drop counts.
TEST(HeroAir, RunningOffAPlatformCostsATwentiethOfTheDropAboveNinety)
{
    struct Case {
        const char* name;
        float x, height;
        bool holdd;
        float letgo;  // how far down he lets go of D, 0 never
        float damage;
        float lands = 0.0f;  // the height he lands at
    };
    const Case cases[] = {
        // Onto the kerb along the platform's foot.
        {"70", 450.0f, 70.0f, false, 0.0f, 0.0f, 10.0f},
        {"150", 590.0f, 150.0f, false, 0.0f, 7.5f},
        {"300", 1020.0f, 300.0f, false, 0.0f, 15.0f},
        {"300 with D held", 1020.0f, 300.0f, true, 0.0f, 0.0f},
        {"300 with D let go 150 down", 1020.0f, 300.0f, true, 150.0f, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayTest play;
        ASSERT_TRUE(play.loaded());
        // On the platform, facing its north rim 150 ahead.
        placeat(play, {c.x, c.height, 1150.0f}, 0.0f);
        ASSERT_NEAR(play.hero().position.y, c.height + kHeight, 2.0f);
        const float health = play.hero().animmodelaccess.health;
        play.press({platform::key_up, platform::key_f});
        play.frame();
        if (c.holdd)
            play.press(platform::key_d);
        const float top = play.hero().position.y;
        bool flashed = false;
        Flight f = fly(play, 5.0, [&] {
            if (c.letgo > 0.0f && top - play.hero().position.y > c.letgo)
                play.release(platform::key_d);
            flashed = flashed || play.scene().hudflash.requested != 0;
        });
        EXPECT_EQ(flashed, c.damage > 0.0f) << "the flash marks what the landing costs";
        ASSERT_TRUE(f.landed);
        EXPECT_TRUE(f.played(ST_FALLING));
        EXPECT_EQ(f.played(HA_HANG_WHENFALLING), c.holdd);
        if (c.letgo > 0.0f) {
            const auto arms = std::find(f.legs.begin(), f.legs.end(), HA_HANG_WHENFALLING);
            EXPECT_NE(std::find(arms, f.legs.end(), ST_FALLING), f.legs.end()) << "back to a plain fall";
        }
        EXPECT_EQ(f.played(ST_RISEFROMFALL), c.damage > 0.0f);
        play.play(2.0);
        EXPECT_EQ(legsof(play.hero()), ST_STAND);
        EXPECT_NEAR(play.hero().position.y, c.lands + kHeight, 2.0f);
        EXPECT_GT(play.hero().position.z, 1300.0f);
        EXPECT_NEAR(health - play.hero().animmodelaccess.health, c.damage, 0.05f);
    }
}

// A front jump from right before a face meets it and knocks him back: the knock costs him 2 and
// the screen flashes as for a shot, so that a player sees why his health dropped.
TEST(HeroAir, AJumpIntoAFaceKnocksHimBackAndTheFlashMarksItsCost)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    // On the 70 platform, 20 before the 150's face.
    placeat(play, {500.0f, 70.0f, 1200.0f}, testsupport::kPi / 2);
    play.play(0.5);
    const float health = play.hero().animmodelaccess.health;
    ASSERT_EQ(play.scene().hudflash.requested, 0);
    play.press({platform::key_up, platform::key_space});
    bool knocked = false, flashed = false;
    play.play(3.0, [&](int) {
        knocked = knocked || legsof(play.hero()) == ST_BUMPONJUMP;
        flashed = flashed || play.scene().hudflash.requested != 0;
        if (knocked)
            play.releaseall();
    });
    EXPECT_TRUE(knocked);
    EXPECT_NEAR(health - play.hero().animmodelaccess.health, 2.0f, 0.05f);
    EXPECT_TRUE(flashed);
}

// A jump off a platform that drops past its limit below the take-off turns into a fall there,
// carrying on forward: the landing hurts by the drop from that point, not from the top of
// the arc, and far less than the whole fall from the apex would.
TEST(HeroAir, AJumpOffAPlatformFallsOnceItDropsPastItsLimit)
{
    struct Case {
        const char* name;
        std::initializer_list<platform::Key> keys;
        CVector3f feet;
        float angle;
        std::int32_t jump;
        float limit;  // how far below the take-off the jump may drop
        float rim;    // how far ahead the platform ends
    };
    // South off the 150 platform; north off the 300 one past the east end of the shed's roof,
    // the long way across open ground (east he would meet the yard wall).
    const Case cases[] = {
        {"walk and jump off 150", {platform::key_up}, {590.0f, 150.0f, 1110.0f}, 0.0f, ST_FRONT_NORMALJUMP, 20.0f, 190.0f},
        {"sprint and long jump off 300", {platform::key_up, platform::key_f}, {1080.0f, 300.0f, 1250.0f},
         3.14159265f, ST_FRONT_NORMALLONGJUMP, 0.0f, 150.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayTest play;
        ASSERT_TRUE(play.loaded());
        placeat(play, c.feet, c.angle);
        const float health = play.hero().animmodelaccess.health;
        runthenjump(play, c.keys, 50.0f);
        const Flight f = fly(play, 5.0);
        ASSERT_TRUE(f.landed);
        ASSERT_GE(f.legs.size(), 3u);
        const auto jumped = std::find(f.legs.begin(), f.legs.end(), c.jump);
        ASSERT_NE(jumped, f.legs.end());
        ASSERT_NE(jumped + 1, f.legs.end());
        EXPECT_EQ(*(jumped + 1), ST_FALLING);
        EXPECT_TRUE(f.played(ST_RISEFROMFALL));
        // The fall began at the limit, within one frame's drop.
        const float top = c.feet.y + kHeight;
        const float fallstart = play.hero().fallphysc.fallstart.y;
        EXPECT_LE(fallstart, top - c.limit + 0.01f);
        EXPECT_GT(fallstart, top - c.limit - 25.0f);
        const CVector3f ahead{std::sin(c.angle), 0.0f, std::cos(c.angle)};
        EXPECT_GT(dot(f.landing - c.feet, ahead), c.rim + 50.0f);
        play.play(2.0);
        EXPECT_EQ(legsof(play.hero()), ST_STAND);
        EXPECT_NEAR(play.hero().position.y, kHeight, 2.0f);
        EXPECT_NEAR(health - play.hero().animmodelaccess.health, 0.05f * (fallstart - play.hero().position.y), 0.05f);
    }
}

// Under the flat roof out from the south wall (240 up) he has room to stand but not to spin: a spin
// jump bumps at once, before he has left the ground, while a plain jump rises until his head
// meets the roof. In the open a spin jump flies and lands.
TEST(HeroAir, ASpinJumpUnderTheLowRoofBumpsAtOnceAndInTheOpenFlies)
{
    struct Case {
        const char* name;
        CVector3f feet;
        std::initializer_list<platform::Key> keys;
        std::int32_t jump;
        bool bump;
        float lowest, highest;  // how far his feet had risen when he bumped
    };
    const CVector3f underroof{-500.0f, 0.0f, 1375.0f}, open{-500.0f, 0.0f, 950.0f};
    const Case cases[] = {
        {"right spin under the roof", underroof, {platform::key_right, platform::key_space}, ST_RIGHT_SPINJUMP, true, 0.0f, 3.0f},
        {"left spin under the roof", underroof, {platform::key_left, platform::key_space}, ST_LEFT_SPINJUMP, true, 0.0f, 3.0f},
        {"back spin under the roof", underroof, {platform::key_down, platform::key_space}, ST_BACK_SPINJUMP, true, 0.0f, 3.0f},
        {"plain jump under the roof", underroof, {platform::key_space}, ST_UP_NORMALJUMP, true, 20.0f, 50.0f},
        {"right spin in the open", open, {platform::key_right, platform::key_space}, ST_RIGHT_SPINJUMP, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayTest play;
        ASSERT_TRUE(play.loaded());
        placeat(play, c.feet, 0.0f);
        const float ground = play.hero().position.y;
        play.press(c.keys);
        play.frame();
        play.releaseall();
        const Flight f = fly(play, 4.0);
        EXPECT_TRUE(f.played(c.jump));
        EXPECT_EQ(f.played(ST_BUMPONJUMP), c.bump);
        if (c.bump) {
            EXPECT_GE(f.bumpedat - ground, c.lowest);
            EXPECT_LE(f.bumpedat - ground, c.highest);
        } else {
            EXPECT_GT(f.highest - ground, 100.0f);
        }
        play.play(2.0);
        EXPECT_EQ(legsof(play.hero()), ST_STAND);
        EXPECT_NEAR(play.hero().position.y, ground, 2.0f);
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
