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

// Both edge builds give every model the same edges and face neighbours on this level.
bool sameedges()
{
    CScene hashed = level(), scanned = level();
    edgeshashed(hashed);
    edgesscanned(scanned);
    for (std::size_t i = 0; i < hashed.models_vec.size(); ++i) {
        const CModel& a = hashed.models_vec[i].model;
        const CModel& b = scanned.models_vec[i].model;
        if (a.triedges_vec != b.triedges_vec || a.trifaces_vec != b.trifaces_vec)
            return false;
    }
    return true;
}

// Both octree builds give the same nodes on this level.
bool sameoctree()
{
    CScene boundsfirst = level(), clipeach = level();
    const std::int32_t a = octree(boundsfirst, OctreeTriangleTest::boundsfirst);
    const std::int32_t b = octree(clipeach, OctreeTriangleTest::clipeach);
    return a == b && boundsfirst.octreenodes_vec == clipeach.octreenodes_vec;
}

// Also reports how many times slower the scan is than the hashed build, after checking once,
// untimed, that both give the same edges on this level.
void BM_EdgesScanned(benchmark::State& state)
{
    if (!sameedges()) {
        state.SkipWithError("the scan gives other edges than the hashed build");
        return;
    }
    const double fast = timed(edgeshashed);
    run(state, edgesscanned);
    state.counters["times_hashed"] = timed(edgesscanned) / fast;
}

void BM_OctreeBoundsFirst(benchmark::State& state)
{
    run(state, [](CScene& s) { benchmark::DoNotOptimize(octree(s, OctreeTriangleTest::boundsfirst)); });
}

// Also reports how many times slower clipping every triangle is, after checking once, untimed,
// that both tests build the same octree on this level.
void BM_OctreeClipEach(benchmark::State& state)
{
    if (!sameoctree()) {
        state.SkipWithError("clipping every triangle builds another octree than the bounds-first test");
        return;
    }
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
