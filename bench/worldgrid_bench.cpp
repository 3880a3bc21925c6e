// World grid build: the footprint build against the plain one that tests every cell
// for every obstacle model. Level edges in world units (100 units = one cell).

#include <benchmark/benchmark.h>

#include <chrono>

#include "npc/worldgridbuild.h"
#include "scene/worldgridfile.h"
#include "scene/scene.h"
#include "tests/npc/support/gridlevels.h"

namespace {

// One obstacle model per 50 x 50 cells: 784 on a 1.4 km level (140000 units).
int modelcount(float edge) { return static_cast<int>(edge / 1000.0f * edge / 1000.0f / 25.0f) + 8; }

CScene level(benchmark::State& state)
{
    const float edge = static_cast<float>(state.range(0));
    return gridlevels::randomlevel(edge, modelcount(edge), 17);
}

void BM_GridBuildFootprint(benchmark::State& state)
{
    const CScene original = level(state);
    // A level too wide for a grid is refused at once; that would time no build.
    {
        CScene scene = original;
        if (!buildworldgrid(scene)) {
            state.SkipWithError("the level is too wide for a grid");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        CScene scene = original;
        state.ResumeTiming();
        benchmark::DoNotOptimize(buildworldgrid(scene));
        state.PauseTiming();
        scene = CScene{};  // the grid's release is not the build's cost
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(state.range(0) / 100) * (state.range(0) / 100);
    state.counters["models"] = modelcount(static_cast<float>(state.range(0)));
}

// Seconds of one footprint build of a fresh copy of the level; the copy and the grid's
// release are not timed, as in the benchmarks' own loops.
double footprintseconds(const CScene& original)
{
    CScene scene = original;
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(buildworldgrid(scene));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Also reports how many times slower it is than the footprint build of the same level, after
// checking once, untimed, that both builds give the same grid at this size. That check warms
// both forms; then every iteration times one build of each alike, so the ratio compares warm
// builds over the same repetitions.
void BM_GridBuildLiteral(benchmark::State& state)
{
    const CScene original = level(state);
    // Both builds give the same grid on this level, byte for byte as the file stores it.
    {
        CScene fast = original;
        buildworldgrid(fast);
        CScene plain = original;
        buildworldgridliteral(plain);
        if (encodeworldgrid(plain.worldgrid) != encodeworldgrid(fast.worldgrid)) {
            state.SkipWithError("the literal build gives another grid than the footprint build");
            return;
        }
    }

    double plain = 0.0;
    double footprint = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        CScene scene = original;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(buildworldgridliteral(scene));
        plain += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        scene = CScene{};
        footprint += footprintseconds(original);
        state.ResumeTiming();
    }
    state.counters["times_footprint"] = footprint > 0.0 ? plain / footprint : 0.0;
}

}  // namespace

// 140000 units is near the widest level a grid takes (side 1448 cells).
BENCHMARK(BM_GridBuildFootprint)->Arg(20000)->Arg(60000)->Arg(140000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBuildLiteral)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);
