// Taking the first of 2000 valuables out of the world: the later placements moved down one
// place against the plain removal that copies each of them, its 12-triangle mesh and draw
// arrays rebuilt.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "player/itemkinds.h"
#include "player/pickups.h"
#include "scene/scene.h"
#include "tools/samplelevels.h"

namespace {

constexpr std::uint32_t kValuables = 2000;
constexpr std::uint32_t kLeaves = 16;

// Valuables spread over the leaves in turn, each with its box mesh drawn from arrays, as a
// loaded level holds them.
CScene level()
{
    CScene s;
    s.octreenodes_vec.resize(kLeaves);
    s.worldvaluables_vec.emplace_back();
    for (std::uint32_t i = 0; i < kValuables; ++i) {
        CScene::CWorldAccess::CValuable& v = s.worldaccess.valuables_vec.emplace_back();
        const CVector3f at{static_cast<float>(i % 50) * 40.0f, 0.0f, static_cast<float>(i / 50) * 40.0f};
        std::vector<std::uint32_t>& list = s.octreenodes_vec[i % kLeaves].worldaccess_valuables_index_vec;
        v.worth = 100;
        v.propertyindex = 0;
        v.octreenode_index = static_cast<std::int32_t>(i % kLeaves);
        v.octreenode_slot = static_cast<std::int32_t>(list.size());
        v.position = at;
        // A copy builds the draw and texture arrays, as the level load has them.
        const CModel mesh = samplelevel::makeboxmesh("gold", at, {20.0f, 8.0f, 10.0f}, 1);
        v.model = mesh;
        list.push_back(i);
    }
    return s;
}

using Remove = void (*)(CScene&, std::int32_t, std::int32_t, std::int32_t);

// Seconds for one removal of the first valuable.
double removeonce(const CScene& original, Remove remove)
{
    CScene s = original;
    const auto start = std::chrono::steady_clock::now();
    remove(s, itemkind_valuable, 0, -1);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void run(benchmark::State& state, Remove remove)
{
    const CScene original = level();
    for (auto _ : state) {
        state.PauseTiming();
        CScene s = original;
        state.ResumeTiming();
        remove(s, itemkind_valuable, 0, -1);
        benchmark::DoNotOptimize(s.worldaccess.valuables_vec.data());
        state.PauseTiming();
        s = CScene{};  // freeing the scene is not the removal's cost
        state.ResumeTiming();
    }
}

void BM_RemoveFirstValuableMoving(benchmark::State& state) { run(state, removeworlditem); }

// Both removals leave the same items and the same octree item slots in this level.
bool sameremoval(const CScene& original)
{
    CScene moved = original, copied = original;
    removeworlditem(moved, itemkind_valuable, 0, -1);
    removeworlditemcopying(copied, itemkind_valuable, 0, -1);
    return moved.worldaccess == copied.worldaccess && moved.octreenodes_vec == copied.octreenodes_vec;
}

// Also reports how many times slower it is than moving, after checking once, untimed, that
// both removals leave the same level.
void BM_RemoveFirstValuableCopying(benchmark::State& state)
{
    const CScene original = level();
    if (!sameremoval(original)) {
        state.SkipWithError("the copying removal leaves another level than the moving one");
        return;
    }
    double moving = 0.0;
    double copying = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        moving += removeonce(original, removeworlditem);
        CScene s = original;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        removeworlditemcopying(s, itemkind_valuable, 0, -1);
        copying += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(s.worldaccess.valuables_vec.data());
        state.PauseTiming();
        s = CScene{};
        state.ResumeTiming();
    }
    state.counters["times_moving"] = moving > 0.0 ? copying / moving : 0.0;
}

}  // namespace

BENCHMARK(BM_RemoveFirstValuableMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveFirstValuableCopying)->Unit(benchmark::kMicrosecond);
