#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim/animotions.h"
#include "tests/common/laiditems.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::legsmotion;
using testsupport::PlayTest;
using testsupport::walkto;

using testsupport::kPi;

// The sniper's zone on the ground plan, grown by `margin`.
struct YardWaysPlan {
    float x0, z0, x1, z1;
};

YardWaysPlan yardwayssniperplan(const CScene& scene, float margin)
{
    const CBox& box = scene.sniperboxes_vec.at(0).box;
    return {box.centre.x - box.sizes[0] / 2 - margin, box.centre.z - box.sizes[2] / 2 - margin,
            box.centre.x + box.sizes[0] / 2 + margin, box.centre.z + box.sizes[2] / 2 + margin};
}

// Whether the straight way from a to b on the ground plan passes through the plan's box.
bool yardwayscrosses(const YardWaysPlan& plan, const CVector3f& a, const CVector3f& b)
{
    float t0 = 0.0f, t1 = 1.0f;
    for (const auto& [from, along, lo, hi] : {std::array<float, 4>{a.x, b.x - a.x, plan.x0, plan.x1},
                                              std::array<float, 4>{a.z, b.z - a.z, plan.z0, plan.z1}}) {
        if (std::fabs(along) < 1e-6f) {
            if (from < lo || from > hi)
                return false;
            continue;
        }
        float ta = (lo - from) / along, tb = (hi - from) / along;
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    return t0 <= t1;
}

// Every place a player goes to in the yard: each item, the start, and the feet of the two ivy
// walls, the tower's he climbs to its gold and the panel on the east wall.
std::vector<CVector3f> yardwaysplaces(const CScene& scene)
{
    std::vector<CVector3f> places{{0.0f, 0.0f, -1200.0f}, {940.0f, 0.0f, -1250.0f}, {1440.0f, 0.0f, 1400.0f}};
    const std::vector<CVector3f> items = testsupport::itempositions(scene);
    places.insert(places.end(), items.begin(), items.end());
    return places;
}

// The sniper watches a corner of the yard: no item lies in it or near it, and the straight way
// between any two places a player goes to (every item, the start, the ivy walls' feet) passes
// well clear of it, a body's width and more.
TEST(PlayYardWays, TheSnipersCornerLiesOffEveryItemAndEveryWayBetweenThem)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CScene& scene = play.scene();
    ASSERT_EQ(scene.sniperboxes_vec.size(), 1u);
    const YardWaysPlan plan = yardwayssniperplan(scene, 60.0f);
    const std::vector<CVector3f> places = yardwaysplaces(scene);
    ASSERT_GT(places.size(), 20u);
    for (std::size_t a = 0; a < places.size(); ++a)
        for (std::size_t b = a; b < places.size(); ++b)
            EXPECT_FALSE(yardwayscrosses(plan, places[a], places[b]))
                << places[a].x << ", " << places[a].z << " to " << places[b].x << ", " << places[b].z;
}

