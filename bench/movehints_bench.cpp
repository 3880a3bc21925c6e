// The movement and item hints' cost in one game frame, over a grid of spots on every walkable
// surface of the default level and the town: on each upward face, a point every `step` units
// of the ground plan, the hero standing there facing each of eight headings. Reported per
// level: the spots, the mean and the greatest time of one frame's hints, the 99th percentile,
// and the heap allocations (operator new calls) one frame's hints make, mean and greatest. And
// the terrace's steps, where the hints once took most of a frame.
//
// The level comes up by the real load in a written sample game folder, and a few frames of the
// update chain run so the visible lists and the hero's pose are as in play.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "player/movehints.h"
#include "scene/installation.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "shell/gameupdate.h"
#include "shell/glcaps.h"
#include "shell/ogl.h"
#include "tools/samplehero.h"

#include "samplefolder.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<std::uint64_t> allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Every form, or a block from the library's own nothrow new would come back to free() here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr std::uint32_t kFrameTicks = 38;
constexpr float kPi = 3.14159265f;

void enterbenchfolder()
{
    static const bool written = [] {
        benchsupport::entersamplefolder("movehints_bench");
        return true;
    }();
    (void)written;
}

// One level loaded as Begin loads it, a few frames run.
class Level {
public:
    explicit Level(const std::string& name)
    {
        enterbenchfolder();
        platform::headless::reset();
        screenwidth = 800;
        screenheight = 600;
        fscreenwidth = 800.0f;
        fscreenheight = 600.0f;
        ok_ = platform::createwindow("hints", 800, 600, 24);
        setfirstviewport(800, 600);
        setfixedglstate();
        app_ = std::make_unique<COGL>();
        ::makeworldgbn(*app_);
        ok_ = ok_ && loadlevel(*app_, name, levelmode_binary);
        app_->guiengine.menushown = 0;
        setgameprojection();
        tick_ = platform::tickcount();
        for (int i = 0; i < 3; ++i)
            update();
    }
    ~Level()
    {
        unloadlevel(*app_);
        app_.reset();
        platform::destroywindow();
    }
    bool ok() const { return ok_; }
    CScene& scene() { return app_->gameworld; }
    void update()
    {
        tick_ += kFrameTicks;
        platform::headless::settick(tick_);
        nodes_.clear();
        updategameworld(app_->gameworld, tick_, {400, 300}, nodes_);
    }
    // The hero standing with his soles at `feet`, facing `angle` (0 faces +z).
    void place(const CVector3f& feet, float angle)
    {
        CAnimModel& hero = scene().hero;
        hero.position = feet + CVector3f{0.0f, samplehero::pelvisheight, 0.0f};
        hero.globalrot.setangle(angle);
        hero.refreshrootpose(tick_);
    }

private:
    std::unique_ptr<COGL> app_;
    std::vector<std::uint32_t> nodes_;
    std::uint32_t tick_ = 0;
    bool ok_ = false;
};

// Points of the ground plan every `step` units on each face that a hero stands on (within 30
// degrees of level), at the face's height there.
std::vector<CVector3f> walkablespots(const CScene& scene, float step)
{
    std::vector<CVector3f> spots;
    for (const CModelEx& object : scene.models_vec)
        for (const CTriangle& tri : object.model.trifaces_vec) {
            const CVector3f n = tri.plane.unitnormal();
            if (n.y < 0.8660254f)
                continue;
            const auto& c = tri.cornerpoints;
            const float x0 = std::min({c[0].x, c[1].x, c[2].x}), x1 = std::max({c[0].x, c[1].x, c[2].x});
            const float z0 = std::min({c[0].z, c[1].z, c[2].z}), z1 = std::max({c[0].z, c[1].z, c[2].z});
            for (float x = std::ceil(x0 / step) * step; x <= x1; x += step)
                for (float z = std::ceil(z0 / step) * step; z <= z1; z += step) {
                    // Inside the triangle's ground plan: the same side of all three edges.
                    float sign = 0.0f;
                    bool inside = true;
                    for (int e = 0; e < 3 && inside; ++e) {
                        const CVector3f& a = c[static_cast<std::size_t>(e)];
                        const CVector3f& b = c[static_cast<std::size_t>((e + 1) % 3)];
                        const float cross = (b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x);
                        if (cross != 0.0f) {
                            inside = sign == 0.0f || (cross > 0.0f) == (sign > 0.0f);
                            sign = cross;
                        }
                    }
                    if (!inside)
                        continue;
                    const float y = c[0].y - (n.x * (x - c[0].x) + n.z * (z - c[0].z)) / n.y;
                    spots.push_back({x, y, z});
                }
        }
    return spots;
}

// One game frame's hints where the hero stands.
void hintframe(CScene& scene) { updatemovehints(scene); }

struct Costs {
    std::vector<double> ms;
    std::uint64_t allocs = 0, mostallocs = 0;
    // The spot and heading of the dearest frame.
    CVector3f worstfeet;
    float worstangle = 0.0f;
    double worstms = -1.0;
};

