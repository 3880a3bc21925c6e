// The hero's locomotion at its worst: a standing hero wedged so that every one of his 101
// floor probes is pushed out again, and a walker sliding along a wall, each with 20000 more
// triangles gathered on every pass; and the per-frame clearing of the hero's cell among 50
// civilians, several of them on long paths whose every cell is taken.
#include <benchmark/benchmark.h>

#include "player/civiliansinway.h"
// The locomotion tests' world builders, compiled into this program as well.
#include "tests/geometry/support/collisionworld.h"
#include "tests/player/support/heroworld.h"

namespace {

using namespace collisionworld;
using namespace heroworld;

// 100 x 100 quads 100 units below the feet: gathered on every pass, never reached.
CModelEx underfloor()
{
    std::vector<CVector3f> verts;
    std::vector<Tri> tris;
    const int n = 100;
    const auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            verts.push_back({static_cast<float>(i - n / 2) * 20.0f, -100.0f, static_cast<float>(j - n / 2) * 20.0f});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            tris.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            tris.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    return makemesh(verts, tris);
}

void BM_WedgedHero(benchmark::State& state)
{
    std::vector<CModelEx> models{underfloor()};
    for (int k = -150; k <= 150; ++k) {
        const float x = 10.0f * static_cast<float>(k) + 5.0f;
        models.push_back(makequad({x, 20.0f, -300.0f}, {x, 20.0f, 300.0f}, {x + 1.0f, 20.0f, 300.0f},
                                  {x + 1.0f, 20.0f, -300.0f}));
    }
    World world(std::move(models), {});
    for (auto _ : state) {
        world.run(ST_STAND);
        benchmark::DoNotOptimize(world.hero().position);
    }
}
BENCHMARK(BM_WedgedHero)->Unit(benchmark::kMillisecond);

void BM_WallSlide(benchmark::State& state)
{
    World world({underfloor(), makequad({-600, -50, 33}, {600, -50, 33}, {600, 300, 33}, {-600, 300, 33}),
                 makequad({-600, 0, -600}, {-600, 0, 600}, {600, 0, 600}, {600, 0, -600})},
                {0.0f, 1.0f, 0.0f});
    for (auto _ : state) {
        world.hero().position = {0.0f, 1.0f, 0.0f};
        world.hero().rootdisplacement = {60.0f, 0.0f, 10.0f};
        world.run(ST_FW_RIGHTFOOT_WALK_CONTINUE);
        benchmark::DoNotOptimize(world.hero().position);
    }
}
BENCHMARK(BM_WallSlide)->Unit(benchmark::kMicrosecond);

// 50 civilians: 8 walkers in the hero's cell on 400-entry paths through the 42 cells the
// others stand in and head for, so that every walker tries its whole path and is removed.
void BM_ClearPlayerCell(benchmark::State& state)
{
    World world({}, {550.0f, 0.0f, 550.0f});
    makegrid(world.scene, 40);
    std::vector<CNPC> civilians;
    std::vector<CVector2ui> taken;
    for (std::uint32_t i = 0; i < 42; ++i)
        taken.push_back({i % 40, 10 + i / 40});
    std::vector<CVector2ui> path{{5, 5}};
    for (std::uint32_t k = 1; k < 400; ++k)
        path.push_back(taken[k % taken.size()]);
    for (int i = 0; i < 8; ++i)
        civilians.push_back(makenpc({560.0f, 0.0f, 560.0f}, {5, 5}, true, path));
    for (const CVector2ui& cell : taken)
        civilians.push_back(makenpc({560.0f, 0.0f, 600.0f}, cell, false, {cell}));
    for (auto _ : state) {
        state.PauseTiming();
        world.scene.NPCs_vec = civilians;
        state.ResumeTiming();
        clearplayercell(world.scene, ClearMode::perframe);
        benchmark::DoNotOptimize(world.scene.NPCs_vec.size());
    }
}
BENCHMARK(BM_ClearPlayerCell)->Unit(benchmark::kMicrosecond);

}  // namespace