// From Begin, a player who wanders down the yard's west side into the sniper's corner is hit
// as he comes in, and the heads-up display flashes; he turns round and walks out the way he
// came, well alive, and nothing hits him once he is out.
TEST(PlayYardWays, FromBeginAPlayerHitInTheSnipersCornerWalksOutAlive)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    CAnimModel& hero = play.hero();
    const CSnipeBox& zone = play.scene().sniperboxes_vec.at(0);
    const YardWaysPlan plan = yardwayssniperplan(play.scene(), 0.0f);
    const auto inside = [&] {
        return hero.position.x > plan.x0 && hero.position.x < plan.x1 && hero.position.z > plan.z0 &&
               hero.position.z < plan.z1;
    };
    for (const CVector3f& waypoint : {CVector3f{-400.0f, 0.0f, -300.0f}, CVector3f{-400.0f, 0.0f, 1000.0f},
                                      CVector3f{-1100.0f, 0.0f, 1150.0f}})
        ASSERT_TRUE(walkto(play, waypoint, {platform::key_up}, 40.0f)) << waypoint.x << ", " << waypoint.z;
    EXPECT_FALSE(inside());
    ASSERT_TRUE(testsupport::faceto(play, testsupport::headingto(hero.position, {-1420.0f, 0.0f, 1420.0f})));
    const float before = hero.animmodelaccess.health;

    int hits = 0, flashed = 0;
    float last = before;
    const auto count = [&] {
        if (last - hero.animmodelaccess.health > 0.5f) {
            ++hits;
            const CScene::CHUDflash& flash = play.scene().hudflash;
            flashed += flash.onstart == play.tick() && flash.texindex == 1 ? 1 : 0;
        }
        last = hero.animmodelaccess.health;
    };
    // On into the corner till the first hit, then back out.
    play.press(platform::key_up);
    ASSERT_TRUE(play.until(15.0, [&] {
        count();
        return hits > 0;
    })) << "never hit, at " << hero.position.x << ", " << hero.position.z;
    play.releaseall();
    EXPECT_TRUE(inside());
    EXPECT_EQ(flashed, 1) << "the hit flashes as it lands";
    ASSERT_TRUE(testsupport::faceto(play, testsupport::headingto(hero.position, {-1100.0f, 0.0f, 1100.0f})));
    count();
    ASSERT_TRUE(walkto(play, {-1100.0f, 0.0f, 1100.0f}, {platform::key_up}, 40.0f));
    count();
    EXPECT_FALSE(inside());
    EXPECT_LE(hits, 2) << "out before a third hit";
    EXPECT_LE(zone.sniper.damage, 5);
    const float out = hero.animmodelaccess.health;
    EXPECT_GT(out, before - 2.0f * static_cast<float>(zone.sniper.damage) - 1.0f);
    play.play(10.0, [&](int) { count(); });
    EXPECT_NEAR(hero.animmodelaccess.health, out, 0.5f) << "nothing hits him outside";
    play.expectnoboxes();
}

// The first place of a table is walked to from where Begin left him, by way of `via`, and he
// turns to `heading`; every later one stands him there at once.
bool yardwaysgoto(PlayTest& play, bool& first, std::initializer_list<CVector3f> via, const CVector3f& start,
                  float heading, float within)
{
    const bool walk = first;
    first = false;
    if (!walk) {
        testsupport::standat(play, start, heading);
        return true;
    }
    for (const CVector3f& waypoint : via)
        if (!walkto(play, waypoint, {platform::key_up}, 30.0f))
            return false;
    if (!walkto(play, start, {platform::key_up}, within) || !testsupport::faceto(play, heading))
        return false;
    play.cursor(400, 300);
    play.frames(3);
    return true;
}

// A way across the yard a player takes, with the keys he holds along it.
struct YardWay {
    const char* name;
    CVector3f from, to;
    std::initializer_list<platform::Key> keys = {platform::key_up};
};

// Each way of the table followed from its start to its end, the first walked to from where
// Begin left him: he gets through, never standing still on his way.
void yardwaysneverstopped(PlayTest& play, std::initializer_list<YardWay> ways, double seconds)
{
    const CAnimModel& hero = play.hero();
    bool first = true;
    for (const YardWay& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(yardwaysgoto(play, first, {}, way.from, testsupport::headingto(way.from, way.to), 20.0f));
        ASSERT_TRUE(testsupport::faceto(play, testsupport::headingto(hero.position, way.to)));
        int still = 0, longest = 0;
        CVector3f last = hero.position;
        const CVector3f from = hero.position;
        const bool through = testsupport::followline(play, from, way.to, way.keys, [&] {
            still = std::hypot(hero.position.x - last.x, hero.position.z - last.z) < 0.5f ? still + 1 : 0;
            longest = std::max(longest, still);
            last = hero.position;
            return false;
        }, seconds);
        play.releaseall();
        EXPECT_TRUE(through) << "stopped at " << hero.position.x << ", " << hero.position.z;
        EXPECT_LT(longest, 3) << "stood still on his way";
        play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
    }
    play.expectnoboxes();
}

