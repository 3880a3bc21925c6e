#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "shell/hud.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::kPi;
using testsupport::legsmotion;
using testsupport::onledge;
using testsupport::PlayTest;

// A face a player walks up to and tries to hang from: a point of its foot, the heading that
// faces it, and the height of its rim.
struct HangFindFace {
    const char* name;
    CVector3f foot;
    float heading;
    float rim;
};

// The brick block before the low wall's north face (x -1000 .. -820, z -160, rim 250), and the
// shed's clad walls (x 480 and 1020, z 380 and 820, rim 300), the long ones beside their doorways.
const HangFindFace kBrickBoxNorth{"the brick box's north face", {-910, 0, -160}, 0.0f, 250};
const HangFindFace kShedWest{"the shed's west end", {480, 0, 600}, kPi / 2, 300};
const HangFindFace kShedEast{"the shed's east end", {1020, 0, 600}, -kPi / 2, 300};
const HangFindFace kShedNorth{"the shed's north wall", {580, 0, 380}, 0.0f, 300};
const HangFindFace kShedSouth{"the shed's south wall", {920, 0, 820}, kPi, 300};

// How a try ended: whether he hung, from what height, and whether Up with D then left him
// standing on the top.
struct HangFindTry {
    bool caught = false;
    float heldrim = 0.0f;
    bool ontop = false;
};

// Up and Shift held until a face stops him, then let go, as a player does.
void hangfindwalkuntilstopped(PlayTest& play) { testsupport::walkuntilstopped(play, {platform::key_up, platform::key_shift}); }

// From 80 before the face, turned `turn` off square, up to it.
void hangfindwalkup(PlayTest& play, const HangFindFace& face, float turn)
{
    const CVector3f out{-std::sin(face.heading), 0.0f, -std::cos(face.heading)};
    play.placehero(face.foot + out * 80.0f, face.heading + turn);
    play.frames(4);
    hangfindwalkuntilstopped(play);
}

// From where he stands, `keys` held as the controls help names them; once hanging, Up and D
// are held.
HangFindTry hangfindkeys(PlayTest& play, std::initializer_list<platform::Key> keys)
{
    play.press(keys);
    HangFindTry result;
    result.caught = play.until(3.0, [&] { return onledge(play.hero()); });
    if (result.caught) {
        result.heldrim = play.hero().edgehangdata.edgepoints[0].y;
        play.releaseall();
        play.press({platform::key_up, platform::key_d});
        play.until(3.0, [&] { return legsmotion(play) == SQ_SQUOTED; });
        play.releaseall();
        play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
        result.ontop = legsmotion(play) == ST_STAND && std::fabs(feetheight(play.hero()) - result.heldrim) < 3.0f;
    }
    play.releaseall();
    play.until(4.0, [&] { return legsmotion(play) == ST_STAND; });
    return result;
}

// His front `off` before the face, turned `turn` off square.
HangFindTry hangfindfrom(PlayTest& play, const HangFindFace& face, float off, float turn,
                         std::initializer_list<platform::Key> keys)
{
    const CVector3f out{-std::sin(face.heading), 0.0f, -std::cos(face.heading)};
    play.placehero(face.foot + out * (15.0f + off), face.heading + turn);
    play.frames(6);
    return hangfindkeys(play, keys);
}

// Where a player tries a hang at the brick box and the shed's ends: walked up to the face
// (square or 15 degrees off), the hint names D, D springs up, takes the rim and Up with D pulls him onto the top;
// from a step to 60 off the face, turned either way, Up with D or D with Space jumps at it and
// does the same.
class PlayHangFindFace : public testing::TestWithParam<HangFindFace> {};

