// The per-frame skeleton work: the root update and the bone walk, for the hero alone and
// for the hero with 50 civilian copies, over motions that loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "anim/animmodel.h"
#include "anim/bones.h"
#include "anim/rootbone.h"
#include "render/camera.h"
#include "tools/samplelevels.h"

namespace {

// The sample hero walking: every bone plays a 24-key loop on the legs, torso, arms and head.
CAnimModel walkinghero()
{
    CAnimModel hero = samplelevel::makeminimalhero();
    CAnimotion walk;
    walk.id = ST_FW_RIGHTFOOT_WALK_CONTINUE;
    for (std::uint32_t k = 0; k < 24; ++k) {
        const float a = 0.05f * static_cast<float>(k);
        CRotKey rot;
        rot.time = k * 40;
        rot.rot = {std::cos(a), std::sin(a), 0.0f, 0.0f};
        walk.transforms.animrot.rotkeys.push_back(rot);
        walk.transforms.animpos.poskeys.push_back({k * 40, {0.0f, 0.0f, 3.0f * static_cast<float>(k)}});
        walk.transforms.animscale.scalekeys.push_back({k * 40, {1.0f, 1.0f, 1.0f}});
    }
    for (CBone& bone : hero.bones_vec)
        bone.animotions_vec.push_back(walk);
    hero.legsmotion = hero.torsomotion = hero.armsmotion = hero.headmotion = ST_FW_RIGHTFOOT_WALK_CONTINUE;
    return hero;
}

void runframes(benchmark::State& state, std::vector<CAnimModel>& characters, bool bones)
{
    CCamera camera;
    CBoneWalkInput input;
    std::uint32_t now = 10000;
    for (auto _ : state) {
        now += 38;
        for (std::size_t c = 0; c < characters.size(); ++c) {
            input.player = c == 0;
            if (bones)
                updatebones(characters[c], now, input, camera);
            else
                updaterootbone(characters[c], now, camera.orbitrotation, c == 0);
        }
        benchmark::DoNotOptimize(characters[0].bones_vec[32].rotation);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(characters.size()));
}

void BM_RootUpdate(benchmark::State& state)
{
    std::vector<CAnimModel> characters(static_cast<std::size_t>(state.range(0)), walkinghero());
    runframes(state, characters, false);
}
BENCHMARK(BM_RootUpdate)->Arg(1)->Arg(51);

void BM_BoneWalk(benchmark::State& state)
{
    std::vector<CAnimModel> characters(static_cast<std::size_t>(state.range(0)), walkinghero());
    runframes(state, characters, true);
}
BENCHMARK(BM_BoneWalk)->Arg(1)->Arg(51);

}  // namespace