// Where lamp posts and the low roof's posts stood, in the open across the ways players take:
// now a player runs straight through each spot, from one side and the other, never stopped.
// The first way, from the start west towards the terrace's stairs past where the start lamp
// stood, is walked from Begin.
TEST(PlayYardWays, NoPostStopsHimOnHisWay)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    yardwaysneverstopped(
        play,
        {
            {"from the start west past the start lamp's spot", {-60.0f, 0.0f, -1150.0f}, {-500.0f, 0.0f, -1150.0f}},
            {"south past the north-west lamp's spot", {-300.0f, 0.0f, -550.0f}, {-300.0f, 0.0f, -50.0f}},
            {"west past the north-west lamp's spot", {-50.0f, 0.0f, -300.0f}, {-450.0f, 0.0f, -300.0f}},
            {"north past the north-east lamp's spot", {300.0f, 0.0f, -50.0f}, {300.0f, 0.0f, -550.0f}},
            {"east past the north-east lamp's spot", {50.0f, 0.0f, -300.0f}, {550.0f, 0.0f, -300.0f}},
            {"south past the south-west lamp's spot", {-300.0f, 0.0f, 650.0f}, {-300.0f, 0.0f, 1100.0f}},
            {"north past the south-east lamp's spot", {300.0f, 0.0f, 1050.0f}, {300.0f, 0.0f, 820.0f}},
            {"west along the low roof's north edge", {-200.0f, 0.0f, 1160.0f}, {-800.0f, 0.0f, 1160.0f}},
            {"east under the low roof", {-800.0f, 0.0f, 1390.0f}, {-200.0f, 0.0f, 1390.0f}},
            {"south past the low roof's west end", {-640.0f, 0.0f, 1000.0f}, {-640.0f, 0.0f, 1450.0f}},
            {"north past the low roof's east end", {-360.0f, 0.0f, 1450.0f}, {-360.0f, 0.0f, 1000.0f}},
        },
        8.0);
}

// Down the path from the start, over the ground course, and along the path's sides and the
// ways between the course and the slope blocks and between the walls to run into, running and
// walking: no wall to run into nor thin wall by a slope block stands across any of them, so he
// is never left standing against one. The first, the whole path at a run from the start, is run from Begin.
TEST(PlayYardWays, NoSlabStopsHimOnThePath)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const std::initializer_list<platform::Key> walk{platform::key_up, platform::key_shift};
    yardwaysneverstopped(
        play,
        {
            {"down the path's middle from the start, over the course", {0.0f, 0.0f, -1150.0f}, {0.0f, 0.0f, 1300.0f}},
            {"back up the path's middle at a walk", {0.0f, 0.0f, 1300.0f}, {0.0f, 0.0f, -400.0f}, walk},
            {"south along the path's west edge past the walls", {-190.0f, 0.0f, -400.0f}, {-190.0f, 0.0f, 600.0f}},
            {"north along the path's west edge at a walk", {-190.0f, 0.0f, 600.0f}, {-190.0f, 0.0f, -400.0f}, walk},
            {"between the course and the west block", {-105.0f, 0.0f, 500.0f}, {-105.0f, 0.0f, 1000.0f}},
            {"south between the course and the east block", {105.0f, 0.0f, 100.0f}, {105.0f, 0.0f, 900.0f}},
            {"north between the course and the east block at a walk", {115.0f, 0.0f, 900.0f}, {115.0f, 0.0f, 100.0f}, walk},
            {"south past the east block's thin wall, slanting in", {60.0f, 0.0f, 50.0f}, {125.0f, 0.0f, 420.0f}},
            {"north past the east block's thin wall, slanting in", {60.0f, 0.0f, 950.0f}, {125.0f, 0.0f, 560.0f}},
            {"through the gap between the walls' ends, west to east", {-330.0f, 0.0f, 420.0f}, {-180.0f, 0.0f, 500.0f}},
            {"back through it at a walk", {-180.0f, 0.0f, 480.0f}, {-330.0f, 0.0f, 440.0f}, walk},
        },
        30.0);
}

