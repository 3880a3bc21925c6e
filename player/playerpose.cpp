#include "player/playerpose.h"

#include <GL/gl.h>

#include <array>
#include <cstddef>

#include "anim/bones.h"
#include "platform/platform.h"
#include "render/targeting.h"
#include "scene/scene.h"

namespace {

// Each visible list and the leaf list it is gathered from.
struct VisibleListSource {
    std::vector<std::uint32_t> CScene::*list;
    std::vector<std::uint32_t> COctreeNode::*source;
};

constexpr std::array<VisibleListSource, 8> kVisibleLists = {{
    {&CScene::visibleweapons_vec, &COctreeNode::worldaccess_weapons_index_vec},
    {&CScene::visiblebackpacks_vec, &COctreeNode::worldaccess_backpacks_index_vec},
    {&CScene::visibleammunitionpacks_vec, &COctreeNode::worldaccess_ammunitionpacks_index_vec},
    {&CScene::visiblesmallhealthpacks_vec, &COctreeNode::worldaccess_smallhealthpacks_index_vec},
    {&CScene::visiblevaluables_vec, &COctreeNode::worldaccess_valuables_index_vec},
    {&CScene::visibleletters_vec, &COctreeNode::worldaccess_letters_index_vec},
    {&CScene::visiblelights_vec, &COctreeNode::worldlights_index_vec},
    {&CScene::visibledoors_vec, &COctreeNode::scenedoors_index_vec},
}};

// The template of the hero's current weapon while the camera aims, else null.
const CWeaponProperties* aimingtemplate(const CScene& scene)
{
    if (scene.camera.mode != 2)
        return nullptr;
    const CAnimModelAccess& carried = scene.hero.animmodelaccess;
    const std::int32_t current = carried.curweapon_index;
    if (current < 0 || static_cast<std::size_t>(current) >= carried.weapons_vec.size())
        return nullptr;
    const std::int32_t index = carried.weapons_vec[static_cast<std::size_t>(current)].template_index;
    if (index < 0 || static_cast<std::size_t>(index) >= scene.worldweapons.size())
        return nullptr;
    return &scene.worldweapons[static_cast<std::size_t>(index)];
}

}  // namespace

void rebuildvisiblelists(CScene& scene)
{
    const std::vector<std::int32_t>& leaves = scene.camera.visibleleaves_vec;
    for (const VisibleListSource& kind : kVisibleLists) {
        std::vector<std::uint32_t>& list = scene.*kind.list;
        list.clear();
        for (std::int32_t leaf : leaves) {
            const std::vector<std::uint32_t>& from = scene.octreenodes_vec[static_cast<std::size_t>(leaf)].*kind.source;
            list.insert(list.end(), from.begin(), from.end());
        }
    }
}

void poseherobones(CScene& scene, std::uint32_t tick, bool rightbutton, const CVector2i& cursor)
{
    CBoneWalkInput input;
    input.rightbutton = rightbutton;
    input.cursor = cursor;
    input.player = true;
    updatebones(scene.hero, tick, input, scene.camera);
}

void updateplayerposeandcamera(CScene& scene, std::uint32_t tick, const std::vector<std::uint32_t>& nodes,
                               const CVector2i& cursor)
{
    poseherobones(scene, tick, platform::keydown(platform::key_mouseright), cursor);
    updatetargetingcamera(scene, tick, nodes);
    choosenearestlight(scene);
    skinhero(scene);
    updateheroweapons(scene, tick);
    updateherobackpacks(scene);

    CCamera& camera = scene.camera;
    updatefixedcamera(scene, platform::keydown(platform::key_mouseright), tick);
    // On a fixed viewpoint the face list is not needed and keeps its last contents.
    if (camera.mode != 3)
        collectcamerafaces(scene, nodes);
    camera.update(scene.hero, aimingtemplate(scene), scene.models_vec, scene.scenedoors);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera.lookat();
    camera.updatefrustum();
    camera.collectvisibleleaves(nodes, scene.octreenodes_vec);
    rebuildvisiblelists(scene);

    updatesnipeboxes(scene, tick);
}
