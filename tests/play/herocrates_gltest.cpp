#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "shell/hud.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::faceto;
using testsupport::followline;
using testsupport::legsmotion;
using testsupport::PlayTest;
using testsupport::walkto;

using testsupport::kPi;

// The crates, x -700 .. -500, in three tiers one behind the other going +z: low crates 40 up
// (z 80 .. 300) behind a kerb on the ground along their north face (z 0 .. 80) and their east
// face (x -500 .. -460), the middle tier 85 up (z 300 .. 600) behind one along its west face
// (x -780 .. -700), and the high one 170 up (z 600 .. 760), each behind a kerb on the top of the
// tier before it.
struct Tier {
    float top, z0, z1;
};
constexpr Tier kLow{40.0f, 80.0f, 300.0f}, kMiddle{85.0f, 300.0f, 600.0f}, kHigh{170.0f, 600.0f, 760.0f};

// On the top, or caught on its near rim at the end of a long flight.
bool ontier(const CVector3f& feet, const Tier& tier)
{
    return feet.x > -700.0f && feet.x < -500.0f && feet.z > tier.z0 - 1.0f && feet.z < tier.z1 &&
           std::fabs(feet.y - tier.top - 1.0f) < 2.0f;
}

struct Jump {
    bool jumped = false, knocked = false;
};

// Up and Space, as the controls help lists them for a front jump, for a quarter of a second;
// then on till he stands again. Whether he jumped, and whether he was knocked back or fell.
Jump frontjump(PlayTest& play)
{
    Jump jump;
    play.press(platform::key_up);
    play.press(platform::key_space);
    for (int i = 0; i < 4 * PlayTest::framespersecond; ++i) {
        if (i == PlayTest::framespersecond / 4)
            play.releaseall();
        play.frame();
        jump.jumped = jump.jumped || legsmotion(play) == ST_FRONT_NORMALJUMP;
        jump.knocked = jump.knocked || legsmotion(play) == ST_BUMPONJUMP || legsmotion(play) == ST_FALLING;
        if (jump.jumped && i > PlayTest::framespersecond / 4 && legsmotion(play) == ST_STAND)
            break;
    }
    play.releaseall();
    return jump;
}

// The first case of a run runs there from where Begin left him; each later one stands him there.
bool cometothecase(PlayTest& play, bool& first, const CVector3f& from, float heading)
{
    const bool wasfirst = std::exchange(first, false);
    if (wasfirst)
        return walkto(play, from, {platform::key_up}, 30.0f);
    testsupport::standat(play, from, heading);
    return true;
}

// A front jump: he jumps, lands on `tier` and stands there, his health whole, without once
// being knocked back.
void expectfrontjumpontier(PlayTest& play, const Tier& tier, const char* what)
{
    SCOPED_TRACE(what);
    const CAnimModel& hero = play.hero();
    const float health = hero.animmodelaccess.health;
    const CVector3f from = hero.position;
    const Jump jump = frontjump(play);
    EXPECT_TRUE(jump.jumped);
    EXPECT_FALSE(jump.knocked);
    EXPECT_EQ(legsmotion(play), ST_STAND);
    const CVector3f feet = hero.position - CVector3f{0.0f, samplehero::pelvisheight, 0.0f};
    EXPECT_TRUE(ontier(feet, tier)) << "from " << from.x << ", " << from.z << " to " << feet.x << ", " << feet.y << ", " << feet.z;
    EXPECT_NEAR(hero.animmodelaccess.health, health, 0.5f) << "no knock, no fall";
}