TEST_P(PlayHangFindFace, TheHelpsKeysHangAndPullUpFromWhereAPlayerStands)
{
    const HangFindFace& face = GetParam();
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    for (const float turn : {-0.26f, 0.0f, 0.26f}) {
        SCOPED_TRACE(testing::Message() << "turned " << turn);
        hangfindwalkup(play, face, turn);
        if (turn == 0.0f) {
            EXPECT_EQ(movehintlabel(play.scene()), "hold D: hang") << "walked up square";
        }
        const HangFindTry t = hangfindkeys(play, {platform::key_d});
        EXPECT_TRUE(t.caught && t.ontop) << "D walked up: caught " << t.caught;
        EXPECT_EQ(t.heldrim, face.rim);
        if (turn == 0.0f)
            continue;
        for (const float off : {5.0f, 35.0f, 60.0f}) {
            SCOPED_TRACE(testing::Message() << off << " off");
            for (const bool up : {true, false}) {
                const HangFindTry j = up ? hangfindfrom(play, face, off, turn, {platform::key_up, platform::key_d})
                                         : hangfindfrom(play, face, off, turn, {platform::key_d, platform::key_space});
                EXPECT_TRUE(j.caught && j.ontop) << (up ? "Up+D" : "D+Space") << ": caught " << j.caught;
                EXPECT_EQ(j.heldrim, j.caught ? face.rim : 0.0f);
            }
        }
    }
    play.expectnoboxes();
}

std::string hangfindfacename(const testing::TestParamInfo<HangFindFace>& info)
{
    static const char* const names[] = {"BrickBoxNorth", "ShedWest", "ShedEast", "ShedNorth", "ShedSouth"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Tolvan2, PlayHangFindFace, testing::Values(kBrickBoxNorth, kShedWest, kShedEast, kShedNorth, kShedSouth),
                         hangfindfacename);

// A player's way to the brick box's gold from Begin: from where the load leaves him he walks
// over to the brick block before the low wall, up to its north face; D hangs him from its rim,
// Up with D pulls him up, and from its top he walks down its steps onto the low wall and takes
// the gold.
TEST(PlayHangFind, FromBeginHeHangsFromTheBrickBoxPullsUpAndTakesItsGold)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    ASSERT_TRUE(testsupport::walkto(play, {-900.0f, 0.0f, -310.0f}, {platform::key_up}, 20.0f));
    ASSERT_TRUE(testsupport::walkto(play, {-900.0f, 0.0f, -260.0f}, {platform::key_up, platform::key_shift}, 10.0f));
    ASSERT_TRUE(testsupport::faceto(play, 0.0f));
    hangfindwalkuntilstopped(play);
    EXPECT_NEAR(hero.position.z, -160.0f - 16.0f, 4.0f) << "against the face";
    const CVector3f stood = hero.position;
    const float facing = hero.globalrot.angle;
    play.press(platform::key_d);
    ASSERT_TRUE(play.until(2.0, [&] { return onledge(hero); }))
        << "from " << stood.x << ", " << stood.y << ", " << stood.z << " facing " << facing;
    EXPECT_EQ(hero.edgehangdata.edgepoints[0].y, 250.0f);
    EXPECT_EQ(hero.edgehangdata.edgepoints[0].z, -160.0f);
    play.press(platform::key_up);
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == SQ_SQUOTED; }));
    play.releaseall();
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; }));
    EXPECT_NEAR(feetheight(hero), 250.0f, 2.0f);
    const auto& bars = play.scene().worldaccess.valuables_vec;
    const std::size_t before = bars.size();
    EXPECT_TRUE(testsupport::walkupandtake(play, {-850.0f, 201.0f, 20.0f}, [&] { return bars.size() < before; }));
    EXPECT_NEAR(feetheight(hero), 200.0f, 16.0f) << "on the low wall";
    EXPECT_GT(hero.animmodelaccess.health, 90.0f);
    play.expectnoboxes();
}

// A player holds keys longer than a move needs. The key rules read D as held for as long as it
// is: Up and D held on after a pull-up keep him squatting on the top he climbed onto, and he
// stands once they are let go; D held in the open springs him up again on each landing.
TEST(PlayHangFind, HeldDKeepsHimDownOnTheTopAndSpringsAgainInTheOpen)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    hangfindwalkup(play, kBrickBoxNorth, 0.0f);
    play.press(platform::key_d);
    ASSERT_TRUE(play.until(2.0, [&] { return onledge(hero); }));
    play.press(platform::key_up);
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == SQ_SQUOTED; }));
    int jumps = 0;
    std::int32_t last = ST_STAND;
    const auto countjumps = [&](int) {
        const std::int32_t m = legsmotion(play);
        if (m != last && (m == HA_UP_HANGJUMP || m == HA_FRONT_HANGJUMP || m == HA_FRONT_HANGLONGJUMP))
            ++jumps;
        last = m;
    };
    play.play(3.0, countjumps);
    EXPECT_EQ(jumps, 0) << "Up and D held on after the pull-up";
    EXPECT_EQ(legsmotion(play), SQ_SQUOTED) << "down on the top while D is held";

    play.releaseall();
    EXPECT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; })) << "Up and D let go";
    EXPECT_NEAR(feetheight(hero), 250.0f, 2.0f) << "stood up on the top";
    play.placehero({-600.0f, 0.0f, -300.0f}, 0.0f);
    play.frames(6);
    play.press(platform::key_d);
    play.play(5.0, countjumps);
    EXPECT_GE(jumps, 2) << "D held in the open for 5 s";
    play.expectnoboxes();
}

