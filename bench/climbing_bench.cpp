// One up-climbing frame on a climbable wall whose thickness hides many small blocks: the sweep,
// the ledge search over all their rims and the wall rays walk every gathered triangle.
#include <benchmark/benchmark.h>

// The locomotion tests' world builders, compiled into this program as well.
#include "tests/geometry/support/collisionworld.cpp"
#include "tests/player/support/heroworld.cpp"
#include "tests/player/support/ledgeworld.cpp"

namespace {

void BM_UpClimbBesideLedges(benchmark::State& state)
{
    const int blocks = static_cast<int>(state.range(0));
    std::vector<CModelEx> models{ledgeworld::turnedwall(0.0f, -200, 200, true)};
    // Blocks 6 units on a side and 2 deep just behind the wall's face, within the box the
    // climb gathers: 12 triangles and their rims each.
    for (int k = 0; k < blocks; ++k) {
        const float x = -28.0f + 8.0f * static_cast<float>(k % 7);
        const float y = 40.0f + 8.0f * static_cast<float>(k / 7);
        models.push_back(ledgeworld::block({x, y, 0.5f}, {x + 6.0f, y + 6.0f, 2.5f}));
    }
    heroworld::World world(std::move(models), {0.0f, 100.0f, -31.0f});
    CAnimModel& hero = world.hero();
    ledgeworld::makeposable(hero);
    hero.posture = posture_hanging;
    hero.refreshrootpose(world.tick);
    const CVector3f start = hero.position;
    std::size_t gathered = 0;
    for (auto _ : state) {
        hero.position = start;
        hero.rootdisplacement = {0.0f, 10.0f, 0.0f};
        world.run(HA_UC_RIGHTFOOT_CONTINUE);
        gathered = hero.collbboxtris_vec.size();
        benchmark::DoNotOptimize(hero.position);
    }
    state.counters["gathered"] = static_cast<double>(gathered);
}
BENCHMARK(BM_UpClimbBesideLedges)->Arg(0)->Arg(220)->Unit(benchmark::kMicrosecond);

}  // namespace