// Faces +z, towards the next tier, and either jumps from where he landed or walks on (Up with
// Shift) till the kerb before the next tier stops him, then jumps: onto each tier above `from`
// in turn.
void expectclimbsthetiers(PlayTest& play, bool walkup, const Tier* from)
{
    const CAnimModel& hero = play.hero();
    for (const Tier* tier : {&kMiddle, &kHigh}) {
        if (tier->top <= from->top)
            continue;
        ASSERT_TRUE(faceto(play, 0.0f));
        if (walkup) {
            CVector3f last = hero.position;
            int still = 0;
            play.press(platform::key_up);
            play.press(platform::key_shift);
            ASSERT_TRUE(play.until(6.0, [&] {
                still = std::hypot(hero.position.x - last.x, hero.position.z - last.z) < 0.5f ? still + 1 : 0;
                last = hero.position;
                return still > 5;
            }));
            play.releaseall();
            ASSERT_TRUE(play.until(2.0, [&] { return legsmotion(play) == ST_STAND; }));
            ASSERT_TRUE(faceto(play, 0.0f));
            EXPECT_LT(hero.position.z, tier->z0) << "the kerb keeps him off the next tier";
        }
        expectfrontjumpontier(play, *tier, tier == &kMiddle ? "onto the middle tier" : "onto the high tier");
        if (testing::Test::HasFailure())
            return;
    }
}

// From Begin, as a player comes into the level: he runs over to the crates, walks up towards
// them and stops where the case says (against the kerb, or short of it), then front-jumps onto
// the crates: from the north and the east onto the low ones, from the west, along the low wall
// flight's foot, onto the middle tier. From there, where he landed or where the next kerb stops him, a front jump
// takes him onto each tier in turn. The level is loaded once: the first case starts from
// Begin, the others stand him at their spot on the ground.
TEST(PlayHeroCrates, FromWhereverHeStopsInFrontOfTheCratesAFrontJumpLandsHimOnTop)
{
    struct Case {
        const char* name;
        CVector3f from;    // where he runs to first
        float heading;     // then walks this way, towards the crates
        float letgo;       // lets go of the keys this far short of the crates' face; 0: walks on till something stops him
        float atleast;     // where he stands then, short of the face
        bool walkup;       // on the crates, walks up to each kerb before jumping; else jumps from where he landed
        const Tier* onto;  // the tier his first jump lands him on
    };
    // Let go of, a walk carries him on a stride or two.
    const Case cases[] = {
        {"north, against the kerb", {-600.0f, 0.0f, -400.0f}, 0.0f, 0.0f, 40.0f, false, &kLow},
        {"north, short of the kerb", {-560.0f, 0.0f, -400.0f}, 0.0f, 180.0f, 60.0f, true, &kLow},
        {"north, well back", {-640.0f, 0.0f, -500.0f}, 0.0f, 250.0f, 150.0f, false, &kLow},
        // From the east, past the course's head-on wall, which stands between them and the path.
        {"east, against the kerb", {-290.0f, 0.0f, 180.0f}, -kPi / 2.0f, 0.0f, 40.0f, true, &kLow},
        {"east, short of the kerb", {-280.0f, 0.0f, 240.0f}, -kPi / 2.0f, 180.0f, 80.0f, false, &kLow},
        {"west, along the flight's foot", {-1100.0f, 0.0f, 325.0f}, kPi / 2.0f, 150.0f, 60.0f, true, &kMiddle},
    };
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cometothecase(play, first, c.from, c.heading));
        ASSERT_TRUE(faceto(play, testsupport::headingto(hero.position, c.from + CVector3f{std::sin(c.heading), 0.0f, std::cos(c.heading)} * 150.0f)));

        // Along the lane from there, onto it if he ran past: the crates' face: z 80 going north, x -500 going
        // east (-x), x -700 going west (+x).
        const bool north = c.heading == 0.0f;
        const CVector3f ahead{std::sin(c.heading), 0.0f, std::cos(c.heading)};
        const auto shortof = [&] {
            return north ? 80.0f - hero.position.z : c.heading < 0.0f ? hero.position.x + 500.0f : -700.0f - hero.position.x;
        };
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

        expectfrontjumpontier(play, *c.onto, "onto the crates");
        if (HasFailure())
            return;
        expectclimbsthetiers(play, c.walkup, c.onto);
        if (HasFailure())
            return;
        play.expectnoboxes();
    }
}

