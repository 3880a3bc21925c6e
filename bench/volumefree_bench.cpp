// The room tests of the catches and the pull-up over each sample level: 400 boxes of the
// hero's size laid against faces, passing over triangles beyond the box's reach against
// clipping every triangle of the models the box meets (the plain form): the time of one box
// each and the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "geometry/octreequery.h"
#include "scene/scene.h"
#include "tools/gamefolder.h"
#include "tests/common/unitdraw.h"

namespace {

std::vector<CBox> boxesagainstfaces(const CScene& scene, int count)
{
    std::vector<CBox> boxes;
    testsupport::UnitDraw draw{11};
    // Places over the whole level, from the ground to a roof's height: where the hero hangs,
    // climbs and pulls up, beside the big grounds and walls whose every triangle the plain form
    // clips as soon as their boxes meet his.
    if (scene.octreenodes_vec.empty())
        return boxes;
    const CBox& root = scene.octreenodes_vec.front().box;
    CVector3f lo = root.corners[0], hi = root.corners[0];
    for (const CVector3f& c : root.corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    while (static_cast<int>(boxes.size()) < count) {
        const CVector3f at{lo.x + (hi.x - lo.x) * draw(), 300.0f * draw(), lo.z + (hi.z - lo.z) * draw()};
        const float yaw = 6.2831853f * draw(), c = std::cos(yaw), s = std::sin(yaw);
        CBox box;
        box.axes = {CVector3f{50.0f * c, 0.0f, -50.0f * s}, CVector3f{0.0f, 112.0f, 0.0f}, CVector3f{60.0f * s, 0.0f, 60.0f * c}};
        box.centre = at + CVector3f{(draw() - 0.5f) * 80.0f, (draw() - 0.5f) * 150.0f, (draw() - 0.5f) * 80.0f};
        box.computecorners();
        box.setupfaces();
        box.computeplanes();
        boxes.push_back(box);
    }
    return boxes;
}

void BM_VolumeFreeWithinAgainstPlain(benchmark::State& state)
{
    const std::vector<gamefolder::SampleLevel> levels = gamefolder::samplelevels();
    const gamefolder::SampleLevel& level = levels.at(static_cast<std::size_t>(state.range(0)));
    // The triangles' reach tables, as a level load builds them.
    CScene scene = level.level.scene;
    for (CModelEx& object : scene.models_vec)
        object.trireach_table.build(object.model);
    const std::vector<CBox> boxes = boxesagainstfaces(scene, 400);
    using clock = std::chrono::steady_clock;
    clock::duration fast{}, plain{};
    int disagree = 0;
    for (auto _ : state) {
        int freefast = 0, freeplain = 0;
        const clock::time_point t0 = clock::now();
        for (const CBox& box : boxes)
            freefast += isvolumefreewithin(scene, box, 0) ? 1 : 0;
        const clock::time_point t1 = clock::now();
        for (const CBox& box : boxes)
            freeplain += isvolumefree(scene, box, 0) ? 1 : 0;
        plain += clock::now() - t1;
        fast += t1 - t0;
        disagree += freefast != freeplain ? 1 : 0;
        benchmark::DoNotOptimize(freefast);
    }
    state.SetLabel(level.name);
    const double per = static_cast<double>(state.iterations()) * static_cast<double>(boxes.size());
    state.counters["within_us"] = std::chrono::duration<double, std::micro>(fast).count() / per;
    state.counters["plain_us"] = std::chrono::duration<double, std::micro>(plain).count() / per;
    state.counters["fast_vs_plain"] = static_cast<double>(fast.count()) / static_cast<double>(plain.count());
    state.counters["runs_disagreeing"] = disagree;
}
BENCHMARK(BM_VolumeFreeWithinAgainstPlain)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
