#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim/animotions.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace {

using testsupport::legsmotion;
using testsupport::PlayTest;
using testsupport::walkto;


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
// walls he climbs to the tower's gold and the magazine by the east wall.
std::vector<CVector3f> yardwaysplaces(const CScene& scene)
{
    std::vector<CVector3f> places{{0.0f, 0.0f, -1200.0f}, {940.0f, 0.0f, -1250.0f}, {1440.0f, 0.0f, -800.0f}};
    const CScene::CWorldAccess& w = scene.worldaccess;
    const auto add = [&](const auto& items) {
        for (const auto& item : items)
            places.push_back(item.position);
    };
    add(w.weapons_vec);
    add(w.ammunitionpacks_vec);
    add(w.backpacks_vec);
    add(w.smallhealthpacks_vec);
    add(w.letters_vec);
    add(w.valuables_vec);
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

} // namespace
