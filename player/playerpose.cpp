/*
 * Poses the hero and moves the camera once per frame, then gathers what lies in view. The bones
 * are posed first, and the camera is updated from the hero afterwards. The octree leaves the
 * camera sees are then merged into one visible list per kind of item, light and door. Those lists
 * hold placement indices and last until the next rebuild.
 */
#include "player/playerpose.h"

#include <GL/gl.h>

#include <array>
#include <cstddef>

#include "anim/bones.h"
#include "platform/platform.h"
#include "player/itemkinds.h"
#include "render/targeting.h"
#include "scene/scene.h"

namespace {

// The visible lists of the lights and doors, beside those of the six item kinds.
constexpr std::array<NodeAndVisibleList, 2> kOtherVisibleLists = {{
    {&COctreeNode::worldlights_index_vec, &CScene::visiblelights_vec},
    {&COctreeNode::scenedoors_index_vec, &CScene::visibledoors_vec},
}};

// The template of the hero's current weapon while the camera aims, else null.
const CWeaponProperties* aimingtemplate(const CScene& scene)
{
    if (scene.camera.mode != 2)
        return nullptr;
    const CAnimModelAccess& carried = scene.hero.animmodelaccess;
    const std::int32_t current = carried.curweapon_index;
    // The sign is tested before the cast, since -1 would turn into a huge unsigned index.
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
    // Each leaf must be a valid index into octreenodes_vec. Lists are joined in leaf order without
    // removing duplicates: leaves holding {4, 7} and {7} give {4, 7, 7}.
    const std::vector<std::int32_t>& leaves = scene.camera.visibleleaves_vec;
    const auto gather = [&](const NodeAndVisibleList& kind) {
        std::vector<std::uint32_t>& list = scene.*kind.visiblelist;
        list.clear();
        for (std::int32_t leaf : leaves) {
            const std::vector<std::uint32_t>& from = scene.octreenodes_vec[static_cast<std::size_t>(leaf)].*kind.nodelist;
            list.insert(list.end(), from.begin(), from.end());
        }
    };
    for (const NodeAndVisibleList& kind : itemkindlists)
        gather(kind);
    for (const NodeAndVisibleList& kind : kOtherVisibleLists)
        gather(kind);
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
    // The mode is tested after this call, so a change of mode made in it already counts this
    // frame.
    updatefixedcamera(scene, platform::keydown(platform::key_mouseright), tick);
    // On a fixed viewpoint the face list is not needed and keeps its last contents.
    if (camera.mode != 3)
        collectcamerafaces(scene, nodes);
    // The template is null unless the mode is 2 and the current weapon's indices are in range.
    camera.update(scene.hero, aimingtemplate(scene), scene.models_vec, scene.scenedoors);
    glMatrixMode(GL_MODELVIEW);
    // GL matrix calls multiply onto the current matrix, so the previous view has to be cleared
    // first.
    glLoadIdentity();
    camera.lookat();
    camera.updatefrustum();
    camera.collectvisibleleaves(nodes, scene.octreenodes_vec);
    // Reads the camera's visible leaves, so it has to follow their collection; run earlier, it
    // would list the previous view's items.
    rebuildvisiblelists(scene);

    updatesnipeboxes(scene, tick);
}