// Along the north face of the jump platforms' 225 step, walked up to as a player does: where
// the hint says D hangs him he hangs, and Up with D takes him onto the step; beside the 300's
// face rising from the step's top there is no room to climb onto it, and no hint. Nor is there
// one under the shed's eaves.
TEST(PlayHangFind, TheHangHintStandsOnlyWhereThePullUpFindsRoom)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    for (const float x : {780.0f, 900.0f}) {
        SCOPED_TRACE(x);
        testsupport::standat(play, {x, 0.0f, 1040.0f}, 0.0f);
        hangfindwalkuntilstopped(play);
        const bool hint = movehintlabel(play.scene()) == "hold D: hang";
        EXPECT_EQ(hint, x < 850.0f);
        play.press(platform::key_d);
        play.until(2.0, [&] { return onledge(hero); });
        play.press(platform::key_up);
        play.until(3.0, [&] { return legsmotion(play) == SQ_SQUOTED; });
        play.releaseall();
        play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
        EXPECT_EQ(feetheight(hero) > 220.0f, hint) << "the hint says what D and Up do";
    }
    // Before the shed's north door the roof's rim stands out over eaves, the wall set back under
    // it: there D springs him up short of the rim or into the eaves, and no hang hint stands
    // (only the door's, where Ctrl would open it).
    for (const float z : {330.0f, 345.0f, 370.0f}) {
        SCOPED_TRACE(z);
        testsupport::standat(play, {760.0f, 0.0f, z}, 0.0f);
        const std::string words = movehintlabel(play.scene());
        EXPECT_TRUE(words.empty() || words == "Ctrl: open the door") << words;
        play.press(platform::key_d);
        EXPECT_FALSE(play.until(2.0, [&] { return onledge(hero); }));
        play.releaseall();
        play.play(1.5);
    }
}

// A face where no key takes him up and no ledge stands: the tower's south face, whose top is
// above the highest rim D takes. Walked up to, the hint says a jump does not take him up, and
// neither does D. (By the low wall's east end the brick block's rim lies a few taps along:
// PlayHoldWords.)
TEST(PlayHangFind, WhereNoKeyTakesHimUpTheHintSaysSo)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    for (const auto& [from, heading] : {std::pair{CVector3f{1250.0f, 0.0f, -900.0f}, kPi}}) {
        SCOPED_TRACE(testing::Message() << "from " << from.x << ", " << from.z);
        testsupport::standat(play, from, heading);
        EXPECT_EQ(movehintlabel(play.scene()), "") << "a stride and more off";
        hangfindwalkuntilstopped(play);
        EXPECT_EQ(movehintlabel(play.scene()), "too high to jump onto") << hero.position.x << ", " << hero.position.z;
        for (const std::initializer_list<platform::Key> keys :
             {std::initializer_list<platform::Key>{platform::key_d}, {platform::key_up, platform::key_d}}) {
            play.press(keys);
            EXPECT_FALSE(play.until(2.0, [&] { return onledge(hero); }));
            play.releaseall();
            play.until(4.0, [&] { return legsmotion(play) == ST_STAND; });
            EXPECT_LT(feetheight(hero), 5.0f) << "still on the ground";
        }
    }
    play.expectnoboxes();
}

