// The muzzle light of one shot over 50,000 visible world faces, and the placement and
// lighting of the carried meshes of 200 characters (a weapon and a backpack each, 500
// triangles per mesh).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "anim/animmodel.h"
#include "scene/scene.h"
#include "weapons/muzzleeffects.h"

namespace {

// A flat grid of side x side quads facing +y, two triangles each, in the x-z plane.
CModel grid(std::uint32_t side, float spacing)
{
    CModel mesh;
    // Vertices per line, one more than the quads: side 50 gives 51 x 51 = 2601 vertices and 50 x
    // 50 x 2 = 5000 triangles.
    const std::uint32_t row = side + 1;
    for (std::uint32_t z = 0; z <= side; ++z) {
        for (std::uint32_t x = 0; x <= side; ++x)
            mesh.verts_vec.push_back({static_cast<float>(x) * spacing, 0.0f, static_cast<float>(z) * spacing});
    }
    // The grid is flat, so one normal and one colour serve the whole mesh.
    mesh.vertnormals_vec = {{0.0f, 1.0f, 0.0f}};
    mesh.vertcolors_vec = {{0.8f, 0.7f, 0.6f}};
    CModel::CTextureData::TexturesEx frame;
    frame.textcoords_vec = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (std::uint32_t z = 0; z < side; ++z) {
        for (std::uint32_t x = 0; x < side; ++x) {
            const std::uint32_t v = z * row + x;
            CTriangle a;
            // Corner order makes the normal point to +y: the first edge runs along +z, the second
            // along +x, and z cross x is y. With side 50, the quad at x 0, z 1 has v = 51 and
            // gives 51, 102, 52 and 52, 102, 103.
            a.vertindices = {v, v + row, v + 1};
            CTriangle b;
            b.vertindices = {v + 1, v + row, v + row + 1};
            mesh.trifaces_vec.push_back(a);
            mesh.trifaces_vec.push_back(b);
            // Texture faces run parallel to the triangles, one for each in the same order, and
            // list their corners in the same order too, so u grows with x and v with z.
            frame.textfaces_vec.push_back({{0, 3, 1}});
            frame.textfaces_vec.push_back({{1, 3, 2}});
        }
    }
    // push_back copies, so the frame must be complete before it goes into the layer, and the layer
    // before it goes into the mesh.
    frame.buildtexturearray();
    CModel::CTextureData layer;
    layer.texturesex_vec.push_back(frame);
    mesh.textures_vec.push_back(layer);
    mesh.buildarrays();
    return mesh;
}

void BM_MuzzleLight50kFaces(benchmark::State& state)
{
    CScene scene;
    // Ten leaves of 5000 faces each, every vertex within reach of the muzzle.
    for (std::int32_t m = 0; m < 10; ++m) {
        CModelEx model;
        model.model = grid(50, 2.0f);
        scene.models_vec.push_back(model);
        COctreeNode leaf;
        COctreeNode::CModel_Octree_Rep rep;
        rep.modelindex = m;
        // These indices cover the whole grid, 50 x 50 x 2 = 5000 triangles; a change of the grid's
        // side must change this bound and the item count below.
        for (std::uint32_t t = 0; t < 5000; ++t)
            rep.face_indices_vec.push_back(t);
        leaf.model_octree_rep_vec.push_back(rep);
        scene.octreenodes_vec.push_back(leaf);
        // The model, its leaf and this entry are added in the same round, so m serves as the index
        // of both the model and the node.
        scene.camera.visibleleaves_vec.push_back(m);
    }
    CAnimModelAccess::CWeapon weapon;
    weapon.template_index = 0;
    weapon.handbone = 0;
    scene.hero.bones_vec.resize(1);
    scene.hero.animmodelaccess.weapons_vec.push_back(weapon);
    scene.hero.animmodelaccess.curweapon_index = 0;
    // Each grid spans 0 to 100 in x and z, so the muzzle sits 10 above its middle. The farthest
    // corner is sqrt(50 x 50 + 10 x 10 + 50 x 50), about 71 units away, well inside the range of
    // 1000.
    scene.hero.shotorigin = {50.0f, 10.0f, 50.0f};
    CWeaponProperties properties;
    properties.muzzlelight.range = 1000.0f;
    properties.muzzlelight.constantattenuation = 1.0f;
    properties.muzzlelight.linearattenuation = 0.01f;
    properties.muzzlelight.lifetime = 60.0f;
    properties.muzzlelight.color = {1.0f, 0.8f, 0.4f};
    scene.worldweapons.push_back(properties);
    for (auto _ : state) {
        // Emptied each time so that lights of earlier shots cannot pile up and change the work
        // being timed.
        scene.dynlights_vec.clear();
        addmuzzleeffects(scene, scene.hero, 1000);
        benchmark::DoNotOptimize(scene.dynlights_vec.data());
    }
    // Ten models of 5000 faces, so the reported rate is faces per second.
    state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(BM_MuzzleLight50kFaces)->Unit(benchmark::kMicrosecond);

void BM_CarriedMeshes200Characters(benchmark::State& state)
{
    std::vector<CAnimModel> characters(200);
    std::vector<CLightObject> lights(1);
    lights[0].position = {0.0f, 200.0f, 0.0f};
    for (CAnimModel& c : characters) {
        c.bones_vec.resize(CAnimModel::minbones);
        c.nearestlight_index = 0;
        CAnimModelAccess::CWeapon weapon;
        weapon.owned = 1;
        weapon.holsterbone = 5;
        weapon.handbone = 25;
        weapon.weaponmesh = grid(15, 1.0f);  // 450 triangles
        c.animmodelaccess.weapons_vec.push_back(weapon);
        CAnimModelAccess::CBackPack pack;
        pack.linkbone = 11;
        pack.backpackmesh = grid(16, 1.0f);  // 512 triangles
        c.animmodelaccess.backpacks_vec.push_back(pack);
    }
    // Built once outside the loop, so their construction is not timed; the blocking and texture
    // lists stay empty.
    const CWeaponProperties properties;
    const std::vector<const CModelEx*> blocking;
    CBillBoardsManager billboards;
    const std::vector<std::uint32_t> textures;
    for (auto _ : state) {
        // One iteration covers 200 x (450 + 512) = 192,400 triangles.
        for (CAnimModel& c : characters) {
            for (CAnimModelAccess::CWeapon& w : c.animmodelaccess.weapons_vec)
                w.update(c, 1000, properties, lights, {0.2f, 0.2f, 0.2f}, true, blocking, c, -2, billboards, textures);
            for (CAnimModelAccess::CBackPack& p : c.animmodelaccess.backpacks_vec)
                p.update(c, lights, {0.2f, 0.2f, 0.2f});
        }
        benchmark::DoNotOptimize(characters.front().animmodelaccess.weapons_vec.front().weaponmesh.verts_array.data());
    }
    // An item is a character with both its meshes, not a single mesh.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_CarriedMeshes200Characters)->Unit(benchmark::kMicrosecond);

} // namespace