// The gap between the low wall's flight and the crates, walked through from its north end to
// past the middle tier, along its middle and either side, and up the crates' west side from
// the south, running and walking: nothing along the crates' west faces stops him either way.
TEST(PlayYardWays, ThroughTheGapBesideTheCratesHeWalksOn)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const std::initializer_list<platform::Key> walk{platform::key_up, platform::key_shift};
    yardwaysneverstopped(
        play,
        {
            {"south along the gap's middle", {-760.0f, 0.0f, 60.0f}, {-760.0f, 0.0f, 700.0f}},
            {"south along it at a walk", {-760.0f, 0.0f, 60.0f}, {-760.0f, 0.0f, 700.0f}, walk},
            {"south by the flight's side", {-790.0f, 0.0f, 60.0f}, {-790.0f, 0.0f, 700.0f}},
            {"south by the crates' face", {-730.0f, 0.0f, 60.0f}, {-730.0f, 0.0f, 700.0f}},
            {"south by the crates' face at a walk", {-730.0f, 0.0f, 60.0f}, {-740.0f, 0.0f, 700.0f}, walk},
            {"north along the gap's middle", {-760.0f, 0.0f, 900.0f}, {-760.0f, 0.0f, 60.0f}},
            {"north along it at a walk", {-760.0f, 0.0f, 900.0f}, {-760.0f, 0.0f, 60.0f}, walk},
            {"north by the crates' faces at a walk", {-725.0f, 0.0f, 900.0f}, {-725.0f, 0.0f, 60.0f}, walk},
        },
        10.0);
}

// The corner where the low crates meet the kerb before them, by the gap to the low wall's
// flight: a player who comes into it (walking round into the gap, along the kerb, knocked back
// onto the kerb by a jump at the crates' face, or down off the crates' top) walks out of it with
// Up held, each way in the table, along the kerb's top and off its end into the gap; against
// the face he steps aside as the controls help gives it. The first is walked from Begin.
TEST(PlayYardWays, FromTheCornerByTheLowCratesHeWalksOutAgain)
{
    struct Way {
        const char* name;
        CVector3f start;  // where he stands first (the first way: walked to from the start)
        float heading;
        std::vector<CVector3f> in, out;  // walked to in turn
        bool jump;  // a front jump at the crates' face before he walks out
    };
    const Way ways[] = {
        {"from the north into the gap by the crates", {-760.0f, 0.0f, -250.0f}, 0.0f,
         {{-760.0f, 0.0f, 60.0f}, {-700.0f, 0.0f, 40.0f}}, {{-770.0f, 0.0f, -200.0f}}, false},
        {"along the kerb from its east end", {-480.0f, 11.0f, 40.0f}, -kPi / 2.0f, {{-680.0f, 0.0f, 40.0f}},
         {{-790.0f, 0.0f, 40.0f}, {-780.0f, 0.0f, -150.0f}}, false},
        {"knocked back onto the kerb by the crates' face", {-650.0f, 11.0f, 66.0f}, 0.0f, {},
         {{-760.0f, 0.0f, -150.0f}}, true},
        {"down off the low crates' top onto the kerb", {-620.0f, 41.0f, 150.0f}, kPi, {},
         {{-640.0f, 0.0f, 40.0f}, {-790.0f, 0.0f, 40.0f}, {-780.0f, 0.0f, -150.0f}}, false},
    };
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    bool first = true;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(yardwaysgoto(play, first, {{-400.0f, 0.0f, -300.0f}}, way.start, way.heading, 30.0f));
        for (const CVector3f& waypoint : way.in)
            walkto(play, waypoint, {platform::key_up}, 30.0f, 6.0);
        if (way.jump) {
            ASSERT_TRUE(testsupport::faceto(play, 0.0f));
            play.press({platform::key_up, platform::key_space});
            play.frames(PlayTest::framespersecond / 4);
            play.releaseall();
            play.until(4.0, [&] { return legsmotion(play) == ST_STAND; });
            // Against the face he steps sideways (Right with Shift), along the kerb and off its end.
            play.press({platform::key_right, platform::key_shift});
            EXPECT_TRUE(play.until(5.0, [&] { return hero.position.x < -720.0f; }))
                << "stepped aside to " << hero.position.x << ", " << hero.position.z;
            play.releaseall();
            play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
        }
        for (const CVector3f& waypoint : way.out)
            EXPECT_TRUE(walkto(play, waypoint, {platform::key_up}, 30.0f, 10.0))
                << "towards " << waypoint.x << ", " << waypoint.z << " stopped at " << hero.position.x << ", "
                << testsupport::feetheight(hero) << ", " << hero.position.z;
        if (HasFailure())
            return;
    }
    play.expectnoboxes();
}

