// A civilian's pose of the frame: the twin of the hero's pose step.
#include <cstddef>

#include "anim/bones.h"
#include "anim/skinning.h"
#include "npc/npcframe.h"
#include "render/characterlight.h"
#include "scene/scene.h"

// Runs after navigation and behaviour, whose stare and weapon state it reads. The bones are
// updated before skinning and before the weapons and backpacks, which take the posed body as
// input.
void updatenpcbones(CScene& scene, CNPC& npc, std::uint32_t tick, const CNPCFrameShared& shared)
{
    CAnimModel& body = npc.animmodel;

    CBoneWalkInput input;
    input.rightbutton = shared.rightbutton;
    input.weaponstate = npc.weaponseqstate;
    input.player = false;
    // The stare has already written the head bone's rotation, so the bone update is told that the
    // head is supplied.
    input.headsupplied = npc.staringcontrol.isturned != 0;
    updatebones(body, tick, input, scene.camera);

    body.nearestlight_index = nearestlight(scene.lightobjects_vec, scene.visiblelights_vec, body.position);
    skincharacter(body);

    // Stands in for a missing list, so the weapons get a valid reference even when shared.blocking
    // is null.
    static const std::vector<const CModelEx*> noblocking;
    const std::vector<const CModelEx*>& blocking = shared.blocking ? *shared.blocking : noblocking;
    turnweaponaxes(body);
    for (CAnimModelAccess::CWeapon& weapon : body.animmodelaccess.weapons_vec) {
        // The index is not checked: each carried weapon's template_index must name an entry of
        // worldweapons.
        const CWeaponProperties& properties = scene.worldweapons[static_cast<std::size_t>(weapon.template_index)];
        weapon.update(body, tick, properties, scene.lightobjects_vec, scene.sceneambient, false, blocking,
                      scene.hero, npc.weaponseqstate, scene.billboardsmanager, scene.gunblast_texids_vec);
    }
    turnbackpackaxes(body);
    for (CAnimModelAccess::CBackPack& pack : body.animmodelaccess.backpacks_vec)
        pack.update(body, scene.lightobjects_vec, scene.sceneambient);
}
