// Civilians' navigation: one frame of 200 walkers on a 100 x 100 grid (every walker tests
// the hero and all civilians, the bypasses test them again), and the longest path build.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/random.h"
#include "npc/npcnavigation.h"
#include "npc/npcpath.h"
#include "tests/npc/support/navworld.h"

namespace {

constexpr std::uint32_t kSide = 100;
constexpr int kWalkers = 200;

// Walkers on the free cells of a 30 x 30 patch, so that many stand within 200 units of
// another, each on its way along a straight path with its legs moving; the hero among them.
CScene crowd()
{
    CScene scene = navworld::gridscene(kSide);
    gamesrand(7);
    for (int k = 0; k < kWalkers; ++k) {
        const auto x = static_cast<std::uint32_t>(35 + gamerand() % 30);
        const auto z = static_cast<std::uint32_t>(35 + gamerand() % 30);
        CNPC npc = navworld::walker(x, z);
        navworld::legsmotion(npc) = ST_FW_RIGHTFOOT_WALK_CONTINUE;
        const int direction = gamerand() % 4;
        const float dx = direction == 0 ? 1.0f : direction == 1 ? -1.0f : 0.0f;
        const float dz = direction == 2 ? 1.0f : direction == 3 ? -1.0f : 0.0f;
        buildstraightpath(scene.worldgrid, npc.path_vec, {dx, 0.0f, dz}, PathBridge::fromlast);
        scene.NPCs_vec.push_back(std::move(npc));
    }
    scene.hero.position = navworld::centre(50.0f, 50.0f);
    return scene;
}

void BM_NavigationFrame(benchmark::State& state)
{
    const CScene original = crowd();
    CScene scene = original;
    std::uint32_t now = 100;
    int frames = 0;
    for (auto _ : state) {
        // Bypasses and cuts wear the paths down: a fresh crowd every hundred frames.
        if (++frames % 100 == 0) {
            state.PauseTiming();
            scene = original;
            state.ResumeTiming();
        }
        for (CNPC& npc : scene.NPCs_vec)
            updatenpcnavigation(scene, npc, now);
        now += 38;
    }
    state.counters["walkers"] = kWalkers;
}

// 999 guide cells from near the grid's left edge along +x: about a hundred line cells, then
// lane steps round the border ring for the rest; and a diagonal, whose line leaves the grid sooner.
void BM_LongestPathBuild(benchmark::State& state)
{
    const CScene scene = navworld::gridscene(kSide);
    const bool diagonal = state.range(0) != 0;
    std::vector<CVector2ui> path;
    path.reserve(1000);
    std::size_t cells = 0;
    for (auto _ : state) {
        path.assign(1, CVector2ui{3, 50});
        buildstraightpath(scene.worldgrid, path, diagonal ? CVector3f{0.7071068f, 0.0f, 0.7071068f} : CVector3f{1.0f, 0.0f, 0.0f},
                          PathBridge::fromlast);
        cells = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["cells"] = static_cast<double>(cells);
}

}  // namespace

BENCHMARK(BM_NavigationFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongestPathBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
