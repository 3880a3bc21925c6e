// Shot resolution on a frame with about 50k visible world faces (a 158 x 158 quad terrain in
// 8 x 8 octree leaves, all listed as visible), 50 visible civilians and 10 shots fired
// across the ground: the plain linear search of every visible face, box and the hero.
#include <benchmark/benchmark.h>

#include <cmath>
#include "weapons/shots.h"
// The collision tests' world builders, compiled into this program as well.
#include "tests/geometry/support/collisionworld.h"
#include "terrainworld.h"

namespace {

using namespace collisionworld;
using namespace terrainworld;

constexpr int kQuads = 158;
constexpr int kCivilians = 50;
constexpr int kShots = 10;

struct ShotFrame {
    CScene scene;

    ShotFrame()
    {
        scene.camera.visibleleaves_vec = addterrain(scene, kQuads);

        CWeaponProperties weapon;
        weapon.healthimpact = 20.0f;
        scene.worldweapons.push_back(weapon);
        for (int c = 0; c < kCivilians; ++c) {
            const float x = static_cast<float>(c % 10) * 800.0f - 4000.0f;
            const float z = static_cast<float>(c / 10) * 800.0f - 2000.0f;
            CNPC_Template templ;
            templ.animmodel = makecharacter({x, groundheight(x, z) + 90.0f, z}, {30.0f, 90.0f, 30.0f});
            templ.animmodel.bones_vec.resize(CAnimModel::minbones);
            scene.NPCs_vec.emplace_back(templ);
            scene.visiblenpcs_vec.push_back(static_cast<std::uint32_t>(c));
        }
        scene.hero = makecharacter({0.0f, 200.0f, -6000.0f}, {30.0f, 90.0f, 30.0f});
        CAnimModelAccess::CWeapon carried;
        carried.template_index = 0;
        carried.handbone = 0;
        scene.hero.animmodelaccess.weapons_vec = {carried};
        scene.hero.animmodelaccess.curweapon_index = 0;
        scene.hero.shotorigin = {0.0f, 200.0f, -6000.0f};
    }
};

void BM_ResolveTenShots(benchmark::State& state)
{
    ShotFrame frame;
    CScene& scene = frame.scene;
    for (auto _ : state) {
        for (int s = 0; s < kShots; ++s) {
            // Fanned out and dipping: some meet a civilian, most the ground.
            const float across = static_cast<float>(s - kShots / 2) * 0.08f;
            const CVector3f direction = normalised({std::sin(across), -0.02f, std::cos(across)});
            scene.hero.shotdirection = direction;
            scene.hero.shotvector = direction * 20000.0f;
            scene.hero.fired = 1;
            dispatchshots(scene, 1000);
        }
        scene.models_vec[0].assulted_vec.clear();
        benchmark::DoNotOptimize(scene.NPCs_vec.data());
    }
    state.counters["faces"] = static_cast<double>(scene.models_vec[0].model.trifaces_vec.size());
}
BENCHMARK(BM_ResolveTenShots)->Unit(benchmark::kMillisecond);

}  // namespace
