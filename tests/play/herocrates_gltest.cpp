#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim/animotions.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/samplehero.h"

namespace {

using testsupport::faceto;
using testsupport::followline;
using testsupport::legsmotion;
using testsupport::PlayTest;
using testsupport::walkto;

constexpr float kPi = 3.14159265f;

// The crates a player meets first: low crates 40 up (x -700 .. -500, z 80 .. 300) behind a
// kerb along their north face (z 40 .. 80) and their east face (x -500 .. -460).
constexpr float kLowTop = 40.0f;

bool onlowcrates(const CVector3f& feet)
{
    return feet.x > -700.0f && feet.x < -500.0f && feet.z > 80.0f && feet.z < 300.0f &&
           std::fabs(feet.y - kLowTop - 1.0f) < 2.0f;
}

// From Begin, as a player comes into the level: he runs over to the crates, walks up towards
// them and stops where the case says (against the kerb, or short of it), then presses Up and
// Space as the controls help lists them for a front jump, for a quarter of a second. From
// every spot he lands on top of the low crates and stands there, his health whole, without
// once being knocked back.
TEST(PlayHeroCrates, FromWhereverHeStopsInFrontOfTheCratesAFrontJumpLandsHimOnTop)
{
    struct Case {
        const char* name;
        CVector3f from;    // where he runs to first
        float heading;     // then walks this way, towards the crates
        float letgo;       // lets go of the keys this far short of the crates' face; 0: walks on till something stops him
        float atleast;     // where he stands then, short of the face
    };
    // Let go of, a walk carries him on a stride or two.
    const Case cases[] = {
        {"north, against the kerb", {-600.0f, 0.0f, -400.0f}, 0.0f, 0.0f, 40.0f},
        {"north, short of the kerb", {-560.0f, 0.0f, -400.0f}, 0.0f, 180.0f, 60.0f},
        {"north, well back", {-640.0f, 0.0f, -500.0f}, 0.0f, 250.0f, 150.0f},
        {"east, against the kerb", {-200.0f, 0.0f, 180.0f}, -kPi / 2.0f, 0.0f, 40.0f},
        {"east, short of the kerb", {-100.0f, 0.0f, 240.0f}, -kPi / 2.0f, 250.0f, 80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayTest play("Tolvan2", PlayTest::Start::begin);
        ASSERT_TRUE(play.loaded());
        const CAnimModel& hero = play.hero();
        ASSERT_TRUE(walkto(play, c.from, {platform::key_up}, 30.0f));
        ASSERT_TRUE(faceto(play, testsupport::headingto(hero.position, c.from + CVector3f{std::sin(c.heading), 0.0f, std::cos(c.heading)} * 150.0f)));

        // Along the lane from there, onto it if he ran past: the crates' face: z 80 going north, x -500 going east.
        const bool north = c.heading == 0.0f;
        const CVector3f ahead{std::sin(c.heading), 0.0f, std::cos(c.heading)};
        const auto shortof = [&] { return north ? 80.0f - hero.position.z : hero.position.x + 500.0f; };
        CVector3f last = hero.position;
        int still = 0;
        followline(play, c.from, c.from + ahead * 800.0f, {platform::key_up, platform::key_shift}, [&] {
            still = std::hypot(hero.position.x - last.x, hero.position.z - last.z) < 0.5f ? still + 1 : 0;
            last = hero.position;
            return c.letgo > 0.0f ? shortof() <= c.letgo : still > 5;
        }, 15.0);
        play.releaseall();
        ASSERT_TRUE(play.until(2.0, [&] { return legsmotion(play) == ST_STAND; }));
        ASSERT_TRUE(faceto(play, c.heading));
        const float stood = shortof();
        EXPECT_GT(stood, c.atleast) << "the kerb keeps him off the crates";
        const float health = hero.animmodelaccess.health;

        play.press(platform::key_up);
        play.press(platform::key_space);
        bool jumped = false, knocked = false;
        for (int i = 0; i < 4 * PlayTest::framespersecond; ++i) {
            if (i == PlayTest::framespersecond / 4)
                play.releaseall();
            play.frame();
            jumped = jumped || legsmotion(play) == ST_FRONT_NORMALJUMP;
            knocked = knocked || legsmotion(play) == ST_BUMPONJUMP || legsmotion(play) == ST_FALLING;
            if (jumped && i > PlayTest::framespersecond / 4 && legsmotion(play) == ST_STAND)
                break;
        }
        play.releaseall();
        EXPECT_TRUE(jumped);
        EXPECT_FALSE(knocked);
        EXPECT_EQ(legsmotion(play), ST_STAND);
        const CVector3f feet = hero.position - CVector3f{0.0f, samplehero::pelvisheight, 0.0f};
        EXPECT_TRUE(onlowcrates(feet)) << "from " << stood << " short, at " << feet.x << ", " << feet.y << ", " << feet.z;
        EXPECT_NEAR(hero.animmodelaccess.health, health, 0.5f) << "no knock, no fall";
        EXPECT_TRUE(play.messageboxes().empty()) << play.messageboxes().front().text;
    }
}

} // namespace