// From Begin to the shed's east end, in the way between the shed and the climbing block: up
// to the cladding there, D hangs him from the roof's rim and Up with D pulls him onto the roof,
// where the health pack lies.
TEST(PlayHangFind, FromBeginHeHangsFromTheShedsEastEndPullsUpOntoTheRoofAndHangsDownAgain)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    ASSERT_TRUE(testsupport::walkto(play, {1060.0f, 0.0f, -300.0f}, {platform::key_up}, 20.0f));
    // Down the way between the shed and the climbing block.
    ASSERT_TRUE(testsupport::followline(play, {1060.0f, 0.0f, -300.0f}, {1060.0f, 0.0f, 600.0f},
                                        {platform::key_up, platform::key_shift},
                                        [&] { return hero.position.z > 590.0f; }))
        << "at " << hero.position.x << ", " << hero.position.z;
    play.releaseall();
    play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
    ASSERT_TRUE(testsupport::faceto(play, -kPi / 2 + 0.1f));
    hangfindwalkuntilstopped(play);
    // The screen says what to press, and while he hangs that D must stay held.
    EXPECT_EQ(movehintlabel(play.scene()), "hold D: hang");
    play.press(platform::key_d);
    ASSERT_TRUE(play.until(2.0, [&] { return onledge(hero); })) << "at " << hero.position.x << ", " << hero.position.z;
    EXPECT_EQ(hero.edgehangdata.edgepoints[0].y, 300.0f);
    EXPECT_EQ(hero.edgehangdata.edgepoints[0].x, 1020.0f);
    EXPECT_EQ(movehintlabel(play.scene()), "keep D held, Up+D: climb up");
    play.press(platform::key_up);
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == SQ_SQUOTED; }));
    play.releaseall();
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; }));
    EXPECT_NEAR(feetheight(hero), 300.0f, 2.0f);
    EXPECT_LT(hero.position.x, 1020.0f);
    // Up there with the rim behind him, the screen says how to get down again without a jump's
    // cost, and its keys take him back into the hang whence he lets go onto the grass.
    EXPECT_EQ(movehintlabel(play.scene()), "hold S, then Down and D till he hangs") << "on the roof";
    play.press(platform::key_s);
    ASSERT_TRUE(play.until(2.0, [&] { return movehintlabel(play.scene()) == "keep S held, hold Down and D till he hangs"; }));
    play.press({platform::key_down, platform::key_d});
    ASSERT_TRUE(play.until(6.0, [&] { return onledge(hero); })) << "at " << hero.position.x << ", " << hero.position.z;
    EXPECT_EQ(hero.edgehangdata.edgepoints[0].x, 1020.0f);
    play.releaseall();
    ASSERT_TRUE(play.until(4.0, [&] { return !onledge(hero) && feetheight(hero) < 5.0f; }));
    EXPECT_GT(hero.animmodelaccess.health, 95.0f);
    play.expectnoboxes();
}

} // namespace

// Hanging from a rim the pull-up takes, as he catches it, moves along it with Shift+Left or
// Shift+Right and D for a second (round the brick box's corner onto its east face), and stops:
// in no frame do the words say there is no room above (they flashed up while he moved along
// and turned the corner), and Up with D then pulls him up.
TEST(PlayHangFind, WhileHeHangsFromARimThePullUpTakesTheWordsNeverSayThereIsNoRoom)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    struct Along {
        const HangFindFace& face;
        platform::Key key;
    };
    for (const Along& a : {Along{kBrickBoxNorth, platform::key_left}, Along{kShedWest, platform::key_left},
                           Along{kShedWest, platform::key_right}, Along{kShedEast, platform::key_left},
                           Along{kShedEast, platform::key_right}}) {
        SCOPED_TRACE(testing::Message() << a.face.name << (a.key == platform::key_left ? ", to his left" : ", to his right"));
        hangfindwalkup(play, a.face, 0.0f);
        play.press(platform::key_d);
        ASSERT_TRUE(play.until(2.0, [&] { return onledge(hero); }));
        int said = 0, frames = 0;
        const auto watch = [&](int) {
            ++frames;
            if (onledge(hero) && play.scene().movehints.move.rfind("no room above", 0) == 0)
                ++said;
        };
        play.play(0.5, watch);
        play.press({a.key, platform::key_shift});
        play.play(1.0, watch);
        play.release(a.key);
        play.release(platform::key_shift);
        play.play(1.0, watch);
        EXPECT_EQ(said, 0) << "of " << frames << " frames, at " << hero.position.x << ", " << hero.position.z;
        EXPECT_EQ(movehintlabel(play.scene()), "keep D held, Up+D: climb up");
        play.press(platform::key_up);
        EXPECT_TRUE(play.until(3.0, [&] { return legsmotion(play) == SQ_SQUOTED; })) << "the pull-up";
        play.releaseall();
        play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
        EXPECT_NEAR(feetheight(hero), a.face.rim, 3.0f);
    }
}

} // namespace GAME_TEST_FILE
