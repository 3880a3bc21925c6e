// Level file load: decoding every section and the check before the first frame, on a level
// with many world objects and civilian templates. Textures resolve from the table, so no
// image is loaded.
#include <benchmark/benchmark.h>

#include "scene/levelfile.h"
#include "scene/levelvalidate.h"
#include "tools/levelwriter_level.h"
#include "tools/samplelevels.h"

namespace {

// Both benchmarks time work on the level made here: a floor level plus a grid of boxes, all
// referenced from the first octree node, and civilian templates sharing one minimal hero model.
// The read benchmark writes it to bytes once, then decodes them into a new scene each iteration.
// The validation benchmark checks the in-memory scene directly, with no file step.
LevelDescription crowdedlevel(int objects, int civilians)
{
    LevelDescription level = samplelevel::makefloorlevel();
    CScene& s = level.scene;
    COctreeNode& root = s.octreenodes_vec[0];
    for (int i = 0; i < objects; ++i) {
        // Rows of 40 at 90 unit spacing: object 41 falls in column 1, row 1, so x and z are both
        // -1710.
        const CVector3f centre{static_cast<float>(i % 40) * 90.0f - 1800.0f, 50.0f,
                               static_cast<float>(i / 40) * 90.0f - 1800.0f};
        CModelEx crate;
        crate.model = samplelevel::makeboxmesh("crate", centre, {60, 100, 60}, 2);
        crate.modelbox = samplelevel::makeaxisbox(centre, {60, 100, 60});
        s.models_vec.push_back(crate);
        COctreeNode::CModel_Octree_Rep rep;
        // Taken after the push, so it indexes the crate just added, past any models the floor
        // level already had.
        rep.modelindex = static_cast<std::int32_t>(s.models_vec.size() - 1);
        for (std::uint32_t t = 0; t < 12; ++t)
            rep.face_indices_vec.push_back(t);
        root.model_octree_rep_vec.push_back(rep);
    }
    for (int i = 0; i < civilians; ++i) {
        CNPC_Template civilian;
        civilian.animmodel = samplelevel::makeminimalhero();
        s.NPC_templates_vec.push_back(civilian);
    }
    return level;
}

void BM_ReadLevel(benchmark::State& state)
{
    const LevelDescription level = crowdedlevel(static_cast<int>(state.range(0)), 20);
    const std::vector<std::uint8_t> bytes = writelevel(level);
    for (auto _ : state) {
        CScene scene;
        // Each new scene needs its maps before the read; this copy falls inside the timed loop.
        scene.maps_vec = level.scene.maps_vec;
        std::uint32_t limit = 0;
        benchmark::DoNotOptimize(readlevelbin(scene, bytes, limit));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadLevel)->Arg(100)->Arg(1000);

void BM_ValidateLevel(benchmark::State& state)
{
    const CScene scene = crowdedlevel(static_cast<int>(state.range(0)), 20).scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(validatelevel(scene));
}
BENCHMARK(BM_ValidateLevel)->Arg(100)->Arg(1000);

} // namespace