// A frame's hints are timed this many times and the least kept: the machine is shared, and a
// run the scheduler cut into is not what the hints cost.
constexpr int kRuns = 3;

void measure(Level& level, const CVector3f& feet, float angle, Costs& costs)
{
    level.place(feet, angle);
    hintframe(level.scene());  // the buffers once grown stay
    double least = 0.0;
    for (int run = 0; run < kRuns; ++run) {
        allocations = 0;
        counting = true;
        const auto start = std::chrono::steady_clock::now();
        hintframe(level.scene());
        const auto end = std::chrono::steady_clock::now();
        counting = false;
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        least = run == 0 ? ms : std::min(least, ms);
        costs.allocs += allocations;
        costs.mostallocs = std::max<std::uint64_t>(costs.mostallocs, allocations);
    }
    if (least > costs.worstms) {
        costs.worstms = least;
        costs.worstfeet = feet;
        costs.worstangle = angle;
    }
    costs.ms.push_back(least);
}

void report(benchmark::State& state, Costs& costs)
{
    if (costs.ms.empty())
        return;
    std::vector<double> sorted = costs.ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double v : sorted)
        sum += v;
    state.counters["spots"] = static_cast<double>(sorted.size());
    state.counters["mean_ms"] = sum / static_cast<double>(sorted.size());
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    state.counters["max_ms"] = sorted.back();
    state.counters["allocs_per_frame"] =
        static_cast<double>(costs.allocs) / static_cast<double>(sorted.size() * static_cast<std::size_t>(kRuns));
    state.counters["max_allocs"] = static_cast<double>(costs.mostallocs);
    char worst[96];
    std::snprintf(worst, sizeof worst, "dearest at feet (%.0f, %.0f, %.0f) facing %.2f rad", costs.worstfeet.x,
                  costs.worstfeet.y, costs.worstfeet.z, costs.worstangle);
    state.SetLabel(worst);
}

void levelgrid(benchmark::State& state, const std::string& name, float step)
{
    Level level(name);
    if (!level.ok()) {
        state.SkipWithError("level did not load");
        return;
    }
    const std::vector<CVector3f> spots = walkablespots(level.scene(), step);
    Costs costs;
    for (auto _ : state) {
        costs = {};
        for (const CVector3f& spot : spots)
            for (int h = 0; h < 8; ++h)
                measure(level, spot, static_cast<float>(h) * kPi / 4.0f, costs);
    }
    report(state, costs);
}

// The argument is the grid's spacing in units.
void BM_HintsTolvan2Grid(benchmark::State& state) { levelgrid(state, "Tolvan2", static_cast<float>(state.range(0))); }
void BM_HintsTownGrid(benchmark::State& state) { levelgrid(state, "Town", static_cast<float>(state.range(0))); }

// One spot of Tolvan2, the hero's soles at `feet` facing `angle`, timed again and again.
void levelspot(benchmark::State& state, const CVector3f& feet, float angle)
{
    Level level("Tolvan2");
    if (!level.ok()) {
        state.SkipWithError("level did not load");
        return;
    }
    Costs costs;
    for (auto _ : state)
        measure(level, feet, angle, costs);
    report(state, costs);
}

// The terrace's steps, facing -z: the spot where a frame once took three and a half times as
// long with the hints as without.
void BM_HintsTerraceSteps(benchmark::State& state) { levelspot(state, {-1300.0f, 166.0f, -921.0f}, kPi); }

// Feet (-1150, 0, -1100) facing +x: the grid's dearest spot once the hints asked the
// movement's own catch and jump questions.
void BM_HintsDearestGridSpot(benchmark::State& state) { levelspot(state, {-1150.0f, 0.0f, -1100.0f}, 0.5f * kPi); }

// Stopped by a walk at the high crate tier's south rim, turned towards the middle tier's far
// rim: the edge words follow the jump's flight down to where his body comes down. The walk's
// stop is set by hand (the grid's spots stand where no walk stopped them), and the words are
// worked out afresh as the tests ask them, the world near him gathered with them.
void BM_HintsEdgeWordsAtTheCrates(benchmark::State& state)
{
    Level level("Tolvan2");
    if (!level.ok()) {
        state.SkipWithError("level did not load");
        return;
    }
    level.place({-672.5f, 171.0f, 600.9f}, 2.75f);
    level.scene().movehints.edgestop = true;
    std::string words;
    for (auto _ : state) {
        words = movehintlabel(level.scene());
        benchmark::DoNotOptimize(words.data());
    }
    state.SetLabel(words);
}

BENCHMARK(BM_HintsEdgeWordsAtTheCrates)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsDearestGridSpot)->Iterations(100)->Unit(benchmark::kMillisecond);
// The coarse grids are the test build's quick run of the same code.
BENCHMARK(BM_HintsTolvan2Grid)->Arg(50)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsTownGrid)->Arg(150)->Arg(1200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsTerraceSteps)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
