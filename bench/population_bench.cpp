// One frame of the civilians' coming and going with a full level (removal, then the spawn
// pass, which finds the level full) on a 200 x 200 grid, and the erase of the first of 50 civilians on the 33-bone
// sample skeleton: moved down against the plain form that copies each of them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "npc/npcpopulation.h"
#include "npc/npcspawn.h"
#include "platform/headless/headless.h"
#include "scene/scene.h"
#include "tests/npc/support/gridlevels.h"
#include "tests/npc/support/populationworld.h"

namespace {

constexpr std::uint32_t kTick = 100000;

// `count` civilians spread over the grid, all recently seen, the hero in the middle.
CScene level(std::uint32_t count)
{
    CScene scene = popworld::spawnlevel(200, {100, 100});
    scene.querybox = gridlevels::aabox(-4950.0f, 25050.0f, -15000.0f, 15000.0f, -4950.0f, 25050.0f);
    scene.NPCs_vec.reserve(count);
    for (std::uint32_t k = 0; k < count; ++k) {
        CNPC& npc = scene.NPCs_vec.emplace_back(scene.NPC_templates_vec.front());
        const CVector2ui cell{20 + 3 * (k % 50), 20 + 3 * (k / 50)};
        npc.path_vec = {cell};
        npc.currentcell = cell;
        npc.lastseentime = kTick;
        // Seen for good: the level stays full while the frames' clock runs on.
        npc.lifetime = 0xFFFFFFFFu;
        const float x = 100.0f * static_cast<float>(cell.x), z = 100.0f * static_cast<float>(cell.y);
        npc.animmodel.mainbox = gridlevels::aabox(x + 25.0f, x + 75.0f, 0.0f, 180.0f, z + 25.0f, z + 75.0f);
    }
    return scene;
}

void BM_PopulationFrame(benchmark::State& state)
{
    const std::uint32_t count = static_cast<std::uint32_t>(state.range(0));
    platform::headless::reset();
    CScene scene = level(count);
    const std::vector<std::uint32_t> nodes;
    std::uint32_t tick = kTick;
    double timed = 0.0;
    for (auto _ : state) {
        platform::headless::settick(tick);
        removenpcs(scene, tick);
        spawnnpcswithlimit(scene, tick, nodes, count);
        benchmark::DoNotOptimize(scene.NPCs_vec.data());
        timed += static_cast<double>(scene.NPCs_vec.size());
        ++tick;
    }
    // The mean count over the timed frames: the count named when the level stayed full.
    state.counters["civilians"] = timed / static_cast<double>(state.iterations());
}

using Erase = void (*)(CScene&, std::size_t);

double eraseonce(const CScene& original, Erase erase)
{
    CScene s = original;
    const auto start = std::chrono::steady_clock::now();
    erase(s, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_EraseFirstCivilianMoving(benchmark::State& state)
{
    const CScene original = level(50);
    for (auto _ : state) {
        state.PauseTiming();
        CScene s = original;
        state.ResumeTiming();
        erasenpc(s, 0);
        benchmark::DoNotOptimize(s.NPCs_vec.data());
        state.PauseTiming();
        s = CScene{};
        state.ResumeTiming();
    }
}

// Both erasures leave the same civilians, in the same order, in this level.
bool sameerasure(const CScene& original)
{
    CScene moved = original, copied = original;
    erasenpc(moved, 0);
    erasenpccopying(copied, 0);
    if (moved.NPCs_vec.size() != copied.NPCs_vec.size())
        return false;
    for (std::size_t k = 0; k < moved.NPCs_vec.size(); ++k) {
        const CNPC& a = moved.NPCs_vec[k];
        const CNPC& b = copied.NPCs_vec[k];
        if (!(a.animmodel == b.animmodel) || a.path_vec != b.path_vec || a.currentcell != b.currentcell ||
            a.lastseentime != b.lastseentime || a.lifetime != b.lifetime)
            return false;
    }
    return true;
}

// Also reports how many times slower it is than moving, after checking once, untimed, that
// both erasures leave the same civilians.
void BM_EraseFirstCivilianCopying(benchmark::State& state)
{
    const CScene original = level(50);
    if (!sameerasure(original)) {
        state.SkipWithError("the copying erasure leaves other civilians than the moving one");
        return;
    }
    double moving = 0.0;
    double copying = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        moving += eraseonce(original, erasenpc);
        CScene s = original;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        erasenpccopying(s, 0);
        copying += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(s.NPCs_vec.data());
        state.PauseTiming();
        s = CScene{};
        state.ResumeTiming();
    }
    state.counters["times_moving"] = moving > 0.0 ? copying / moving : 0.0;
}

}  // namespace

BENCHMARK(BM_PopulationFrame)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EraseFirstCivilianMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EraseFirstCivilianCopying)->Unit(benchmark::kMicrosecond);
