/*
 * Runs updatesnipeboxes once for each table entry, on a fresh scene that gets only a health, a
 * position and some zones. The check then covers the health left, the tick each zone keeps as its
 * last shot, and the flash on the screen. A zone that does not fire must keep its old tick, which
 * shows that time was not used up without a hit.
 */
#include "player/playerpose.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

namespace {

// Much larger than the intervals used, so a zone whose last shot is at 0 is long due, and its
// silence must have another reason.
constexpr std::uint32_t kSnipeNow = 9000000;

// A zone over the cube from -100 to 100 on each axis.
CSnipeBox zone(std::uint32_t damage, std::uint32_t interval, std::uint32_t lastshot)
{
    CSnipeBox z;
    z.box = samplelevel::makeaxisbox({0, 0, 0}, {200, 200, 200});
    z.sniper.damage = damage;
    z.sniper.interval = interval;
    z.sniper.lastshottime = lastshot;
    return z;
}

struct ZoneCase {
    // Becomes part of the test's name, so only letters, digits and underscores will do.
    const char* name;
    std::uint32_t now;
    float health;
    CVector3f position;
    std::vector<CSnipeBox> zones;
    float healthafter;
    // One entry for each zone, in the order of the zones.
    std::vector<std::uint32_t> lastshots;
};

class SniperZones : public testing::TestWithParam<ZoneCase> {};

TEST_P(SniperZones, HitTheHeroInsideOnTheirOwnRhythm)
{
    const ZoneCase& c = GetParam();
    CScene s;
    s.hero.animmodelaccess.health = c.health;
    s.hero.position = c.position;
    s.sniperboxes_vec = c.zones;

    updatesnipeboxes(s, c.now);

    EXPECT_EQ(s.hero.animmodelaccess.health, c.healthafter);
    std::vector<std::uint32_t> lastshots;
    for (const CSnipeBox& z : s.sniperboxes_vec)
        lastshots.push_back(z.sniper.lastshottime);
    EXPECT_EQ(lastshots, c.lastshots);
    // A hit shows the flash of a shot.
    const bool hit = c.healthafter < c.health;
    EXPECT_EQ(s.hudflash.requested != 0, hit);
    if (hit) {
        EXPECT_EQ(s.hudflash.texindex, 1);
    }
}

// More than the interval has to pass: 4001 ms fires, 4000 does not. The box is just as strict, as
// a hero exactly on its face at x 100 is not hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, SniperZones,
    testing::Values(
        ZoneCase{"due", kSnipeNow, 50.0f, {10, 20, 30}, {zone(5, 4000, kSnipeNow - 4001)}, 45.0f, {kSnipeNow}},
        ZoneCase{"elapsed_equals_interval", kSnipeNow, 50.0f, {}, {zone(5, 4000, kSnipeNow - 4000)}, 50.0f, {kSnipeNow - 4000}},
        ZoneCase{"dead", kSnipeNow, 0.0f, {}, {zone(5, 4000, 0)}, 0.0f, {0}},
        ZoneCase{"below_zero", kSnipeNow, -3.0f, {}, {zone(5, 4000, 0)}, -3.0f, {0}},
        ZoneCase{"on_a_face", kSnipeNow, 50.0f, {100, 0, 0}, {zone(5, 4000, 0)}, 50.0f, {0}},
        ZoneCase{"outside", kSnipeNow, 50.0f, {0, -150, 0}, {zone(5, 4000, 0)}, 50.0f, {0}},
        // The difference is taken modulo 2^32: 300 ms across the wrap of the tick.
        ZoneCase{"tick_wrapped", 44, 50.0f, {}, {zone(5, 300, 0xFFFFFF00u), zone(5, 299, 0xFFFFFF00u)}, 45.0f,
                 {0xFFFFFF00u, 44}},
        // Health is tested once: the second zone still hits after the first took it to 0.
        ZoneCase{"two_overlapping", kSnipeNow, 8.0f, {}, {zone(8, 4000, 0), zone(3, 100, kSnipeNow - 101)}, -3.0f, {kSnipeNow, kSnipeNow}},
        ZoneCase{"two_one_due", kSnipeNow, 50.0f, {}, {zone(8, 4000, kSnipeNow - 10), zone(3, 100, kSnipeNow - 101)}, 47.0f, {kSnipeNow - 10, kSnipeNow}}),
    [](const testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

}  // namespace

} // namespace GAME_TEST_FILE
