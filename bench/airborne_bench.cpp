// A falling hero with D held beside a wall, in an octree of many leaves: every frame the arms'
// toggle tests his box against each leaf, and the sweeps gather the wall strips the leaves hold.
#include <benchmark/benchmark.h>

#include "platform/headless/headless.h"
// The locomotion tests' world builders, compiled into this program as well.
#include "tests/geometry/support/collisionworld.h"
#include "tests/player/support/heroworld.h"

namespace {

using namespace collisionworld;
using namespace heroworld;

void BM_FallAlongWallWithDHeld(benchmark::State& state)
{
    const int strips = static_cast<int>(state.range(0));
    // Strips 10 high of a wall 1 unit off the hero's box, one leaf each, from far below to above.
    std::vector<CModelEx> models;
    for (int k = 0; k < strips; ++k) {
        const float y = 10.0f * static_cast<float>(k - strips / 2);
        models.push_back(makequad({31, y, -300}, {31, y + 10, -300}, {31, y + 10, 300}, {31, y, 300}));
    }
    World world(std::move(models), {0.0f, 0.0f, 0.0f});
    world.nodes.clear();
    for (int k = 0; k < strips; ++k) {
        const float y = 10.0f * static_cast<float>(k - strips / 2) + 5.0f;
        const CBox box = makebox({31.0f, y, 0.0f}, {4.0f, 0.0f, 0.0f}, {0.0f, 12.0f, 0.0f}, {0.0f, 0.0f, 602.0f});
        world.nodes.push_back(addleaf(world.scene, box, {static_cast<std::uint32_t>(k)}));
    }
    platform::headless::reset();
    platform::headless::setkey(platform::key_d, true);
    CAnimModel& hero = world.hero();
    hero.flags[CAnimModel::flag_markerreached] = 1;
    for (auto _ : state) {
        hero.position = {0.0f, 0.0f, 0.0f};
        hero.fallphysc.restart = 0;
        hero.fallphysc.lasttick = world.tick - 38;
        hero.fallphysc.fallvelocity = {0.0f, -300.0f, 0.0f};
        world.run(ST_FALLING);
        benchmark::DoNotOptimize(hero.position);
    }
    // 1 when the arms went up: the room was free, so every leaf was tested.
    state.counters["armsraised"] = hero.legsmotion == HA_HANG_WHENFALLING ? 1.0 : 0.0;
    platform::headless::reset();
}
BENCHMARK(BM_FallAlongWallWithDHeld)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
