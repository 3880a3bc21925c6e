#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::kPi;
using testsupport::legsmotion;
using testsupport::PlayTest;

struct Try {
    const char* name;
    std::initializer_list<platform::Key> keys;
};

// What a player stuck by a kerb presses: a walk, a run, a step back, each step aside, and the
// jump up.
const Try walk{"walk", {platform::key_up, platform::key_shift}};
const Try run{"run", {platform::key_up}};
const Try back{"step back", {platform::key_down, platform::key_shift}};
const Try stepleft{"step left", {platform::key_left, platform::key_shift}};
const Try stepright{"step right", {platform::key_right, platform::key_shift}};
const Try jump{"Up+Space", {platform::key_up, platform::key_space}};

// From `feet` facing `heading`, whether holding `keys` for half a second takes him somewhere:
// more than a few units across the ground plan once he stands again.
bool movesfrom(PlayTest& play, const CVector3f& feet, float heading, const Try& t)
{
    testsupport::standat(play, feet, heading);
    const CVector3f at = play.hero().position;
    play.press(t.keys);
    play.frames(13);
    play.releaseall();
    play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
    const CVector3f now = play.hero().position;
    return std::hypot(now.x - at.x, now.z - at.z) > 5.0f;
}

// Beside the crates the ground's kerbs end in slopes of 45 degrees, lower than a step and too
// steep to walk on: a new player stood on one, walked and ran and stepped about and nothing
// moved him, no words shown, till Up+Space took him off. From such spots on Tolvan2's kerbs,
// placed there and driven with the keys frame by frame: where no walk or run on moves him, the
// hint has words; and the words hold: told he is blocked, a walk turned another way or a step
// aside or back moves him; told Up+Space, the jump does.
TEST(PlayKerbSlope, WhereNoWalkMovesHimTheHintSaysWhatDoes)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const CAnimModel& hero = play.hero();
    struct Spot {
        const char* name;
        CVector3f feet;
        float heading;
        bool stuck;  // no walk or run on moves him from there
    };
    const Spot spots[] = {
        {"ground kerb's bevelled north-east end, facing west", {-460.0f, 0.0f, 80.0f}, -kPi / 2, true},
        {"ground kerb's bevelled south end, facing east", {-460.0f, 0.0f, 300.0f}, kPi / 2, false},
        {"ground kerb's bevelled north-east end, facing east", {-460.0f, 0.0f, 80.0f}, kPi / 2, false},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.name);
        testsupport::standat(play, s.feet, s.heading);
        ASSERT_EQ(legsmotion(play), ST_STAND);
        play.frame();
        const std::string words = scene.movehints.move;
        EXPECT_EQ(words, movehintlabel(scene)) << "the frame's words as worked out afresh";
        const CVector3f placed{hero.position.x, feetheight(hero), hero.position.z};
        const auto where = [&] {
            return testing::Message() << "\"" << words << "\" at " << placed.x << ", " << placed.y << ", " << placed.z;
        };
        // A turn: a walk facing left, right or back from there.
        bool aside = false;
        for (const Try* t : {&back, &stepleft, &stepright})
            aside = movesfrom(play, s.feet, s.heading, *t) || aside;
        for (const float turn : {-kPi / 2, kPi / 2, kPi})
            aside = movesfrom(play, s.feet, s.heading + turn, walk) || aside;
        const bool walks = movesfrom(play, s.feet, s.heading, walk) || movesfrom(play, s.feet, s.heading, run);
        const bool jumps = movesfrom(play, s.feet, s.heading, jump);
        EXPECT_EQ(walks, !s.stuck) << where();
        if (!walks) {
            EXPECT_NE(words, "") << "no walk moves him " << where();
        }
        if (words == "blocked here: turn or step aside") {
            EXPECT_TRUE(aside) << where();
        }
        if (words.find("Up+Space") != std::string::npos) {
            EXPECT_TRUE(jumps) << where();
        }
    }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