// Front jumps at the low crates, as the controls help gives them (Up and Space), from a table
// of spots on the ground before their north and east faces, straight at the face or turned up
// to half a radian towards their middle: each lands him on top, never knocked back. The first is
// walked to from Begin.
TEST(PlayYardWays, FrontJumpsAtTheLowCratesLandOnTop)
{
    struct Spot {
        float x, z, heading;
    };
    std::vector<Spot> spots{{-635.0f, -60.0f, 0.0f}};
    for (const float x : {-680.0f, -635.0f, -580.0f, -525.0f})
        for (const float z : {-110.0f, -60.0f, -15.0f})
            spots.push_back({x, z, x < -600.0f ? 0.5f * (x + 700.0f) / 100.0f : 0.0f});
    for (const float z : {100.0f, 190.0f, 280.0f})
        for (const float x : {-440.0f, -300.0f})
            spots.push_back({x, z, -kPi / 2.0f + (z < 150.0f ? 0.4f : z > 250.0f ? -0.4f : 0.0f)});
    spots.push_back({-650.0f, -100.0f, 0.3f});
    spots.push_back({-540.0f, -100.0f, -0.5f});
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    bool first = true;
    for (const Spot& spot : spots) {
        SCOPED_TRACE(testing::Message() << "from " << spot.x << ", " << spot.z << " heading " << spot.heading);
        ASSERT_TRUE(yardwaysgoto(play, first, {{-400.0f, 0.0f, -300.0f}}, {spot.x, 0.0f, spot.z}, spot.heading, 10.0f));
        const float health = hero.animmodelaccess.health;
        bool jumped = false, knocked = false;
        play.press({platform::key_up, platform::key_space});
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
        const float feet = testsupport::feetheight(hero);
        // On the low crates, the kerb on their top or, from the east, the middle tier.
        EXPECT_TRUE(std::fabs(feet - 41.0f) < 2.0f || std::fabs(feet - 51.0f) < 2.0f || std::fabs(feet - 86.0f) < 2.0f)
            << "landed at " << hero.position.x << ", " << feet << ", " << hero.position.z;
        EXPECT_NEAR(hero.animmodelaccess.health, health, 0.5f) << "no knock";
    }
    play.expectnoboxes();
}

// A runner who comes at the kerb before the low crates where it ends, at its north-east corner
// or at its south end by the middle tier, is stopped on the ground before it, never stepping up
// onto it against the crates' face, where every jump knocked him back.
TEST(PlayYardWays, TheKerbsEndsTakeNoRunnerOntoIt)
{
    struct Run {
        const char* name;
        CVector3f from, to;
    };
    const Run runs[] = {
        {"at the north-east corner from the north-east", {-300.0f, 0.0f, -200.0f}, {-540.0f, 0.0f, 60.0f}},
        {"at the north-east corner from the east", {-300.0f, 0.0f, 30.0f}, {-600.0f, 0.0f, 30.0f}},
        {"at the south end from the south", {-470.0f, 0.0f, 450.0f}, {-470.0f, 0.0f, 150.0f}},
    };
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        testsupport::standat(play, run.from, testsupport::headingto(run.from, run.to));
        float highest = 0.0f;
        testsupport::followline(play, run.from, run.to, {platform::key_up}, [&] {
            highest = std::max(highest, testsupport::feetheight(hero));
            return false;
        }, 4.0);
        play.releaseall();
        play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
        EXPECT_LT(highest, 5.0f) << "up on the kerb at " << hero.position.x << ", " << hero.position.z;
    }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
