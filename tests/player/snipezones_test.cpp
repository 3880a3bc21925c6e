#include "player/playerpose.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "tools/samplelevels.h"

namespace {

constexpr std::uint32_t T = 9000000;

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
    const char* name;
    std::uint32_t now;
    float health;
    CVector3f position;
    std::vector<CSnipeBox> zones;
    float healthafter;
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
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SniperZones,
    testing::Values(
        ZoneCase{"due", T, 50.0f, {10, 20, 30}, {zone(5, 4000, T - 4001)}, 45.0f, {T}},
        ZoneCase{"elapsed_equals_interval", T, 50.0f, {}, {zone(5, 4000, T - 4000)}, 50.0f, {T - 4000}},
        ZoneCase{"dead", T, 0.0f, {}, {zone(5, 4000, 0)}, 0.0f, {0}},
        ZoneCase{"below_zero", T, -3.0f, {}, {zone(5, 4000, 0)}, -3.0f, {0}},
        ZoneCase{"on_a_face", T, 50.0f, {100, 0, 0}, {zone(5, 4000, 0)}, 50.0f, {0}},
        ZoneCase{"outside", T, 50.0f, {0, -150, 0}, {zone(5, 4000, 0)}, 50.0f, {0}},
        // The difference is taken modulo 2^32: 300 ms across the wrap of the tick.
        ZoneCase{"tick_wrapped", 44, 50.0f, {}, {zone(5, 300, 0xFFFFFF00u), zone(5, 299, 0xFFFFFF00u)}, 45.0f,
                 {0xFFFFFF00u, 44}},
        // Health is tested once: the second zone still hits after the first took it to 0.
        ZoneCase{"two_overlapping", T, 8.0f, {}, {zone(8, 4000, 0), zone(3, 100, T - 101)}, -3.0f, {T, T}},
        ZoneCase{"two_one_due", T, 50.0f, {}, {zone(8, 4000, T - 10), zone(3, 100, T - 101)}, 47.0f, {T - 10, T}}),
    [](const testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

}  // namespace
