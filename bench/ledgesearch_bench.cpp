// A hang jump rising past a wall of ledges: the catch of each frame looks through every gathered
// triangle's ledges for the nearest one along his hands within the frame's step.
#include <benchmark/benchmark.h>

#include "platform/headless/headless.h"
// The locomotion tests' world builders, compiled into this program as well.
#include "tests/geometry/support/collisionworld.h"
#include "tests/player/support/heroworld.h"
#include "tests/player/support/ledgeworld.h"

namespace {

using namespace heroworld;

// Blocks of 12 triangles stacked in front of him, their rims parallel to his hands and spanning
// them, all out of this frame's reach: every ledge is looked at, none is caught.
void BM_LedgeSearch(benchmark::State& state)
{
    const int triangles = static_cast<int>(state.range(0));
    std::vector<CModelEx> models;
    for (int k = 0; k < (triangles + 11) / 12; ++k) {
        const float bottom = 400.0f + 20.0f * static_cast<float>(k);
        models.push_back(ledgeworld::block({-200.0f, bottom, 0.0f}, {200.0f, bottom + 20.0f, 400.0f}));
    }
    World world(std::move(models), {0.0f, 65.0f, -32.0f});
    CAnimModel& hero = world.hero();
    ledgeworld::makeposable(hero);
    hero.legsmotion = hero.armsmotion = HA_UP_HANGJUMP;
    hero.refreshrootpose(world.tick);
    CLocomotionFrame frame = ledgeworld::framefor(world, HA_UP_HANGJUMP);
    // All of them gathered, as a big enlarged box near a tall wall would.
    hero.collbboxtris_vec.clear();
    for (std::uint32_t m = 0; m < world.scene.models_vec.size(); ++m)
        for (std::uint32_t t = 0; t < world.scene.models_vec[m].model.trifaces_vec.size(); ++t)
            hero.collbboxtris_vec.push_back({m, t});
    const CVector3f start = hero.position;
    CAirborneFrame air{frame, start, {}, {0.0f, 15.0f, 0.0f}};
    for (auto _ : state) {
        hero.position = start;
        hangjumpcatch(air);
        benchmark::DoNotOptimize(hero.position);
    }
    state.counters["triangles"] = static_cast<double>(hero.collbboxtris_vec.size());
    if (hero.flags[CAnimModel::flag_onledge] != 0)
        state.SkipWithError("caught a ledge out of reach");
}
BENCHMARK(BM_LedgeSearch)->Arg(2000)->Unit(benchmark::kMicrosecond);

// One up-climbing frame on a climbable wall whose thickness hides many small blocks: the sweep,
// the ledge search over all their rims and the wall rays walk every gathered triangle.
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
    World world(std::move(models), {0.0f, 100.0f, -31.0f});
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
