// The level build's shared edges, world octree and ledges on a level of 100 000 triangles
// (terrain in 100 pieces, four tiled walls, 1 000 boxes): the hashed edge build against the
// scan of every side, the octree with the bounds test first against clipping every
// triangle, and the ledge pass.

#include <benchmark/benchmark.h>

#include <chrono>

#include "import/hangedges.h"
#include "import/octreebuild.h"
#include "import/triedges.h"
#include "tests/import/support/importmeshes.h"

namespace {

const CScene& level()
{
    static const CScene s = importtest::largelevel();
    return s;
}

// Seconds for one run of `build` on a fresh copy of the level.
template <class Build>
double timed(const Build& build)
{
    CScene s = level();
    const auto start = std::chrono::steady_clock::now();
    build(s);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void edgeshashed(CScene& s)
{
    for (CModelEx& object : s.models_vec)
        buildtriedges(object.model);
}

void edgesscanned(CScene& s)
{
    for (CModelEx& object : s.models_vec)
        buildtriedgesbyscan(object.model);
}

std::int32_t octree(CScene& s, OctreeTriangleTest test)
{
    CVector3f lo, hi;
    octreescenebounds(s, lo, hi);
    return buildoctree(s, lo, octreerootsize(lo, hi), octreecandidates(s), kOctreeLeafFaces, test);
}

// Runs `build` on a fresh copy per iteration; the copy and its release are not timed.
template <class Build>
void run(benchmark::State& state, const Build& build)
{
    for (auto _ : state) {
        state.PauseTiming();
        CScene s = level();
        state.ResumeTiming();
        build(s);
        state.PauseTiming();
        s = CScene{};
        state.ResumeTiming();
    }
    state.counters["triangles"] = 100000;
}

void BM_EdgesHashed(benchmark::State& state) { run(state, edgeshashed); }

// Also reports how many times slower the scan is than the hashed build.
void BM_EdgesScanned(benchmark::State& state)
{
    const double fast = timed(edgeshashed);
    run(state, edgesscanned);
    state.counters["times_hashed"] = timed(edgesscanned) / fast;
}

void BM_OctreeBoundsFirst(benchmark::State& state)
{
    run(state, [](CScene& s) { benchmark::DoNotOptimize(octree(s, OctreeTriangleTest::boundsfirst)); });
}

// Also reports how many times slower clipping every triangle is.
void BM_OctreeClipEach(benchmark::State& state)
{
    const double fast = timed([](CScene& s) { octree(s, OctreeTriangleTest::boundsfirst); });
    run(state, [](CScene& s) { benchmark::DoNotOptimize(octree(s, OctreeTriangleTest::clipeach)); });
    state.counters["times_boundsfirst"] = timed([](CScene& s) { octree(s, OctreeTriangleTest::clipeach); }) / fast;
}

void BM_Ledges(benchmark::State& state)
{
    CScene withedges = level();
    edgeshashed(withedges);
    for (auto _ : state) {
        state.PauseTiming();
        CScene s = withedges;
        state.ResumeTiming();
        findhangedges(s);
        state.PauseTiming();
        s = CScene{};
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_EdgesHashed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EdgesScanned)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OctreeBoundsFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OctreeClipEach)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Ledges)->Unit(benchmark::kMillisecond);