// The high tier is too high for a front jump from the ground and too low for D: players who
// came to its faces from the grass jumped and sprang there for minutes. From Begin he walks to
// its south face and to its west one: at each the hint says it is too high to jump onto, and a
// jump there does not take him up; from the middle tier beside it the hint says to jump, and
// the jump lands him on top.
TEST(PlayHeroCrates, AtTheHighTiersFaceTheHintSaysItIsTooHighAndFromTheTierBesideToJump)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    for (const CVector3f& spot : {CVector3f{-400.0f, 0.0f, -300.0f}, CVector3f{-400.0f, 0.0f, 850.0f},
                                  CVector3f{-600.0f, 0.0f, 850.0f}})
        ASSERT_TRUE(walkto(play, spot, {platform::key_up}, 25.0f)) << hero.position.x << ", " << hero.position.z;
    struct Face {
        const char* name;
        float heading;
        std::vector<CVector3f> next;  // where he walks on to after, in turn
    };
    for (const Face& face : {Face{"south face", kPi, {{-800.0f, 0.0f, 850.0f}, {-800.0f, 0.0f, 680.0f}}},
                             Face{"west face", kPi / 2.0f, {{-840.0f, 0.0f, 660.0f}, {-840.0f, 0.0f, 450.0f}}}}) {
        SCOPED_TRACE(face.name);
        ASSERT_TRUE(faceto(play, face.heading));
        testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
        ASSERT_TRUE(faceto(play, face.heading));
        EXPECT_EQ(movehintlabel(scene), "too high to jump onto") << hero.position.x << ", " << hero.position.z;
        EXPECT_TRUE(frontjump(play).jumped);
        EXPECT_FALSE(ontier(hero.position - CVector3f{0.0f, samplehero::pelvisheight, 0.0f}, kHigh)) << "a jump from the ground";
        ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; }));
        // At a walk: a run let go of carries him on a stride or two.
        for (const CVector3f& spot : face.next)
            ASSERT_TRUE(walkto(play, spot, {platform::key_up, platform::key_shift}, 25.0f))
                << hero.position.x << ", " << hero.position.z;
    }
    // Onto the middle tier: against its west face the hint asks him for taps back first; tapped
    // as often as it says, it says to jump.
    ASSERT_TRUE(faceto(play, kPi / 2.0f));
    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    ASSERT_TRUE(faceto(play, kPi / 2.0f));
    const std::string counted = movehintlabel(scene);
    ASSERT_EQ(counted.rfind("tap Shift+Down", 0), 0u) << counted << " at " << hero.position.x << ", " << hero.position.z;
    for (int tap = 0; tap < tapscounted(counted); ++tap)
        testsupport::stepbackuntil(play, [] { return false; }, 1);
    ASSERT_EQ(movehintlabel(scene), "Up+Space: jump up") << hero.position.x << ", " << hero.position.z << " feet " << testsupport::feetheight(hero);
    expectfrontjumpontier(play, kMiddle, "onto the middle tier");
    ASSERT_TRUE(faceto(play, 0.0f));
    testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift});
    ASSERT_TRUE(faceto(play, 0.0f));
    EXPECT_EQ(movehintlabel(scene), "Up+Space: jump up") << hero.position.x << ", " << hero.position.z << " feet " << testsupport::feetheight(hero);
    expectfrontjumpontier(play, kHigh, "onto the high tier");
    play.expectnoboxes();
}

