// The fixed view's line of sight over each sample level: 300 lines (a third from its camera
// points), passing over models and doors whose boxes a line misses against reading every
// triangle (the plain form): both timed per run, the time of one line each and the ratio
// reported. reach:1 has each triangle's reach worked out as the level load does, the game's
// case; reach:0 is the level as made in code, without it, where the early reject reads the
// corners.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "geometry/sweep.h"
#include "render/targeting.h"
#include "tests/common/sightsegments.h"
#include "tools/gamefolder.h"

namespace {

void BM_FixedSightBoxesFirstAgainstPlain(benchmark::State& state)
{
    // Made once for every case: the town takes a while.
    static const std::vector<gamefolder::SampleLevel> levels = gamefolder::samplelevels();
    gamefolder::SampleLevel level = levels.at(static_cast<std::size_t>(state.range(0)));
    if (state.range(1) != 0)
        buildcollisionreach(level.level.scene);
    const CScene& scene = level.level.scene;
    const auto lines = testsupport::sightsegments(scene, 300);
    using clock = std::chrono::steady_clock;
    clock::duration fast{}, plain{};
    int disagree = 0;
    for (auto _ : state) {
        int blockedfast = 0, blockedplain = 0;
        const clock::time_point t0 = clock::now();
        for (const auto& [a, b] : lines)
            blockedfast += sightblocked(scene, a, b) ? 1 : 0;
        const clock::time_point t1 = clock::now();
        for (const auto& [a, b] : lines)
            blockedplain += sightblockedeveryface(scene, a, b) ? 1 : 0;
        plain += clock::now() - t1;
        fast += t1 - t0;
        disagree += blockedfast != blockedplain ? 1 : 0;
        benchmark::DoNotOptimize(blockedfast);
    }
    state.SetLabel(level.name);
    const double per = static_cast<double>(state.iterations()) * static_cast<double>(lines.size());
    state.counters["models"] = static_cast<double>(scene.models_vec.size());
    state.counters["boxes_first_us"] = std::chrono::duration<double, std::micro>(fast).count() / per;
    state.counters["plain_us"] = std::chrono::duration<double, std::micro>(plain).count() / per;
    state.counters["fast_vs_plain"] = static_cast<double>(fast.count()) / static_cast<double>(plain.count());
    state.counters["runs_disagreeing"] = disagree;
}
BENCHMARK(BM_FixedSightBoxesFirstAgainstPlain)
    ->ArgNames({"level", "reach"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

} // namespace
