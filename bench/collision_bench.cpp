// Per-frame collision queries on a terrain of n x n quads split into 8 x 8 octree leaves:
// the hero's node collection, the contact correction, the gathering and a floor sweep, and
// the plane carrying of a sweep with one inversion per triangle against one per sweep.
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <tuple>
#include <cmath>
#include "geometry/collvolumes.h"
#include "geometry/contact.h"
#include "geometry/octreequery.h"
#include "geometry/sweep.h"
#include "player/locomotionframe.h"
// The collision tests' world builders, compiled into this program as well.
#include "tests/geometry/support/collisionworld.h"
#include "terrainworld.h"

namespace {

using namespace collisionworld;
using namespace terrainworld;

struct Terrain {
    CScene scene;
    CAnimModel hero;
    std::vector<std::uint32_t> nodes;

    explicit Terrain(int n)
    {
        addterrain(scene, n);
        // As the level load leaves a level.
        buildcollisionreach(scene);

        // Sunk 10 units into the ground, so the correction has work to do.
        hero = makecharacter({30.0f, groundheight(30.0f, 40.0f) + 40.0f, 40.0f}, {20, 50, 20});
        collectplayeroctreenodes(scene, hero, nodes);
    }
};

void BM_CollectPlayerNodes(benchmark::State& state)
{
    Terrain world(static_cast<int>(state.range(0)));
    std::vector<std::uint32_t> nodes;
    for (auto _ : state) {
        nodes.clear();
        collectplayeroctreenodes(world.scene, world.hero, nodes);
        benchmark::DoNotOptimize(nodes.data());
    }
}
BENCHMARK(BM_CollectPlayerNodes)->Arg(64)->Arg(256);

void BM_CollGeomCorrect(benchmark::State& state)
{
    Terrain world(static_cast<int>(state.range(0)));
    const CVector3f start = world.hero.position;
    for (auto _ : state) {
        world.hero.position = start;
        collgeomcorrect(world.scene, world.hero, world.nodes);
        benchmark::DoNotOptimize(world.hero.position);
    }
}
BENCHMARK(BM_CollGeomCorrect)->Arg(64)->Arg(256);

// Gathering with an enlarged box of the given edge, then the floor probe.
void BM_GatherAndFloorSweep(benchmark::State& state)
{
    Terrain world(64);
    world.hero.enlargedbox = makecube(world.hero.collsphere.centre, static_cast<float>(state.range(0)));
    for (auto _ : state) {
        collectcollbboxtris(world.scene, world.hero, world.nodes);
        CCollResult result;
        sweepcollbboxtris(world.scene, world.hero, world.scene.floorprobe, result);
        benchmark::DoNotOptimize(result);
    }
    state.counters["triangles"] = static_cast<double>(world.hero.collbboxtris_vec.size());
}
BENCHMARK(BM_GatherAndFloorSweep)->Arg(200)->Arg(800)->Arg(3200);

// A walking step's sweep over a wide gathering (edge 3200), passing over the triangles
// outside the swept box against testing every one (the plain form): both timed per run,
// the ratio reported.
void BM_SweepPassingOverAgainstPlain(benchmark::State& state)
{
    Terrain world(64);
    world.hero.enlargedbox = makecube(world.hero.collsphere.centre, 3200.0f);
    collectcollbboxtris(world.scene, world.hero, world.nodes);
    const CVector3f step{12.0f, -3.0f, 9.0f};
    using clock = std::chrono::steady_clock;
    clock::duration fast{}, plain{};
    for (auto _ : state) {
        CCollResult a, b;
        const clock::time_point t0 = clock::now();
        sweepcollbboxtris(world.scene, world.hero, step, a);
        const clock::time_point t1 = clock::now();
        sweepcollbboxtrisplain(world.scene, world.hero, step, b);
        plain += clock::now() - t1;
        fast += t1 - t0;
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
    state.counters["triangles"] = static_cast<double>(world.hero.collbboxtris_vec.size());
    state.counters["fast_vs_plain"] = static_cast<double>(fast.count()) / static_cast<double>(plain.count());
}
BENCHMARK(BM_SweepPassingOverAgainstPlain);

// A walking step's sweep over a wide gathering (edge 3200) three ways: every triangle tested
// in full (the plain form), the early reject measuring each triangle's reach as it goes, and
// the early reject reading the reach table the level load builds. All three are checked to
// agree, to the bit, before timing; the ratios of the table to the other two are reported.
void BM_SweepReachTable(benchmark::State& state)
{
    Terrain world(64);
    world.hero.enlargedbox = makecube(world.hero.collsphere.centre, 3200.0f);
    collectcollbboxtris(world.scene, world.hero, world.nodes);
    Terrain measured(64);
    measured.hero = world.hero;
    measured.scene.models_vec[0].trireach_table.clear();
    const CVector3f steps[] = {{12.0f, -3.0f, 9.0f}, world.scene.floorprobe, {-30.0f, -25.0f, 4.0f}};
    const auto bits = [](const CCollResult& r) {
        return std::make_tuple(r.hit, r.edgehit, r.model, r.isdoor, r.kind, r.triangle, r.edge,
                               std::bit_cast<std::uint32_t>(r.t), std::bit_cast<std::uint32_t>(r.point.x),
                               std::bit_cast<std::uint32_t>(r.point.y), std::bit_cast<std::uint32_t>(r.point.z));
    };
    bool anyhit = false;
    for (const CVector3f& step : steps) {
        CCollResult table, measuring, plain;
        sweepcollbboxtris(world.scene, world.hero, step, table);
        sweepcollbboxtris(measured.scene, measured.hero, step, measuring);
        anyhit = sweepcollbboxtrisplain(world.scene, world.hero, step, plain) || anyhit;
        if (bits(table) != bits(plain) || bits(measuring) != bits(plain)) {
            state.SkipWithError("the three sweeps do not agree");
            return;
        }
    }
    if (!anyhit) {
        state.SkipWithError("no step meets the ground");
        return;
    }
    using clock = std::chrono::steady_clock;
    clock::duration fromtable{}, measuring{}, plain{};
    for (auto _ : state) {
        for (const CVector3f& step : steps) {
            CCollResult a, b, c;
            const clock::time_point t0 = clock::now();
            sweepcollbboxtris(world.scene, world.hero, step, a);
            const clock::time_point t1 = clock::now();
            sweepcollbboxtris(measured.scene, measured.hero, step, b);
            const clock::time_point t2 = clock::now();
            sweepcollbboxtrisplain(world.scene, world.hero, step, c);
            plain += clock::now() - t2;
            measuring += t2 - t1;
            fromtable += t1 - t0;
            benchmark::DoNotOptimize(a);
            benchmark::DoNotOptimize(b);
            benchmark::DoNotOptimize(c);
        }
    }
    const double table = static_cast<double>(fromtable.count());
    state.counters["triangles"] = static_cast<double>(world.hero.collbboxtris_vec.size());
    state.counters["table_vs_plain"] = table / static_cast<double>(plain.count());
    state.counters["table_vs_measuring"] = table / static_cast<double>(measuring.count());
}
BENCHMARK(BM_SweepReachTable);

// The settling probes of a ground step over a wide gathering (edge 3200): segments down from
// the ellipsoid's centre and slanting, passing over the triangles out of their reach against
// testing every one (the plain form). Checked to agree, to the bit, before timing.
void BM_SegmentProbeReach(benchmark::State& state)
{
    Terrain world(64);
    world.hero.enlargedbox = makecube(world.hero.collsphere.centre, 3200.0f);
    collectcollbboxtris(world.scene, world.hero, world.nodes);
    const CLocomotionFrame frame{world.scene, world.hero, world.nodes, 0, 0, 0, {}};
    const CVector3f start = world.hero.collsphere.centre;
    const CVector3f probes[] = {{0.0f, -150.0f, 0.0f}, {30.0f, -120.0f, -20.0f}, {-12.0f, -90.0f, 40.0f}};
    const auto bits = [](const CCollResult& r) {
        return std::make_tuple(r.hit, r.model, r.isdoor, r.kind, r.triangle, std::bit_cast<std::uint32_t>(r.t),
                               std::bit_cast<std::uint32_t>(r.point.x), std::bit_cast<std::uint32_t>(r.point.y),
                               std::bit_cast<std::uint32_t>(r.point.z));
    };
    for (const CVector3f& probe : probes) {
        const CCollResult fast = segmentprobe(frame, start, probe), plain = segmentprobeplain(frame, start, probe);
        if (!plain.hit || bits(fast) != bits(plain)) {
            state.SkipWithError("the two probes do not agree, or miss the ground");
            return;
        }
    }
    using clock = std::chrono::steady_clock;
    clock::duration passing{}, plain{};
    for (auto _ : state) {
        for (const CVector3f& probe : probes) {
            const clock::time_point t0 = clock::now();
            const CCollResult a = segmentprobe(frame, start, probe);
            const clock::time_point t1 = clock::now();
            const CCollResult b = segmentprobeplain(frame, start, probe);
            plain += clock::now() - t1;
            passing += t1 - t0;
            benchmark::DoNotOptimize(a);
            benchmark::DoNotOptimize(b);
        }
    }
    state.counters["triangles"] = static_cast<double>(world.hero.collbboxtris_vec.size());
    state.counters["passing_vs_plain"] = static_cast<double>(passing.count()) / static_cast<double>(plain.count());
}
BENCHMARK(BM_SegmentProbeReach);

// The plane step of a sweep over the gathered triangles: inverting `tounit` per triangle
// (the plain form) against once per sweep (what the sweep does).
void planesweeps(benchmark::State& state, bool invertonce)
{
    Terrain world(64);
    world.hero.enlargedbox = makecube(world.hero.collsphere.centre, 3200);
    collectcollbboxtris(world.scene, world.hero, world.nodes);
    const CSphere& sphere = world.hero.collsphere;
    const CModelEx& model = world.scene.models_vec[0];
    // Once, untimed: both forms meet the same triangles at the same points and times.
    {
        CMatrix4x4f inverse = sphere.tounit;
        const bool ok = inverse.invert();
        const CMatrix4x4f X = transposed(inverse);
        for (const CAnimModel::CCollBBoxTri& record : world.hero.collbboxtris_vec) {
            const CPlane& plane = model.model.trifaces_vec[record.tri_index].plane;
            CVector3f q1, q2;
            float t1 = 0.0f, t2 = 0.0f;
            const bool once = ok && sweepellipsoidplane(sphere, X, plane, world.scene.floorprobe, q1, t1);
            const bool each = sweepellipsoidplane(sphere, plane, world.scene.floorprobe, q2, t2);
            if (once != each || (once && (t1 != t2 || q1.x != q2.x || q1.y != q2.y || q1.z != q2.z))) {
                state.SkipWithError("inverting once per sweep meets other planes than inverting per triangle");
                return;
            }
        }
    }
    for (auto _ : state) {
        int hits = 0;
        CMatrix4x4f inverse = sphere.tounit;
        const bool ok = invertonce && inverse.invert();
        const CMatrix4x4f X = transposed(inverse);
        for (const CAnimModel::CCollBBoxTri& record : world.hero.collbboxtris_vec) {
            const CPlane& plane = model.model.trifaces_vec[record.tri_index].plane;
            CVector3f q;
            float t = 0.0f;
            const bool met = invertonce ? ok && sweepellipsoidplane(sphere, X, plane, world.scene.floorprobe, q, t)
                                        : sweepellipsoidplane(sphere, plane, world.scene.floorprobe, q, t);
            hits += met ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["triangles"] = static_cast<double>(world.hero.collbboxtris_vec.size());
}

void BM_SweepPlanesInvertEach(benchmark::State& state)
{
    planesweeps(state, false);
}
BENCHMARK(BM_SweepPlanesInvertEach);

void BM_SweepPlanesInvertOnce(benchmark::State& state)
{
    planesweeps(state, true);
}
BENCHMARK(BM_SweepPlanesInvertOnce);

void BM_IsVolumeFree(benchmark::State& state)
{
    Terrain world(static_cast<int>(state.range(0)));
    // A probe just above the ground: every leaf it meets is clipped triangle by triangle.
    const CBox probe = makecube({30.0f, groundheight(30.0f, 40.0f) + 60.0f, 40.0f}, 60.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(isvolumefree(world.scene, probe, 0));
}
BENCHMARK(BM_IsVolumeFree)->Arg(64)->Arg(256);

}  // namespace
