#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;

// The underside of the tunnel's ceiling slab, over x 1120 .. 1380 and z 570 .. 990.
constexpr float kCrawlHeadCeilingY = 160.0f;
// How far below it his whole body keeps, down on all fours.
constexpr float kCrawlHeadCeilingMargin = 10.0f;

// The highest point of his drawn body (as last skinned) under the ceiling slab; -1e6 when none
// is under it.
float crawlheadhighestunderceiling(const CAnimModel& hero)
{
    float highest = -1.0e6f;
    for (const CToRenderVertData& v : hero.skinnedverts_vec) {
        const CVector3f p = hero.position + v.position;
        if (p.x > 1120.0f && p.x < 1380.0f && p.z > 570.0f && p.z < 990.0f)
            highest = std::fmax(highest, p.y);
    }
    return highest;
}

// What a long hold of Up with S does at the tunnel's end wall, watched frame by frame.
struct CrawlHeadRun {
    float nearest = 1.0e6f;     // the nearest his body or head came to the end wall
    float last = 1.0e6f;        // where they stood off it at the end
    float highest = -1.0e6f;    // the highest his body came under the ceiling, squatting or crawling
    bool crawled = false;
};

bool crawlheaddown(std::int32_t legs)
{
    return legs == SQ_SQUOTED || (legs >= SQ_FC_RIGHTFOOT_CRAWL_START && legs <= SQ_LEFT_CRAWLSTRAFE_STOP);
}

// Squatting with S, Up held with it for `seconds`, then both let go and a second to settle.
CrawlHeadRun crawlheadhold(PlayTest& play, double seconds)
{
    CrawlHeadRun run;
    const CAnimModel& hero = play.hero();
    const auto look = [&](int) {
        run.crawled = run.crawled || testsupport::legsmotion(play) == SQ_FC_LEFTFOOT_CRAWL_CONTINUE;
        run.nearest = std::fmin(run.nearest, testsupport::offtunnelendwall(hero));
        if (crawlheaddown(testsupport::legsmotion(play)))
            run.highest = std::fmax(run.highest, crawlheadhighestunderceiling(hero));
    };
    play.press(platform::key_s);
    play.play(1.0, look);
    play.press(platform::key_up);
    play.play(seconds, look);
    play.releaseall();
    play.play(1.0, look);
    run.last = testsupport::offtunnelendwall(hero);
    return run;
}

// Down on all fours, every point of his drawn body under the ceiling stays below its underside
// with a margin.
void expectbelowtunnelceiling(const CrawlHeadRun& run)
{
    EXPECT_LE(run.highest, kCrawlHeadCeilingY - kCrawlHeadCeilingMargin) << "his body went into the ceiling";
    EXPECT_GT(run.highest, 0.0f) << "he never came under the ceiling";
}

// From Begin he walks round the shed to the crawl tunnel's mouth, squats with S and holds Up
// with it for half a minute: he crawls in, up the ramp and on until his head comes to the end
// wall, and neither his head nor any part of his drawn body goes into it, nor into the ceiling.
TEST(PlayCrawlHead, FromBeginHeCrawlsToTheEndWallAndHisHeadStaysOutOfIt)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    for (const CVector3f& waypoint : {CVector3f{0.0f, 0.0f, -700.0f}, CVector3f{300.0f, 0.0f, 100.0f},
                                      CVector3f{300.0f, 0.0f, 830.0f}, CVector3f{1050.0f, 0.0f, 830.0f},
                                      CVector3f{1050.0f, 0.0f, 1070.0f}, CVector3f{1280.0f, 0.0f, 1070.0f}}) {
        SCOPED_TRACE(waypoint.x);
        ASSERT_TRUE(testsupport::walkto(play, waypoint, {platform::key_up}, 30.0f));
    }
    ASSERT_TRUE(testsupport::walkto(play, {1280.0f, 0.0f, 1030.0f}, {platform::key_up, platform::key_shift}, 5.0f));
    ASSERT_TRUE(testsupport::faceto(play, testsupport::kPi));
    const CrawlHeadRun run = crawlheadhold(play, 30.0);
    EXPECT_TRUE(run.crawled);
    EXPECT_GE(run.nearest, 0.0f) << "his head went into the end wall";
    EXPECT_LT(run.last, 6.0f) << "he stopped short of the end wall";
    EXPECT_NEAR(testsupport::feetheight(play.hero()), 31.0f, 0.5f) << "on the tunnel's raised floor";
    expectbelowtunnelceiling(run);
    play.expectnoboxes();
}

// The same long hold from the mouth, set off straight and turned either way: his body slides
// along the side walls as it comes, and at the end wall his head stops short of it (a
// corner of his head first when he comes at a slant). Set off 22 degrees to the west he is
// held where the wedge of the west wall meets the ramp, well short of the end wall.
TEST(PlayCrawlHead, FromEveryApproachHisHeadStopsAtTheEndWall)
{
    struct Case {
        float degrees;  // turned from straight down the tunnel, west positive
        bool reaches;   // he comes to the end wall
    };
    for (const Case& c : {Case{0.0f, true}, Case{12.0f, true}, Case{-12.0f, true}, Case{-22.0f, true},
                          Case{22.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        PlayTest play;
        ASSERT_TRUE(play.loaded());
        testsupport::standat(play, {1250.0f, 0.0f, 1020.0f}, testsupport::kPi + c.degrees * testsupport::kPi / 180.0f);
        const CrawlHeadRun run = crawlheadhold(play, 20.0);
        EXPECT_TRUE(run.crawled);
        EXPECT_GE(run.nearest, 0.0f) << "his head went into the end wall";
        if (c.reaches) {
            EXPECT_LT(run.last, c.degrees == 0.0f ? 6.0f : 12.0f) << "he stopped short of the end wall";
        }
        expectbelowtunnelceiling(run);
        play.expectnoboxes();
    }
}

} // namespace

} // namespace GAME_TEST_FILE
