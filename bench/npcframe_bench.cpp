// The civilians' frame on the sample yard: 50 and 200 walkers around the hero, each walking a
// looping 80-unit step, with the movement sweep, ground pass, bones and skin of every one;
// and the blocking list gathered once per frame beside gathering it again for every civilian.
// Both gatherings read the same nodes and sky cube, so the per-civilian one is the shared one
// repeated: no ratio of the two is given, as it would only be the civilian count.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "geometry/octreequery.h"
#include "npc/npc.h"
#include "npc/npcframe.h"
#include "npc/npcupdate.h"
#include "scene/scene.h"
#include "tools/gamefolder.h"
#include "tools/samplelevels.h"
// The animation tests' motion builders, compiled into this program as well.
#include "tests/anim/support/skeleton.h"

namespace {

CPlane plane(const CVector3f& inward, float d)
{
    CPlane p;
    p.setequation(inward, d);
    return p;
}

struct Yard {
    CScene scene;
    std::vector<std::uint32_t> nodes;
    std::uint32_t tick = 1000;
};

// The default sample level with `walkers` civilians on a grid around the hero, the sky
// cube and a view looking down -z over half of them.
Yard yard(int walkers)
{
    Yard y;
    y.scene = gamefolder::samplelevels().front().level.scene;
    CScene& s = y.scene;
    const CVector3f hero = s.hero.position;
    collectplayeroctreenodes(s, s.hero, y.nodes);
    s.skybox.cube = samplelevel::makeaxisbox(hero, {8000.0f, 8000.0f, 8000.0f});
    s.camera.frustumplanes = {plane({1, 0, 0}, -hero.x + 2000), plane({-1, 0, 0}, hero.x + 2000),
                              plane({0, 1, 0}, 2000),           plane({0, -1, 0}, 2000),
                              plane({0, 0, -1}, hero.z),        plane({0, 0, 1}, -hero.z + 2000)};

    CAnimotion walk = animtest::timedmotion(ST_FW_RIGHTFOOT_WALK_CONTINUE, {0, 400});
    walk.transforms.animpos.poskeys.edit()[1].pos = {0.0f, 0.0f, 80.0f};
    const int side = walkers <= 50 ? 10 : 20;
    for (int i = 0; i < walkers; ++i) {
        const float x = hero.x - 450.0f + 100.0f * static_cast<float>(i % side);
        const float z = hero.z - 450.0f + 100.0f * static_cast<float>(i / side);
        CNPC_Template templ;
        templ.animmodel = samplelevel::makeminimalhero({x, hero.y, z});
        animtest::addmotion(templ.animmodel, walk);
        templ.animmodel.legsmotion = ST_FW_RIGHTFOOT_WALK_CONTINUE;
        templ.properties.iswalker = 1;
        s.NPCs_vec.emplace_back(templ);
    }
    return y;
}

void BM_CiviliansFrame(benchmark::State& state)
{
    Yard y = yard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        y.tick += 16;
        updatenpcs(y.scene, y.tick, y.nodes);
        benchmark::DoNotOptimize(y.scene.NPCs_vec.front().animmodel.position);
    }
    state.counters["civilians"] = static_cast<double>(y.scene.NPCs_vec.size());
}
BENCHMARK(BM_CiviliansFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The list as every civilian gathered it for itself.
void BM_BlockingPerCivilian(benchmark::State& state)
{
    Yard y = yard(static_cast<int>(state.range(0)));
    std::vector<std::uint32_t> list;
    for (auto _ : state) {
        for (std::size_t i = 0; i < y.scene.NPCs_vec.size(); ++i) {
            gatherblockingmodels(y.scene, y.nodes, list);
            benchmark::DoNotOptimize(list.data());
        }
    }
}
BENCHMARK(BM_BlockingPerCivilian)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The list gathered once for the frame, as the frame loop does.
void BM_BlockingOncePerFrame(benchmark::State& state)
{
    Yard y = yard(static_cast<int>(state.range(0)));
    std::vector<std::uint32_t> list;
    for (auto _ : state) {
        gatherblockingmodels(y.scene, y.nodes, list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_BlockingOncePerFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);


}  // namespace
