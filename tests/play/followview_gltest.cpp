#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tests/play/support/viewwatch.h"
#include "tools/gamefolder.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::kPi;
using testsupport::legsmotion;
using testsupport::PlayTest;
using testsupport::ViewWatch;

// Holds the keys for `seconds` and lets him settle for one more, the view watched throughout.
void followviewhold(PlayTest& play, ViewWatch& watch, std::initializer_list<platform::Key> keys, double seconds)
{
    for (platform::Key k : keys)
        play.press(k);
    play.play(seconds, std::ref(watch));
    play.releaseall();
    play.play(1.0, std::ref(watch));
}

// Turns on the spot with the arrow keys, a quarter turn at a time: twice to the left, then three
// times to the right and once more to the left, round to where he began. Each turn's end turns the
// camera's orbit with him, however the walls have swung it.
void followviewturns(PlayTest& play, ViewWatch& watch, std::initializer_list<platform::Key> held = {})
{
    for (platform::Key arrow : {platform::key_left, platform::key_left, platform::key_right, platform::key_right,
                                platform::key_right, platform::key_left}) {
        std::vector<platform::Key> keys(held);
        keys.push_back(arrow);
        for (platform::Key k : keys)
            play.press(k);
        play.play(1.2, std::ref(watch));
        play.releaseall();
        for (platform::Key k : held)
            play.press(k);
        play.play(1.0, std::ref(watch));
    }
    play.releaseall();
}

// Facing the shed's north door, walks up to it, opens it as the door words say (against it, the
// taps back that put its hinge before him, then Ctrl) and walks into its doorway.
void followviewintotheshedsdoorway(PlayTest& play, ViewWatch& watch)
{
    const CAnimModel& hero = play.hero();
    ASSERT_TRUE(testsupport::followline(play, {760.0f, 0.0f, hero.position.z}, {760.0f, 0.0f, 600.0f},
                                        {platform::key_up}, [&] {
                                            watch();
                                            return hero.position.z > 425.0f;
                                        }, 8.0));
    play.releaseall();
    play.play(1.0, std::ref(watch));
    const auto north = std::min_element(play.scene().scenedoors.begin(), play.scene().scenedoors.end(),
                                        [](const CPhyscAnimModel_Door& a, const CPhyscAnimModel_Door& b) {
                                            return std::fabs(a.modelex.model.nodeposition.z - 455.0f) <
                                                   std::fabs(b.modelex.model.nodeposition.z - 455.0f);
                                        });
    ASSERT_NE(north, play.scene().scenedoors.end());
    std::string words;
    ASSERT_TRUE(testsupport::followthedoorwords(play, *north, words)) << "after \"" << words << "\"";
    play.play(1.0, std::ref(watch));
    testsupport::walkalong(play, watch, {760.0f, 0.0f, hero.position.z}, {760.0f, 0.0f, 490.0f}, 6.0);
}

struct FollowViewPlace {
    const char* what;
    CVector3f feet;
    float angle;
    std::function<void(PlayTest&, ViewWatch&)> moves;
    int flips;   // the most frames on which the view may swing round
};

// Where walls close in round him (the shed's doorway, the crawl tunnel, the strip between the
// ledge block and the west wall, the yard's corners) he moves and turns on the spot as a player
// would: on every frame the horizon stays level, the eye stays out of every solid with nothing
// between it and his head, and the view does not swing to and fro.
TEST(PlayFollowView, InTightPlacesTheViewStaysLevelOutOfTheWallsAndSteady)
{
    const std::vector<FollowViewPlace> places = {
        {"the shed's north doorway", {760.0f, 0.0f, 250.0f}, 0.0f,
         [](PlayTest& play, ViewWatch& watch) {
             followviewintotheshedsdoorway(play, watch);
             followviewturns(play, watch);
         },
         2},
        {"the crawl tunnel", {1280.0f, 0.0f, 1020.0f}, kPi,
         [](PlayTest& play, ViewWatch& watch) {
             followviewhold(play, watch, {platform::key_s}, 1.0);
             play.press(platform::key_s);
             ASSERT_TRUE(play.until(2.0, [&] {
                 watch();
                 return legsmotion(play) == SQ_SQUOTED;
             }));
             followviewhold(play, watch, {platform::key_up, platform::key_s}, 6.0);
             followviewturns(play, watch, {platform::key_s});
         },
         2},
        // Between the ledge block and the yard's west wall, 90 apart: he faces the block, turns on
        // the spot and walks along the strip.
        {"the strip behind the ledge block", {-1455.0f, 0.0f, 700.0f}, kPi / 2.0f,
         [](PlayTest& play, ViewWatch& watch) {
             followviewturns(play, watch);
             testsupport::turnto(play, watch, 0.0f);
             testsupport::walkalong(play, watch, {-1455.0f, 0.0f, 700.0f}, {-1455.0f, 0.0f, 900.0f}, 6.0);
             followviewturns(play, watch);
         },
         2},
        {"the yard's north-west corner", {-1440.0f, 0.0f, 1440.0f}, 0.0f,
         [](PlayTest& play, ViewWatch& watch) { followviewturns(play, watch); }, 2},
        {"the yard's north-east corner", {1440.0f, 0.0f, 1440.0f}, kPi / 4.0f,
         [](PlayTest& play, ViewWatch& watch) { followviewturns(play, watch); }, 2},
    };
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    for (const FollowViewPlace& place : places) {
        SCOPED_TRACE(place.what);
        testsupport::standat(play, place.feet, place.angle);
        ViewWatch watch{play};
        place.moves(play, watch);
        play.releaseall();
        EXPECT_EQ(watch.fault, "");
        EXPECT_LE(watch.flips, place.flips);
    }
}

// As a player comes to the shed from Begin: he reads the letter, walks across the yard to the
// shed's north door, opens it, stands in its doorway turning on the spot, goes in and turns
// round to come back out: the view stays level, out of the walls and steady on every frame.
TEST(PlayFollowView, FromBeginIntoTheShedsDoorwayTheViewStaysLevelAndOutOfTheWalls)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    testsupport::readletter(play);
    if (HasFatalFailure())
        return;
    ViewWatch watch{play};
    const CAnimModel& hero = play.hero();
    for (const CVector3f& waypoint : {CVector3f{0.0f, 0.0f, gamefolder::yardherostartz + 500.0f}, CVector3f{300.0f, 0.0f, 100.0f},
                                      CVector3f{760.0f, 0.0f, 150.0f}}) {
        SCOPED_TRACE(waypoint.x);
        ASSERT_TRUE(testsupport::followline(play, CVector3f{hero.position}, waypoint, {platform::key_up}, [&] {
            watch();
            return false;
        }));
    }
    play.releaseall();
    play.play(1.0, std::ref(watch));
    testsupport::turnto(play, watch, 0.0f);
    followviewintotheshedsdoorway(play, watch);
    followviewturns(play, watch);
    testsupport::walkalong(play, watch, {760.0f, 0.0f, hero.position.z}, {760.0f, 0.0f, 600.0f}, 6.0);
    followviewhold(play, watch, {platform::key_left}, 2.4);
    EXPECT_GT(hero.position.z, 540.0f) << "in the shed";
    EXPECT_EQ(watch.fault, "");
    EXPECT_LE(watch.flips, 3);
}

} // namespace

} // namespace GAME_TEST_FILE