// The row of jump platforms east of the start, x 300 .. 1120 at z 1100 .. 1300: 30, 70, 150, a
// step of 225 and 300 up. From the grass west of them, facing east, a player front-jumps, and
// where he lands against the next face he backs off two taps of Down and jumps again: each
// jump takes him one higher, never knocked back, up onto the 300 platform. Walked to its north
// edge, a front jump from there lands him on the shed's roof, where he takes the health pack.
TEST(PlayHeroCrates, FrontJumpsTakeHimUpThePlatformsAndOnToTheShedRoof)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const auto tap = [&](platform::Key key) {
        play.press(key);
        play.frames(PlayTest::framespersecond / 4);
        play.releaseall();
        play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
    };
    testsupport::standat(play, {240.0f, 0.0f, 1200.0f}, kPi / 2.0f);
    for (const float top : {70.0f, 150.0f, 225.0f, 300.0f}) {
        SCOPED_TRACE(testing::Message() << "onto " << top);
        // From the grass he jumps at once; on a block he has landed against the next face.
        if (top > 70.0f) {
            tap(platform::key_down);
            tap(platform::key_down);
        }
        const Jump jump = frontjump(play);
        EXPECT_TRUE(jump.jumped);
        EXPECT_FALSE(jump.knocked);
        ASSERT_NEAR(feetheight(hero), top + 1.0f, 2.0f) << "at " << hero.position.x << ", " << hero.position.z;
    }
    const float health = hero.animmodelaccess.health;
    // West along the platform till he is over the roof, then north to its edge, which stops him.
    ASSERT_TRUE(walkto(play, {980.0f, 300.0f, 1200.0f}, {platform::key_up, platform::key_shift}, 15.0f));
    ASSERT_TRUE(faceto(play, kPi));
    play.press(platform::key_up);
    play.press(platform::key_shift);
    play.play(3.0);
    play.releaseall();
    ASSERT_TRUE(play.until(2.0, [&] { return legsmotion(play) == ST_STAND; }));
    EXPECT_NEAR(hero.position.z, 1100.0f, 10.0f) << "at the north edge";
    const Jump jump = frontjump(play);
    EXPECT_TRUE(jump.jumped);
    EXPECT_FALSE(jump.knocked);
    EXPECT_NEAR(feetheight(hero), 301.0f, 2.0f) << "on the roof at " << hero.position.x << ", " << hero.position.z;
    EXPECT_LT(hero.position.z, 820.0f);
    EXPECT_NEAR(hero.animmodelaccess.health, health, 0.5f) << "no knock, no fall";
    const auto& kits = play.scene().worldaccess.smallhealthpacks_vec;
    const std::size_t before = kits.size();
    ASSERT_TRUE(testsupport::walkupandtake(play, {800.0f, 301.0f, 600.0f}, [&] { return kits.size() < before; }));
    play.expectnoboxes();
}

// The low platforms of that row from the grass, as a player meets them: he walks (Up and Shift) up to one
// until something stops him, then front-jumps. A kerb has stopped him a stride short of the
// face, and the jump takes him up onto the 30 block or on over it, never knocked back: against
// the face itself every jump did. From Begin to the north side of the 30 block, then from its
// west and its south.
TEST(PlayHeroCrates, StoppedBeforeTheLowPlatformsAFrontJumpTakesHimUp)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    struct Case {
        const char* name;
        CVector3f from;
        float heading;
        float face;        // the face's x or z along his way
        bool alongx;
    };
    const Case cases[] = {
        {"from the north", {340.0f, 0.0f, 950.0f}, 0.0f, 1100.0f, false},
        {"from the west", {200.0f, 0.0f, 1200.0f}, kPi / 2.0f, 300.0f, true},
        {"from the south", {340.0f, 0.0f, 1450.0f}, kPi, 1300.0f, false},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cometothecase(play, first, c.from, c.heading));
        ASSERT_TRUE(faceto(play, c.heading));
        play.press(platform::key_shift);
        testsupport::holdupuntil(play, 6.0, [] { return false; });
        play.releaseall();
        const float along = c.alongx ? hero.position.x : hero.position.z;
        EXPECT_GT(std::fabs(c.face - along), 50.0f) << "stopped short of the face";
        const float health = hero.animmodelaccess.health;
        const Jump jump = frontjump(play);
        EXPECT_TRUE(jump.jumped);
        EXPECT_FALSE(jump.knocked);
        EXPECT_GT(feetheight(hero), 25.0f) << "up at " << hero.position.x << ", " << hero.position.z;
        EXPECT_NEAR(hero.animmodelaccess.health, health, 0.5f);
    }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
