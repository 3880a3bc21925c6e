// The follow view's update over each sample level: the hero stood at 64 spots round his start
// (a grid 2,000 units across at his height), four headings each, the faces round his head
// gathered as a frame gathers them, then the view's sweeps, swings and sight tests. Timed passing
// over faces whose boxes lie beyond a test's reach, and reading every gathered face (the plain
// form): the time of one update each and the ratio reported, with the updates whose cameras came
// out differently (none, or the boxes changed a view).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "geometry/octreequery.h"
#include "render/camera.h"
#include "render/cameraupdate.h"
#include "render/targeting.h"
#include "tools/gamefolder.h"

namespace {

struct Spot {
    CVector3f position;
    float heading;
};

std::vector<Spot> spotsround(const CVector3f& start)
{
    std::vector<Spot> spots;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            for (int h = 0; h < 4; ++h)
                spots.push_back({start + CVector3f{-1000.0f + 2000.0f * static_cast<float>(i) / 7.0f, 0.0f,
                                                   -1000.0f + 2000.0f * static_cast<float>(j) / 7.0f},
                                 1.5707964f * static_cast<float>(h)});
    return spots;
}

void BM_FollowViewBoxesFirstAgainstPlain(benchmark::State& state)
{
    std::vector<gamefolder::SampleLevel> levels = gamefolder::samplelevels();
    gamefolder::SampleLevel& level = levels.at(static_cast<std::size_t>(state.range(0)));
    CScene& scene = level.level.scene;
    const std::vector<Spot> spots = spotsround(scene.hero.position);
    std::vector<std::uint32_t> nodes;
    using clock = std::chrono::steady_clock;
    clock::duration fast{}, plain{};
    std::int64_t disagree = 0;
    std::size_t faces = 0;
    for (auto _ : state) {
        for (const Spot& spot : spots) {
            scene.hero.position = spot.position;
            scene.hero.globalrot.angle = spot.heading;
            scene.hero.globalrot.rotation = axisrotation({0.0f, 1.0f, 0.0f}, spot.heading);
            collectplayeroctreenodes(scene, scene.hero, nodes);
            collectcamerafaces(scene, nodes);
            faces += scene.camera.collfaces_vec.size();
            CCamera boxed = scene.camera;
            CCamera every = scene.camera;
            // Taken in turns which goes first, so neither finds the faces in the cache alone.
            const auto timed = [&](CCamera& camera, bool boxes, clock::duration& sum) {
                CCamera::faceboxes = boxes;
                const clock::time_point t0 = clock::now();
                camera.update(scene.hero, nullptr, scene.models_vec, scene.scenedoors);
                sum += clock::now() - t0;
                CCamera::faceboxes = true;
            };
            const bool boxedfirst = (&spot - spots.data()) % 2 == 0;
            timed(boxedfirst ? boxed : every, boxedfirst, boxedfirst ? fast : plain);
            timed(boxedfirst ? every : boxed, !boxedfirst, boxedfirst ? plain : fast);
            disagree += boxed == every ? 0 : 1;
        }
    }
    state.SetLabel(level.name);
    const double per = static_cast<double>(state.iterations()) * static_cast<double>(spots.size());
    state.counters["faces"] = static_cast<double>(faces) / per;
    state.counters["boxes_first_us"] = std::chrono::duration<double, std::micro>(fast).count() / per;
    state.counters["plain_us"] = std::chrono::duration<double, std::micro>(plain).count() / per;
    state.counters["fast_vs_plain"] = static_cast<double>(fast.count()) / static_cast<double>(plain.count());
    state.counters["updates_disagreeing"] = static_cast<double>(disagree);
}
BENCHMARK(BM_FollowViewBoxesFirstAgainstPlain)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
